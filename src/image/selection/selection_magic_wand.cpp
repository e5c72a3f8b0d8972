// The magic wand: the pixels whose colour lies within a tolerance of the seed's,
// contiguous with the seed or anywhere, with a soft edge when anti-aliasing.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "image/cimage.h"
#include "image/selection/cselection.h"
#include "platform/message_box.h"
#include "image/selection/selection_codes.h"
#include "image/selection/selection_protocol.h"
#include "image/selection/flood_spans.h"
#include "image/selection/wand_weights.h"
#include "platform/dib_section.h"

using namespace SelectionSteps;

namespace {

// Scanline fill from the seed over the area both the mask and the image cover: each
// run of selected pixels is filled once, then the rows above and below are searched
// along its length for the runs that touch it. A mask byte that is not 0 is already
// taken; every written weight is at least 1, so no pixel is taken twice. The set is
// the seed's 4-connected component of selected pixels, whatever order the runs take.
// The weights are made whole rows at a time, a block of rows on the pool when the
// search first reaches one of them.
void FillContiguous(CSelection& sel, const CImage& img, int32_t w, int32_t h, int32_t sx, int32_t sy,
                    const wand::PixelWeights& weights) {
  const std::unique_ptr<platform::DibSection> plane = platform::DibSection::CreateUninitialized(w, h, 8);
  // Without room for the plane, a row's weights are made again at each visit: the
  // search reads one row at a time.
  std::vector<uint8_t> oneRow(plane ? 0 : size_t(w));
  // A small area reads few pixels: the weights are made a chunk of a row at a time as
  // the scans reach it. Once many chunks are made, the search is filling a large area,
  // and the rest is made a block of whole rows at a time on the pool.
  constexpr int32_t kChunk = 256, kBlockRows = 64, kChunksAlone = 4096;
  const int32_t chunks = (w + kChunk - 1) / kChunk;
  std::vector<uint8_t> made(plane ? size_t(h) * size_t(chunks) : 0, 0);
  const flood::Forms scans = flood::FormsAt(Simd::Active());
  int32_t madeChunks = 0;
  auto makeChunk = [&](int32_t y, int32_t k) {
    const int32_t x0 = k * kChunk, n = std::min(kChunk, w - x0);
    weights.Row(img.Pointer() + int64_t(y) * img.Stride() + int64_t(x0) * weights.Bytes(), n,
                plane->Bits() + int64_t(y) * plane->Stride() + x0);
  };
  // Row y's weights exist over [x0, x1) after this.
  auto ensure = [&](int32_t y, int32_t x0, int32_t x1) {
    if (!plane || x0 >= x1) return;
    uint8_t* rowMade = made.data() + size_t(y) * size_t(chunks);
    const int32_t k0 = x0 / kChunk, k1 = (x1 - 1) / kChunk;
    bool all = true;
    for (int32_t k = k0; k <= k1; ++k) all = all && rowMade[k];
    if (all) return;
    if (madeChunks < kChunksAlone) {
      for (int32_t k = k0; k <= k1; ++k)
        if (!rowMade[k]) {
          makeChunk(y, k);
          rowMade[k] = 1;
          ++madeChunks;
        }
      return;
    }
    const int32_t first = y / kBlockRows * kBlockRows, count = std::min(kBlockRows, h - first);
    ForEachRowBand(count, img.Stride(), [&](int32_t r0, int32_t r1) {
      for (int32_t r = first + r0; r < first + r1; ++r)
        for (int32_t k = 0; k < chunks; ++k)
          if (!made[size_t(r) * size_t(chunks) + size_t(k)]) makeChunk(r, k);
    });
    std::fill(made.begin() + int64_t(first) * chunks, made.begin() + int64_t(first + count) * chunks, uint8_t(1));
    madeChunks += count * chunks;
  };
  auto weightRow = [&](int32_t y) -> const uint8_t* {
    if (!plane) {
      weights.Row(img.Pointer() + int64_t(y) * img.Stride(), w, oneRow.data());
      return oneRow.data();
    }
    return plane->Bits() + int64_t(y) * plane->Stride();
  };
  struct Run {
    int32_t y, xl, xr;
  };
  // The free span through x, x itself taken already or free: its ends, its weights written.
  // The scans go a chunk at a time, each chunk's weights made before it is read.
  auto fillRun = [&](uint8_t* m, const uint8_t* wr, int32_t y, int32_t x) {
    int32_t xl = x;
    for (;;) {
      const int32_t lo = xl > 0 ? (xl - 1) / kChunk * kChunk : 0;
      ensure(y, lo, xl);
      const int32_t s = scans.FreeStartAbove(m, wr, xl, lo);
      xl = s;
      if (s > lo || s == 0) break;
    }
    int32_t end = x + 1;
    for (;;) {
      const int32_t hi = std::min(w, (end / kChunk + 1) * kChunk);
      ensure(y, end, hi);
      end = scans.Find(m, wr, end, hi, false);
      if (end < hi || hi == w) break;
    }
    const Run r{y, xl, end - 1};
    std::memcpy(m + r.xl, wr + r.xl, size_t(x - r.xl));
    std::memcpy(m + x + 1, wr + x + 1, size_t(r.xr - x));
    return r;
  };
  std::vector<Run> pending;
  uint8_t* seedRow = MaskRow(sel, sy);
  seedRow[sx] = 255;
  ensure(sy, sx, sx + 1);
  pending.push_back(fillRun(seedRow, weightRow(sy), sy, sx));
  while (!pending.empty()) {
    const Run run = pending.back();
    pending.pop_back();
    for (const int32_t ny : {run.y - 1, run.y + 1}) {
      if (ny < 0 || ny >= h) continue;
      uint8_t* n = MaskRow(sel, ny);
      const uint8_t* wr = weightRow(ny);
      ensure(ny, run.xl, run.xr + 1);
      for (int32_t nx = scans.Find(n, wr, run.xl, run.xr + 1, true); nx <= run.xr;) {
        n[nx] = wr[nx];
        const Run found = fillRun(n, wr, ny, nx);
        pending.push_back(found);
        // The byte after the run is taken or not selected; the search goes on beyond it.
        nx = scans.Find(n, wr, found.xr + 1, run.xr + 1, true);
      }
    }
  }
}

// Every pixel by its weight, rows in bands on the pool; the rest of each row's bytes 0.
void FillGlobal(CSelection& sel, const CImage& img, int32_t w, int32_t h, const wand::PixelWeights& weights) {
  ForEachRowBand(h, int64_t(img.Stride()) + sel.Stride(), [&](int32_t y0, int32_t y1) {
    for (int32_t y = y0; y < y1; ++y) {
      uint8_t* m = MaskRow(sel, y);
      weights.Row(img.Pointer() + int64_t(y) * img.Stride(), w, m);
      std::memset(m + w, 0, size_t(sel.Stride() - w));
    }
  });
}

void Fill(CSelection& sel, const CImage& img, int32_t x, int32_t y, bool contiguous, const wand::PixelWeights& weights) {
  const int32_t w = std::min(sel.Width(), img.Width()), h = std::min(sel.Height(), img.Height());
  const bool seedOnMask = x < w && y < h;
  // The global mode writes every byte of a mask no taller than the image itself.
  if (contiguous || !seedOnMask || h < sel.Height()) FillMask(sel, 0);
  if (!seedOnMask) return;  // the seed lies beyond the mask
  if (contiguous) FillContiguous(sel, img, w, h, x, y, weights);
  else FillGlobal(sel, img, w, h, weights);
}

}  // namespace

