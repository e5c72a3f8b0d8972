#include "filterui/filter_catalogue.h"

#include "image/cimage.h"

namespace filterui {

namespace {

using Params::Integer;

bool RunCanny(CImage& img, const FilterInputs& in) { return img.EdgeCanny(in.S1, in.S2, in.S3); }

constexpr FilterEntry kCatalogue[] = {
    {"GuassBlur", "高斯模糊", 5650, 5650, {FilterRow{Integer("GuassBlur", "Radius", 1, 1, 250, "半径："), "像素", 180}}, 1},
    {"Canny",
     "Canny算子",
     5650,
     7300,
     {FilterRow{Integer("Canny", "Radius", 2, 1, 50, "高斯半径")}, FilterRow{Integer("Canny", "RatioHigh", 80, 1, 100, "高阈值"), "%"},
      FilterRow{Integer("Canny", "RatioLow", 40, 1, 100, "低阈值"), "%"}},
     3,
     false,
     {},
     false,
     RunCanny},
};

}  // namespace

std::span<const FilterEntry> FilterCatalogue() { return kCatalogue; }

const FilterEntry* FindFilter(std::span<const FilterEntry> catalogue, std::string_view key) {
  for (const FilterEntry& e : catalogue)
    if (e.Key == key) return &e;
  return nullptr;
}

}  // namespace filterui
