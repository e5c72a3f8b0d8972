// Far blur: each pixel becomes the mean of the outline of the square of side 2r + 1
// around it, so bright points spread into hollow squares. A column pass averages the
// square's left and right columns (running sums down the columns), a row pass its top
// and bottom rows (a running sum along the row), and the two halves are averaged. The
// passes read the image and write a buffer, which is then blended into the selection.
#include <vector>

#include "filters/blur_distort/window_sums.h"
#include "filters/filter_frame.h"
#include "image/cimage.h"

namespace {

using WindowSums::FloorDivider;
using WindowSums::Sample;
using WindowSums::Tap;

constexpr const char* kCaption = "远景模糊";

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
    // Left and right sides.
    const Acc* c = Columns.Sums();
    for (int32_t i = 0; i < count; ++i) {
      Acc s[kBpp];
      for (int k = 0; k < kBpp; ++k) s[k] = c[T.Left[size_t(i)] + k] + c[T.Right[size_t(i)] + k];
      WindowSums::EmitPixel<kBpp, kAlpha>(s, byE, out + int64_t(i) * kBpp);
    }
    // Top and bottom sides, averaged into the buffer.
    const int64_t stride = Img.Stride();
    const uint8_t* top = Img.Pointer() + std::max<int64_t>(int64_t(y) - G.R, 0) * stride;
    const uint8_t* bottom = Img.Pointer() + std::min<int64_t>(int64_t(y) + G.R, Img.Height() - 1) * stride;
    auto pair = [&](int64_t offset, int k) {
      return Acc(Sample<kAlpha>(top + offset, k) + Sample<kAlpha>(bottom + offset, k));
    };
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
  std::vector<uint8_t> buffer(size_t(g.Box.Bottom - g.Box.Top + 1) * size_t(g.BufferRow), 0);
  const uint8_t* base = img.Pointer() + int64_t(g.X0) * kBpp;
  ForEachWorkBoxBand(img, g.Box, g.Lanes, 2 * int64_t(g.R) + 1,
                     [&](int32_t first, int32_t end, const std::vector<SelectedRow>& rows, const MaskReader&) {
                       Band<Acc, kBpp, kAlpha> band{img, g, t, start, buffer.data(),
                                                    {base, img.Stride(), 0, img.Height(), g.R, g.Lanes}};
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
    if (bpp == 3) BlurWithSums<3, false>(*this, g, 255);
    else if (bpp == 1) BlurWithSums<1, false>(*this, g, 255);
    else BlurWithSums<4, true>(*this, g, 255 * 255);
    return true;
  });
}
