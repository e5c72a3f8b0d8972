// Thinnings of black shapes on white: LangRui, Rosenfeld and Hilditch.
#include <vector>

#include "filters/analysis/thinning_parallel.h"
#include "filters/analysis/thinning_support.h"
#include "filters/analysis/byte_pixel_door.h"
#include "filters/filter_captions.h"
#include "image/ops/kept_pixels.h"
#include "image/ops/operation_frame.h"

using thinning::Fg;

namespace {

// Ring positions: S, SW, W, NW, N, NE, E, SE.
enum { kS, kSW, kW, kNW, kN, kNE, kE, kSE };

bool LangRuiDeletes(const uint8_t* p, int64_t s) {
  bool ring[8];
  thinning::Ring(p, s, ring);
  const int32_t n = thinning::Count(ring);
  if (n < 2 || n > 6) return false;
  if (thinning::Transitions(ring) != 1) return false;
  bool around[8];
  if (ring[kE] && ring[kW] && ring[kS]) {
    thinning::Ring(p + s, s, around);
    if (thinning::Transitions(around) == 1) return false;
  }
  if (ring[kN] && ring[kW] && ring[kS]) {
    thinning::Ring(p - 1, s, around);
    if (thinning::Transitions(around) == 1) return false;
  }
  return true;
}

// Side pixels of the four sub-iterations: west, east, south, north.
bool RosenfeldDeletes(int32_t side, const uint8_t* p, int64_t s) {
  const int64_t sideOffset[4] = {-1, 1, s, -s};
  if (p[sideOffset[side]] < 128) return false;
  bool r[8];
  thinning::Ring(p, s, r);
  if (thinning::Count(r) < 2) return false;
  const bool keep = (r[kN] && !r[kE] && !r[kW] && (r[kSW] || r[kS] || r[kSE])) ||
                    (r[kS] && !r[kE] && !r[kW] && (r[kNW] || r[kN] || r[kNE])) ||
                    (r[kE] && !r[kN] && !r[kS] && (r[kSW] || r[kW] || r[kNW])) ||
                    (r[kW] && !r[kN] && !r[kS] && (r[kNE] || r[kE] || r[kSE])) ||
                    (r[kSW] && !r[kS] && !r[kW]) || (r[kSE] && !r[kE] && !r[kS]) ||
                    (r[kNE] && !r[kE] && !r[kN]) || (r[kNW] && !r[kW] && !r[kN]);
  return !keep;
}

// The 8-connectivity number of a pixel from the occupancy a of its neighbours, given in
// the order E, NE, N, NW, W, SW, S, SE: counted on the complements, so that a pixel
// joining two parts of a shape only through corners is seen to join them.
int32_t Connectivity(const int32_t a[8]) {
  int32_t nc = 0;
  for (int k = 0; k < 8; k += 2) {
    const int32_t c0 = 1 - a[k], c1 = 1 - a[(k + 1) % 8], c2 = 1 - a[(k + 2) % 8];
    nc += c0 - c0 * c1 * c2;
  }
  return nc;
}

bool HilditchMarks(const uint8_t* p, int64_t s) {
  // E, NE, N, NW, W, SW, S, SE.
  const int64_t offsets[8] = {1, -s + 1, -s, -s - 1, -1, s - 1, s, s + 1};
  int32_t b[8], a[8];
  for (int k = 0; k < 8; ++k) {
    const uint8_t v = p[offsets[k]];
    b[k] = v < 127 ? 1 : (v == 254 ? -1 : 0);
    a[k] = b[k] != 0;
  }
  if (b[0] != 0 && b[2] != 0 && b[4] != 0 && b[6] != 0) return false;
  int32_t sum = 0;
  bool unmarked = false;
  for (int k = 0; k < 8; ++k) sum += a[k], unmarked |= b[k] == 1;
  if (sum < 2 || !unmarked) return false;
  if (Connectivity(a) != 1) return false;
  for (int k = 0; k < 8; ++k) {
    if (b[k] != -1) continue;
    int32_t without[8];
    for (int j = 0; j < 8; ++j) without[j] = a[j];
    without[k] = 0;
    if (Connectivity(without) != 1) return false;
  }
  return true;
}

}  // namespace

bool CImage::BinaryzationThinByLangRui() {
  constexpr const char* kCaption = FilterCaption("BinaryzationThinByLangRui", CaptionAt::Operation);
  return binarise::RunOnBytePixels(*this, kCaption, ChangeKind::Pixels, [&](OperationScope&) {
    // The passes grow their lists as they go: a failure puts the pixels back.
    return WithPixelsKept(*this, [&] {
      const int64_t s = Stride();
      thinning::RunParallelThinning(*this, 1, 2, true, {-2, 1, -1, 2},
                                    [&](int32_t, const uint8_t* p) { return LangRuiDeletes(p, s); });
      return true;
    });
  });
}

bool CImage::BinaryzationThinRosenfeld() {
  constexpr const char* kCaption = FilterCaption("BinaryzationThinRosenfeld", CaptionAt::Operation);
  return binarise::RunOnBytePixels(*this, kCaption, ChangeKind::Pixels, [&](OperationScope&) {
    // The passes grow their lists as they go: a failure puts the pixels back.
    return WithPixelsKept(*this, [&] {
      const int64_t s = Stride();
      thinning::RunParallelThinning(*this, 4, 1, false, {-1, 1, -1, 1},
                                    [&](int32_t side, const uint8_t* p) { return RosenfeldDeletes(side, p, s); });
      return true;
    });
  });
}

bool CImage::BinaryzationThinHilditch() {
  constexpr const char* kCaption = FilterCaption("BinaryzationThinHilditch", CaptionAt::Operation);
  return binarise::RunOnBytePixels(*this, kCaption, ChangeKind::Pixels, [&](OperationScope&) {
    // The passes grow their lists as they go: a failure puts the pixels back.
    return WithPixelsKept(*this, [&] {
      const int32_t W = Width(), H = Height();
      const int64_t s = Stride();
      uint8_t* bits = Pointer();
      thinning::ChangeStamps stamps(W, H, -1, 1, -1, 1);
      std::vector<int64_t> marked;
      for (int32_t pass = 1;; ++pass) {
        // Marks already in the image count as this pass's marks.
        marked.clear();
        if (pass == 1)
          for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x)
              if (bits[y * s + x] == 254) marked.push_back(y * s + x);
        bool changed = false;
        for (int32_t y = 1; y < H - 1; ++y)
          stamps.ForEachSince(y, 1, W - 2, pass - 1, [&](int32_t x) {
            uint8_t* p = bits + y * s + x;
            if (p[0] >= 127 || !HilditchMarks(p, s)) return;
            p[0] = 254;
            marked.push_back(y * s + x);
            changed = true;
            stamps.Changed(x, y, pass);
          });
        if (!changed) break;
        for (int64_t at : marked) {
          bits[at] = 255;
          stamps.Changed(int32_t(at % s), int32_t(at / s), pass);
        }
      }
      return true;
    });
  });
}
