// Box blur: the plain mean of the square of side 2R + 1, with running sums down the
// columns and a running sum along each row, so a pixel costs the same at any radius.
// Small radii without alpha weighting, where wide lanes run, keep every sum in 16 bits
// and add each window up along the row afresh (narrow_window_sums.h).
#include "filters/blur/box_blur.h"
#include "filters/filter_captions.h"

#include <cstring>
#include <type_traits>
#include <vector>

#include "base/simd.h"
#include "filters/narrow_window_sums.h"
#include "filters/window_sums.h"
#include "filters/filter_frame.h"
#include "filters/pixel_size.h"
#include "filters/scratch_bytes.h"
#include "image/cimage.h"
#include "image/ops/row_bands.h"
#include "image/ops/thread_pool.h"

namespace {

using WindowSums::FloorDivider;
using WindowSums::Tap;

struct Geometry {
  platform::Rect Box;
  int32_t R, X0, X1, Lanes;  // summed columns X0 .. X1, Lanes bytes of them a row
  int32_t CopyTop;           // first image row held by the copy
  int32_t Free0, Free1;      // the pixels Box.Left + i, Free0 <= i < Free1, whose window repeats no edge
};

// One band of the box's rows: the column sums follow the rows down, and each row's
// means slide along the column sums.
template <class Acc, int kBpp, bool kAlpha>
struct Band {
  CImage& Img;
  const Geometry& G;
  const std::vector<Tap>& Start;              // the row window at the box's left column
  const std::vector<int32_t>& Enter, &Leave;  // column-sum offsets per column of the box
  const WindowSums::SumForms& Forms;
  WindowSums::ColumnSums<Acc, kAlpha> Columns;
  int32_t Previous = -1;

  void operator()(int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
    if (Previous < 0) Columns.Start(y);
    else Columns.Advance(y);
    Previous = y;
    const FloorDivider byN((2 * int64_t(G.R) + 1) * (2 * int64_t(G.R) + 1));
    const Acc* c = Columns.Sums();
    uint8_t* dst = Img.Pointer() + int64_t(y) * Img.Stride() + int64_t(x0) * kBpp;
    const int32_t count = x1 - x0 + 1;
    // The sums read the copy: without a mask the means go straight into the row, which
    // also keeps the pixels whose square is all clear.
    thread_local std::vector<uint8_t> result;
    uint8_t* out = dst;
    if (mask) {
      result.resize(size_t(count) * kBpp);
      out = result.data();
      if constexpr (kAlpha) std::memcpy(out, dst, result.size());  // kept where all is clear
    }
    Acc S[kBpp] = {};
    for (const Tap& t : Start)
      for (int k = 0; k < kBpp; ++k) S[k] += Acc(t.Weight) * c[(t.Pos - G.X0) * kBpp + k];
    WindowSums::EmitPixel<kBpp, kAlpha>(S, byN, out);
    auto slide = [&](int32_t from, int32_t to) {
      for (int32_t i = from; i < to; ++i) {
        const Acc* enter = c + Enter[size_t(i)];
        const Acc* leave = c + Leave[size_t(i)];
        for (int k = 0; k < kBpp; ++k) S[k] += enter[k] - leave[k];
        WindowSums::EmitPixel<kBpp, kAlpha>(S, byN, out + int64_t(i) * kBpp);
      }
    };
    if constexpr (std::is_same_v<Acc, int32_t> && !kAlpha) {
      // Where no edge repeats, the columns that enter and leave move a pixel a step.
      const int32_t from = std::min(std::max(G.Free0, 1), count), to = std::max(G.Free1, from);
      slide(1, from);
      if (to > from)
        Forms.SlideMeans(c + Enter[size_t(from)], c + Leave[size_t(from)], to - from, kBpp, S, byN,
                         out + int64_t(from) * kBpp);
      slide(to, count);
    } else {
      slide(1, count);
    }
    if (mask) BlendRowByMask(dst, out, mask, count, kBpp, kBpp);
  }
};

template <class Acc, int kBpp, bool kAlpha>
void Blur(CImage& img, const Geometry& g, const uint8_t* copy) {
  const int32_t w = img.Width(), left = g.Box.Left, right = g.Box.Right;
  const std::vector<Tap> start = WindowSums::BoxStart(g.R, left, w);
  const std::vector<int32_t> enter = WindowSums::AheadTable(left, right, g.R, w, g.X0, kBpp);
  const std::vector<int32_t> leave = WindowSums::BehindTable(left, right, int64_t(g.R) + 1, g.X0, kBpp);
  const int64_t stride = img.Stride();
  const uint8_t* base = copy + int64_t(g.X0) * kBpp;
  const WindowSums::SumForms forms = WindowSums::SumFormsAt(Simd::Active());
  ForEachWorkBoxBand(img, g.Box, g.Lanes, 2 * int64_t(g.R) + 1,
                     [&](int32_t first, int32_t end, const std::vector<SelectedRow>& rows, const MaskReader& mask) {
                       Band<Acc, kBpp, kAlpha> band{img, g, start, enter, leave, forms,
                                                    {base, stride, g.CopyTop, img.Height(), g.R, g.Lanes, forms}};
                       RunSelectedRows(mask, rows.data(), first, end, band);
                     });
}

// One band of the box's rows in 16-bit sums, written in place: the column sums of
// positions Box.Left - R .. Box.Right + R, those beyond the image repeating its edge
// columns, and each pixel's mean from the 2R + 1 of them round it. The old bytes of a
// row come from the image until the band writes it, then from a ring of the last R + 1
// rows it wrote; the rows of the bands beside it from copies made before any band starts.
struct NarrowBand {
  CImage& Img;
  const Geometry& G;
  const narrowsums::NarrowForms& Forms;
  int32_t Bpp, First, End;  // image rows First .. End - 1
  const uint8_t* Above;     // old rows First - R - 1 .. First - 1
  const uint8_t* Below;     // old rows End .. End + R - 1
  std::vector<uint8_t> Ring;
  std::vector<uint16_t> Sums;
  std::vector<uint8_t> Result;
  int32_t Next = -1;  // the rows before it are written

