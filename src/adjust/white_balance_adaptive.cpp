// The adaptive white balance: near-white candidates are chosen block by block from the
// spread of their chroma, and the brightest tenth of them sets one gain per channel.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "adjust/white_balance.h"
#include "adjust/white_balance_rows.h"
#include "base/pixel_math.h"
#include "image/ops/operation_frame.h"
#include "image/ops/thread_pool.h"

namespace {

using namespace white_balance;

int32_t Sign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// The planes of luma and chroma over the whole image, index y x width + x.
struct YccPlanes {
  std::vector<uint8_t> Y;
  std::vector<int16_t> Cb, Cr;
};

YccPlanes PlanesOf(const Pixels& px) {
  const size_t n = size_t(px.Width) * size_t(px.Height);
  YccPlanes p{std::vector<uint8_t>(n), std::vector<int16_t>(n), std::vector<int16_t>(n)};
  EachRow(px, [&](const uint8_t* q, int32_t y) {
    const size_t i0 = size_t(y) * size_t(px.Width);
    for (int32_t x = 0; x < px.Width; ++x, q += px.Bpp) {
      const WhiteBalanceYcc c = WhiteBalanceYccOf(q[2], q[1], q[0]);
      p.Y[i0 + size_t(x)] = uint8_t(c.Y);
      p.Cb[i0 + size_t(x)] = int16_t(c.Cb);
      p.Cr[i0 + size_t(x)] = int16_t(c.Cr);
    }
  });
  return p;
}

// Marks the candidates of one block in `ref` (their luma) and returns their count.
int64_t MarkBlock(const YccPlanes& p, int32_t width, int32_t x0, int32_t x1, int32_t y0, int32_t y1,
                  std::vector<uint8_t>& ref) {
  const double h = double(x1 - x0 + 1) * double(y1 - y0 + 1);
  double sb = 0, sr = 0;
  for (int32_t y = y0; y <= y1; ++y)
    for (int32_t x = x0; x <= x1; ++x) {
      const size_t i = size_t(y) * size_t(width) + size_t(x);
      sb += p.Cb[i], sr += p.Cr[i];
    }
  const double mb = sb / h, mr = sr / h;
  double vb = 0, vr = 0;
  for (int32_t y = y0; y <= y1; ++y)
    for (int32_t x = x0; x <= x1; ++x) {
      const size_t i = size_t(y) * size_t(width) + size_t(x);
      vb += (p.Cb[i] - mb) * (p.Cb[i] - mb), vr += (p.Cr[i] - mr) * (p.Cr[i] - mr);
    }
  const double db = std::sqrt(vb / h), dr = std::sqrt(vr / h);
  // A block of one chroma throughout has no spread to choose by.
  if (db == 0 || dr == 0) return 0;
  const double cb0 = mb + db * Sign(mb), cr0 = mr + dr * Sign(mr);
  int64_t count = 0;
  for (int32_t y = y0; y <= y1; ++y)
    for (int32_t x = x0; x <= x1; ++x) {
      const size_t i = size_t(y) * size_t(width) + size_t(x);
      if (p.Cb[i] - cb0 < 1.5 * db && p.Cr[i] - cr0 < 1.5 * dr) {
        ref[i] = p.Y[i];
        ++count;
      }
    }
  return count;
}

struct ChannelSums {
  std::array<int64_t, 3> Sum{};
  int64_t Count = 0;
  ChannelSums& operator+=(const ChannelSums& o) {
    for (size_t c = 0; c < 3; ++c) Sum[c] += o.Sum[c];
    Count += o.Count;
    return *this;
  }
};

}  // namespace

bool CImage::AutoNewWhiteBalance(int32_t& radius) {
  // The planes are had before a pixel is written; a failure refuses the balance.
  return RunInScope(*this, "自适应白平衡", ChangeKind::Pixels, [&](OperationScope&) {
    Pixels px;
    if (!BalancePixels(*this, px)) return false;
    const WhiteBalanceBlocks blocks = WhiteBalanceBlocksFor(px.Width, px.Height, radius);
    if (blocks.Side == 0) return false;
    radius = blocks.Side;
    const int32_t side = blocks.Side;

    const YccPlanes planes = PlanesOf(px);
    std::vector<uint8_t> ref(planes.Y.size(), 0);
    // Blocks own disjoint pixels of `ref`; a block row per band.
    std::vector<int64_t> rowCounts(size_t(blocks.Down), 0);
    ThreadPool::Run(blocks.Down, [&](int32_t j) {
      const int32_t y0 = j * side, y1 = std::min(y0 + side - 1, px.Height - 1);
      for (int32_t k = 0; k < blocks.Across; ++k) {
        const int32_t x0 = k * side, x1 = std::min(x0 + side - 1, px.Width - 1);
        if (y0 <= y1 && x0 <= x1) rowCounts[size_t(j)] += MarkBlock(planes, px.Width, x0, x1, y0, y1, ref);
      }
    });
    int64_t candidates = 0;
    for (int64_t c : rowCounts) candidates += c;

    std::array<int64_t, 256> hist{};
    for (uint8_t v : ref) ++hist[v];
    const int32_t maxY = *std::max_element(planes.Y.begin(), planes.Y.end());
    int32_t threshold = 0;
    int64_t run = 0;
    for (int32_t v = 255; v >= 0; --v)
      if ((run += hist[size_t(v)]) > 0.1 * double(candidates)) {
        threshold = v;
        break;
      }

    const ChannelSums s = SumRows<ChannelSums>(px, [&](const uint8_t* p, int32_t y, ChannelSums& acc) {
      const uint8_t* r = ref.data() + size_t(y) * size_t(px.Width);
      for (int32_t x = 0; x < px.Width; ++x, p += px.Bpp)
        if (r[x] > threshold) {
          for (size_t c = 0; c < 3; ++c) acc.Sum[c] += p[c];
          ++acc.Count;
        }
    });
    if (s.Count == 0) return false;
    std::array<int64_t, 3> gain;
    for (size_t c = 0; c < 3; ++c) {
      // A channel absent from the reference pixels has no gain; it keeps its values.
      gain[c] = s.Sum[c] == 0 ? 4096
                              : RoundHalfEven64(std::min(1e12, maxY / (double(s.Sum[c]) / double(s.Count)) * 4096));
    }
    EachRow(px, [&](uint8_t* p, int32_t) {
      for (int32_t x = 0; x < px.Width; ++x, p += px.Bpp)
        for (size_t c = 0; c < 3; ++c) p[c] = uint8_t(std::min<int64_t>(255, p[c] * gain[c] / 4096));
    });
    return false;
  });
}
