#pragma once
// The separable tent blur of radius R (weights 1, 2, ..., R + 1, ..., 2, 1): columns
// first into a byte buffer, then rows, each pass exactly floor(sum of weight x sample /
// (R + 1)^2), edges repeated. Each pass keeps a running sum and its first difference, so
// a pixel costs the same at any radius. On 32-bit images every sample weighs by its
// alpha: colour = sum(w a c) / sum(w a), alpha = sum(w a) / (R + 1)^2.
//
// The row pass hands each row of blurred values to the caller's step, which makes the
// result of its own operation from them (the blur itself, an unsharp mask, a high pass).
// Without alpha both passes are the plane blur's (filters/blur/tent_plane_blur.h), each byte
// of a pixel a plane of its own.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "base/byte_lanes.h"
#include "base/prefetch_rows.h"
#include "filters/window_sums.h"
#include "filters/filter_frame.h"
#include "filters/pixel_size.h"
#include "filters/scratch_bytes.h"
#include "image/cimage.h"
#include "filters/blur/tent_plane_blur.h"

namespace TentBlur {

// One row of the work box with its blurred values.
struct Row {
  int32_t Y, X0, Count;
  const uint8_t* Mask;     // Mask[i] is m of pixel X0 + i; null when all is selected
  const uint8_t* Blurred;  // Count pixels of the image's bytes per pixel
  const uint8_t* Has;      // 32-bit: 0 where the window is all clear (no blurred value,
                           // Blurred holds the old pixel); null on other formats
  uint8_t* Pixels;         // the image's pixel X0 of row Y
};

// Calls fn(pixel, blurred, m) for every pixel of a row that is selected (m > 0) and has
// a blurred value; pixel and blurred point at kBpp bytes. A step that depends on where
// the pixel lies takes its column too: fn(pixel, blurred, m, x).
template <int kBpp, class Fn>
inline void ForEachBlurredPixel(const Row& row, Fn&& fn) {
  for (int32_t i = 0; i < row.Count; ++i) {
    const int32_t m = row.Mask ? row.Mask[i] : 255;
    if (m == 0 || (row.Has && !row.Has[i])) continue;
    uint8_t* px = row.Pixels + int64_t(i) * kBpp;
    const uint8_t* q = row.Blurred + int64_t(i) * kBpp;
    if constexpr (std::is_invocable_v<Fn&, uint8_t*, const uint8_t*, int32_t, int32_t>) fn(px, q, m, row.X0 + i);
    else fn(px, q, m);
  }
}

// The work box and the columns the row pass reads (one beyond its window each side,
// for the first difference).
struct Geometry {
  platform::Rect Box;
  int32_t R, Bpp, X0, X1, Lanes;  // buffer columns X0 .. X1, Lanes bytes a buffer row
  Utility::TentForms Forms;       // the plane blur's steps, picked when the blur starts
  ByteLanes::Forms Bytes;         // the channel splits and joins, picked with them
};

namespace detail {

using WindowSums::FloorDivider;
using WindowSums::Sample;
using WindowSums::Tap;

// Bytes of a buffer row that one column pass walks down together where the window is
// tall beside the box: wide enough that each step reads whole runs of cache lines,
// narrow enough that the strips keep every thread busy. A strip starts its sums once,
// so its cost does not grow with the radius.
inline constexpr int32_t kStripBytes = 512;
// The least rows of a band of whole rows, so its window start costs little beside it.
inline constexpr int32_t kLeastColumnBandRows = 64;
// Steps ahead of the column pass that it asks the cache for (base/prefetch_rows.h).
inline constexpr int32_t kAheadSteps = 6;

// Column pass down the rows [yFirst, yEnd) of the box for the buffer bytes [l0, l1)
// (whole pixels): row-major within the strip, so every step reads and writes runs of
// each row. The sums start afresh at the first row, so any split gives the same bytes.
template <class Acc, int kBpp, bool kAlpha>
void ColumnPass(const CImage& img, const Geometry& g, int32_t l0, int32_t l1, int32_t yFirst, int32_t yEnd,
                uint8_t* buffer) {
  const int32_t lanes = l1 - l0, h = img.Height();
  const int64_t stride = img.Stride();
  const uint8_t* base = img.Pointer() + int64_t(g.X0) * kBpp + l0;
  buffer += l0;
  if constexpr (!kAlpha) {
    // Every byte its own column: the plane blur's column pass, on the wide lanes where
    // they serve.
    Utility::PlaneBlurColumns columns(base, int32_t(stride), lanes, h, g.R, yFirst);
    for (int32_t y = yFirst; y < yEnd; ++y) {
      const int64_t ahead = int64_t(y) + kAheadSteps;
      if (ahead < yEnd) PrefetchRowForWrite(buffer + (ahead - g.Box.Top) * g.Lanes, lanes);
      columns.Next(buffer + int64_t(y - g.Box.Top) * g.Lanes);
    }
    return;
  }
  // Alpha-weighted samples, four bytes a pixel, from here on.
  const FloorDivider byN(int64_t(g.R + 1) * (g.R + 1));
  thread_local std::vector<Acc> S, D;
  S.assign(size_t(lanes), 0);
  D.assign(size_t(lanes), 0);
  for (const Tap& t : WindowSums::TentStart(g.R, yFirst, h)) {
    const uint8_t* p = base + t.Pos * stride;
    for (int32_t i = 0; i < lanes; ++i) {
      const int64_t v = Sample<kAlpha>(p, i);
      S[size_t(i)] += Acc(t.Weight * v);
      D[size_t(i)] += Acc(t.Step * v);
    }
  }
  const int32_t yLast = yEnd - 1;
  for (int32_t y = yFirst; y <= yLast; ++y) {
    const int64_t ahead = int64_t(y) + kAheadSteps;  // the rows that step reads and writes
    PrefetchWindowRows(base, stride, ahead, g.R, h, lanes);
    if (ahead <= yLast) PrefetchRowForWrite(buffer + (ahead - g.Box.Top) * g.Lanes, lanes);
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
    uint8_t* out = buffer + int64_t(y - g.Box.Top) * g.Lanes;
    // An all-clear window leaves a clear pixel: the row pass weighs it by that alpha.
    for (int32_t i = 0; i < lanes; i += 4) {
      if (S[size_t(i) + 3] <= 0) std::memset(out + i, 0, 4);
      else WindowSums::EmitPixel<4, true>(S.data() + i, byN, out + i);
    }
  }
}

// The row pass for one row of the box, handing the blurred row to the step.
template <class Acc, int kBpp, bool kAlpha, class Step>
struct RowPass {
  const CImage& Img;
  const Geometry& G;
  const uint8_t* Buffer;
  const std::vector<Tap>& Start;              // the window at the box's left column
  const std::vector<int32_t>& Enter, &Leave;  // buffer offsets per column of the box
  Step& Fn;

