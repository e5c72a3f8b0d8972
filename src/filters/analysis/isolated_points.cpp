// Clean-up of binary images: small 4-connected specks removed, shapes reduced to their
// outlines.
#include <algorithm>
#include <vector>

#include "filters/analysis/byte_pixel_door.h"
#include "filters/filter_captions.h"
#include "image/ops/operation_frame.h"
#include "image/ops/row_bands.h"

namespace {

// Turns every 4-connected region of pixels equal to `level` of at most `most` pixels
// into `other`, each region blended by the mask byte of the pixel that seeded it.
// Regions grow over the whole image from seeds inside the selected rectangles.
void RemoveSpecks(CImage& img, const MaskReader& mask, uint8_t level, uint8_t other, int32_t most,
                  std::vector<int32_t>& region, std::vector<uint8_t>& visited) {
  const int32_t W = img.Width(), H = img.Height();
  const int64_t stride = img.Stride();
  uint8_t* bits = img.Pointer();
  std::fill(visited.begin(), visited.end(), uint8_t(0));
  const auto pixel = [&](int32_t x, int32_t y) -> uint8_t& { return bits[y * stride + x]; };
  for (const SelectedRow& r : SelectedRows(img)) {
    for (int32_t x = r.X0; x <= r.X1; ++x) {
      const uint8_t m = mask.At(x, r.Y);
      const size_t seed = size_t(r.Y) * size_t(W) + size_t(x);
      if (pixel(x, r.Y) != level || visited[seed]) continue;
      region.clear();
      region.push_back(int32_t(seed));
      visited[seed] = 1;
      for (size_t i = 0; i < region.size(); ++i) {
        const int32_t u = region[i] % W, v = region[i] / W;
        const auto visit = [&](int32_t nx, int32_t ny) {
          const size_t at = size_t(ny) * size_t(W) + size_t(nx);
          if (pixel(nx, ny) == level && !visited[at]) {
            visited[at] = 1;
            region.push_back(int32_t(at));
          }
        };
        if (u > 0) visit(u - 1, v);
        if (u + 1 < W) visit(u + 1, v);
        if (v > 0) visit(u, v - 1);
        if (v + 1 < H) visit(u, v + 1);
      }
      if (int64_t(region.size()) > most) continue;
      const uint8_t result = BlendByMask(level, other, m);
      for (int32_t at : region) pixel(at % W, at / W) = result;
    }
  }
}

}  // namespace

bool CImage::BinaryzationClearIsolatePoint(int32_t BlackPoint, int32_t WhitePoint) {
  constexpr const char* kCaption = FilterCaption("BinaryzationClearIsolatePoint", CaptionAt::Operation);
  return binarise::RunOnBytePixels(*this, kCaption, ChangeKind::Pixels, [&](OperationScope&) {
    const MaskReader mask = MaskReader::Of(*this);
    std::vector<int32_t> region;
    std::vector<uint8_t> visited(size_t(Width()) * size_t(Height()));
    // The white pass sees the black specks already turned white.
    if (BlackPoint != 0) RemoveSpecks(*this, mask, 0, 255, BlackPoint, region, visited);
    if (WhitePoint != 0) RemoveSpecks(*this, mask, 255, 0, WhitePoint, region, visited);
    return true;
  });
}

bool CImage::BinaryzationGetOutLine() {
  constexpr const char* kCaption = FilterCaption("BinaryzationGetOutLine", CaptionAt::Operation);
  return binarise::RunOnBytePixels(*this, kCaption, ChangeKind::Pixels, [&](OperationScope&) {
    const int32_t W = Width(), H = Height();
    // Decisions read the pixels as they were, the border repeating the edge pixels.
    const std::vector<uint8_t> copy(Pointer(), Pointer() + int64_t(Stride()) * H);
    const int64_t stride = Stride();
    uint8_t* bits = Pointer();
    ForEachSelectedRow(*this, RowOrder::Bands, [&](int32_t y, int32_t x0, int32_t x1, const uint8_t* m) {
      const uint8_t* rows[3] = {copy.data() + std::max(y - 1, 0) * stride, copy.data() + y * stride,
                                copy.data() + std::min(y + 1, H - 1) * stride};
      uint8_t* out = bits + y * stride;
      for (int32_t x = x0; x <= x1; ++x) {
        const int32_t cols[3] = {std::max(x - 1, 0), x, std::min(x + 1, W - 1)};
        bool touchesWhite = false;
        for (const uint8_t* row : rows)
          for (int32_t c : cols) touchesWhite |= row[c] == 255;
        const uint8_t old = rows[1][x];
        const uint8_t result = touchesWhite ? old : 255;
        out[x] = m ? BlendByMask(old, result, m[x - x0]) : result;
      }
    });
    return true;
  });
}
