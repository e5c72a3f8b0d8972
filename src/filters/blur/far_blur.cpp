// Far blur: each pixel becomes the mean of the outline of the square of side 2r + 1
// around it, so bright points spread into hollow squares. A column pass averages the
// square's left and right columns (running sums down the columns), a row pass its top
// and bottom rows (a running sum along the row), and the two halves are averaged. The
// passes read the image and write a buffer, which is then blended into the selection.
#include <algorithm>
#include <cstring>
#include <vector>

#include "filters/filter_captions.h"
#include "filters/window_sums.h"
#include "filters/filter_frame.h"
#include "filters/pixel_size.h"
#include "filters/scratch_bytes.h"
#include "image/cimage.h"

namespace {

using WindowSums::FloorDivider;
using WindowSums::Sample;
using WindowSums::Tap;

constexpr const char* kCaption = FilterCaption("FarBlur", CaptionAt::Operation);

struct Geometry {
  platform::Rect Box;
  int32_t R, X0, Lanes;  // column sums of image columns X0 on, Lanes bytes of them
  int64_t BufferRow;     // bytes of a buffer row (the box's width)
};

// Offsets of one column of the box: its square's sides in the column sums, and the
// columns entering and leaving the row window in the image.
struct ColumnTables {
  std::vector<int32_t> Left, Right, Enter, Leave;
};

template <class Acc, int kBpp, bool kAlpha>
struct Band {
  const CImage& Img;
  const Geometry& G;
  const ColumnTables& T;
  const std::vector<Tap>& Start;  // the row window at the box's left column
  uint8_t* Buffer;
  WindowSums::ColumnSums<Acc, kAlpha> Columns;
  int32_t Previous = -1;

