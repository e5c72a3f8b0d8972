#include <algorithm>
#include <string>
#include <vector>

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

// Element m of the `lanes` interleaved lines times its factor f[min(m, count - m)], to
// element order[m] of reRev and imRev: back into bit-reversed order for the inverse.
void FactorLanesToReversed(const float* re, const float* im, const double* f, const int32_t* order, int32_t count,
                           size_t L, float* reRev, float* imRev) {
  for (int32_t m = 0; m < count; ++m) {
    const size_t from = size_t(m) * L, to = size_t(order[m]) * L;
    const double* fm = f + size_t(std::min(m, count - m)) * L;
    for (size_t l = 0; l < L; ++l) {
      reRev[to + l] = float(double(re[from + l]) * fm[l]);
      imRev[to + l] = float(double(im[from + l]) * fm[l]);
    }
  }
}

void FactorToReversed(const float* re, const float* im, const double* f, const int32_t* order, int32_t count,
                      int32_t lanes, float* reRev, float* imRev, const fft::Forms& forms) {
  if (size_t(lanes) == fft::kBlockLanes) return forms.FactorToReversed(re, im, f, order, count, reRev, imRev);
  FactorLanesToReversed(re, im, f, order, count, size_t(lanes), reRev, imRev);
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
// separate passes. Only the image's `width` columns of a row are read (the padding
// columns are zeros, put in the lane buffers) and written back (the inverse column pass
// reads no others), so the plane's padding columns are never touched.
void FilterRows(std::vector<fft::Plane>& planes, const FactorTable& factors, int32_t width, const fft::Forms& forms) {
  const fft::Plane& first = planes.front();
  const int32_t pw = first.Cols.Size, ph = first.PadRows.Size;
  const fft::Twiddles forward(pw, false), inverse(pw, true);
  const std::vector<int32_t> order = fft::ReversalTable(first.Cols.Bits);
  const size_t length = size_t(pw);
  const int32_t blocks = (ph + fft::kLanes - 1) / fft::kLanes;
  ThreadPool::Run(blocks, [&](int32_t block) {
    const int32_t k0 = block * fft::kLanes, n = std::min(fft::kLanes, ph - k0);
    const size_t L = size_t(n);
    double* f = FactorBuffer(size_t(factors.Cols) * fft::kLanes);
    for (int32_t l = 0; l < n; ++l) {
      const double* row = factors.Row(k0 + l);
      for (int32_t m = 0; m < factors.Cols; ++m) f[size_t(m) * L + size_t(l)] = row[m];
    }
    float* re = fft::LaneBuffer(0, length * fft::kLanes);
    float* im = fft::LaneBuffer(1, length * fft::kLanes);
    for (fft::Plane& p : planes) {
      float* reRows[fft::kLanes];
      float* imRows[fft::kLanes];
      for (int32_t l = 0; l < n; ++l) {
        reRows[l] = p.ReRow(k0 + l);
        imRows[l] = p.ImRow(k0 + l);
      }
      fft::GatherLanes(reRows, 1, n, width, order.data(), pw, re, forms);
      fft::GatherLanes(imRows, 1, n, width, order.data(), pw, im, forms);
      fft::TransformLanes(forward, re, im, n, forms);
      float* reRev = fft::LaneBuffer(2, length * fft::kLanes);
      float* imRev = fft::LaneBuffer(3, length * fft::kLanes);
      FactorToReversed(re, im, f, order.data(), pw, n, reRev, imRev, forms);
      fft::TransformLanes(inverse, reRev, imRev, n, forms);
      fft::ScatterLanes(reRev, n, width, reRows, 1, forms);
      fft::ScatterLanes(imRev, n, width, imRows, 1, forms);
    }
  });
}

// The shared frame of the filters, a channel at a time: the image plus its pixel value
// as imaginary part into the plane, the forward transform, the factor, the inverse
// transform, and the real part back into the top-left pixels. One plane serves every
// channel in turn, made before the operation is announced: fresh pages cost more to
// fault in than a channel's passes cost to overwrite, and a channel's arithmetic is its
// own. No pass reads the plane's padding columns, so nothing is ever cleared.
template <class Factor>
bool RunFilter(CImage& img, const std::string& caption, Factor factor) {
  return fft::RunFrequencyOperation(img, caption, {2}, [&] {
    const fft::ChannelLayout layout = fft::ChannelsOf(img);
    std::vector<fft::Plane> planes = fft::MakePlanes(img, {layout.BytesPerPixel, layout.Channels > 0 ? 1 : 0},
                                                     true, fft::PadToPowerOfTwo(img.Height()).Size);
    if (planes.empty()) return true;
    FactorTable factors(planes.front().PadRows.Size, planes.front().Cols.Size);
    factors.Fill(factor);
    const fft::Forms forms = fft::ActiveForms();
    OperationScope scope(img, caption, ChangeKind::Pixels);
    const int32_t w = img.Width(), h = img.Height(), bpp = layout.BytesPerPixel;
    fft::Plane& p = planes.front();
    for (int32_t ch = 0; ch < layout.Channels; ++ch) {
      // The columns of the image are read straight from its pixels into the column pass,
      // which writes every row of them.
      fft::ColumnPassThrough(
          planes, w, false,
          [&](int32_t, int32_t c0, int32_t n, const int32_t* order, float* re, float* im) {
            fft::GatherImageColumns(img, layout, ch, c0, n, order, p.PadRows.Size, true, re, im, forms);
          },
          [&](int32_t, int32_t c0, int32_t n, const float* re, const float* im) {
            fft::StoreColumns(p, c0, n, re, im, forms);
          },
          forms);
      FilterRows(planes, factors, w, forms);
      // Only the real part of the image's own rows is shown: the inverse column pass
      // writes it straight into the pixels, and the padded columns are never shown.
      fft::ColumnPassThrough(
          planes, w, true,
          [&](int32_t, int32_t c0, int32_t n, const int32_t* order, float* re, float* im) {
            fft::GatherColumns(p, c0, n, order, re, im);
          },
          [&](int32_t, int32_t c0, int32_t n, const float* re, const float*) {
            fft::WriteResultColumns(re, n, h, img.Pointer() + int64_t(c0) * bpp + ch, img.Stride(), bpp, forms);
          },
          forms);
    }
    return true;
  });
}

}  // namespace

void fft::PlainFactorToReversed(const float* re, const float* im, const double* f, const int32_t* order,
                                int32_t count, float* reRev, float* imRev) {
  FactorLanesToReversed(re, im, f, order, count, kBlockLanes, reRev, imRev);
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
