// Thinning by an index table: boundary pixels are marked, then deleted one by one in
// scan order when the table entry of their neighbour code says so.
#include <array>
#include <vector>

#include "filters/analysis/thinning_index_table.h"
#include "filters/analysis/thinning_support.h"
#include "filters/analysis/byte_pixel_door.h"
#include "filters/filter_captions.h"
#include "image/ops/kept_pixels.h"
#include "image/ops/operation_frame.h"

namespace thinning {

// The codes whose pixel is deleted (bit 0 NW, 1 N, 2 NE, 3 E, 4 SE, 5 S, 6 SW, 7 W).
const std::array<bool, 256>& IndexTable() {
  static const std::array<bool, 256> table = [] {
    static const int kDeleted[] = {
        7,   10,  11,  14,  15,  26,  27,  28,  30,  31,  40,  44,  46,  47,  56,  58,  59,  60,  62,  63,  104,
        108, 110, 111, 112, 120, 122, 123, 124, 126, 127, 130, 131, 134, 135, 139, 142, 143, 155, 158, 159, 160,
        161, 163, 167, 176, 177, 179, 183, 184, 185, 188, 193, 194, 195, 198, 199, 203, 206, 207, 221, 222, 223,
        224, 225, 226, 227, 230, 231, 232, 233, 236, 237, 240, 241, 242, 243, 246, 247, 248, 249, 252, 253};
    std::array<bool, 256> t{};
    for (int code : kDeleted) t[size_t(code)] = true;
    return t;
  }();
  return table;
}

}  // namespace thinning

bool CImage::BinaryzationThinByIndexTable() {
  constexpr const char* kCaption = FilterCaption("BinaryzationThinByIndexTable", CaptionAt::Operation);
  return binarise::RunOnBytePixels(*this, kCaption, ChangeKind::Pixels, [&](OperationScope&) {
    // The passes grow their lists as they go: a failure puts the pixels back.
    return WithPixelsKept(*this, [&] {
      const int32_t W = Width(), H = Height();
      const int64_t s = Stride();
      uint8_t* bits = Pointer();
      const std::array<bool, 256>& table = thinning::IndexTable();
      thinning::ChangeStamps stamps(W, H, -1, 1, -1, 1);
      // Marks persist: a pixel whose neighbourhood did not change keeps its mark.
      std::vector<uint8_t> marks(size_t(s) * size_t(std::max(H, 0)), 0);
      for (int32_t pass = 1;; ++pass) {
        for (int32_t y = 1; y < H - 1; ++y)
          stamps.ForEachSince(y, 1, W - 2, pass - 1, [&](int32_t x) {
            const uint8_t* p = bits + y * s + x;
            bool edge = false;
            for (int64_t o : {-s - 1, -s, -s + 1, int64_t(-1), int64_t(1), s - 1, s, s + 1}) edge |= p[o] >= 128;
            marks[size_t(y * s + x)] = p[0] < 127 && edge;
          });
        bool changed = false;
        for (int32_t y = 1; y < H - 1; ++y)
          stamps.ForEachSince(y, 1, W - 2, pass - 1, [&](int32_t x) {
            uint8_t* p = bits + y * s + x;
            if (!marks[size_t(y * s + x)] || p[0] >= 127) return;
            const int32_t code = thinning::Fg(p[-s - 1]) | thinning::Fg(p[-s]) << 1 | thinning::Fg(p[-s + 1]) << 2 |
                                 thinning::Fg(p[1]) << 3 | thinning::Fg(p[s + 1]) << 4 | thinning::Fg(p[s]) << 5 |
                                 thinning::Fg(p[s - 1]) << 6 | thinning::Fg(p[-1]) << 7;
            if (!table[size_t(code)]) return;
            p[0] = 255;
            changed = true;
            stamps.Changed(x, y, pass);
          });
        if (!changed) break;
      }
      return true;
    });
  });
}
