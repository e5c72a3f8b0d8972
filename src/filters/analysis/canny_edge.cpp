#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "base/pixel_math.h"
#include "filters/filter_captions.h"
#include "filters/analysis/canny_smoothing.h"
#include "filters/edge_frame.h"
#include "image/ops/operation_frame.h"
#include "image/ops/row_bands.h"
#include "image/ops/thread_pool.h"
#include "platform/memory_status.h"

// The Canny edge tracer on an 8-bit grey image: triangle smoothing, central
// differences (their lengths kept, the differences made again where they are needed),
// non-maximum suppression interpolated along the gradient, a high
// threshold from the histogram of the survivors, a low one as a share of it, and
// hysteresis traced breadth first from every strong pixel.

namespace {

constexpr const char* kCaption = FilterCaption("Canny", CaptionAt::Operation);
constexpr uint8_t kCandidate = 128, kEdge = 255;
// Gradients lie in -255..255 (no smoothing: radius 0), so the sum of squares reaches
// 2 x 255 x 255.
constexpr int32_t kRootEntries = 2 * 255 * 255 + 1;

// Everything the tracer needs beside the image, allocated before the work starts.
// Only E starts zeroed; the rest is written before it is read, and pages of the queue
// that no trace reaches are never touched.
struct CannyWork {
  std::unique_ptr<uint8_t[]> Smoothing;        // h x stride, the vertical pass
  std::unique_ptr<int16_t[]> M;                // w x h: the gradients' rounded lengths
  std::vector<uint8_t> E;                      // w x h: 0, candidate or edge
  std::unique_ptr<int32_t[]> QueueX, QueueY;   // w x h each

  static int64_t BytesFor(int64_t w, int64_t h, int64_t stride) {
    return h * stride + w * h * (int64_t(sizeof(int16_t)) + 1 + 2 * int64_t(sizeof(int32_t))) +
           int64_t(kRootEntries) * int64_t(sizeof(int32_t));
  }
  bool Allocate(size_t w, size_t h, size_t stride) {
    try {
      const size_t n = w * h;
      Smoothing.reset(new uint8_t[h * stride]);
      M.reset(new int16_t[n]);
      E.assign(n, 0);
      QueueX.reset(new int32_t[n]);
      QueueY.reset(new int32_t[n]);
      return true;
    } catch (const std::bad_alloc&) {
      *this = CannyWork();
      return false;
    }
  }
};

// Central differences (a neighbour outside the image is the pixel itself) and their
// rounded lengths. Only the lengths are kept: the suppression makes the differences of
// the interior pixels again, which costs less than keeping them.
void Magnitudes(const uint8_t* p, int32_t w, int32_t h, ptrdiff_t stride, const std::vector<int32_t>& root,
                CannyWork& work) {
  ForEachRowBand(h, int64_t(w) * 3, [&](int32_t y0, int32_t y1) {
    for (int32_t y = y0; y < y1; ++y) {
      const uint8_t* row = p + ptrdiff_t(y) * stride;
      const uint8_t* up = p + ptrdiff_t(std::max(y - 1, 0)) * stride;
      const uint8_t* down = p + ptrdiff_t(std::min(y + 1, h - 1)) * stride;
      int16_t* m = work.M.get() + size_t(y) * size_t(w);
      for (int32_t x = 0; x < w; ++x) {
        const int32_t gx = row[std::min(x + 1, w - 1)] - row[std::max(x - 1, 0)];
        const int32_t gy = down[x] - up[x];
        m[x] = int16_t(root[size_t(gx * gx + gy * gy)]);
      }
    }
  });
}

// Marks the interior pixels whose magnitude is not below either interpolated
// neighbour along the gradient.
void SuppressNonMaxima(const uint8_t* p, int32_t w, int32_t h, ptrdiff_t stride, CannyWork& work) {
  if (w < 3 || h < 3) return;
  ForEachRowBand(h - 2, int64_t(w) * 7, [&](int32_t first, int32_t end) {
    for (int32_t y = first + 1; y < end + 1; ++y) {
      const size_t base = size_t(y) * size_t(w);
      const int16_t* m = work.M.get();
      const uint8_t* row = p + ptrdiff_t(y) * stride;
      const uint8_t* up = row - stride;
      const uint8_t* down = row + stride;
      for (int32_t x = 1; x < w - 1; ++x) {
        const size_t i = base + size_t(x);
        const int32_t mag = m[i];
        if (mag == 0) continue;
        const int32_t gx = row[x + 1] - row[x - 1], gy = down[x] - up[x];
        double weight;
        int32_t g1, g2, g3, g4;
        if (std::abs(gy) > std::abs(gx)) {
          weight = std::fabs(double(gx) / gy);
          g2 = m[i - size_t(w)];
          g4 = m[i + size_t(w)];
          if (gx * gy > 0) {
            g1 = m[i - size_t(w) - 1];
            g3 = m[i + size_t(w) + 1];
          } else {
            g1 = m[i - size_t(w) + 1];
            g3 = m[i + size_t(w) - 1];
          }
        } else {
          weight = std::fabs(double(gy) / gx);
          g2 = m[i + 1];
          g4 = m[i - 1];
          if (gx * gy > 0) {
            g1 = m[i + size_t(w) + 1];
            g3 = m[i - size_t(w) - 1];
          } else {
            g1 = m[i - size_t(w) + 1];
            g3 = m[i + size_t(w) - 1];
          }
        }
        // The interpolated magnitudes stay within 0 .. 361: rounded without a library call.
        const double t1 = RoundHalfEvenSmall((1 - weight) * g2 + weight * g1);
        const double t2 = RoundHalfEvenSmall((1 - weight) * g4 + weight * g3);
        if (mag >= t1 && mag >= t2) work.E[i] = kCandidate;
      }
    }
  });
}

struct Thresholds {
  int32_t High = 0, Low = 0;
};

// The level below which ratioHigh per cent of the candidates lie, and ratioLow per
// cent of it.
Thresholds FindThresholds(int32_t w, int32_t h, const CannyWork& work, int32_t ratioHigh, int32_t ratioLow) {
  // Counted in bands of rows, then summed: the same counts in any order.
  constexpr int32_t kBandRows = 256;
  const int32_t bands = (h + kBandRows - 1) / kBandRows;
  std::vector<std::array<int64_t, 1024>> counts(size_t(std::max(bands, 0)));
  ThreadPool::Run(bands, [&](int32_t band) {
    std::array<int64_t, 1024>& c = counts[size_t(band)];
    c.fill(0);
    const size_t first = size_t(band) * kBandRows * size_t(w);
    const size_t end = std::min(size_t(h), size_t(band + 1) * kBandRows) * size_t(w);
    for (size_t i = first; i < end; ++i)
      if (work.E[i] == kCandidate) ++c[size_t(work.M[i])];
  });
  int64_t histogram[1024] = {};
  for (const std::array<int64_t, 1024>& c : counts)
    for (size_t k = 0; k < 1024; ++k) histogram[k] += c[k];
  int64_t total = 0;
  for (int64_t c : histogram) total += c;
  const int64_t count = RoundHalfEven64(double(ratioHigh) * double(total) / 100);
  Thresholds t;
  int64_t running = 0;
  for (int32_t k = 0; k < 1024; ++k) {
    running += histogram[k];
    if (running >= count) {
      t.High = k;
      break;
    }
  }
  if (total == 0) t.High = 0;
  t.Low = RoundHalfEven(double(ratioLow) * t.High / 100);
  return t;
}

// From every strong candidate, in scan order, the candidates connected to it at or
// above the low threshold become edges, first in first out.
void TraceHysteresis(int32_t w, int32_t h, const Thresholds& t, CannyWork& work) {
  uint8_t* e = work.E.data();
  const int16_t* m = work.M.get();
  int32_t* qx = work.QueueX.get();
  int32_t* qy = work.QueueY.get();
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const size_t start = size_t(y) * size_t(w) + size_t(x);
      if (e[start] != kCandidate || m[start] < t.High) continue;
      e[start] = kEdge;
      size_t head = 0, tail = 0;
      qx[tail] = x;
      qy[tail] = y;
      ++tail;
      while (head < tail) {
        const int32_t cx = qx[head], cy = qy[head];
        ++head;
        for (int32_t dy = -1; dy <= 1; ++dy) {
          const int32_t ny = cy + dy;
          if (ny < 0 || ny >= h) continue;
          for (int32_t dx = -1; dx <= 1; ++dx) {
            const int32_t nx = cx + dx;
            if ((dx == 0 && dy == 0) || nx < 0 || nx >= w) continue;
            const size_t n = size_t(ny) * size_t(w) + size_t(nx);
            if (e[n] != kCandidate || m[n] < t.Low) continue;
            e[n] = kEdge;
            qx[tail] = nx;
            qy[tail] = ny;
            ++tail;
          }
        }
      }
    }
  }
}

}  // namespace

