#include "platform/region.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace platform {

Region::Region() { pixman_region32_init(&r_); }

Region::Region(const Rect& r) {
  if (r.Right > r.Left && r.Bottom > r.Top)
    pixman_region32_init_rect(&r_, r.Left, r.Top, uint32_t(r.Right - r.Left), uint32_t(r.Bottom - r.Top));
  else
    pixman_region32_init(&r_);
}

Region::~Region() { pixman_region32_fini(&r_); }

Region::Region(const Region& other) {
  pixman_region32_init(&r_);
  pixman_region32_copy(&r_, const_cast<pixman_region32_t*>(&other.r_));
}

Region& Region::operator=(const Region& other) {
  if (this != &other) pixman_region32_copy(&r_, const_cast<pixman_region32_t*>(&other.r_));
  return *this;
}

// A region's rectangles live in a block its struct points to (or none), never inside
// the struct, so moving one hands the block over.
Region::Region(Region&& other) noexcept {
  pixman_region32_init(&r_);
  std::swap(r_, other.r_);
}

Region& Region::operator=(Region&& other) noexcept {
  std::swap(r_, other.r_);
  return *this;
}

Region Region::FromRects(const std::vector<Rect>& rects) {
  std::vector<pixman_box32_t> boxes;
  boxes.reserve(rects.size());
  for (const Rect& r : rects)
    if (r.Right > r.Left && r.Bottom > r.Top) boxes.push_back({r.Left, r.Top, r.Right, r.Bottom});
  Region out;
  if (!boxes.empty()) {
    pixman_region32_fini(&out.r_);
    // init_rects sorts, splits into bands, merges and coalesces.
    pixman_region32_init_rects(&out.r_, boxes.data(), int(boxes.size()));
  }
  return out;
}

Region Region::FromRowRuns(const std::vector<std::vector<Rect>>& parts) {
  Region out;
  out.AssignRowRuns(parts);
  return out;
}

void Region::AssignRowRuns(const std::vector<std::vector<Rect>>& parts) {
  size_t count = 0;
  for (const std::vector<Rect>& part : parts) count += part.size();
  auto fromAll = [&] {
    std::vector<Rect> all;
    all.reserve(count);
    for (const std::vector<Rect>& part : parts) all.insert(all.end(), part.begin(), part.end());
    *this = FromRects(all);
  };
  if (count == 0) {
    pixman_region32_fini(&r_);
    pixman_region32_init(&r_);
    return;
  }
  // The canonical bands straight away: a row whose runs are those of the band just
  // above it, ending where it starts, lengthens that band; any other starts one. The
  // block is pixman's own layout (a header, then the boxes), freed by pixman with free;
  // the one held is kept where it fits and is not far larger than needed.
  pixman_region32_data_t* data = r_.data;
  const size_t held = data ? size_t(data->size) : 0;
  if (held < count || held / 4 > count) {
    data = static_cast<pixman_region32_data_t*>(
        std::malloc(sizeof(pixman_region32_data_t) + count * sizeof(pixman_box32_t)));
    if (!data) return fromAll();
    data->size = long(count);
    pixman_region32_fini(&r_);
  }
  // Until the block is filled the region is its bounds alone.
  r_.data = nullptr;
  pixman_box32_t* boxes = reinterpret_cast<pixman_box32_t*>(data + 1);
  size_t n = 0, band = 0, bandEnd = 0;  // the last band's boxes [band, bandEnd)
  int32_t left = INT32_MAX, right = INT32_MIN;
  // The row being read: its runs go in after the last band, then either stay as a new
  // band or fold into the last one.
  size_t row = 0;
  int32_t rowTop = 0;
  auto closeRow = [&] {
    const size_t k = n - row;
    bool same = band < bandEnd && bandEnd == row && bandEnd - band == k && boxes[band].y2 == rowTop;
    for (size_t i = 0; same && i < k; ++i)
      same = boxes[band + i].x1 == boxes[row + i].x1 && boxes[band + i].x2 == boxes[row + i].x2;
    if (same) {
      for (size_t i = band; i < bandEnd; ++i) boxes[i].y2 = rowTop + 1;
      n = row;
    } else {
      band = row;
      bandEnd = n;
    }
  };
  // Runs one row high, rows from top to bottom, a row's left to right with a gap
  // between each, or else the normalising way.
  const Rect* last = nullptr;
  for (const std::vector<Rect>& part : parts)
    for (const Rect& r : part) {
      if (int64_t(r.Bottom) - r.Top != 1 || r.Right <= r.Left ||
          (last && (r.Top < last->Top || (r.Top == last->Top && r.Left <= last->Right)))) {
        std::free(data);
        return fromAll();
      }
      last = &r;
      if (n > row && r.Top != rowTop) {
        closeRow();
        row = n;
      }
      if (n == row) rowTop = r.Top;
      boxes[n++] = {r.Left, r.Top, r.Right, r.Bottom};
      left = std::min(left, r.Left);
      right = std::max(right, r.Right);
    }
  closeRow();
  if (n == 1) {
    const pixman_box32_t only = boxes[0];
    std::free(data);
    pixman_region32_init_rect(&r_, only.x1, only.y1, uint32_t(only.x2 - only.x1), uint32_t(only.y2 - only.y1));
    return;
  }
  data->numRects = long(n);
  r_.extents = {left, boxes[0].y1, right, boxes[n - 1].y2};
  r_.data = data;
}

