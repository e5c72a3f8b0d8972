#include <cmath>
#include <cstdint>
#include <vector>

#include "base/pixel_math.h"
#include "filters/analysis/fft_block_plane.h"
#include "filters/analysis/fft_frame.h"
#include "filters/analysis/fft_memory_guard.h"
#include "filters/analysis/transform_view_display.h"
#include "image/cimage.h"
#include "image/ops/operation_frame.h"

namespace {

// Plane index shown at centred position `pos` after the quadrant swap of a side of
// `size` points: the zero frequency moves to size / 2.
int32_t SwappedIndex(int32_t pos, int32_t size) {
  const int32_t half = size / 2;
  return pos < half ? pos + half : pos - half;
}

// For each image position along a side, the plane index it shows: the image is centred
// in the padded side, the plane's quadrants swapped.
std::vector<int32_t> CentredWindow(int32_t side, int32_t padded) {
  std::vector<int32_t> map(static_cast<size_t>(side));
  const int32_t offset = fft::CentredOffset(side, padded);
  for (int32_t i = 0; i < side; ++i) map[size_t(i)] = SwappedIndex(i + offset, padded);
  return map;
}

// back + n / 255, at most 255, for n the magnitude rounded: with back in 0 .. 255 every
// n from 255 * 255 on gives 255, as do NaN and magnitudes beyond 32 bits.
inline uint8_t ForwardByte(double m, uint32_t back) {
  const double clamped = m < 65025.0 ? m : 65025.0;
  return uint8_t(std::min<uint32_t>(255, back + uint32_t(RoundHalfEvenSmall(clamped)) / 255));
}

// The bytes of the spectrum shown from a block's lane buffers, a pixel's column of lanes
// at a time; Lanes is the lane count when it is known beforehand (0 when not). The lane
// form of a full block is WriteShownRows512 (transform_view_fourier_lanes.cpp).
template <size_t Lanes>
void WriteShownLanes(const fft::ShownRows& s, size_t lanes, const float* re, const float* im) {
  if (Lanes) lanes = Lanes;
  uint8_t bytes[fft::kLanes];
  for (int32_t x = 0; x < s.Width; ++x) {
    const float* r = re + size_t(s.ColMap[x]) * lanes;
    const float* i = im + size_t(s.ColMap[x]) * lanes;
    if (s.Inverse) {
      for (size_t l = 0; l < lanes; ++l) bytes[l] = fft::ResultToByte((std::fabs(double(r[l])) + std::fabs(double(i[l]))) * 255);
    } else {
      for (size_t l = 0; l < lanes; ++l) bytes[l] = ForwardByte(std::fabs(double(r[l])) + std::fabs(double(i[l])), s.Back);
    }
    uint8_t* out = s.First + int64_t(x) * s.BytesPerPixel;
    for (size_t l = 0; l < lanes; ++l) out[int64_t(l) * s.Stride] = bytes[l];
  }
}

}  // namespace

void fft::PlainWriteShownRows(const ShownRows& s, const float* re, const float* im) {
  WriteShownLanes<kBlockLanes>(s, kBlockLanes, re, im);
}

void fft::WriteShownRows(const ShownRows& s, int32_t lanes, const float* re, const float* im, const Forms& forms) {
  if (lanes == kLanes) return forms.WriteShownRows(s, re, im);
  WriteShownLanes<0>(s, size_t(lanes), re, im);
}

bool CImage::FourierTransform(bool fillImag, bool inverseTransform, int32_t backColor, int32_t /*foreColor*/) {
  const std::string caption = "傅里叶变换";
  return fft::RunFrequencyOperation(*this, caption, {2, fft::PlaneNeed::OneImageSized}, [&] {
    const fft::ChannelLayout layout = fft::ChannelsOf(*this);
    const fft::PaddedSide padRows = fft::PadToPowerOfTwo(height_), padCols = fft::PadToPowerOfTwo(width_);
    // The window shows a run of the padded rows that may go round the end: plane row y
    // keeps the one image row y shows, and only the image's columns are kept (the
    // padding columns are zeros, put in the row pass's lane buffers). One plane serves
    // every channel in turn.
    fft::BlockPlane plane(height_, width_);
    const int32_t firstShown = CentredWindow(height_, padRows.Size)[0];
    const std::vector<int32_t> colMap = CentredWindow(width_, padCols.Size);
    const std::vector<int32_t> rows = fft::AllRows(height_);
    const std::vector<int32_t> rowOrder = fft::ReversalTable(padRows.Bits), colOrder = fft::ReversalTable(padCols.Bits);
    const fft::Twiddles columnTwiddles(padRows.Size, inverseTransform), rowTwiddles(padCols.Size, inverseTransform);
    const fft::BackComponents back = fft::BackComponentsOf(backColor);
    const fft::Forms forms = fft::ActiveForms();
    OperationScope scope(*this, caption, ChangeKind::Pixels);
    for (int32_t ch = 0; ch < layout.Channels; ++ch) {
      // The columns are read straight from the pixels (a channel's pixels are read
      // before any of its bytes is shown).
      fft::ForEachLineBlock(1, width_, [&](int32_t, int32_t c0, int32_t n) {
        float* re = fft::LaneBuffer(0, size_t(padRows.Size) * fft::kBlockLanes);
        float* im = fft::LaneBuffer(1, size_t(padRows.Size) * fft::kBlockLanes);
        fft::GatherImageColumns(*this, layout, ch, c0, n, rowOrder.data(), padRows.Size, fillImag, re, im, forms);
        fft::TransformLanes(columnTwiddles, re, im, n, forms);
        fft::StoreColumnBlock(plane, c0 / fft::kLanes, n, re, im, firstShown, padRows.Size, forms);
      });
      // Each block of rows goes from its lane buffers straight into the image rows it is
      // shown on (lane l of a block starting at y0 is image row y0 + l).
      fft::ForEachLineBlock(1, height_, [&](int32_t, int32_t y0, int32_t n) {
        float* re = fft::LaneBuffer(0, size_t(padCols.Size) * fft::kBlockLanes);
        float* im = fft::LaneBuffer(1, size_t(padCols.Size) * fft::kBlockLanes);
        fft::GatherBlockRows(plane, rows.data() + y0, n, colOrder.data(), padCols.Size, re, im, forms);
        fft::TransformLanes(rowTwiddles, re, im, n, forms);
        const fft::ShownRows shown{Pointer() + int64_t(y0) * Stride() + ch, Stride(), layout.BytesPerPixel,
                                   width_, colMap.data(), inverseTransform, uint32_t(back.Of(ch))};
        fft::WriteShownRows(shown, n, re, im, forms);
      });
    }
    return true;
  });
}
