#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "image/selection/cselection.h"
#include "image/image_events.h"
#include "support/recording_message_box.h"

namespace seltest {

// Records the events of a selection as ('B' or 'C', InnerCall).
struct EventLog : ISelectionEvents {
  std::vector<std::pair<char, bool>> events;
  void BeforeSelectionChanged(bool inner) override { events.push_back({'B', inner}); }
  void SelectionChanged(bool inner) override { events.push_back({'C', inner}); }
};

using Events = std::vector<std::pair<char, bool>>;
inline const Events kOuterPair = {{'B', false}, {'C', false}};

inline uint8_t& At(const CSelection& s, int32_t x, int32_t y) { return s.Pointer()[y * s.Stride() + x]; }

// A selection whose mask is given row by row (one string character per byte: '#' 255,
// '.' 0, digits d as d x 25), out of the default state.
inline void SetMask(CSelection& s, const std::vector<std::string>& rows) {
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x) {
      const char c = rows[y][x];
      At(s, int32_t(x), int32_t(y)) = c == '#' ? 255 : c == '.' ? 0 : uint8_t((c - '0') * 25);
    }
  s.SetRestrainEvent(true);
  s.SetUseDefaultSetting(false);
  s.SetRestrainEvent(false);
}

// The mask as rows: '#' for 255, '.' for 0, '+' for anything between.
inline std::vector<std::string> MaskRows(const CSelection& s) {
  std::vector<std::string> rows;
  for (int32_t y = 0; y < s.Height(); ++y) {
    std::string r;
    for (int32_t x = 0; x < s.Width(); ++x) r += At(s, x, y) == 255 ? '#' : At(s, x, y) == 0 ? '.' : '+';
    rows.push_back(r);
  }
  return rows;
}

inline std::vector<std::string> Prompts() {
  std::vector<std::string> out;
  for (const auto& r : test::MessageBoxes().Shown) out.push_back(r.Prompt);
  return out;
}

inline const std::string kEmptyWarning = "警告，未选择任何像素。";
inline const std::string kFaintWarning = "警告，任何像素都不大于50%选择，选区边缘将不可见。";

}  // namespace seltest