  void operator()(int32_t y, int32_t x0, int32_t x1, const uint8_t* mask) const {
    const FloorDivider byN(int64_t(G.R + 1) * (G.R + 1));
    const uint8_t* src = Buffer + int64_t(y - G.Box.Top) * G.Lanes;
    uint8_t* dst = Img.Pointer() + int64_t(y) * Img.Stride() + int64_t(x0) * kBpp;
    const int32_t count = x1 - x0 + 1;
    thread_local std::vector<uint8_t> result, has;
    result.resize(size_t(count) * kBpp);
    uint8_t* out = result.data();
    if constexpr (!kAlpha) {
      if (G.R < Img.Width()) {
        PlanarRow(src, x0, count, out);
        Fn(std::integral_constant<int, kBpp>{}, Row{y, x0, count, mask, out, nullptr, dst});
        return;
      }
    }
    if constexpr (kAlpha) {
      std::memcpy(out, dst, result.size());  // kept where all is clear
      has.resize(size_t(count));
    }
    Acc S[kBpp] = {}, D[kBpp] = {};
    for (const Tap& t : Start) {
      const uint8_t* p = src + (t.Pos - G.X0) * kBpp;
      for (int c = 0; c < kBpp; ++c) {
        const int64_t v = Sample<kAlpha>(p, c);
        S[c] += Acc(t.Weight * v);
        D[c] += Acc(t.Step * v);
      }
    }
    // Without alpha the running sums come first and then every quotient of the row at
    // once (on vectors); with alpha each pixel's quotients as its sums come.
    thread_local std::vector<Acc> sums;
    if constexpr (!kAlpha) sums.resize(size_t(count) * kBpp);
    auto keep = [&](int32_t i) {
      if constexpr (kAlpha) {
        WindowSums::EmitPixel<kBpp, kAlpha>(S, byN, out + int64_t(i) * kBpp);
        has[size_t(i)] = S[3] > 0;
      } else {
        for (int c = 0; c < kBpp; ++c) sums[size_t(i) * kBpp + size_t(c)] = S[c];
      }
    };
    keep(0);
    const uint8_t* here = src + (x0 - G.X0) * kBpp;
    for (int32_t i = 1; i < count; ++i) {
      here += kBpp;
      const uint8_t* enter = src + Enter[size_t(i)];
      const uint8_t* leave = src + Leave[size_t(i)];
      for (int c = 0; c < kBpp; ++c) {
        S[c] += D[c];
        D[c] += Acc(Sample<kAlpha>(enter, c) + Sample<kAlpha>(leave, c) - 2 * Sample<kAlpha>(here, c));
      }
      keep(i);
    }
    if constexpr (!kAlpha) {
      const Acc* sum = sums.data();
      for (int64_t j = 0; j < int64_t(count) * kBpp; ++j) out[j] = uint8_t(byN(sum[j]));
    }
    Fn(std::integral_constant<int, kBpp>{}, Row{y, x0, count, mask, out, kAlpha ? has.data() : nullptr, dst});
  }

