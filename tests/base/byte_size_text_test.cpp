/*
 * Pins the text of byte counts: whole bytes below 1024, then KB and MB with two decimals.
 */
#include <gtest/gtest.h>

#include "base/byte_size_text.h"

TEST(ByteSizeText, UnitsAndRounding) {
  struct Case { uint64_t bytes; const char* text; };
  // The unit is picked before rounding: 1048575 / 1024 is 1023.999, hence 1024.00KB.
  const Case cases[] = {
      {0, "0字节"},           {64, "64字节"},          {120, "120字节"},         {1023, "1023字节"},
      {1024, "1.00KB"},       {1152, "1.13KB"},        {2796, "2.73KB"},         {30000, "29.30KB"},
      {463760, "452.89KB"},   {1048575, "1024.00KB"},  {1048576, "1.00MB"},      {2359296, "2.25MB"},
      {3145728, "3.00MB"},    {5242880000ull, "5000.00MB"},
  };
  for (const Case& c : cases) EXPECT_EQ(ByteSizeText(c.bytes), c.text) << c.bytes;
}
