#include <algorithm>
#include <string>
#include <vector>

#include "filters/analysis/fft_block_plane.h"
#include "filters/analysis/fft_frame.h"
#include "filters/analysis/fft_memory_guard.h"
#include "filters/analysis/frequency_factors.h"
#include "filters/analysis/transform_view_display.h"
#include "filters/filter_captions.h"
#include "image/cimage.h"
#include "image/ops/operation_frame.h"
#include "image/ops/thread_pool.h"
#include "platform/zeroed_allocator.h"

namespace {

double* FactorBuffer(size_t count) {
  thread_local std::vector<double> buffer;
  if (buffer.size() < count) buffer.resize(count);
  return buffer.data();
}

// Element m of the `lanes` interleaved lines times its factor f[min(m, count - m)], put
// at element order[m]: back into bit-reversed order for the inverse. The reversal pairs
// the elements, so each pair trades places.
void FactorLanesToReversed(float* re, float* im, const double* f, const int32_t* order, int32_t count, size_t L) {
  for (int32_t m = 0; m < count; ++m) {
    const int32_t j = order[m];
    if (j < m) continue;
    const size_t at = size_t(m) * L, to = size_t(j) * L;
    const double* fm = f + size_t(std::min(m, count - m)) * L;
    const double* fj = f + size_t(std::min(j, count - j)) * L;
    for (size_t l = 0; l < L; ++l) {
      const float reM = float(double(re[at + l]) * fm[l]), imM = float(double(im[at + l]) * fm[l]);
      const float reJ = float(double(re[to + l]) * fj[l]), imJ = float(double(im[to + l]) * fj[l]);
      re[at + l] = reJ;
      im[at + l] = imJ;
      re[to + l] = reM;
      im[to + l] = imM;
    }
  }
}

void FactorToReversed(float* re, float* im, const double* f, const int32_t* order, int32_t count, int32_t lanes,
                      const fft::Forms& forms) {
  if (size_t(lanes) == fft::kBlockLanes) return forms.FactorToReversed(re, im, f, order, count);
  FactorLanesToReversed(re, im, f, order, count, size_t(lanes));
}

// Element m of row l to f[m * L + l]: a block of rows' factors laid out as its lanes.
void InterleaveFactorLanes(const double* const* rows, int32_t count, size_t L, double* f) {
  for (size_t l = 0; l < L; ++l)
    for (int32_t m = 0; m < count; ++m) f[size_t(m) * L + l] = rows[l][m];
}

// The factor of every frequency of the plane by its row distance dk (0 .. ph / 2) and
// column distance dm (0 .. pw / 2) from the zero frequency: rows k and ph - k, and
// columns m and pw - m, have the same wrapped distances, so a quarter of the plane holds
// every factor, computed once for all the channels.
struct FactorTable {
  int32_t PadRows = 0, Cols = 0;
  std::vector<double, platform::ZeroedAllocator<double>> F;
  FactorTable(int32_t ph, int32_t pw) : PadRows(ph), Cols(pw / 2 + 1) { F.resize(size_t(ph / 2 + 1) * size_t(Cols)); }
  // The factors of plane row k, by column distance.
  const double* Row(int32_t k) const { return F.data() + size_t(std::min(k, PadRows - k)) * size_t(Cols); }
  template <class Factor>
  void Fill(Factor& factor) {
    const int32_t rows = PadRows / 2 + 1;
    ThreadPool::Run(rows, [&](int32_t dk) {
      double* row = F.data() + size_t(dk) * size_t(Cols);
      for (int32_t dm = 0; dm < Cols; ++dm)
        row[dm] = fft::FiniteFactor(factor(int64_t(dk) * dk + int64_t(dm) * dm));
    });
  }
};

// The row pass of the forward frame, the factor and the row pass of the inverse frame,
// one block of rows at a time while it is in cache: each row's steps are those of the
// separate passes. The padding columns are zeros put in the lane buffers; only the
// image's columns go back, as the inverse column pass reads no others.
void FilterRows(fft::BlockPlane& plane, const FactorTable& factors, const fft::PaddedSide& cols,
                const fft::Forms& forms) {
  const int32_t pw = cols.Size, ph = plane.Rows;
  const fft::Twiddles forward(pw, false), inverse(pw, true);
  const std::vector<int32_t> order = fft::ReversalTable(cols.Bits);
  const std::vector<int32_t> rows = fft::AllRows(ph);
  const size_t length = size_t(pw);
  const int32_t blocks = (ph + fft::kLanes - 1) / fft::kLanes;
  ThreadPool::Run(blocks, [&](int32_t block) {
    const int32_t k0 = block * fft::kLanes, n = std::min(fft::kLanes, ph - k0);
    const size_t L = size_t(n);
    double* f = FactorBuffer(size_t(factors.Cols) * fft::kLanes);
    const double* factorRows[fft::kLanes];
    for (int32_t l = 0; l < n; ++l) factorRows[l] = factors.Row(k0 + l);
    if (L == fft::kBlockLanes)
      forms.InterleaveFactors(factorRows, factors.Cols, f);
    else
      InterleaveFactorLanes(factorRows, factors.Cols, L, f);
    float* re = fft::LaneBuffer(0, length * fft::kLanes);
    float* im = fft::LaneBuffer(1, length * fft::kLanes);
    fft::GatherBlockRows(plane, rows.data() + k0, n, order.data(), pw, re, im, forms);
    fft::TransformLanes(forward, re, im, n, forms);
    FactorToReversed(re, im, f, order.data(), pw, n, forms);
    fft::TransformLanes(inverse, re, im, n, forms);
    fft::ScatterBlockRows(plane, rows.data() + k0, n, re, im, forms);
  });
}

// The shared frame of the filters, a channel at a time: the image plus its pixel value
// as imaginary part through the column pass into the plane, the row passes with the
// factor between them, the inverse column pass, and the real part back into the pixels.
// One plane of the image's columns serves every channel in turn, made before the
// operation is announced: fresh pages cost more to fault in than a channel's passes
// cost to overwrite, and a channel's arithmetic is its own.
template <class Factor>
bool RunFilter(CImage& img, const std::string& caption, Factor factor) {
  return fft::RunFrequencyOperation(img, caption, {2, fft::PlaneNeed::OnePaddedHeight}, [&] {
    const fft::ChannelLayout layout = fft::ChannelsOf(img);
    if (layout.Channels == 0) return true;
    const int32_t w = img.Width(), h = img.Height(), bpp = layout.BytesPerPixel;
    const fft::PaddedSide cols = fft::PadToPowerOfTwo(w), rows = fft::PadToPowerOfTwo(h);
    fft::BlockPlane plane(rows.Size, w);
    FactorTable factors(rows.Size, cols.Size);
    factors.Fill(factor);
    const fft::Forms forms = fft::ActiveForms();
    const fft::Twiddles forward(rows.Size, false), inverse(rows.Size, true);
    const std::vector<int32_t> order = fft::ReversalTable(rows.Bits);
    const size_t length = size_t(rows.Size) * fft::kBlockLanes;
    OperationScope scope(img, caption, ChangeKind::Pixels);
    for (int32_t ch = 0; ch < layout.Channels; ++ch) {
      // The columns of the image are read straight from its pixels.
      fft::ForEachLineBlock(1, w, [&](int32_t, int32_t c0, int32_t n) {
        float* re = fft::LaneBuffer(0, length);
        float* im = fft::LaneBuffer(1, length);
        fft::GatherImageColumns(img, layout, ch, c0, n, order.data(), rows.Size, true, re, im, forms);
        fft::TransformLanes(forward, re, im, n, forms);
        fft::StoreColumnBlock(plane, c0 / fft::kLanes, n, re, im, 0, rows.Size, forms);
      });
      FilterRows(plane, factors, cols, forms);
      // Only the real part of the image's own rows is shown: the inverse column pass
      // scales it as it writes it straight into the pixels.
      fft::ForEachLineBlock(1, w, [&](int32_t, int32_t c0, int32_t n) {
        float* re = fft::LaneBuffer(0, length);
        float* im = fft::LaneBuffer(1, length);
        fft::GatherColumnBlock(plane, c0 / fft::kLanes, n, order.data(), re, im);
        fft::ButterflyLanes(inverse, re, im, n, forms);
        fft::WriteResultColumns(re, fft::InverseScale(inverse), n, h, img.Pointer() + int64_t(c0) * bpp + ch,
                                img.Stride(), bpp, forms);
      });
    }
    return true;
  });
}

}  // namespace