  void operator()(int32_t y, int32_t x0, int32_t x1, const uint8_t*) {
    if (Previous < 0) Columns.Start(y);
    else Columns.Advance(y);
    Previous = y;
    const FloorDivider byE(4 * int64_t(G.R) + 2);
    const int32_t count = x1 - x0 + 1;
    uint8_t* out = Buffer + int64_t(y - G.Box.Top) * G.BufferRow;
    // Left and right sides. Where both lie inside the image they stand at fixed
    // offsets, and on 8- and 24-bit images the plain loop over bytes vectorises.
    const Acc* c = Columns.Sums();
    auto sides = [&](int32_t i) {
      Acc s[kBpp];
      for (int k = 0; k < kBpp; ++k) s[k] = c[T.Left[size_t(i)] + k] + c[T.Right[size_t(i)] + k];
      uint8_t* px = out + int64_t(i) * kBpp;
      // Clear sides leave a clear black pixel.
      if (kAlpha && s[kBpp - 1] <= 0) std::memset(px, 0, kBpp);
      else WindowSums::EmitPixel<kBpp, kAlpha>(s, byE, px);
    };
    const int32_t left = G.Box.Left, w = Img.Width();
    const int32_t i0 = kAlpha ? count : std::clamp(G.R - left, 0, count);
    const int32_t i1 = kAlpha ? count : std::clamp(int32_t(std::max<int64_t>(int64_t(w) - G.R - left, i0)), i0, count);
    for (int32_t i = 0; i < i0; ++i) sides(i);
    if (i1 > i0) {
      const Acc* __restrict l = c + T.Left[size_t(i0)];
      const Acc* __restrict r = c + T.Right[size_t(i0)];
      uint8_t* __restrict o = out + int64_t(i0) * kBpp;
      const double inverse = byE.Inverse;
      const int64_t bytes = int64_t(i1 - i0) * kBpp;
      for (int64_t j = 0; j < bytes; ++j) o[j] = uint8_t(int32_t((double(l[j] + r[j]) + 0.5) * inverse));
    }
    for (int32_t i = i1; i < count; ++i) sides(i);
    // Top and bottom sides, averaged into the buffer.
    const int64_t stride = Img.Stride();
    const uint8_t* top = Img.Pointer() + std::max<int64_t>(int64_t(y) - G.R, 0) * stride;
    const uint8_t* bottom = Img.Pointer() + std::min<int64_t>(int64_t(y) + G.R, Img.Height() - 1) * stride;
    // The two sides' samples added once a column, over the columns the windows reach.
    thread_local std::vector<Acc> pairs;
    pairs.resize(size_t(w) * kBpp);
    const int64_t first = std::max<int64_t>(int64_t(left) - G.R - 1, 0) * kBpp;
    const int64_t last = (std::min<int64_t>(int64_t(G.Box.Right) + G.R, w - 1) + 1) * kBpp;
    {
      Acc* __restrict to = pairs.data();
      for (int64_t j = first; j < last; ++j)
        to[j] = Acc(Sample<kAlpha>(top, int32_t(j)) + Sample<kAlpha>(bottom, int32_t(j)));
    }
    auto pair = [&](int64_t offset, int k) { return pairs[size_t(offset + k)]; };
    Acc s[kBpp] = {};
    for (const Tap& t : Start)
      for (int k = 0; k < kBpp; ++k) s[k] += Acc(t.Weight) * pair(int64_t(t.Pos) * kBpp, k);
    for (int32_t i = 0; i < count; ++i) {
      if (i > 0)
        for (int k = 0; k < kBpp; ++k) s[k] += pair(T.Enter[size_t(i)], k) - pair(T.Leave[size_t(i)], k);
      uint8_t* px = out + int64_t(i) * kBpp;
      // A clear row window leaves the column pass's pixel as it is.
      if (kAlpha && s[kBpp - 1] <= 0) continue;
      uint8_t v[kBpp];
      WindowSums::EmitPixel<kBpp, kAlpha>(s, byE, v);
      for (int k = 0; k < kBpp; ++k) px[k] = uint8_t((px[k] + v[k]) / 2);
    }
  }
};

template <class Acc, int kBpp, bool kAlpha>
void Blur(CImage& img, const Geometry& g) {
  const int32_t w = img.Width(), left = g.Box.Left, right = g.Box.Right;
  ColumnTables t;
  t.Left = WindowSums::BehindTable(left, right, g.R, g.X0, kBpp);
  t.Right = WindowSums::AheadTable(left, right, g.R, w, g.X0, kBpp);
  t.Enter = WindowSums::AheadTable(left, right, g.R, w, 0, kBpp);
  t.Leave = WindowSums::BehindTable(left, right, int64_t(g.R) + 1, 0, kBpp);
  const std::vector<Tap> start = WindowSums::BoxStart(g.R, left, w);
  const WindowSums::SumForms forms = WindowSums::SumFormsAt(Simd::Active());
  ScratchBytes buffer(size_t(g.Box.Bottom - g.Box.Top + 1) * size_t(g.BufferRow));
  const uint8_t* base = img.Pointer() + int64_t(g.X0) * kBpp;
  ForEachWorkBoxBand(img, g.Box, g.Lanes, 2 * int64_t(g.R) + 1,
                     [&](int32_t first, int32_t end, const std::vector<SelectedRow>& rows, const MaskReader&) {
                       Band<Acc, kBpp, kAlpha> band{img, g, t, start, buffer.data(),
                                                    {base, img.Stride(), 0, img.Height(), g.R, g.Lanes, forms}};
                       // The passes write only the buffer: every row counts as selected.
                       RunSelectedRows(MaskReader{}, rows.data(), first, end, band);
                     });
  // The buffer into the selected rectangles.
  ForEachSelectedRow(img, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) {
    const uint8_t* from = buffer.data() + int64_t(y - g.Box.Top) * g.BufferRow + int64_t(x0 - left) * kBpp;
    BlendRowByMask(img.Pointer() + int64_t(y) * img.Stride() + int64_t(x0) * kBpp, from, mask, x1 - x0 + 1, kBpp, kBpp);
  });
}

template <int kBpp, bool kAlpha>
void BlurWithSums(CImage& img, const Geometry& g, int64_t largestSample) {
  if (largestSample * (4 * int64_t(g.R) + 2) < (int64_t(1) << 31)) Blur<int32_t, kBpp, kAlpha>(img, g);
  else Blur<int64_t, kBpp, kAlpha>(img, g);
}

}  // namespace

bool CImage::FarBlur(int32_t radius) {
  return RunFilter(*this, kCaption, [&] {
    const int32_t bpp = FilterBytesPerPixel(*this);
    const platform::Rect box = WorkBoxOf(*this);
    if (bpp == 0 || box.Left > box.Right) return true;
    Geometry g;
    g.Box = box;
    g.R = WindowSums::ClampRadius(radius);
    g.X0 = int32_t(std::max<int64_t>(int64_t(box.Left) - g.R, 0));
    const int32_t x1 = int32_t(std::min<int64_t>(int64_t(box.Right) + g.R, Width() - 1));
    g.Lanes = (x1 - g.X0 + 1) * bpp;
    g.BufferRow = int64_t(box.Right - box.Left + 1) * bpp;
    ForPixelSize<3, 1, 4>(bpp, [&]<int32_t kBpp>() {
      constexpr bool kAlpha = kBpp == 4;  // colours weighted by alpha: samples up to 255 * 255
      BlurWithSums<kBpp, kAlpha>(*this, g, kAlpha ? 255 * 255 : 255);
    });
    return true;
  });
}