  // Each channel of the row's buffer bytes apart in a line with its edge repeats in place
  // (columns x0 - R - 1 .. x0 + count + R, clamped to the image), blurred by the plane
  // blur's row pass and put back together.
  void PlanarRow(const uint8_t* src, int32_t x0, int32_t count, uint8_t* out) const {
    const int64_t r = G.R, span = int64_t(count) + 2 * (r + 1), w = Img.Width();
    const int64_t from = int64_t(x0) - r - 1;
    const int64_t before = std::max<int64_t>(0, -from), after = std::max<int64_t>(0, from + span - w);
    const int64_t real = span - before - after;
    const uint8_t* first = src + (std::max<int64_t>(from, 0) - G.X0) * kBpp;
    thread_local std::vector<uint8_t> lines, blurred;
    lines.resize(size_t(span) * kBpp);
    blurred.resize(size_t(count) * kBpp);
    uint8_t* line[kBpp];
    for (int c = 0; c < kBpp; ++c) line[c] = lines.data() + int64_t(c) * span;
    if constexpr (kBpp == 3)
      ByteLanes::SplitThree(G.Bytes, first, int32_t(real), line[0] + before, line[1] + before, line[2] + before);
    else std::memcpy(line[0] + before, first, size_t(real));
    uint8_t* b[kBpp];
    for (int c = 0; c < kBpp; ++c) {
      std::memset(line[c], first[c], size_t(before));
      std::memset(line[c] + before + real, first[(real - 1) * kBpp + c], size_t(after));
      b[c] = kBpp == 1 ? out : blurred.data() + int64_t(c) * count;
      Utility::BlurPaddedLine(line[c] + r + 1, b[c], count, G.R, G.Forms);
    }
    if constexpr (kBpp == 3) ByteLanes::JoinThree(G.Bytes, b[0], b[1], b[2], count, out);
  }
};

template <class Acc, int kBpp, bool kAlpha, class Step>
void Blur(CImage& img, const Geometry& g, Step& step) {
  const int32_t rows = g.Box.Bottom - g.Box.Top + 1;
  ScratchBytes buffer(size_t(rows) * size_t(g.Lanes));
  const int32_t least = Utility::PlaneBlurRows::BandRows(rows, g.R);
  if (least > 0) {
    // Whole rows in bands, each starting its sums over a window small beside it: memory
    // is read and written in long runs, as it streams best with every thread at work.
    const EvenBands bands = EvenBandsOf(rows, std::max(least, kLeastColumnBandRows));
    ThreadPool::Run(bands.Count, [&](int32_t band) {
      ColumnPass<Acc, kBpp, kAlpha>(img, g, 0, g.Lanes, g.Box.Top + bands.First(band), g.Box.Top + bands.End(band),
                                    buffer.data());
    });
  } else {
    const int32_t strip = kStripBytes / kBpp * kBpp, strips = (g.Lanes + strip - 1) / strip;
    ForEachRowBand(strips, int64_t(rows) * strip, [&](int32_t s0, int32_t s1) {
      for (int32_t k = s0; k < s1; ++k)
        ColumnPass<Acc, kBpp, kAlpha>(img, g, k * strip, std::min(g.Lanes, (k + 1) * strip), g.Box.Top,
                                      g.Box.Bottom + 1, buffer.data());
    });
  }
  const int32_t w = img.Width(), left = g.Box.Left, right = g.Box.Right;
  const std::vector<Tap> start = WindowSums::TentStart(g.R, left, w);
  const std::vector<int32_t> enter = WindowSums::AheadTable(left, right, int64_t(g.R) + 1, w, g.X0, kBpp);
  const std::vector<int32_t> leave = WindowSums::BehindTable(left, right, int64_t(g.R) + 1, g.X0, kBpp);
  const RowPass<Acc, kBpp, kAlpha, Step> pass{img, g, buffer.data(), start, enter, leave, step};
  ForEachWorkBoxBand(img, g.Box, int64_t(right - left + 1) * kBpp, 1,
                     [&](int32_t first, int32_t end, const std::vector<SelectedRow>& boxRows, const MaskReader& mask) {
                       RunSelectedRows(mask, boxRows.data(), first, end, pass);
                     });
}

// 32-bit sums where the largest possible sum fits them, 64-bit beyond (alpha-weighted
// windows pass 2^31 from radius 181 on).
template <int kBpp, bool kAlpha, class Step>
void BlurWithSums(CImage& img, const Geometry& g, int64_t largestSample, Step& step) {
  const int64_t n = int64_t(g.R + 1) * (g.R + 1);
  if (largestSample * n < (int64_t(1) << 31)) Blur<int32_t, kBpp, kAlpha>(img, g, step);
  else Blur<int64_t, kBpp, kAlpha>(img, g, step);
}

}  // namespace detail

// Blurs the work box `box` of an image with 1, 3 or 4 bytes a pixel (`bpp`) at radius r
// (clamped to 0 .. WindowSums::kMaxRadius), calling step(std::integral_constant<int,
// bpp>, const Row&) for every row of the box, on the pool; a step writes its row only.
template <class Step>
void Run(CImage& img, const platform::Rect& box, int32_t bpp, int32_t r, Step&& step) {
  if (box.Left > box.Right || box.Top > box.Bottom) return;
  Geometry g;
  g.Box = box;
  g.R = WindowSums::ClampRadius(r);
  g.Bpp = bpp;
  g.X0 = int32_t(std::max<int64_t>(int64_t(box.Left) - g.R - 1, 0));
  g.X1 = int32_t(std::min<int64_t>(int64_t(box.Right) + g.R + 1, img.Width() - 1));
  g.Lanes = (g.X1 - g.X0 + 1) * bpp;
  g.Forms = Utility::TentFormsAt(Simd::Active());
  g.Bytes = ByteLanes::FormsAt(Simd::Active());
  ForPixelSize<3, 1, 4>(bpp, [&]<int32_t kBpp>() {
    constexpr bool kAlpha = kBpp == 4;  // colours weighted by alpha: samples up to 255 * 255
    detail::BlurWithSums<kBpp, kAlpha>(img, g, kAlpha ? 255 * 255 : 255, step);
  });
}

}  // namespace TentBlur
