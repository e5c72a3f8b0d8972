#include "base/simd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Caps only lower the level, nest, and give the level back when they end.
TEST(Simd, ScopedCapsLowerTheLevelAndNest) {
  const Simd::Level top = Simd::Active();
  {
    const Simd::ScopedCap avx2(Simd::kAvx2);
    EXPECT_EQ(Simd::Active(), top < Simd::kAvx2 ? top : Simd::kAvx2);
    EXPECT_FALSE(Simd::At(Simd::kAvx512));
    {
      const Simd::ScopedCap plain(Simd::kPlain);
      EXPECT_EQ(Simd::Active(), Simd::kPlain);
      EXPECT_FALSE(Simd::At(Simd::kAvx2));
      EXPECT_TRUE(Simd::At(Simd::kPlain));
    }
    {
      // A higher cap inside a lower one does not lift it.
      const Simd::ScopedCap widest(Simd::kAvx512Vbmi);
      EXPECT_FALSE(Simd::At(Simd::kAvx512));
    }
    EXPECT_EQ(Simd::Active(), top < Simd::kAvx2 ? top : Simd::kAvx2);
  }
  EXPECT_EQ(Simd::Active(), top);
  // Never above what the processor has.
  EXPECT_TRUE(Simd::ProcessorHas(top));
}

// The names TL_SIMD takes; anything else keeps to the plain forms.
TEST(Simd, EnvironmentNamesTheCap) {
  const char* before = std::getenv("TL_SIMD");
  const std::string kept = before ? before : "";
  const struct {
    const char* value;
    Simd::Level cap;
  } cases[] = {{"", Simd::kAvx512Vbmi},  {"avx512", Simd::kAvx512Vbmi}, {"avx2", Simd::kAvx2},
               {"plain", Simd::kPlain}, {"AVX2", Simd::kAvx2},          {"sse4", Simd::kPlain}};
  for (const auto& c : cases) {
    setenv("TL_SIMD", c.value, 1);
    EXPECT_EQ(Simd::detail::EnvironmentCap(), c.cap) << '"' << c.value << '"';
  }
  unsetenv("TL_SIMD");
  EXPECT_EQ(Simd::detail::EnvironmentCap(), Simd::kAvx512Vbmi);
  if (before) setenv("TL_SIMD", kept.c_str(), 1);
}

}  // namespace
