// Smoothing: a rank filter of the mask over a (2r + 1)-square window with replicated
// edges, walked in a serpentine so one histogram serves the whole mask.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "image/selection/cselection.h"
#include "image/selection/selection_protocol.h"

using namespace SelectionSteps;

namespace {

// A 256-bin histogram that keeps its k-th smallest value (1-based) up to date.
class RankHistogram {
 public:
  explicit RankHistogram(int32_t k) : k_(k) {}
  void Add(uint8_t u) {
    ++bins_[u];
    atOrBelow_ += u <= value_;
  }
  void Remove(uint8_t u) {
    --bins_[u];
    atOrBelow_ -= u <= value_;
  }
  // One byte leaves the window and one enters; mask windows mostly trade equal bytes.
  void Swap(uint8_t leaving, uint8_t entering) {
    if (leaving == entering) return;
    Remove(leaving);
    Add(entering);
  }
  // 255 when at least k bytes are 255, else the k-th smallest byte.
  uint8_t Output() {
    while (atOrBelow_ < k_) atOrBelow_ += bins_[++value_];
    while (value_ > 0 && atOrBelow_ - bins_[value_] >= k_) atOrBelow_ -= bins_[value_--];
    return bins_[255] >= k_ ? 255 : uint8_t(value_);
  }

 private:
  std::array<int32_t, 256> bins_{};
  int32_t k_;
  int32_t value_ = 0;      // current k-th smallest
  int32_t atOrBelow_ = 0;  // bytes <= value_
};

}  // namespace

// The dialog's range; a window of radius 0 has no rank to take, and far larger ones
// would cost memory and time out of all proportion.
constexpr int32_t kMaxSmoothRadius = 100;

bool CSelection::Smooth(int32_t radius) {
  if (!Pointer() || radius < 1 || radius > kMaxSmoothRadius) return false;
  RaiseBeforeSelectionChanged();
  ResetSelectionPosoition();
  const int32_t w = Width(), h = Height();
  const int32_t r = radius;
  const int32_t n = 2 * r + 1;
  // The padded copy: r replicated columns on each side; r + 1 copies of row 0 above
  // (the first seeds the window before row 0) and r copies of the last row below.
  const int64_t pw = int64_t(w) + 2 * r, ph = int64_t(h) + 2 * r + 1;
  std::vector<uint8_t> pad(size_t(pw * ph));
  for (int64_t py = 0; py < ph; ++py) {
    const uint8_t* m = MaskRow(*this, int32_t(std::clamp<int64_t>(py - r - 1, 0, h - 1)));
    uint8_t* p = pad.data() + py * pw;
    std::fill_n(p, r, m[0]);
    std::memcpy(p + r, m, size_t(w));
    std::fill_n(p + r + w, r, m[w - 1]);
  }
  // The same copy by columns, so that a step along a row reads two runs of memory.
  std::vector<uint8_t> byColumn(pad.size());
  for (int64_t py = 0; py < ph; ++py)
    for (int64_t px = 0; px < pw; ++px) byColumn[size_t(px * ph + py)] = pad[size_t(py * pw + px)];
  // Window of mask pixel (x, y): padded rows y + 1 ... y + 2r + 1, columns x ... x + 2r.
  auto at = [&](int64_t px, int64_t py) { return pad[size_t(py * pw + px)]; };
  RankHistogram hist(2 * r * (r + 1));
  for (int64_t py = 0; py < n; ++py)
    for (int64_t px = 0; px < n; ++px) hist.Add(at(px, py));
  int32_t x = 0;
  for (int32_t y = 0; y < h; ++y) {
    for (int64_t px = x; px < x + n; ++px) hist.Swap(at(px, y), at(px, int64_t(y) + n));
    uint8_t* out = MaskRow(*this, y);
    const bool rightward = y % 2 == 0;
    for (int32_t step = 0; step < w; ++step) {
      if (step > 0) {
        const int64_t leave = rightward ? x : int64_t(x) + 2 * r;
        x += rightward ? 1 : -1;
        const int64_t enter = rightward ? int64_t(x) + 2 * r : x;
        const uint8_t* leaving = byColumn.data() + leave * ph + y + 1;
        const uint8_t* entering = byColumn.data() + enter * ph + y + 1;
        if (std::memcmp(leaving, entering, size_t(n)) != 0)
          for (int32_t i = 0; i < n; ++i) hist.Swap(leaving[i], entering[i]);
      }
      out[x] = hist.Output();
    }
  }
  FinishChange(*this, true);
  return true;
}
