// Gaussian blur: a tent filter of radius R (weights 1, 2, ..., R + 1, ..., 2, 1),
// columns first into a byte buffer, then rows into the image, each pass exactly
// floor(sum of weight x sample / (R + 1)^2). Each pass keeps a running sum and its first
// difference, so a pixel costs the same at any radius. On 32-bit images every sample
// weighs by its alpha: colour = sum(w a c) / sum(w a), alpha = sum(w a) / (R + 1)^2.
#include <cstring>
#include <vector>

#include "filters/blur_distort/window_sums.h"
#include "filters/filter_frame.h"
#include "image/cimage.h"

namespace {

using WindowSums::FloorDivider;
using WindowSums::Sample;
using WindowSums::Tap;

constexpr const char* kCaption = "高斯模糊";

// The work box and the columns the row pass reads (one beyond its window each side,
// for the first difference).
struct Geometry {
  platform::Rect Box;
  int32_t R, Bpp, X0, X1, Lanes;  // buffer columns X0 .. X1, Lanes bytes a buffer row
};

// Column pass over box rows [first, end) (indices of the box's rows), all buffer
// columns at once: row-major, so every step reads and writes whole rows.
template <class Acc, int kBpp, bool kAlpha>
void ColumnPass(const CImage& img, const Geometry& g, int32_t first, int32_t end, uint8_t* buffer) {
  const int32_t lanes = g.Lanes, h = img.Height();
  const int64_t stride = img.Stride();
  const uint8_t* base = img.Pointer() + int64_t(g.X0) * kBpp;
  const FloorDivider byN(int64_t(g.R + 1) * (g.R + 1));
  std::vector<Acc> S(size_t(lanes), 0), D(size_t(lanes), 0);
  const int32_t yFirst = g.Box.Top + first;
  for (const Tap& t : WindowSums::TentStart(g.R, yFirst, h)) {
    const uint8_t* p = base + t.Pos * stride;
    for (int32_t i = 0; i < lanes; ++i) {
      const int64_t v = Sample<kAlpha>(p, i);
      S[size_t(i)] += Acc(t.Weight * v);
      D[size_t(i)] += Acc(t.Step * v);
    }
  }
  for (int32_t y = yFirst; y < g.Box.Top + end; ++y) {
    if (y > yFirst) {
      const uint8_t* enter = base + std::min<int64_t>(int64_t(y) + g.R + 1, h - 1) * stride;
      const uint8_t* leave = base + std::max<int64_t>(int64_t(y) - g.R - 1, 0) * stride;
      const uint8_t* here = base + y * stride;
      Acc* s = S.data();
      Acc* d = D.data();
      for (int32_t i = 0; i < lanes; ++i) {
        s[i] += d[i];
        d[i] += Acc(Sample<kAlpha>(enter, i) + Sample<kAlpha>(leave, i) - 2 * Sample<kAlpha>(here, i));
      }
    }
    uint8_t* out = buffer + int64_t(y - g.Box.Top) * lanes;
    if constexpr (!kAlpha) {
      for (int32_t i = 0; i < lanes; ++i) out[i] = uint8_t(byN(S[size_t(i)]));
    } else {
      for (int32_t i = 0; i < lanes; i += 4) WindowSums::EmitPixel<4, true>(S.data() + i, byN, out + i);
    }
  }
}

// The row pass for one row of the box, blended into the image by the mask.
template <class Acc, int kBpp, bool kAlpha>
struct RowPass {
  const CImage& Img;
  const Geometry& G;
  const uint8_t* Buffer;
  const std::vector<Tap>& Start;    // the window at the box's left column
  const std::vector<int32_t>& Enter, &Leave;  // buffer offsets per column of the box

