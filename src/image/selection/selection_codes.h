#pragma once
#include <cstdint>

// How a new shape meets the selection (the tool options' combine buttons).
namespace SelectionCombineMode {
constexpr int32_t New = 0;        // m = s
constexpr int32_t Add = 1;        // m = max(m, s)
constexpr int32_t Subtract = 2;   // m = m - s, never below 0
constexpr int32_t Intersect = 3;  // m = min(m, s)
}  // namespace SelectionCombineMode

// The rows of the colour-range dialog's list (2 and 9 are separators).
namespace ColorRangeKind {
constexpr int32_t SampledRgb = 0;
constexpr int32_t SampledLab = 1;
constexpr int32_t Reds = 3;
constexpr int32_t Yellows = 4;
constexpr int32_t Greens = 5;
constexpr int32_t Cyans = 6;
constexpr int32_t Blues = 7;
constexpr int32_t Magentas = 8;
constexpr int32_t Highlights = 10;
constexpr int32_t Midtones = 11;
constexpr int32_t Shadows = 12;
}  // namespace ColorRangeKind