  // The old bytes of image row y from column X0.
  const uint8_t* Row(int32_t y) const {
    const size_t lanes = size_t(G.Lanes);
    if (y < G.Box.Top || y > G.Box.Bottom || (y >= Next && y < End))
      return Img.Pointer() + int64_t(y) * Img.Stride() + int64_t(G.X0) * Bpp;
    if (y < First) return Above + size_t(y - (First - G.R - 1)) * lanes;
    if (y >= End) return Below + size_t(y - End) * lanes;
    return Ring.data() + size_t(y % (G.R + 1)) * lanes;
  }

  void operator()(int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
    const int32_t r = G.R, h = Img.Height(), bpp = Bpp;
    const size_t before = size_t(G.X0 - (int64_t(G.Box.Left) - r)) * size_t(bpp);
    const size_t after = before + size_t(G.Lanes);
    uint16_t* columns = Sums.data() + before;
    if (Next < 0) {
      Next = y;
      std::fill(Sums.begin(), Sums.end(), uint16_t(0));
      for (const Tap& t : WindowSums::BoxStart(r, y, h)) {
        const uint8_t* p = Row(t.Pos);
        for (int32_t i = 0; i < G.Lanes; ++i) columns[i] = uint16_t(columns[i] + t.Weight * p[i]);
      }
    } else {
      Forms.StepColumnSums(columns, Row(std::min(y + r, h - 1)), Row(std::max(y - r - 1, 0)), 0, G.Lanes);
    }
    uint8_t* row = Img.Pointer() + int64_t(y) * Img.Stride();
    std::memcpy(Ring.data() + size_t(y % (r + 1)) * size_t(G.Lanes), row + int64_t(G.X0) * bpp, size_t(G.Lanes));
    Next = y + 1;
    for (size_t i = 0; i < before; ++i) Sums[i] = columns[i % size_t(bpp)];
    for (size_t i = after; i < Sums.size(); ++i) Sums[i] = Sums[after - size_t(bpp) + (i - after) % size_t(bpp)];
    const int32_t count = x1 - x0 + 1;
    uint8_t* dst = row + int64_t(x0) * bpp;
    uint8_t* out = dst;
    if (mask) {
      Result.resize(size_t(count) * size_t(bpp));
      out = Result.data();
    }
    const int32_t side = 2 * r + 1;
    Forms.WindowMeans(Sums.data() + size_t(x0 - G.Box.Left + r) * size_t(bpp), 0, int64_t(count) * bpp, bpp, r,
                      narrowsums::Divider(side * side), out);
    if (mask) BlendRowByMask(dst, out, mask, count, bpp, bpp);
  }
};

void NarrowBlur(CImage& img, const Geometry& g, int32_t bpp, const narrowsums::NarrowForms& forms) {
  const int32_t r = g.R, top = g.Box.Top, bottom = g.Box.Bottom;
  const std::vector<SelectedRow> rows = WorkBoxRows(g.Box);
  const MaskReader mask = MaskReader::Of(img);
  const EvenBands bands = EvenBandsOf(int32_t(rows.size()), 8 * (2 * r + 1));
  const size_t lanes = size_t(g.Lanes), slots = size_t(2 * r + 1);
  // Band b's old rows above it at slots 0 .. R, below it at R + 1 .. 2R, of the box only.
  std::vector<uint8_t> beside(size_t(bands.Count) * slots * lanes);
  for (int32_t b = 0; b < bands.Count; ++b) {
    const int32_t first = top + bands.First(b), end = top + bands.End(b);
    uint8_t* at = beside.data() + size_t(b) * slots * lanes;
    for (int32_t k = 0; k < 2 * r + 1; ++k) {
      const int32_t y = k <= r ? first - r - 1 + k : end + k - r - 1;
      if (y >= top && y <= bottom && (y < first || y >= end))
        std::memcpy(at + size_t(k) * lanes, img.Pointer() + int64_t(y) * img.Stride() + int64_t(g.X0) * bpp, lanes);
    }
  }
  ThreadPool::Run(bands.Count, [&](int32_t b) {
    const uint8_t* at = beside.data() + size_t(b) * slots * lanes;
    NarrowBand band{img, g, forms, bpp, top + bands.First(b), top + bands.End(b), at, at + size_t(r + 1) * lanes,
                    std::vector<uint8_t>(size_t(r + 1) * lanes),
                    std::vector<uint16_t>(size_t(g.Box.Right - g.Box.Left + 1 + 2 * r) * size_t(bpp)), {}};
    RunSelectedRows(mask, rows.data(), bands.First(b), bands.End(b), band);
  });
}

template <int kBpp, bool kAlpha>
void BlurWithSums(CImage& img, const Geometry& g, const uint8_t* copy, int64_t largestSample) {
  const int64_t side = 2 * int64_t(g.R) + 1;
  if (largestSample * side * side < (int64_t(1) << 31)) Blur<int32_t, kBpp, kAlpha>(img, g, copy);
  else Blur<int64_t, kBpp, kAlpha>(img, g, copy);
}

}  // namespace

