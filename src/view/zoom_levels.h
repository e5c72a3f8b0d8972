#pragma once
#include <array>
#include <cstddef>

// The zoom steps every view and ruler shares; the start-up fills them once.
namespace StartUp {

// Zoom steps of the system, indexed -10 to 10 (ZoomLevel(0) is 100 %).
inline std::array<double, 21> ZoomLevelTable{};
inline double ZoomLevel(int index) { return ZoomLevelTable[size_t(index + 10)]; }
void InitZoomLevels();

}  // namespace StartUp