bool CImage::EdgeCanny(int32_t radius, int32_t ratioHigh, int32_t ratioLow) {
  if (RefuseEmptySelection(*this, kCaption)) return false;
  const int32_t w = Width(), h = Height();
  const bool grey = PixelFormat() == PixelFormat8bppGray && w > 0 && h > 0 && Pointer();
  CannyWork work;
  if (grey) {
    const int64_t available = platform::AvailableMemoryBytes();
    const bool fits = available <= 0 || CannyWork::BytesFor(w, h, Stride()) <= available;
    if (!fits || !work.Allocate(size_t(w), size_t(h), size_t(Stride()))) {
      ShowOutOfMemory(kCaption);
      return false;
    }
  }
  OperationScope scope(*this, kCaption, ChangeKind::Pixels);
  // The tracer reads one byte a pixel; other formats are left as they are.
  if (!grey) return true;
  uint8_t* pixels = Pointer();
  const ptrdiff_t stride = Stride();
  TriangleSmooth(pixels, w, h, stride, radius, work.Smoothing.get());
  work.Smoothing.reset();
  Magnitudes(pixels, w, h, stride, RoundedSqrtTable(kRootEntries, kRootEntries), work);
  SuppressNonMaxima(pixels, w, h, stride, work);
  TraceHysteresis(w, h, FindThresholds(w, h, work, ratioHigh, ratioLow), work);
  ForEachRowBand(h, w, [&](int32_t y0, int32_t y1) {
    for (int32_t y = y0; y < y1; ++y) {
      const uint8_t* e = work.E.data() + size_t(y) * size_t(w);
      uint8_t* row = pixels + ptrdiff_t(y) * stride;
      for (int32_t x = 0; x < w; ++x) row[x] = e[x] == kEdge ? kEdge : 0;
    }
  });
  return true;
}