void CSelection::FillMagicWandRegion(const CImage& img, int32_t x, int32_t y, int32_t torelance, bool contiuous) {
  if (!Pointer() || !img.Pointer()) return;
  if (x < 0 || x >= img.Width() || y < 0 || y >= img.Height()) return;
  const int32_t format = img.PixelFormat();
  // Other formats keep the mask as it was.
  if (format != PixelFormat32bppARGB && format != PixelFormat24bppRGB && format != PixelFormat8bppGray) return;
  const int32_t bytes = format == PixelFormat8bppGray ? 1 : format == PixelFormat24bppRGB ? 3 : 4;
  const wand::WeightTable table = wand::MakeWeights(torelance, AntiAlias());
  const wand::PixelWeights weights(table, bytes, img.Pointer() + int64_t(y) * img.Stride() + int64_t(x) * bytes,
                                   Simd::Active());
  Fill(*this, img, x, y, contiuous, weights);
}

bool CSelection::AddMagicWnd(const CImage& img, int32_t x, int32_t y, int32_t torelance, bool contiuous,
                             bool showWarning) {
  const int32_t format = img.PixelFormat();
  if (format == PixelFormat1bppIndexed || format == PixelFormat4bppIndexed || format == PixelFormat8bppIndexed) {
    MessageBox::ShowMessageBox("暂时不支持该模式下的魔术棒工具.", 0, "", 5, 0, "");
    return false;
  }
  if (!Pointer()) return false;
  RaiseBeforeSelectionChanged();
  const int32_t mode = SelectionMode();
  if (!UseDefaultSetting() && mode != SelectionCombineMode::New) {
    ResetSelectionPosoition();
    CSelection wand;
    if (wand.CreateNewSelection(Width(), Height())) {
      wand.SetAntiAlias(AntiAlias());
      wand.FillMagicWandRegion(img, x, y, torelance, contiuous);
      int32_t radius = FeatherRadius();
      wand.Feather(radius);
      SetFeatherRadius(radius);
      // An empty wand area stays empty rather than becoming the scratch's full mask.
      if (!wand.Visible()) FillMask(wand, 0);
      CombineMask(wand, mode);
    }
  } else {
    SetLeft(0);
    SetTop(0);
    FillMagicWandRegion(img, x, y, torelance, contiuous);
    int32_t radius = FeatherRadius();
    AsInnerCall(*this, [&] { return Feather(radius); });
    SetFeatherRadius(radius);
  }
  StoreUseDefaultSetting(*this, false);
  FinishChange(*this, true, showWarning);
  return true;
}
