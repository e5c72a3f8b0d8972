// Box blur: the plain mean of the square of side 2R + 1, with running sums down the
// columns and a running sum along each row, so a pixel costs the same at any radius.
#include "filters/blur/box_blur.h"

#include <cstring>
#include <type_traits>
#include <vector>

#include "filters/window_sums.h"
#include "filters/filter_frame.h"
#include "filters/pixel_size.h"
#include "filters/scratch_bytes.h"
#include "image/cimage.h"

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
        WindowSums::SlideMeans(c + Enter[size_t(from)], c + Leave[size_t(from)], to - from, kBpp, S, byN,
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
  ForEachWorkBoxBand(img, g.Box, g.Lanes, 2 * int64_t(g.R) + 1,
                     [&](int32_t first, int32_t end, const std::vector<SelectedRow>& rows, const MaskReader& mask) {
                       Band<Acc, kBpp, kAlpha> band{img, g, start, enter, leave,
                                                    {base, stride, g.CopyTop, img.Height(), g.R, g.Lanes}};
                       RunSelectedRows(mask, rows.data(), first, end, band);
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

bool CImage::BoxBlur(int32_t radius) { return BoxMeanFilter(*this, radius, "方框模糊", true); }

