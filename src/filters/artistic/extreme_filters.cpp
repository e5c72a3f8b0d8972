// Maximum and minimum filters: each channel becomes the largest or smallest value of the
// (2 rx + 1) x (2 ry + 1) window around it, clipped to the image, by the separable
// running extremes of the window statistics.
#include "filters/artistic/channel_plane.h"
#include "image/cimage.h"

namespace {

bool ExtremeFilter(CImage& img, const char* caption, bool largest, int32_t rx, int32_t ry) {
  return RunPixelFilter(img, caption, [] {}, [&](int32_t bpp, const platform::Rect& box) {
    const MaskReader mask = MaskReader::Of(img);
    std::vector<uint8_t> bytes;
    // A channel's plane is taken before the channel is written, so every window reads
    // the image as it was.
    for (int32_t c = 0; c < std::min(bpp, 3); ++c)
      binarise::ForEachWindowExtrema(ChannelPlane(img, bpp, c, bytes), rx, ry, box,
                                     [&](int32_t y, const uint8_t* lo, const uint8_t* hi) {
                                       BlendChannelRow(img, bpp, c, y, box, largest ? hi : lo, mask);
                                     },
                                     largest ? binarise::Extremes::Highest : binarise::Extremes::Lowest);
  });
}

}  // namespace

bool CImage::MaxFilters(int32_t radiusX, int32_t radiusY) {
  return ExtremeFilter(*this, "最大值", true, Clamp(radiusX, 1, 100), Clamp(radiusY, 1, 100));
}

bool CImage::MinFilters(int32_t radiusX, int32_t radiusY) {
  return ExtremeFilter(*this, "最小值", false, std::max(radiusX, 0), std::max(radiusY, 0));
}
