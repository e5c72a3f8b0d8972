#include <gtest/gtest.h>

#include <cstdint>

#include "base/stepped_quotient.h"

namespace {

// Every stepped quotient, up and then back down, is the plain division's: steps below,
// at and above the divisor, remainders that wrap on every step or never, a start at 0,
// and numerators near the top of 64 bits.
TEST(SteppedQuotient, EveryStepIsThePlainDivision) {
  struct Case { int64_t Base, Step, Divisor, Steps; };
  const Case cases[] = {
      {1 * 4000, 2 * 4000, 2 * 2000, 5000},  // halving centres
      {1 * 3000, 2 * 3000, 2 * 6000, 5000},  // doubling centres
      {0, 7, 7, 100},  {0, 1, 1, 100},        {5, 3, 1000, 3000},
      {999, 1, 1000, 3000}, {12345, 977, 13, 4000}, {1, 2 * 641, 2 * 397, 1000},
      {INT64_MAX - 1000 * 65535, 65535, 131071, 1000},
  };
  for (const Case& c : cases) {
    SteppedQuotient q(c.Base, c.Step, c.Divisor);
    int64_t k = 0;
    for (; k < c.Steps; ++k, q.Up()) {
      ASSERT_EQ(q.Quotient(), (c.Base + k * c.Step) / c.Divisor) << c.Base << " + " << k << " * " << c.Step;
    }
    for (--k, q.Down(); k >= 0; --k, q.Down()) {
      ASSERT_EQ(q.Quotient(), (c.Base + k * c.Step) / c.Divisor) << c.Base << " + " << k << " * " << c.Step << " down";
    }
  }
}

}  // namespace
