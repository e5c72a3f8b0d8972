// The magic wand: the pixels whose colour lies within a tolerance of the seed's,
// contiguous with the seed or anywhere, with a soft edge when anti-aliasing.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "image/cimage.h"
#include "image/selection/cselection.h"
#include "platform/message_box.h"
#include "base/pixel_math.h"
#include "image/selection/selection_codes.h"
#include "image/selection/selection_protocol.h"

using namespace SelectionSteps;

namespace {

// Weight by distance D (0 ... 510): 0 = not selected, else the mask byte.
using WeightTable = std::array<uint8_t, 511>;

WeightTable MakeWeights(int32_t t, bool antiAlias) {
  WeightTable w{};
  const int32_t soft = RoundHalfEven(1.5 * t);
  for (int32_t d = 0; d < int32_t(w.size()); ++d) {
    if (!antiAlias || t < 1) {
      w[size_t(d)] = d <= t ? 255 : 0;
    } else if (d >= soft) {
      w[size_t(d)] = 0;
    } else if (d <= t) {
      w[size_t(d)] = 255;
    } else {
      // Falls towards 0 at 1.5 x T; very wide tolerances could reach 0 before the limit.
      const int64_t v = 768 - (int64_t(512) * d) / t;
      w[size_t(d)] = uint8_t(std::clamp<int64_t>(v, 0, 255));
    }
  }
  return w;
}

inline int32_t ChannelDistance(int32_t dr, int32_t dg, int32_t db) {
  return std::max({0, dr, dg, db}) - std::min({0, dr, dg, db});
}

struct Rgb24Weight {
  const WeightTable& w;
  int32_t r0, g0, b0;
  uint8_t operator()(const uint8_t* p) const { return w[size_t(ChannelDistance(p[2] - r0, p[1] - g0, p[0] - b0))]; }
  static constexpr int kBytes = 3;
};

struct Argb32Weight {
  const WeightTable& w;
  int32_t r0, g0, b0, a0;
  uint8_t operator()(const uint8_t* p) const {
    const int32_t a = p[3];
    if (a == 0) return a0 != 0 ? 0 : w[0];
    if (a0 == 0) return w[size_t(a)];
    return w[size_t(ChannelDistance(p[2] - r0, p[1] - g0, p[0] - b0))];
  }
  static constexpr int kBytes = 4;
};

struct GreyWeight {
  const WeightTable& w;
  int32_t v0;
  uint8_t operator()(const uint8_t* p) const { return w[size_t(std::abs(p[0] - v0))]; }
  static constexpr int kBytes = 1;
};

// Scanline fill from the seed over the area both the mask and the image cover: each
// run of selected pixels is filled once, then the rows above and below are searched
// along its length for the runs that touch it. A mask byte that is not 0 is already
// taken; every written weight is at least 1, so no pixel is taken twice. The set is
// the seed's 4-connected component of selected pixels, whatever order the runs take.
template <class Weight>
void FillContiguous(CSelection& sel, const CImage& img, int32_t w, int32_t h, int32_t sx, int32_t sy,
                    const Weight& weight) {
  auto pixel = [&](int32_t x, int32_t y) {
    return img.Pointer() + int64_t(y) * img.Stride() + int64_t(x) * Weight::kBytes;
  };
  // The run through x on row y from a free, selected pixel x: its ends, its bytes written.
  auto fillRun = [&](uint8_t* m, int32_t y, int32_t x, int32_t& xl, int32_t& xr) {
    xl = x;
    xr = x;
    for (uint8_t v; xl > 0 && m[xl - 1] == 0 && (v = weight(pixel(xl - 1, y))) != 0; --xl) m[xl - 1] = v;
    const uint8_t* p = pixel(xr + 1, y);
    for (uint8_t v; xr + 1 < w && m[xr + 1] == 0 && (v = weight(p)) != 0; ++xr, p += Weight::kBytes) m[xr + 1] = v;
  };
  struct Run {
    int32_t y, xl, xr;
  };
  // Most of a run's neighbours are taken already, by the run they belong to: the search
  // passes over them eight at a time.
  auto nextFree = [](const uint8_t* m, int32_t x, int32_t end) {
    for (; x + 8 <= end; x += 8) {
      uint64_t v;
      std::memcpy(&v, m + x, 8);
      const uint64_t zero = (v - 0x0101010101010101ull) & ~v & 0x8080808080808080ull;
      if (zero) return x + int32_t(std::countr_zero(zero) >> 3);
    }
    while (x < end && m[x] != 0) ++x;
    return x;
  };
  std::vector<Run> pending;
  uint8_t* seedRow = MaskRow(sel, sy);
  seedRow[sx] = 255;
  Run seed{sy, sx, sx};
  fillRun(seedRow, sy, sx, seed.xl, seed.xr);
  pending.push_back(seed);
  while (!pending.empty()) {
    const Run run = pending.back();
    pending.pop_back();
    for (const int32_t ny : {run.y - 1, run.y + 1}) {
      if (ny < 0 || ny >= h) continue;
      uint8_t* n = MaskRow(sel, ny);
      for (int32_t nx = nextFree(n, run.xl, run.xr + 1); nx <= run.xr; nx = nextFree(n, nx + 1, run.xr + 1)) {
        const uint8_t v = weight(pixel(nx, ny));
        if (v == 0) continue;
        n[nx] = v;
        Run found{ny, nx, nx};
        fillRun(n, ny, nx, found.xl, found.xr);
        pending.push_back(found);
        // The byte after the run is taken or not selected; the search goes on beyond it.
        nx = found.xr + 1;
      }
    }
  }
}

template <class Weight>
void FillGlobal(CSelection& sel, const CImage& img, int32_t w, int32_t h, const Weight& weight) {
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* m = MaskRow(sel, y);
    const uint8_t* p = img.Pointer() + int64_t(y) * img.Stride();
    for (int32_t x = 0; x < w; ++x, p += Weight::kBytes) m[x] = weight(p);
  }
}

template <class Weight>
void Fill(CSelection& sel, const CImage& img, int32_t x, int32_t y, bool contiguous, const Weight& weight) {
  const int32_t w = std::min(sel.Width(), img.Width()), h = std::min(sel.Height(), img.Height());
  FillMask(sel, 0);
  if (x >= w || y >= h) return;  // the seed lies beyond the mask
  if (contiguous) FillContiguous(sel, img, w, h, x, y, weight);
  else FillGlobal(sel, img, w, h, weight);
}

}  // namespace

void CSelection::FillMagicWandRegion(const CImage& img, int32_t x, int32_t y, int32_t torelance, bool contiuous) {
  if (!Pointer() || !img.Pointer()) return;
  if (x < 0 || x >= img.Width() || y < 0 || y >= img.Height()) return;
  const WeightTable weights = MakeWeights(torelance, AntiAlias());
  const uint8_t* seed = img.Pointer() + int64_t(y) * img.Stride();
  switch (img.PixelFormat()) {
    case PixelFormat32bppARGB: {
      const uint8_t* s = seed + int64_t(x) * 4;
      Fill(*this, img, x, y, contiuous, Argb32Weight{weights, s[2], s[1], s[0], s[3]});
      break;
    }
    case PixelFormat24bppRGB: {
      const uint8_t* s = seed + int64_t(x) * 3;
      Fill(*this, img, x, y, contiuous, Rgb24Weight{weights, s[2], s[1], s[0]});
      break;
    }
    case PixelFormat8bppGray:
      Fill(*this, img, x, y, contiuous, GreyWeight{weights, seed[x]});
      break;
    default: break;  // other formats keep the mask as it was
  }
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
