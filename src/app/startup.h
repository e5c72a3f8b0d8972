#pragma once
#include <cstddef>
#include <cstdint>

#include "view/zoom_levels.h"

// The program's entry and what it prepares before the first window shows.
namespace StartUp {

// Stands for the imaging library's start-up token; Qt needs no start-up of its own.
inline uintptr_t GdiplusToken = 0;
void StartGdiplus();

// Logical and arithmetic shifts on signed 32-bit values: Count 0 returns Value,
// 1 to 31 shifts, anything else gives 0.
int32_t ShiftLeft(int32_t value, int32_t count);
int32_t ShiftRight(int32_t value, int32_t count);
int32_t ShiftRightArithmetic(int32_t value, int32_t count);
// 2 to the power n for 0 to 30, the bit pattern 0x80000000 for 31, otherwise 0.
int32_t PowerOfTwo(int32_t n);

// The interface fonts, the lookup tables and the stored settings, as every window
// expects them before it is made.
void PrepareTablesAndSettings();
// Runs the start-up steps, shows the main window and runs the event loop.
int Main(int argc, char** argv);

}  // namespace StartUp