bool BoxMeanFilter(CImage& img, int32_t radius, const char* caption, bool alphaWeighted) {
  return RunFilter(img, caption, [&] {
    const int32_t bpp = FilterBytesPerPixel(img);
    const platform::Rect box = WorkBoxOf(img);
    if (bpp == 0 || box.Left > box.Right) return true;
    Geometry g;
    g.Box = box;
    g.R = WindowSums::ClampRadius(radius);
    g.X0 = int32_t(std::max<int64_t>(int64_t(box.Left) - g.R, 0));
    g.X1 = int32_t(std::min<int64_t>(int64_t(box.Right) + g.R, img.Width() - 1));
    g.Lanes = (g.X1 - g.X0 + 1) * bpp;
    // Pixel x enters column x + R and lets x - R - 1 leave: both on the image.
    g.Free0 = int32_t(std::clamp<int64_t>(int64_t(g.R) + 1 - box.Left, 0, box.Right - box.Left + 1));
    g.Free1 = int32_t(std::clamp<int64_t>(int64_t(img.Width()) - g.R - box.Left, g.Free0, box.Right - box.Left + 1));
    // The rows the windows reach, copied before any is written.
    g.CopyTop = int32_t(std::max<int64_t>(int64_t(box.Top) - g.R, 0));
    const int64_t copyEnd = std::min<int64_t>(int64_t(box.Bottom) + g.R, img.Height() - 1) + 1;
    const narrowsums::NarrowForms narrow = narrowsums::NarrowFormsAt(Simd::Active());
    if (g.R >= 1 && g.R <= narrowsums::kMostRadius && !(bpp == 4 && alphaWeighted) && narrow.Wide) {
      NarrowBlur(img, g, bpp, narrow);
      return true;
    }
    const uint8_t* from = img.Pointer() + int64_t(g.CopyTop) * img.Stride();
    ScratchBytes copy(size_t((copyEnd - g.CopyTop) * img.Stride()));
    std::memcpy(copy.data(), from, copy.size());
    ForPixelSize<3, 1, 4>(bpp, [&]<int32_t kBpp>() {
      if constexpr (kBpp == 4) {
        // Colours weighted by alpha: samples up to 255 * 255.
        if (alphaWeighted) return BlurWithSums<kBpp, true>(img, g, copy.data(), 255 * 255);
      }
      BlurWithSums<kBpp, false>(img, g, copy.data(), 255);
    });
    return true;
  });
}

bool CImage::BoxBlur(int32_t radius) {
  return BoxMeanFilter(*this, radius, FilterCaption("BoxBlur", CaptionAt::Operation), true);
}

