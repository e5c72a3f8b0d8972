#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "filterui/catalogue_families.h"
#include "filterui/filter_setup.h"
#include "image/pixel_format.h"

namespace cataloguetest {

// The keys of every family, in their tables' order.
inline std::vector<std::string_view> FamilyKeys() {
  std::vector<std::string_view> out;
  for (std::span<const filterui::FilterEntry> family :
       {filterui::families::Blur(), filterui::families::Distortion(), filterui::families::Stylize(),
        filterui::families::Render(), filterui::families::Artistic(), filterui::families::Noise(),
        filterui::families::Sharpen(), filterui::families::Pixelate(), filterui::families::Texture(),
        filterui::families::Sketch(), filterui::families::Other(), filterui::families::Analysis(),
        filterui::families::Retouch()})
    for (const filterui::FilterEntry& e : family) out.push_back(e.key);
  return out;
}

using Store = std::map<std::string, std::string, std::less<>>;

// A set-up that reads `store` (which must outlive it) under a selection bound of 100 x 60.
inline filterui::SetupContext Context(const Store& store, int32_t format = PixelFormat24bppRGB) {
  return {format, {0, 0, 99, 59}, [&store](std::string_view k) -> std::optional<std::string> {
            const auto it = store.find(k);
            if (it == store.end()) return std::nullopt;
            return it->second;
          }};
}

// The slider values of the rows shown, top to bottom.
inline std::vector<int32_t> Sliders(const filterui::SetupValues& v) {
  std::vector<int32_t> out;
  for (const filterui::RowValues& r : v.Rows)
    if (r.Shown) out.push_back(r.Slider);
  return out;
}

inline const filterui::FilterEntry& Entry(std::string_view key) {
  const filterui::FilterEntry* e = filterui::FindFilter(filterui::FilterCatalogue(), key);
  EXPECT_NE(e, nullptr) << key;
  return *e;
}

}  // namespace cataloguetest