bool Region::IsEmpty() const {
  return !pixman_region32_not_empty(const_cast<pixman_region32_t*>(&r_));
}

Rect Region::Bounds() const {
  if (IsEmpty()) return {};
  const pixman_box32_t* b = pixman_region32_extents(const_cast<pixman_region32_t*>(&r_));
  return {b->x1, b->y1, b->x2, b->y2};
}

std::vector<Rect> Region::Rects() const {
  int n = 0;
  const pixman_box32_t* b = pixman_region32_rectangles(const_cast<pixman_region32_t*>(&r_), &n);
  std::vector<Rect> out;
  out.reserve(size_t(n));
  for (int i = 0; i < n; ++i) out.push_back({b[i].x1, b[i].y1, b[i].x2, b[i].y2});
  return out;
}

bool Region::Contains(int32_t x, int32_t y) const {
  return pixman_region32_contains_point(const_cast<pixman_region32_t*>(&r_), x, y, nullptr);
}

void Region::Offset(int32_t dx, int32_t dy) { pixman_region32_translate(&r_, dx, dy); }

void Region::Combine(const Region& a, const Region& b, RegionCombine mode) {
  auto* pa = const_cast<pixman_region32_t*>(&a.r_);
  auto* pb = const_cast<pixman_region32_t*>(&b.r_);
  switch (mode) {
    case RegionCombine::And: pixman_region32_intersect(&r_, pa, pb); break;
    case RegionCombine::Or: pixman_region32_union(&r_, pa, pb); break;
    case RegionCombine::Diff: pixman_region32_subtract(&r_, pa, pb); break;
    case RegionCombine::Copy: pixman_region32_copy(&r_, pa); break;
    case RegionCombine::Xor: {
      Region ab, ba;
      pixman_region32_subtract(&ab.r_, pa, pb);
      pixman_region32_subtract(&ba.r_, pb, pa);
      pixman_region32_union(&r_, &ab.r_, &ba.r_);
      break;
    }
  }
}

std::vector<uint8_t> Region::RegionData() const {
  const std::vector<Rect> rects = Rects();
  std::vector<uint8_t> data(32 + rects.size() * 16);
  auto put = [&](size_t at, int32_t v) { std::memcpy(data.data() + at, &v, 4); };
  put(0, 32);
  put(4, 1);
  put(8, int32_t(rects.size()));
  put(12, int32_t(rects.size() * 16));
  const Rect b = Bounds();
  put(16, b.Left);
  put(20, b.Top);
  put(24, b.Right);
  put(28, b.Bottom);
  for (size_t i = 0; i < rects.size(); ++i) {
    put(32 + i * 16, rects[i].Left);
    put(36 + i * 16, rects[i].Top);
    put(40 + i * 16, rects[i].Right);
    put(44 + i * 16, rects[i].Bottom);
  }
  return data;
}

bool operator==(const Region& a, const Region& b) { return a.Rects() == b.Rects(); }

}  // namespace platform
