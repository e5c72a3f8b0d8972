#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include "controls/slider.h"
#include "base/pixel_math.h"
#include "controls/text_box.h"
#include "image/cimage.h"
#include "lower_panels_rig.h"

namespace test {
namespace {

using Navigator = LowerPanelsTest;

// The navigator's refresh as the window runs it after opening a document.
void Refresh(panels::LowerPanels& pages) {
  pages.TabPanOrInfoTabClick(0);
}

TEST_F(Navigator, ThumbnailIsFittedAndCentredInItsBox) {
  struct Case {
    int32_t w, h;
    int32_t left, top, width, height;
  } cases[] = {
      {120, 80, 40, 30, 120, 80},    // shown at its own size
      {1000, 100, 0, 60, 200, 20},   // fitted by width
      {100, 1000, 93, 0, 14, 140},   // fitted by height
      {400, 280, 0, 0, 200, 140},    // equal ratios: by height
      {1, 1, 99, 69, 1, 1},          // one pixel
      {20000, 20, 0, 70, 200, 0},    // a line too thin to show a row
  };
  for (const Case& c : cases) {
    Open(c.w, c.h);
    Refresh(*pages);
    const std::string at = std::to_string(c.w) + "x" + std::to_string(c.h);
    EXPECT_EQ(Nav().ThumbLeft(), c.left) << at;
    EXPECT_EQ(Nav().ThumbTop(), c.top) << at;
    EXPECT_EQ(Nav().ThumbWidth(), c.width) << at;
    EXPECT_EQ(Nav().ThumbHeight(), c.height) << at;
    EXPECT_EQ(Nav().PicPanView()->geometry(), QRect(c.left + 2, c.top + 2, c.width, c.height)) << at;
    // Painting and the pointer survive every size.
    Nav().PicPanView()->repaint();
    Nav().ThumbPress(Qt::LeftButton, 0, 0);
    Nav().ThumbMove(1, 1);
    Nav().ThumbRelease();
  }
}

TEST_F(Navigator, ThumbnailShowsTheImageOverTheCheckerboardAndTheOutlineRows) {
  // 32-bit, left half opaque pattern, right half fully transparent; shown at its size.
  CImage& img = Open(120, 80, 32, [](int32_t x, int32_t y) { return uint32_t(x * 2) | uint32_t(y * 3) << 8 | 0x40u << 16; });
  for (int32_t y = 0; y < 80; ++y)
    for (int32_t x = 60; x < 120; ++x) img.Pointer()[y * img.Stride() + x * 4 + 3] = 0;
  // Zoomed in, the view shows the middle part: the outline lies inside the thumbnail.
  host->canvas->SetZoomFactor(2, 8);
  Refresh(*pages);
  const navigator::PanRect r = Nav().VisibleRect();
  ASSERT_GT(r.Left, 3);
  ASSERT_GT(r.Top, 3);
  ASSERT_LT(r.Right, 117);
  ASSERT_LT(r.Bottom, 77);
  const QImage pic = Nav().ThumbnailPicture();
  ASSERT_EQ(pic.size(), QSize(120, 80));
  const QRgb pen = qRgb(255, 0, 0);
  // The 2-pixel pen from (left + 1, top + 1) to (right, bottom): rows top and top + 1,
  // bottom - 2 and bottom - 1, columns left and left + 1, right - 2 and right - 1.
  auto onRing = [&](int32_t x, int32_t y) {
    const bool inX = x >= r.Left && x < r.Right, inY = y >= r.Top && y < r.Bottom;
    return (inX && (y == r.Top || y == r.Top + 1 || y == r.Bottom - 2 || y == r.Bottom - 1)) ||
           (inY && (x == r.Left || x == r.Left + 1 || x == r.Right - 2 || x == r.Right - 1));
  };
  const COLORREF first = AppSettings::CheckBoardFirstColor, second = AppSettings::CheckBoardSecondColor;
  const int32_t cell = AppSettings::CheckBoardSize;
  for (int32_t y = 0; y < 80; ++y)
    for (int32_t x = 0; x < 120; ++x) {
      QRgb want;
      if (onRing(x, y)) {
        want = pen;
      } else if (x < 60) {
        want = qRgb(0x40, y * 3, x * 2);
      } else {
        const COLORREF c = (x / cell + y / cell) % 2 == 0 ? first : second;
        want = qRgb(platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c));
      }
      ASSERT_EQ(pic.pixel(x, y) & 0xFFFFFF, want & 0xFFFFFF) << x << "," << y;
    }
}

TEST_F(Navigator, PressJumpsAndDragPansTheView) {
  Open(400, 280);
  host->canvas->SetZoomFactor(2, 2);
  Refresh(*pages);
  Canvas& v = *host->canvas;
  // 250 x 200 image pixels of the view, half that in the thumbnail (the view counts
  // its last, partly shown pixel too).
  const int32_t vw = Nav().VisibleWidth(), vh = Nav().VisibleHeight();
  ASSERT_NEAR(vw, 125, 1);
  ASSERT_NEAR(vh, 100, 1);
  // What the view shows, in thumbnail pixels, as the navigator computes it.
  auto viewRect = [&] {
    int32_t l, t, r, b;
    v.GetVisibleRect(l, t, r, b);
    return navigator::ScaleVisibleRect(200, 140, 400, 280, l, t, r, b).Rect;
  };

  // A press outside near the right edge: the outline goes against the edge, and so
  // does the view.
  Nav().ThumbPress(Qt::LeftButton, 198, 70);
  const int32_t top = RoundHalfEven(70 - vh / 2.0);
  EXPECT_EQ(Nav().VisibleRect(), (navigator::PanRect{200 - vw, top, 200, top + vh}));
  EXPECT_NEAR(viewRect().Right, 200, 1) << "the view counts its last, partly shown pixel";
  EXPECT_EQ(Nav().CursorTag(), "MouseDown");
  EXPECT_TRUE(pages->Pressed());
  // Dragging moves the outline with the pointer (clamped at the top) and the view along.
  const int32_t grabX = 198 - (200 - vw);
  Nav().ThumbMove(150, 20);
  EXPECT_EQ(Nav().VisibleRect(), (navigator::PanRect{150 - grabX, 0, 150 - grabX + vw, vh}));
  EXPECT_EQ(viewRect().Left, Nav().VisibleRect().Left);
  EXPECT_EQ(viewRect().Top, 0);
  Nav().ThumbRelease();
  EXPECT_FALSE(pages->Pressed());
  // Hovering names the part under the pointer; a right press jumps but starts no drag.
  Nav().ThumbMove(60, 30);
  EXPECT_EQ(Nav().CursorTag(), "OnVisibleRect");
  Nav().ThumbMove(180, 130);
  EXPECT_EQ(Nav().CursorTag(), "OnOtherRect");
  Nav().ThumbPress(Qt::RightButton, 10, 130);
  EXPECT_EQ(Nav().VisibleRect(), (navigator::PanRect{0, 140 - vh, vw, 140}));
  EXPECT_EQ(viewRect().Left, 0);
  EXPECT_NEAR(viewRect().Bottom, 140, 1);
  EXPECT_FALSE(pages->Pressed());
}

TEST_F(Navigator, WithTheWholeImageVisiblePressesAreIgnored) {
  Open(120, 80);
  Refresh(*pages);
  ASSERT_TRUE(host->canvas->IsImageAllVisible());
  const navigator::PanRect before = Nav().VisibleRect();
  Nav().ThumbPress(Qt::LeftButton, 5, 5);
  EXPECT_EQ(Nav().PicPanView()->cursor().shape(), Qt::ArrowCursor);
  EXPECT_FALSE(pages->Pressed());
  EXPECT_EQ(Nav().VisibleRect(), before);
}

TEST_F(Navigator, DragAndHoverRepaintFromTheBuffer) {
  Open(400, 280);
  host->canvas->SetZoomFactor(2, 2);
  Refresh(*pages);
  const int64_t renders = Nav().RenderCount();
  Nav().ThumbPress(Qt::LeftButton, 60, 50);
  Nav().ThumbMove(90, 60);
  Nav().ThumbMove(100, 70);
  Nav().ThumbRelease();
  Nav().ThumbMove(10, 10);
  Nav().PicPanView()->repaint();
  EXPECT_EQ(Nav().RenderCount(), renders);
  // A new pen colour shows in the next picture without a new render either.
  host->pen = 0x00FF00;
  const navigator::PanRect r = Nav().VisibleRect();
  EXPECT_EQ(Nav().ThumbnailPicture().pixel(r.Left, r.Top) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(Nav().RenderCount(), renders);
}

TEST_F(Navigator, ZoomTextRefusesWithItsMessagesAndShowsTheZoom) {
  const std::string tooSmall = "无法缩放到该比例，已恢复至原始的缩放系数.";
  const std::string tooLarge = "无法放大到该比例，已恢复至原始的缩放系数.";
  const std::string unreasonable = "您输入了不合理的缩放系数，已恢复至原始的缩放系数.";
  struct Case {
    int32_t w, h;
    const char* typed;
    std::string message;  // empty: none
    double zoom;          // afterwards
    const char* text;     // afterwards
  } cases[] = {
      {51, 51, "2", "", 0.02, "2%"},
      {40, 100, "2", tooSmall, 1, "100%"},
      {50, 50, "2", "", 1, "100%"},  // passed on; the view refuses one pixel
      {100, 100, "2500", tooLarge, 1, "100%"},
      {100, 100, "0", unreasonable, 1, "100%"},
      {100, 100, "-5", unreasonable, 1, "100%"},
      {100, 100, "1", "", 1, "100%"},  // the view refuses
      {100, 100, "12.5%", "", 0.125, "12.5%"},
      {100, 100, "abc", "", 1, "100%"},  // the box takes no letters: nothing happens
  };
  for (const Case& c : cases) {
    Open(c.w, c.h);
    host->canvas->SetZoomFactor(2, 1);
    Refresh(*pages);
    MessageBoxes().Clear();
    Nav().TxtZoom()->SetText(c.typed);
    Nav().ZoomTextEnter();
    EXPECT_EQ(Messages(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
        << c.typed;
    EXPECT_DOUBLE_EQ(host->canvas->ZoomFactor(), c.zoom) << c.typed;
    EXPECT_EQ(Nav().TxtZoom()->Text(), c.text) << c.typed;
  }
  // The wheel steps the text only, held in 1 .. 2000.
  Nav().TxtZoom()->SetText("1999%");
  Nav().ZoomTextWheel(true);
  Nav().ZoomTextWheel(true);
  EXPECT_EQ(Nav().TxtZoom()->Text(), "2000%");
  Nav().TxtZoom()->SetText("1%");
  Nav().ZoomTextWheel(false);
  EXPECT_EQ(Nav().TxtZoom()->Text(), "1%");
  EXPECT_DOUBLE_EQ(host->canvas->ZoomFactor(), 1);
}

TEST_F(Navigator, TheZoomBoxAppliesWhatTheUserTypedOnceAndNothingElse) {
  Open(100, 100);
  host->canvas->SetZoomFactor(2, 1);
  Refresh(*pages);
  host->panel->show();
  QLineEdit* edit = Nav().TxtZoom()->EditWindow();
  auto leave = [&] {
    edit->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    edit->clearFocus();
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &out);
    QApplication::processEvents();
  };
  // 2500 and Enter: one refusal; the focus that its box takes finds nothing to apply.
  MessageBoxes().Clear();
  edit->setText("2500");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QApplication::sendEvent(edit, &enter);
  leave();
  EXPECT_EQ(Messages(), std::vector<std::string>{"无法放大到该比例，已恢复至原始的缩放系数."});
  EXPECT_EQ(Nav().TxtZoom()->Text(), "100%");
  // A text the navigator wrote itself is never applied, however old: the view went to 12 %
  // by another way and the box, not yet told, still shows 100 %.
  host->canvas->SetZoomFactor(2, 0.12);
  leave();
  EXPECT_DOUBLE_EQ(host->canvas->ZoomFactor(), 0.12);
  // What the user typed is applied on leaving, once.
  MessageBoxes().Clear();
  edit->setText("50");
  leave();
  EXPECT_DOUBLE_EQ(host->canvas->ZoomFactor(), 0.5);
  host->canvas->SetZoomFactor(2, 2);
  leave();
  EXPECT_DOUBLE_EQ(host->canvas->ZoomFactor(), 2);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(Navigator, TheThumbnailAveragesAFinePatternInsteadOfPickingRows) {
  // Rows alternately blue and green, shown at half size: every thumbnail pixel is the mix,
  // where picking one row in two would show one colour only.
  Open(400, 280, 24, [](int32_t, int32_t y) { return y % 2 ? 0x00FF00u : 0x0000FFu; });
  Refresh(*pages);
  const QImage pic = Nav().ThumbnailPicture();
  ASSERT_EQ(pic.size(), QSize(200, 140));
  for (int32_t y = 4; y < 136; y += 3)
    for (int32_t x = 4; x < 196; x += 7) {
      const QColor c = pic.pixelColor(x, y);
      ASSERT_NEAR(c.green(), 128, 8) << x << "," << y;
      ASSERT_NEAR(c.blue(), 128, 8) << x << "," << y;
    }
}

TEST_F(Navigator, SliderAndZoomFollowEachOther) {
  Open(400, 280);
  Refresh(*pages);
  struct Case {
    int32_t value;
    double zoom;
    const char* text;
  } cases[] = {{0, 0.0276, "2%"}, {40, 0.5, "50%"}, {52, 1.4, "140%"}, {55, 2, "200%"}, {90, 12, "1200%"},
               {99, 19.2, "1920%"}, {100, 20, "2000%"}, {50, 1, "100%"}};
  for (const Case& c : cases) {
    Nav().ZoomSlider()->SetValue(c.value);
    EXPECT_NEAR(host->canvas->ZoomFactor(), c.zoom, 1e-9) << c.value;
    EXPECT_EQ(Nav().TxtZoom()->Text(), c.text) << c.value;
  }
  // The view's zoom sets the slider without the slider zooming back.
  for (const auto& [zoom, value] : std::vector<std::pair<double, int32_t>>{{1.5, 52}, {0.75, 46}, {2.5, 58}, {10, 88}}) {
    host->canvas->SetZoomFactor(2, zoom);
    Nav().UpdateStandardZoomControlState();
    EXPECT_EQ(Nav().ZoomSlider()->Value(), value) << zoom;
    EXPECT_DOUBLE_EQ(host->canvas->ZoomFactor(), zoom) << "the slider's change is turned away";
  }
}

TEST_F(Navigator, ZoomButtonsStepOncePerClick) {
  Open(400, 280);
  Refresh(*pages);
  const double z0 = host->canvas->ZoomFactor();
  // A right press steps at once; its release does not step again.
  Nav().ZoomButtonPress(true, Qt::RightButton);
  const double z1 = host->canvas->ZoomFactor();
  EXPECT_GT(z1, z0);
  EXPECT_EQ(Nav().ZoomButtonState(true), "Down");
  Nav().ZoomButtonRelease(true, Qt::RightButton, 5, 5);
  EXPECT_DOUBLE_EQ(host->canvas->ZoomFactor(), z1);
  // A left click steps on release inside; released outside it does nothing.
  Nav().ZoomButtonPress(false, Qt::LeftButton);
  EXPECT_DOUBLE_EQ(host->canvas->ZoomFactor(), z1);
  Nav().ZoomButtonRelease(false, Qt::LeftButton, 30, 5);
  EXPECT_DOUBLE_EQ(host->canvas->ZoomFactor(), z1);
  Nav().ZoomButtonPress(false, Qt::LeftButton);
  Nav().ZoomButtonRelease(false, Qt::LeftButton, 5, 5);
  EXPECT_DOUBLE_EQ(host->canvas->ZoomFactor(), z0);
  EXPECT_EQ(Nav().ZoomSlider()->Value(), navigator::ZoomToSlider(z0));
  // Hover: the "Over" picture until a tick finds the pointer gone.
  Nav().ZoomButtonMove(true);
  EXPECT_EQ(Nav().ZoomButtonState(true), "Over");
  EXPECT_TRUE(Nav().TimZoomIn()->isActive());
  Nav().ZoomButtonTick(true);
  EXPECT_EQ(Nav().ZoomButtonState(true), "Normal");
  EXPECT_FALSE(Nav().TimZoomIn()->isActive());
}

TEST_F(Navigator, WithoutADocumentTheControlsAreOff) {
  Open(400, 280);
  Refresh(*pages);
  host->canvas->SetZoomFactor(2, 2);
  Nav().UpdateStandardZoomControlState();
  host->active = nullptr;
  Refresh(*pages);
  EXPECT_EQ(Nav().TxtZoom()->Text(), "100%");
  EXPECT_FALSE(Nav().TxtZoom()->isEnabled());
  EXPECT_FALSE(Nav().ZoomSlider()->isEnabled());
  EXPECT_EQ(Nav().ZoomButtonState(false), "Disabled");
  EXPECT_EQ(Nav().ZoomButtonState(true), "Disabled");
  EXPECT_FALSE(Nav().PicPanView()->isVisible());
  // Every handler returns.
  Nav().ThumbPress(Qt::LeftButton, 10, 10);
  Nav().ZoomButtonPress(true, Qt::RightButton);
  Nav().ZoomSlider()->SetValue(80);
  Nav().TxtZoom()->SetText("300");
  Nav().ZoomTextEnter();
  EXPECT_FALSE(pages->Pressed());
  EXPECT_DOUBLE_EQ(host->canvas->ZoomFactor(), 2);
  EXPECT_TRUE(Messages().empty());
}

}  // namespace
}  // namespace test
