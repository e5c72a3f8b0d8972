/*
 * Turns each channel of a picture into a Walsh-Hadamard spectrum and shows its magnitudes in place
 * of the pixels. Channels are loaded into padded float planes, and each plane is transformed down
 * its columns and then along its rows, so the second pass works on the first one's output. Both
 * passes copy a block of lines into a per-thread integer buffer, run add-and-subtract butterflies
 * there and write back scaled, reordered results.
 */
#include "filters/analysis/transform_view_walsh.h"

#include <cmath>
#include <cstring>

#include "base/pixel_math.h"
#include "filters/analysis/fft_memory_guard.h"
#include "filters/analysis/transform_view_display.h"
#include "image/cimage.h"
#include "image/ops/operation_frame.h"

namespace fft {

namespace {

// Keeps one growing buffer per thread, so bands don't share it. Old contents remain, and a later,
// larger request on the same thread may move it and invalidate the pointer.
int32_t* IntLaneBuffer(size_t count) {
  thread_local std::vector<int32_t> buffer;
  if (buffer.size() < count) buffer.resize(count);
  return buffer.data();
}

// The integer butterflies of `lanes` interleaved sequences of `count` points, in place,
// the span halving from count / 2 to 1.
void HadamardLanes(int32_t* x, int32_t count, int32_t lanes) {
  // Magnitudes can grow by a factor of count, so inputs up to 255 fit 32 bits for up to 2^23
  // points.
  const size_t L = size_t(lanes);
  for (int32_t half = count / 2; half >= 1; half /= 2)
    for (int32_t b = 0; b < count; b += 2 * half)
      for (int32_t p = b; p < b + half; ++p) {
        int32_t* __restrict u = x + size_t(p) * L;
        int32_t* __restrict v = x + size_t(p + half) * L;
        for (size_t l = 0; l < L; ++l) {
          const int32_t a = u[l], c = v[l];
          u[l] = a + c;
          v[l] = a - c;
        }
      }
}

}  // namespace

void WalshPlane(Plane& plane, int32_t columns) {
  const int32_t ph = plane.PadRows.Size, pw = plane.Cols.Size;
  const std::vector<int32_t> rowOrder = ReversalTable(plane.PadRows.Bits);
  const std::vector<int32_t> colOrder = ReversalTable(plane.Cols.Bits);
  const size_t stride = size_t(pw);
  ForEachLineBlock(1, columns, [&](int32_t, int32_t c0, int32_t n) {
    int32_t* buf = IntLaneBuffer(size_t(ph) * kLanes);
    // Clears the padding rows, which the copy below doesn't fill. Lanes are packed n apart, so a
    // narrow last block uses less of the buffer.
    std::memset(buf, 0, size_t(ph) * size_t(n) * sizeof(int32_t));
    for (int32_t r = 0; r < plane.Rows; ++r) {
      const float* src = plane.Re.data() + size_t(r) * stride + size_t(c0);
      for (int32_t l = 0; l < n; ++l) buf[size_t(r) * size_t(n) + size_t(l)] = int32_t(src[l]);
    }
    HadamardLanes(buf, ph, n);
    for (int32_t k = 0; k < plane.Rows; ++k) {
      float* dst = plane.Re.data() + size_t(k) * stride + size_t(c0);
      // The butterflies leave natural Hadamard order; reversing the index bits gives dyadic order.
      // With four points, k = 1 reads slot 2, which holds a + b - c - d.
      const int32_t* in = buf + size_t(rowOrder[size_t(k)]) * size_t(n);
      for (int32_t l = 0; l < n; ++l) dst[l] = float(double(in[l]) / ph);
    }
  });
  ForEachLineBlock(1, plane.Rows, [&](int32_t, int32_t k0, int32_t n) {
    int32_t* buf = IntLaneBuffer(size_t(pw) * kLanes);
    for (int32_t l = 0; l < n; ++l) {
      // All pw columns are read, so those the first pass skipped must already be zero.
      const float* src = plane.ReRow(k0 + l);
      for (int32_t m = 0; m < pw; ++m) buf[size_t(m) * size_t(n) + size_t(l)] = RoundHalfEven(src[m]);
    }
    HadamardLanes(buf, pw, n);
    for (int32_t l = 0; l < n; ++l) {
      float* dst = plane.ReRow(k0 + l);
      for (int32_t m = 0; m < pw; ++m)
        dst[m] = float(double(buf[size_t(colOrder[size_t(m)]) * size_t(n) + size_t(l)]) / pw);
    }
  });
}

}  // namespace fft

bool CImage::Walsh(bool /*fillImg*/, bool /*inverseTransform*/, int32_t /*backColor*/, int32_t /*foreColor*/) {
  const std::string caption = "沃尔什变换";
  return fft::RunFrequencyOperation(*this, caption, {1}, [&] {
    const fft::ChannelLayout layout = fft::ChannelsOf(*this);
    const fft::PaddedSide padRows = fft::PadToPowerOfTwo(height_);
    std::vector<fft::Plane> planes = fft::MakePlanes(*this, layout, false, padRows.Size);
    // A width of 300 padded to 512 starts at column 106.
    const int32_t ox = fft::CentredOffset(width_, planes.front().Cols.Size);
    const int32_t oy = fft::CentredOffset(height_, padRows.Size);
    OperationScope scope(*this, caption, ChangeKind::Pixels);
    fft::LoadChannels(*this, layout, planes, false);
    for (fft::Plane& p : planes) fft::WalshPlane(p, width_);
    // The centred window of the padded plane; the lowest sequencies lie at its top-left
    // corner, inside the picture only when both sides are powers of two.
    fft::WriteSpectrum(*this, layout, [&](int32_t ch, int32_t x, int32_t y) {
      const fft::Plane& p = planes[size_t(ch)];
      // The sign is dropped; a coefficient of -0.125 shows as 250.
      return fft::ResultToByte(std::fabs(double(p.Re[p.Index(y + oy, x + ox)])) * 2000);
    });
    return true;
  });
}
