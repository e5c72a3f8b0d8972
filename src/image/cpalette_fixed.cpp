/*
 * Produces the palettes that depend on no image: the web colours, the two system tables and an
 * evenly spaced cube. Each call builds a new vector of packed colours. The Mac table is derived
 * from the web one, so a change to the order of the web colours changes both.
 */
#include <algorithm>

#include "image/cpalette.h"
#include "base/pixel_math.h"
#include "image/utility_pixel.h"

namespace {

uint32_t Opaque(uint8_t r, uint8_t g, uint8_t b) { return Utility::PackColor(255, r, g, b); }

// Falling order puts white first and black last in the web table, and GetMacSystemPalette relies
// on black being last.
constexpr uint8_t kWebLevels[6] = {255, 204, 153, 102, 51, 0};

}  // namespace

std::vector<uint32_t> CPalette::GetWebPalette(bool useOpacity) {
  std::vector<uint32_t> p;
  p.reserve(217);
  for (uint8_t r : kWebLevels)
    for (uint8_t g : kWebLevels)
      for (uint8_t b : kWebLevels) p.push_back(Opaque(r, g, b));
  if (useOpacity) p.push_back(0);
  return p;
}

std::vector<uint32_t> CPalette::GetMacSystemPalette() {
  std::vector<uint32_t> p = GetWebPalette(false);
  p.pop_back();  // black closes the table instead
  // The multiples of 17 that the web levels (multiples of 51) leave out.
  constexpr uint8_t kRamp[10] = {238, 221, 187, 170, 136, 119, 85, 68, 34, 17};
  for (uint8_t l : kRamp) p.push_back(Opaque(l, 0, 0));
  for (uint8_t l : kRamp) p.push_back(Opaque(0, l, 0));
  for (uint8_t l : kRamp) p.push_back(Opaque(0, 0, l));
  for (uint8_t l : kRamp) p.push_back(Opaque(l, l, l));
  // 215 web colours, four ramps of 10 and this black make 256 entries.
  p.push_back(Opaque(0, 0, 0));
  return p;
}

std::vector<uint32_t> CPalette::GetWindowsSystemPalette() {
  std::vector<uint32_t> p(256, 0);
  const uint32_t first[10] = {Opaque(0, 0, 0),       Opaque(128, 0, 0),     Opaque(0, 128, 0),
                              Opaque(128, 128, 0),   Opaque(0, 0, 128),     Opaque(128, 0, 128),
                              Opaque(0, 128, 128),   Opaque(128, 128, 128), Opaque(192, 220, 192),
                              Opaque(166, 202, 240)};
  const uint32_t last[10] = {Opaque(255, 251, 240), Opaque(160, 160, 164), Opaque(128, 128, 128),
                             Opaque(255, 0, 0),     Opaque(0, 255, 0),     Opaque(255, 255, 0),
                             Opaque(0, 0, 255),     Opaque(255, 0, 255),   Opaque(0, 255, 255),
                             Opaque(255, 255, 255)};
  std::copy(std::begin(first), std::end(first), p.begin());
  std::copy(std::begin(last), std::end(last), p.begin() + 246);

  // The middle comes from a 7 x 9 x 4 colour cube, without the colours the fixed
  // entries already hold.
  constexpr uint8_t kRed[7] = {0, 42, 85, 127, 170, 212, 255};
  constexpr uint8_t kGreen[9] = {0, 31, 63, 95, 127, 159, 191, 223, 255};
  constexpr uint8_t kBlue[4] = {0, 85, 170, 255};
  std::vector<uint32_t> cube;
  // Here i counts through the cube with blue fastest: 16 gives (0, 127, 0) and 250 gives (255,
  // 255, 170). Black, pure blue and white fall outside this range, and the test below drops the
  // other five corners. That leaves 235 - 5 = 230 colours, the exact number the two copies need to
  // fill their gaps without running into other entries.
  for (int i = 16; i <= 250; ++i) {
    const uint8_t r = kRed[i / 36], g = kGreen[(i / 4) % 9], b = kBlue[i % 4];
    const bool fixed = (r == 0 && g == 255 && b == 0) || (r == 0 && g == 255 && b == 255) ||
                       (r == 255 && g == 0 && b == 0) || (r == 255 && g == 0 && b == 255) ||
                       (r == 255 && g == 255 && b == 0);
    if (!fixed) cube.push_back(Opaque(r, g, b));
  }
  // 230 colours: the first 28 fill 218-245, the rest 10-211.
  std::copy(cube.begin(), cube.begin() + 28, p.begin() + 218);
  std::copy(cube.begin() + 28, cube.end(), p.begin() + 10);

  const uint32_t pale[6] = {Opaque(204, 204, 255), Opaque(255, 204, 255), Opaque(51, 255, 255),
                            Opaque(102, 255, 255), Opaque(153, 255, 255), Opaque(204, 255, 255)};
  // These six fill 212 to 217, the last gap between the two parts of the cube.
  std::copy(std::begin(pale), std::end(pale), p.begin() + 212);
  return p;
}

std::vector<uint32_t> CPalette::GetUniformPalette(int32_t count, bool useOpacity) {
  // At least two levels per channel (one level has no step), and no more than a
  // palette can hold.
  int32_t n = 2;
  while (n < 6 && (n + 1) * (n + 1) * (n + 1) <= count) ++n;
  // The levels run from 0 to 255 inclusive, hence n - 1 steps. A count of 100 gives n = 4, as 64
  // fits and 125 does not, with levels 0, 85, 170 and 255. A count below 8 still gives 8 colours,
  // so the result can be longer than asked.
  const float step = 255.0f / float(n - 1);
  // The product stays in single precision like the step.
  auto Level = [](float step, int32_t i) { return uint8_t(RoundHalfEven(double(step * float(i)))); };
  std::vector<uint32_t> p;
  p.reserve(size_t(n * n * n) + 1);
  for (int32_t k = 0; k < n; ++k)
    for (int32_t l = 0; l < n; ++l)
      for (int32_t m = 0; m < n; ++m)
        p.push_back(Opaque(Level(step, k), Level(step, l), Level(step, m)));
  if (useOpacity) p.push_back(0);
  return p;
}