void fft::PlainInterleaveFactors(const double* const* rows, int32_t count, double* out) {
  InterleaveFactorLanes(rows, count, kBlockLanes, out);
}

void fft::PlainFactorToReversed(float* re, float* im, const double* f, const int32_t* order, int32_t count) {
  FactorLanesToReversed(re, im, f, order, count, kBlockLanes);
}

bool CImage::FFTButterworthHighOrLowPass(int32_t threshold, bool highPass) {
  const bool threeChannels = fft::ChannelsOf(*this).Channels == 3;
  return RunFilter(*this, "布特沃斯滤波", [&](int64_t d2) {
    return highPass ? fft::ButterworthHighPass(d2, threshold, threeChannels) : fft::ButterworthLowPass(d2, threshold);
  });
}

bool CImage::FFTRetrorseFilter(int32_t freThreshold, int32_t threshold, int32_t constValue) {
  return RunFilter(*this, FilterCaption("FFTRetrorseFilter", CaptionAt::Operation),
                   [&](int64_t d2) { return fft::RetrorseFactor(d2, freThreshold, threshold, constValue); });
}

bool CImage::FFTWienerFilter(int32_t freThreshold, int32_t constValue, bool useForPSE) {
  return RunFilter(*this, "有约束逆滤波",
                   [&](int64_t d2) { return fft::WienerFactor(d2, freThreshold, constValue, useForPSE); });
}

bool CImage::FFTMinPowerFilter(int32_t threshold) {
  return RunFilter(*this, FilterCaption("FFTMinPowerFilter", CaptionAt::Operation), [&](int64_t d2) { return fft::MinPowerFactor(d2, threshold); });
}
