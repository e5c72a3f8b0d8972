// The status strip: one line, centred in its box and cut at the box's edges.
#include "canvas_fixture.h"
#include "view/surface_widget.h"

namespace {

class StatusStrip : public test::CanvasTest {
 protected:
  struct Ink {
    int Inside = 0, Outside = 0;
    int Left = 1000, Right = -1;
  };
  // Pixels that are not the strip's colour (236, 233, 216), in and outside the text box.
  Ink Measure() {
    const platform::DibSection* strip = canvas->PicInfo()->Section();
    Ink ink;
    for (int32_t y = 0; y < strip->Height(); ++y) {
      for (int32_t x = 0; x < strip->Width(); ++x) {
        const uint8_t* p = strip->Bits() + y * strip->Stride() + x * 3;
        if (p[0] == 216 && p[1] == 233 && p[2] == 236) continue;
        const bool inside = x >= 22 && x < 190 && y >= 2 && y < 16;
        (inside ? ink.Inside : ink.Outside) += 1;
        ink.Left = std::min(ink.Left, x);
        ink.Right = std::max(ink.Right, x);
      }
    }
    return ink;
  }
};

TEST_F(StatusStrip, TextIsCentredAndCutAtTheBox) {
  canvas->DrawTextToPic("选区处理用时:12毫秒");
  const Ink centred = Measure();
  EXPECT_GT(centred.Inside, 20);
  EXPECT_EQ(centred.Outside, 0);
  EXPECT_NEAR((centred.Left + centred.Right) / 2.0, 106, 3);

  canvas->DrawTextToPic(std::string(80, '8'));
  const Ink cut = Measure();
  EXPECT_EQ(cut.Outside, 0);
  EXPECT_LE(cut.Left, 23);
  EXPECT_GE(cut.Right, 188);

  // Each text replaces the one before.
  canvas->DrawTextToPic("1");
  const Ink one = Measure();
  EXPECT_GT(one.Left, 90);
  EXPECT_LT(one.Right, 120);
  EXPECT_EQ(canvas->StatusText(), "1");
}

}  // namespace
