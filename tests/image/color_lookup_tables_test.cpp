/*
 * Checks sample entries and the ordering of two precomputed colour tables against known values and
 * the sRGB formula.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "image/color_lookup_tables.h"

namespace {

using ColorTables::CubeRootTable;
using ColorTables::SrgbToLinearTable;

TEST(UtilityColorLookupTables, CubeRootSampleRows) {
  // The rows fit 1024 times the cube root of index / 255, rounded down: index 8 gives 322.96 and
  // holds 322.
  const struct { int index, entry; } rows[] = {
      {0, 0},     {1, 161},   {2, 203},   {3, 232},   {4, 256},    {8, 322},    {27, 484},
      {64, 645},  {128, 813}, {254, 1022}, {255, 1024}, {256, 1025}, {510, 1290}, {511, 1291}};
  for (const auto& r : rows) EXPECT_EQ(CubeRootTable[size_t(r.index)], r.entry) << "index " << r.index;
  // Near index 511 the curve climbs about 0.84 per step, so neighbours may be equal.
  for (size_t i = 1; i < CubeRootTable.size(); ++i) EXPECT_LE(CubeRootTable[i - 1], CubeRootTable[i]);
}

TEST(UtilityColorLookupTables, SrgbToLinearSwitchesToThePowerCurveAtEleven) {
  EXPECT_EQ(SrgbToLinearTable[0], 0.0);
  EXPECT_EQ(SrgbToLinearTable[255], 1.0);
  // 10 / 255 = 0.0392 is still on the linear segment, 11 / 255 = 0.0431 is past it.
  EXPECT_DOUBLE_EQ(SrgbToLinearTable[10], 10 / 255.0 / 12.92);
  EXPECT_DOUBLE_EQ(SrgbToLinearTable[11], std::pow((11 / 255.0 + 0.055) / 1.055, 2.4));
  EXPECT_NEAR(SrgbToLinearTable[128], 0.2158605, 1e-7);
  for (size_t i = 1; i < SrgbToLinearTable.size(); ++i) EXPECT_LT(SrgbToLinearTable[i - 1], SrgbToLinearTable[i]);
}

}  // namespace
