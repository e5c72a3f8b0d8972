#pragma once
#include <cstdint>
#include <vector>

#include "platform/dib_section.h"

// Pieces shared by the stretching block transfer and the imaging library's image
// drawing: the geometry of one axis and colour access in every section format.
namespace platform::blit {

// One axis of a stretched transfer after mirroring is taken out: destination pixels
// DestStart .. DestStart + DestLen - 1 show source pixels SrcStart .. SrcStart +
// SrcLen - 1, reversed when Mirror is set.
struct Axis {
  int64_t DestStart = 0, DestLen = 0;
  int64_t SrcStart = 0, SrcLen = 0;
  bool Mirror = false;
};

// Folds negative extents into Mirror (a negative destination extent covers the pixels
// before its origin). False when either extent is 0.
bool MakeAxis(int32_t dest, int32_t destLen, int32_t src, int32_t srcLen, Axis& axis);

// The destination pixels of the axis that lie on a section of `limit` pixels:
// first..last - 1, as offsets i into the axis. False when none does.
bool VisibleRange(const Axis& axis, int32_t limit, int64_t& first, int64_t& last);

// Offset j (0 .. DestLen - 1, mirrored already) of destination pixel i.
inline int64_t Unmirror(const Axis& axis, int64_t i) { return axis.Mirror ? axis.DestLen - 1 - i : i; }

// True when the section has 256 colour-table entries that are the grey ramp.
bool IsGreyRamp(const DibSection& s);
bool IsGreyRamp(const RgbQuad* table, int count);

// Nearest colour-table entry of a palette section, remembered for the colours seen
// most recently (drawing meets the same few colours over and over).
class NearestIndex {
 public:
  explicit NearestIndex(const DibSection& s);
  // Over a table the caller keeps alive.
  NearestIndex(const RgbQuad* table, int count);
  uint32_t Find(int r, int g, int b) {
    if (greyRamp_) return uint32_t((r + g + b + 1) / 3);
    const uint32_t key = 0x80000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
    const uint32_t slot = (uint32_t(r >> 4) << 8) | (uint32_t(g >> 4) << 4) | uint32_t(b >> 4);
    if (keys_[slot] != key) {
      keys_[slot] = key;
      values_[slot] = uint8_t(Search(r, g, b));
    }
    return values_[slot];
  }

 private:
  int Search(int r, int g, int b) const;
  const RgbQuad* table_;
  int count_;
  bool greyRamp_;
  std::vector<uint32_t> keys_;
  std::vector<uint8_t> values_;
};

// Blue, green, red of pixel x of a source row in any section format (palette
// sections through their colour table).
void ReadBgr(const DibSection& s, const uint8_t* row, int64_t x, uint8_t* bgr);

}  // namespace platform::blit
