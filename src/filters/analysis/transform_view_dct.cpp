#include "filters/analysis/transform_view_dct.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "filters/analysis/fft_memory_guard.h"
#include "filters/analysis/transform_view_display.h"
#include "image/cimage.h"
#include "image/ops/operation_frame.h"

namespace fft {

namespace {

// What a DCT of N points needs: the half-angle cosines and sines with the orthonormal
// scale (entry 0 is handled by 1 / sqrt(N)), and the FFT of 2N points.
struct DctTables {
  int32_t N;
  double RootN;
  std::vector<float> C, S;
  std::vector<int32_t> Order;
  Twiddles Tw;
  explicit DctTables(const PaddedSide& side)
      : N(side.Size), RootN(std::sqrt(double(side.Size))), C(size_t(side.Size)), S(size_t(side.Size)),
        Order(ReversalTable(side.Bits + 1)), Tw(2 * side.Size, false) {
    for (int32_t k = 1; k < N; ++k) {
      const double angle = k * 3.1415926 / N / 2;
      C[size_t(k)] = float(std::cos(angle) / RootN * 1.4142135623731);
      S[size_t(k)] = float(std::sin(angle) / RootN * 1.4142135623731);
    }
  }
};

constexpr int32_t kTile = 16;

// Transforms `lanes` lines of N points (line l starts at line[l], elements `step`
// apart; `count` of them stored, the rest zero), writing `count` results back.
void DctLines(const DctTables& t, float* const* line, size_t step, int32_t lanes, int32_t count, bool inverse,
              const Forms& forms) {
  const size_t L = size_t(lanes), length = size_t(2 * t.N);
  float* re = LaneBuffer(0, length * kLanes);
  float* im = LaneBuffer(1, length * kLanes);
  std::memset(re, 0, length * L * sizeof(float));
  std::memset(im, 0, length * L * sizeof(float));
  // In tiles of kTile elements of every lane, so that a tile's cache lines, of the lines
  // and of the buffer, stay near while each lane is read or written.
  for (int32_t n0 = 0; n0 < count; n0 += kTile) {
    for (int32_t l = 0; l < lanes; ++l) {
      const float* src = line[l];
      for (int32_t n = n0; n < std::min(count, n0 + kTile); ++n) {
        const double v = src[size_t(n) * step];
        const size_t at = size_t(t.Order[size_t(n)]) * L + size_t(l);
        if (!inverse) {
          re[at] = float(v);
        } else if (n == 0) {
          re[at] = float(v / t.RootN);
        } else {
          // The coefficient turned by its half angle: the forward FFT then sums the
          // cosines of the DCT-III in its real part.
          re[at] = float(double(t.C[size_t(n)]) * v);
          im[at] = float(double(t.S[size_t(n)]) * v);
        }
      }
    }
  }
  TransformLanes(t.Tw, re, im, lanes, forms);
  for (int32_t k0 = 0; k0 < count; k0 += kTile) {
    for (int32_t l = 0; l < lanes; ++l) {
      float* dst = line[l];
      for (int32_t k = k0; k < std::min(count, k0 + kTile); ++k) {
        const size_t at = size_t(k) * L + size_t(l);
        float out;
        if (inverse) out = re[at];
        else if (k == 0) out = float(double(re[at]) / t.RootN);
        else out = float(double(t.C[size_t(k)]) * re[at] - double(t.S[size_t(k)]) * im[at]);
        dst[size_t(k) * step] = out;
      }
    }
  }
}

}  // namespace

void DctPlane(Plane& plane, int32_t columns, bool inverse) {
  const DctTables colTables(plane.PadRows), rowTables(plane.Cols);
  const Forms forms = FormsAt(Simd::Active());
  ForEachLineBlock(1, columns, [&](int32_t, int32_t c0, int32_t n) {
    float* line[kLanes];
    for (int32_t l = 0; l < n; ++l) line[l] = plane.Re.data() + c0 + l;
    DctLines(colTables, line, size_t(plane.Cols.Size), n, plane.Rows, inverse, forms);
  });
  ForEachLineBlock(1, plane.Rows, [&](int32_t, int32_t k0, int32_t n) {
    float* line[kLanes];
    for (int32_t l = 0; l < n; ++l) line[l] = plane.ReRow(k0 + l);
    DctLines(rowTables, line, 1, n, plane.Cols.Size, inverse, forms);
  });
}

}  // namespace fft

bool CImage::DCT(bool /*fillImg*/, bool inverseTransform, int32_t backColor, int32_t /*foreColor*/) {
  const std::string caption = "DCT变换";
  return fft::RunFrequencyOperation(*this, caption, {1}, [&] {
    const fft::ChannelLayout layout = fft::ChannelsOf(*this);
    const fft::PaddedSide padRows = fft::PadToPowerOfTwo(height_);
    std::vector<fft::Plane> planes = fft::MakePlanes(*this, layout, false, padRows.Size);
    const int32_t ox = fft::CentredOffset(width_, planes.front().Cols.Size);
    const int32_t oy = fft::CentredOffset(height_, padRows.Size);
    OperationScope scope(*this, caption, ChangeKind::Pixels);
    fft::LoadChannels(*this, layout, planes, false);
    for (fft::Plane& p : planes) fft::DctPlane(p, width_, inverseTransform);
    const fft::BackComponents back = fft::BackComponentsOf(backColor);
    // The centred window of the padded plane; the lowest coefficients lie at its top-left
    // corner, inside the picture only when both sides are powers of two.
    fft::WriteSpectrum(*this, layout, [&](int32_t ch, int32_t x, int32_t y) {
      const fft::Plane& p = planes[size_t(ch)];
      return fft::ResultToByte(std::fabs(double(p.Re[p.Index(y + oy, x + ox)])) * 10 + back.Of(ch));
    });
    return true;
  });
}
