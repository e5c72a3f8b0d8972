#pragma once
#include <span>
#include <string_view>
#include <vector>

#include "filterui/catalogue_families.h"

namespace cataloguetest {

// The keys of the blur, distortion, stylize, render, artistic, noise and texture families,
// in their tables' order.
inline std::vector<std::string_view> FamilyKeys() {
  std::vector<std::string_view> out;
  for (std::span<const filterui::FilterEntry> family :
       {filterui::families::Blur(), filterui::families::Distortion(), filterui::families::Stylize(),
        filterui::families::Render(), filterui::families::Artistic(), filterui::families::Noise(),
        filterui::families::Texture()})
    for (const filterui::FilterEntry& e : family) out.push_back(e.key);
  return out;
}

}  // namespace cataloguetest
