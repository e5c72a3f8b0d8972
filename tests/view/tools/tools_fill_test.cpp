/*
 * Drives the bucket, eyedropper and gradient with simulated clicks and drags on small documents,
 * then checks the pixels, the undo history and the messages shown. The working mode picks the tool
 * a click reaches: 14 the bucket, 7 the eyedropper, 11 the gradient, and 3 for dragging out a
 * selection. Filled areas are compared as text, one character per pixel and a newline after each
 * row, so an expected area and the painted one can be matched as whole strings. Test pictures are
 * written straight into the image bytes, so the history counts only what the tools themselves
 * record.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "formats/utility_codecs.h"
#include "view/tools/tool_fixture.h"
#include "view/tools/tool_support.h"

namespace test {
namespace {

class FillTools : public ToolTest {
 public:
  // The base set-up must run first because it selects mode 3. The settings are globals that single
  // tests change, so each test starts by putting them back. Pure red at full opacity is what Red()
  // looks for.
  void SetUp() override {
    ToolTest::SetUp();
    view::CurrentWorkingMode = 14;
    AppSettings::PaintBucketOpacity = 100;
    AppSettings::PaintBucketTolerance = 32;
    AppSettings::PaintBucketContiguous = true;
    AppSettings::SystemForeColor = platform::Rgb(255, 0, 0);
  }
  // Flat-colour fixture: two regions of one colour split by a wall, and an island.
  void Fixture() {
    // From (1, 1) a contiguous fill covers columns 0 to 14 less the 3 x 3 island, 291 pixels; a
    // global one also takes columns 16 to 29, 571 in all.
    Load(30, 20, 24);
    Flat(255, 255, 255);
    for (int32_t y = 0; y < 20; ++y) Paint(15, y, 0, 0, 0);
    for (int32_t y = 5; y < 8; ++y)
      for (int32_t x = 3; x < 6; ++x) Paint(x, y, 0, 0, 0);
  }
  // Reference flood over exactly equal colours, 4-connected.
  std::string Flood(int32_t sx, int32_t sy, bool contiguous) const {
    const CImage& img = *canvas->Cimg;
    auto at = [&](int32_t x, int32_t y) {
      const uint8_t* p = img.Pointer() + int64_t(y) * img.Stride() + x * 3;
      return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    };
    const int32_t w = img.Width(), h = img.Height();
    // Each row takes w + 1 characters, the last being its newline. For the 30-pixel fixture that
    // is 31, the row length the tests below index with.
    std::string out(size_t(w + 1) * size_t(h), '.');
    for (int32_t y = 0; y < h; ++y) out[size_t(y) * size_t(w + 1) + size_t(w)] = '\n';
    const uint32_t seed = at(sx, sy);
    if (!contiguous) {
      for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
          if (at(x, y) == seed) out[size_t(y) * size_t(w + 1) + size_t(x)] = '#';
      return out;
    }
    std::deque<std::pair<int32_t, int32_t>> q{{sx, sy}};
    while (!q.empty()) {
      auto [x, y] = q.front();
      q.pop_front();
      // The bounds are tested before at() reads the pixel, since neighbours are queued unchecked.
      if (x < 0 || y < 0 || x >= w || y >= h || at(x, y) != seed) continue;
      char& c = out[size_t(y) * size_t(w + 1) + size_t(x)];
      // A pixel can be queued by several neighbours; without this check they would requeue each
      // other forever.
      if (c == '#') continue;
      c = '#';
      q.insert(q.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
    }
    return out;
  }
  // The pixels painted the foreground red.
  std::string Red() const {
    // Uses the same layout as Flood(), so the two strings compare directly. Bytes lie in the order
    // blue, green, red.
    const CImage& img = *canvas->Cimg;
    std::string out;
    for (int32_t y = 0; y < img.Height(); ++y) {
      for (int32_t x = 0; x < img.Width(); ++x) {
        const uint8_t* p = img.Pointer() + int64_t(y) * img.Stride() + x * 3;
        out += (p[0] == 0 && p[1] == 0 && p[2] == 255) ? '#' : '.';
      }
      out += '\n';
    }
    return out;
  }
};

TEST_F(FillTools, BucketFillsTheFloodAreaAndUndoesExactly) {
  for (bool contiguous : {true, false}) {
    Fixture();
    AppSettings::PaintBucketContiguous = contiguous;
    const std::vector<uint8_t> before = ImageBytes();
    // Worked out before the click, while the seed still has its original colour; afterwards the
    // flood would follow the red paint.
    const std::string expected = Flood(1, 1, contiguous);
    Click(VX(1), VY(1));
    EXPECT_EQ(Red(), expected) << contiguous;
    EXPECT_EQ(Steps(), 1);
    EXPECT_TRUE(canvas->Selection->UseDefaultSetting());
    canvas->Undo();
    EXPECT_EQ(ImageBytes(), before);
  }
}

// A flat-colour picture and the areas a reference flood selects from a few seeds
// (contiguous and global, tolerances that take a lighter neighbour or not), stored
// beside the program that made them.
TEST_F(FillTools, BucketAreasEqualTheReferenceFloods) {
  std::ifstream in(std::string(TL_FIXTURES_DIR) + "/bucket/flood_reference.txt");
  ASSERT_TRUE(in);
  std::map<char, std::array<int, 3>> colours;
  std::vector<std::string> picture;
  struct Case {
    int x, y, tolerance, contiguous;
    std::string area;
  };
  std::vector<Case> cases;
  int w = 0, h = 0;
  // Ends each row with a newline to match Red(). A file that runs out early gives fewer rows.
  auto rows = [&](int count) {
    std::string text, row;
    for (int i = 0; i < count && std::getline(in, row); ++i) text += row + '\n';
    return text;
  };
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word == "picture") {
      // The size has to come before any case, because h tells how many rows each area takes.
      words >> w >> h;
      std::istringstream all(rows(h));
      for (std::string row; std::getline(all, row);) picture.push_back(row);
    } else if (word == "case") {
      Case k{};
      words >> k.x >> k.y >> k.tolerance >> k.contiguous;
      k.area = rows(h);
      cases.push_back(k);
    } else if (word.size() == 1) {
      // A one-character word names a colour used in the picture, followed by its red, green and
      // blue.
      std::array<int, 3>& c = colours[word[0]];
      words >> c[0] >> c[1] >> c[2];
    }
  }
  ASSERT_EQ(picture.size(), size_t(h));
  // Guards against a cut or misread file passing with few or no cases.
  ASSERT_EQ(cases.size(), 5u);
  for (const Case& k : cases) {
    // Loaded and painted anew for each case, as the last fill has changed the pixels.
    Load(w, h, 24);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const std::array<int, 3>& c = colours.at(picture[size_t(y)][size_t(x)]);
        // The file lists red first, while Paint() takes blue first.
        Paint(x, y, uint8_t(c[2]), uint8_t(c[1]), uint8_t(c[0]));
      }
    AppSettings::PaintBucketTolerance = k.tolerance;
    AppSettings::PaintBucketContiguous = k.contiguous != 0;
    Click(VX(k.x), VY(k.y));
    EXPECT_EQ(Red(), k.area) << k.x << "," << k.y << " tolerance " << k.tolerance << " contiguous " << k.contiguous;
  }
}

TEST_F(FillTools, BucketFillsWithThePatternTiledFromTheImageCorner) {
  Fixture();
  CImage pattern;  // blue, green
  ASSERT_TRUE(pattern.CreateNewImage(2, 1, 24, 0));
  const uint8_t two[] = {255, 0, 0, 0, 255, 0};
  // One row of two pixels is 6 bytes, so row padding does not matter here.
  std::memcpy(pattern.Pointer(), two, sizeof two);
  view::ToolRows.FillContent = 1;
  view::ToolRows.Pattern = Utility::PictureOfImage(pattern);
  const std::vector<uint8_t> before = ImageBytes();
  const std::string area = Flood(1, 1, true);
  Click(VX(1), VY(1));
  const CImage& img = *canvas->Cimg;
  for (int32_t y = 0; y < img.Height(); ++y)
    for (int32_t x = 0; x < img.Width(); ++x) {
      const uint8_t* p = img.Pointer() + int64_t(y) * img.Stride() + x * 3;
      // The tile is counted from image column 0, not from the click: column 1, where the click
      // lands, is green. Pixels outside the area must keep their old bytes.
      const uint8_t* want = area[size_t(y) * 31 + size_t(x)] == '#' ? two + (x % 2) * 3
                                                                    : before.data() + int64_t(y) * img.Stride() + x * 3;
      ASSERT_EQ(std::memcmp(p, want, 3), 0) << x << "," << y;
    }
  EXPECT_EQ(Steps(), 1);
}

TEST_F(FillTools, BucketStaysInsideTheSelectionAndIgnoresClicksOutside) {
  Fixture();
  view::CurrentWorkingMode = 3;
  DragPath({{VX(0), VY(0)}, {VX(9), VY(9)}});
  const std::string selected = MaskPicture();
  view::CurrentWorkingMode = 14;
  Click(VX(20), VY(15));  // outside the selection
  // The one step is the selection drag; the click outside added none.
  EXPECT_EQ(Steps(), 1);
  Click(VX(1), VY(1));
  EXPECT_EQ(Steps(), 2);
  std::string expected = Flood(1, 1, true);
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 30; ++x)
      if (x > 9 || y > 9) expected[size_t(y) * 31 + size_t(x)] = '.';
  EXPECT_EQ(Red(), expected);
  EXPECT_EQ(MaskPicture(), selected);
}

TEST_F(FillTools, BucketRefusesBitmapAndIndexedImagesWithOneMessage) {
  struct Case { int32_t bits; const char* text; } cases[] = {
      {1, "不能使用油漆桶工具,因为他不用于位图图像(将图像转换为灰度模式再编辑)."},
      {4, "不能使用油漆桶工具,因为他不用于索引颜色图像(将图像转换为RGB颜色模式再编辑)."},
  };
  for (const Case& k : cases) {
    ASSERT_TRUE(canvas->CreateNewImage(20, 10, k.bits, 0, 72, "doc"));
    // Cleared so that only messages raised by the click are counted.
    MessageBoxes().Clear();
    Click(VX(3), VY(3));
    ASSERT_EQ(MessageBoxes().Shown.size(), 1u) << k.bits;
    EXPECT_EQ(MessageBoxes().Shown[0].Prompt, k.text);
    EXPECT_EQ(Steps(), 0);
  }
}

TEST_F(FillTools, OpacityBytesRoundHalvesToEven) {
  // 30 % is 76.5 and goes down to 76, while 50 % is 127.5 and goes up to 128. Rounding halves up
  // would give 77 and 179 for 30 and 70, and truncating would give 127 and 229 for 50 and 90.
  const std::pair<int32_t, uint8_t> table[] = {{30, 76}, {50, 128}, {70, 178}, {90, 230}, {0, 0}, {100, 255}};
  for (auto [percent, byte] : table) EXPECT_EQ(view::tools::OpacityByte(percent), byte) << percent;
}

TEST_F(FillTools, EyedropperTakesTheMeanAndLeavesTheColourOffTheImage) {
  Load(10, 10, 24);
  Flat(0, 0, 0);
  Paint(0, 0, 0, 0, 250);  // red 250 at the corner
  view::CurrentWorkingMode = 7;
  view::ToolRows.SampleSize = 2;
  AppSettings::SystemForeColor = platform::Rgb(1, 2, 3);
  Click(VX(0), VY(0));
  // The sum is divided by the 9 pixels inside the image: 250 / 9 is 27, where dividing by all 25
  // would give 10.
  EXPECT_EQ(AppSettings::SystemForeColor, platform::Rgb(250 / 9, 0, 0));  // 3 x 3 of the 5 x 5 lie inside
  EXPECT_EQ(host.ForeColorDraws, 1);
  // Set to a colour the image does not hold, so a stray sample would show.
  AppSettings::SystemForeColor = platform::Rgb(1, 2, 3);
  Click(VX(-5), VY(-5));
  EXPECT_EQ(AppSettings::SystemForeColor, platform::Rgb(1, 2, 3));
  EXPECT_EQ(Steps(), 0);
}

TEST_F(FillTools, GradientFillsFromPressToReleaseAndNothingOnOnePixel) {
  Load(40, 20, 24);
  view::CurrentWorkingMode = 11;
  const std::vector<uint8_t> before = ImageBytes();
  const std::vector<uint8_t> buffer = BufferBytes();
  // Press and release on one pixel must leave neither a history step nor a trace in the view's
  // buffer.
  DragPath({{VX(5), VY(5)}, {VX(5), VY(5)}});
  EXPECT_EQ(Steps(), 0);
  EXPECT_EQ(BufferBytes(), buffer);
  DragPath({{VX(2), VY(5)}, {VX(20), VY(9)}, {VX(35), VY(5)}});
  EXPECT_EQ(Steps(), 1);
  EXPECT_NE(ImageBytes(), before);
  canvas->Undo();
  EXPECT_EQ(ImageBytes(), before);
  ASSERT_TRUE(canvas->CreateNewImage(20, 10, 1, 0, 72, "doc"));
  MessageBoxes().Clear();
  // Press, move and release together may raise only one message.
  DragPath({{VX(2), VY(2)}, {VX(12), VY(5)}});
  ASSERT_EQ(MessageBoxes().Shown.size(), 1u);
  EXPECT_EQ(MessageBoxes().Shown[0].Prompt, "不能使用渐变工具,因为他不用于位图图像(将图像转换为灰度模式再编辑).");
  EXPECT_EQ(Steps(), 0);
}

}  // namespace
}  // namespace test