  void operator()(int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) const {
    const FloorDivider byN(int64_t(G.R + 1) * (G.R + 1));
    const uint8_t* src = Buffer + int64_t(y - G.Box.Top) * G.Lanes;
    uint8_t* dst = Img.Pointer() + int64_t(y) * Img.Stride() + int64_t(x0) * kBpp;
    const int32_t count = x1 - x0 + 1;
    thread_local std::vector<uint8_t> result;
    result.resize(size_t(count) * kBpp);
    uint8_t* out = result.data();
    if constexpr (kAlpha) std::memcpy(out, dst, result.size());  // kept where all is clear
    Acc S[kBpp] = {}, D[kBpp] = {};
    for (const Tap& t : Start) {
      const uint8_t* p = src + (t.Pos - G.X0) * kBpp;
      for (int c = 0; c < kBpp; ++c) {
        const int64_t v = Sample<kAlpha>(p, c);
        S[c] += Acc(t.Weight * v);
        D[c] += Acc(t.Step * v);
      }
    }
    WindowSums::EmitPixel<kBpp, kAlpha>(S, byN, out);
    const uint8_t* here = src + (x0 - G.X0) * kBpp;
    for (int32_t i = 1; i < count; ++i) {
      here += kBpp;
      const uint8_t* enter = src + Enter[size_t(i)];
      const uint8_t* leave = src + Leave[size_t(i)];
      for (int c = 0; c < kBpp; ++c) {
        S[c] += D[c];
        D[c] += Acc(Sample<kAlpha>(enter, c) + Sample<kAlpha>(leave, c) - 2 * Sample<kAlpha>(here, c));
      }
      WindowSums::EmitPixel<kBpp, kAlpha>(S, byN, out + int64_t(i) * kBpp);
    }
    BlendRowByMask(dst, out, mask, count, kBpp, kBpp);
  }
};

template <class Acc, int kBpp, bool kAlpha>
void Blur(CImage& img, const Geometry& g) {
  const int32_t rows = g.Box.Bottom - g.Box.Top + 1;
  std::vector<uint8_t> buffer(size_t(rows) * size_t(g.Lanes), 0);
  ForEachWorkBoxBand(img, g.Box, g.Lanes, 2 * int64_t(g.R) + 2,
                     [&](int32_t first, int32_t end, const std::vector<SelectedRow>&, const MaskReader&) {
                       ColumnPass<Acc, kBpp, kAlpha>(img, g, first, end, buffer.data());
                     });
  const int32_t w = img.Width(), left = g.Box.Left, right = g.Box.Right;
  const std::vector<Tap> start = WindowSums::TentStart(g.R, left, w);
  const std::vector<int32_t> enter = WindowSums::AheadTable(left, right, int64_t(g.R) + 1, w, g.X0, kBpp);
  const std::vector<int32_t> leave = WindowSums::BehindTable(left, right, int64_t(g.R) + 1, g.X0, kBpp);
  const RowPass<Acc, kBpp, kAlpha> pass{img, g, buffer.data(), start, enter, leave};
  ForEachWorkBoxBand(img, g.Box, int64_t(right - left + 1) * kBpp, 1,
                     [&](int32_t first, int32_t end, const std::vector<SelectedRow>& boxRows, const MaskReader& mask) {
                       RunSelectedRows(mask, boxRows.data(), first, end, pass);
                     });
}

// 32-bit sums where the largest possible sum fits them.
template <int kBpp, bool kAlpha>
void BlurWithSums(CImage& img, const Geometry& g, int64_t largestSample) {
  const int64_t n = int64_t(g.R + 1) * (g.R + 1);
  if (largestSample * n < (int64_t(1) << 31)) Blur<int32_t, kBpp, kAlpha>(img, g);
  else Blur<int64_t, kBpp, kAlpha>(img, g);
}

}  // namespace

bool CImage::GaussianBlur(int32_t radius) {
  RunFilter(*this, kCaption, [&] {
    const int32_t bpp = FilterBytesPerPixel(*this);
    const platform::Rect box = WorkBoxOf(*this);
    if (bpp == 0 || box.Left > box.Right) return false;
    Geometry g;
    g.Box = box;
    g.R = WindowSums::ClampRadius(radius);
    g.Bpp = bpp;
    g.X0 = int32_t(std::max<int64_t>(int64_t(box.Left) - g.R - 1, 0));
    g.X1 = int32_t(std::min<int64_t>(int64_t(box.Right) + g.R + 1, Width() - 1));
    g.Lanes = (g.X1 - g.X0 + 1) * bpp;
    if (bpp == 3) BlurWithSums<3, false>(*this, g, 255);
    else if (bpp == 1) BlurWithSums<1, false>(*this, g, 255);
    else BlurWithSums<4, true>(*this, g, 255 * 255);
    return false;
  });
  return false;
}
