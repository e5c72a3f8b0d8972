/*
 * Checks a strip of document tabs from two sides. Its separate parts, which share out the widths,
 * paint the faces and shorten paths, run against tables of expected numbers and strings. The
 * widget itself is driven with synthetic mouse events. The fixture answers the strip's question
 * about the window under the pointer from a member, and the tests tick the timers by hand, so hot
 * looks need neither a real pointer nor waiting. Closing takes two steps: the strip only reports
 * CloseImage, and the host decides whether to call DeletePanel.
 */
#include "controls/tab_header.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QPainter>
#include <memory>
#include <vector>

#include "control_test_events.h"
#include "controls/compact_path.h"
#include "controls/control_picture.h"
#include "controls/tab_header_face.h"
#include "controls/tab_header_layout.h"
#include "image/cimage.h"
#include "image/utility_caption.h"
#include "base/pixel_math.h"

namespace {

using controls::LayoutTabSlots;
using controls::TabHeader;

std::vector<int32_t> Widths(const std::vector<controls::TabSlot>& places) {
  std::vector<int32_t> w;
  for (const auto& s : places) w.push_back(s.Width);
  return w;
}
std::vector<int32_t> Lefts(const std::vector<controls::TabSlot>& places) {
  std::vector<int32_t> l;
  for (const auto& s : places) l.push_back(s.Left);
  return l;
}

TEST(TabHeaderLayout, NaturalWidthsWhenTheyFitElseTheCurrentTabKeepsItsOwn) {
  // The captions are text widths without the 35 pixels each tab adds; width is that of the whole
  // strip.
  struct Case {
    std::vector<double> captions;
    int32_t current, width;
    std::vector<int32_t> widths, lefts;
  };
  // The strip of 300 in full: the current tab takes 130 + 35 = 165 and leaves 135 for two tabs of
  // natural width 100, or 67.5 each. The edges 67.5 and 135 are rounded, not the widths, which
  // gives 68 and 135 and so widths of 68 and 67. In the strip of 135, 100 pixels are split 1 to 2,
  // with edges at 33 and 100.
  const std::vector<Case> cases = {
      // Fit: caption + 35 each, halves to even.
      {{65, 65.5, 130}, 0, 400, {100, 100, 165}, {0, 100, 200}},
      // Exactly full: squeezed, which gives every tab its natural width.
      {{65, 65, 130}, 1, 365, {100, 100, 165}, {0, 100, 200}},
      // 67.5 and 67.5 beside 165: the running edge is rounded, so the strip is filled exactly.
      {{65, 65, 130}, 2, 300, {68, 67, 165}, {0, 68, 135}},
      // Twice the natural width gets twice the share.
      {{65, 165, 0}, 2, 135, {33, 67, 35}, {0, 33, 100}},
      // No room beside the current tab: the others get nothing, never less.
      {{65, 65, 130}, 2, 120, {0, 0, 165}, {0, 0, 0}},
      // One tab wider than the strip keeps its width.
      {{200}, 0, 100, {235}, {0}},
  };
  for (const Case& c : cases) {
    const auto places = LayoutTabSlots(c.captions, c.current, c.width);
    EXPECT_EQ(Widths(places), c.widths) << "strip " << c.width;
    EXPECT_EQ(Lefts(places), c.lefts) << "strip " << c.width;
  }
}

TEST(TabHeaderFace, EdgesAndFillOfEachLook) {
  struct Case {
    int look;
    int top, left, bottom, innerRight, outerRight, fillBase;
    bool innerRightShowsInFill;
  };
  const int w = 80, h = 19;
  // The fill gets one level darker per row, so row y has fillBase - y: look 0 runs from 174 in row
  // 1 down to 158 in row 17.
  for (const Case c : {Case{0, 191, 189, 180, 177, 98, 175, false}, Case{1, 241, 228, 222, 227, 107, 236, false},
                       Case{2, 176, 165, 167, 161, 107, 155, true}}) {
    // An empty caption keeps text out of the sampled pixels.
    const QImage face = controls::DrawTabHeaderFace(c.look, w, h, QString(), QFont(), Qt::black);
    ASSERT_EQ(face.size(), QSize(w, h));
    EXPECT_EQ(test::Grey(face, 5, 0), c.top) << "look " << c.look;
    EXPECT_EQ(test::Grey(face, 0, 9), c.left);
    EXPECT_EQ(test::Grey(face, 0, 18), c.bottom);
    EXPECT_EQ(test::Grey(face, 5, 18), c.bottom);
    EXPECT_EQ(test::Grey(face, w - 2, 0), c.innerRight);
    EXPECT_EQ(test::Grey(face, w - 1, 5), c.outerRight);
    EXPECT_EQ(test::Grey(face, w - 1, 18), c.outerRight);
    for (int y = 1; y <= 17; ++y) EXPECT_EQ(test::Grey(face, 5, y), c.fillBase - y) << "look " << c.look << " row " << y;
    // Column w - 2 has its own grey in the top row of each look. By row 9 looks 0 and 1 show the
    // fill there, while look 2 keeps its line: 161 instead of 155 - 9 = 146.
    EXPECT_EQ(test::Grey(face, w - 2, 9), c.innerRightShowsInFill ? c.innerRight : c.fillBase - 9);
    EXPECT_EQ(test::Grey(face, w - 3, 9), c.fillBase - 9);
  }
}

TEST(TabHeaderFace, StripBackgroundLines) {
  QImage strip(60, 21, QImage::Format_RGB32);
  // Red instead of a grey makes a row the painter leaves out stand out.
  strip.fill(Qt::red);
  {
    // The block ends the painter before the pixels are read.
    QPainter p(&strip);
    controls::PaintTabStripBackground(p, 60, 21);
  }
  EXPECT_EQ(test::Grey(strip, 30, 0), 100);
  EXPECT_EQ(test::Grey(strip, 30, 1), 176);
  EXPECT_EQ(test::Grey(strip, 0, 1), 241);
  // From 155 in row 2 down to 139 in row 18; row 19 then jumps back up to 157.
  for (int y = 2; y <= 18; ++y) EXPECT_EQ(test::Grey(strip, 30, y), 157 - y) << y;
  EXPECT_EQ(test::Grey(strip, 30, 19), 157);
  EXPECT_EQ(test::Grey(strip, 30, 20), 51);
  EXPECT_EQ(test::Grey(strip, 59, 20), 51);
}

TEST(TabHeaderCompactPath, KeepsFitsDropsFoldersThenCutsTheName) {
  // One unit per character, so the widths below are plain character counts.
  const controls::TextMeasure oneEach = [](const QString& s) { return double(s.size()); };
  struct Case {
    const char* text;
    double width;
    const char* shown;
  };
  // At width 16 "...\2023\cat.jpg" fits exactly, and at 11 so does "...\cat.jpg". At 6 even that
  // is too long, so the folder mark goes and the name is cut to "cat" plus three dots. At 2 there
  // is room only for part of the dots.
  for (const Case c : {Case{"C:\\photos\\2023\\cat.jpg", 30, "C:\\photos\\2023\\cat.jpg"},
                       Case{"C:\\photos\\2023\\cat.jpg", 16, "...\\2023\\cat.jpg"},
                       Case{"/home/me/photos/cat.jpg", 13, ".../cat.jpg"},
                       Case{"C:\\photos\\2023\\cat.jpg", 11, "...\\cat.jpg"},
                       Case{"C:\\photos\\2023\\cat.jpg", 6, "cat..."},
                       Case{"cat.jpg", 2, ".."}, Case{"cat.jpg", 0, ""}}) {
    EXPECT_EQ(controls::CompactPath(QString::fromUtf8(c.text), c.width, oneEach), QString::fromUtf8(c.shown))
        << c.text << " in " << c.width;
  }
  // A caption's mode suffix holds a "/" that is no folder.
  EXPECT_EQ(controls::CompactPath("cat.jpg (RGB/8)*", 10, oneEach, controls::CompactStyle::NameOnly), "cat.jpg...");
  // Read as a path, the text splits at the slash in the suffix, so what counts as the name is
  // "8)*" and the real file name is lost.
  EXPECT_EQ(controls::CompactPath("cat.jpg (RGB/8)*", 10, oneEach), ".../8)*");
}

std::unique_ptr<CImage> Image(const std::string& path) {
  auto image = std::make_unique<CImage>();
  image->SetFileName(path);
  return image;
}

QImage ClosePicture(const char* name) { return controls::PictureFromResource("TabHeader", name).toImage(); }
QImage CloseShown(TabHeader& strip, int i) {
  // Comparing QImages takes the pixel format into account, so the grab is first brought to the
  // format of the resource pictures.
  return strip.ImgClose(int16_t(i))->grab().toImage().convertToFormat(ClosePicture("ImgActivedNormal").format());
}

struct TabHeaderFixture : ::testing::Test {
  TabHeader strip;
  std::vector<std::string> events;
  QWidget* under = nullptr;

  TabHeaderFixture() {
    strip.resize(900, 21);
    // The member is read at each call, so a test moves the pointer on or off a window just by
    // assigning it; null stands for neither header nor box.
    strip.SetPointerWindowProbe([this] { return under; });
    QObject::connect(&strip, &TabHeader::CloseImage, [this](int16_t i) { events.push_back("CloseImage " + std::to_string(i)); });
    QObject::connect(&strip, &TabHeader::PanelClick, [this](int16_t i) { events.push_back("PanelClick " + std::to_string(i)); });
    strip.show();
  }
  // The image is destroyed at the end of this statement, so the strip has to keep its own caption
  // and path.
  void Add(const std::string& path) { strip.AddPanel(*Image(path)); }
  int NaturalWidth(int i) {
    // The same sum as in the layout, caption plus 35 with halves to even, but measured with the
    // strip's real font so that the tests hold on any machine.
    return RoundHalfEven(QFontMetricsF(strip.font()).horizontalAdvance(strip.TagName(int16_t(i))) + 35);
  }
  // Each header owns a timer whose name carries the index of the tab.
  QTimer* HeaderTimer(int i) { return strip.PicHeader(int16_t(i))->findChild<QTimer*>(QString("TimHeader%1").arg(i)); }
};

TEST_F(TabHeaderFixture, AddedTabBecomesCurrentWithCaptionTooltipAndCloseBox) {
  Add("/pictures/holiday/beach.png");
  EXPECT_EQ(strip.PanelCount(), 1);
  EXPECT_EQ(strip.CurrentPanel(), 0);
  EXPECT_EQ(strip.TagName(0).toStdString(), Utility::GetDocumentCaption(*Image("/pictures/holiday/beach.png")));
  EXPECT_EQ(strip.PicHeader(0)->toolTip(), "/pictures/holiday/beach.png");
  EXPECT_EQ(strip.PicHeader(0)->geometry(), QRect(0, 1, NaturalWidth(0), 19));
  // The box is a child of the header, so this is relative to it: 17 from the right edge, which
  // leaves 5 pixels beside a box 12 wide.
  EXPECT_EQ(strip.ImgClose(0)->geometry(), QRect(NaturalWidth(0) - 17, 3, 12, 12));
  EXPECT_EQ(strip.ImgClose(0)->parentWidget(), strip.PicHeader(0));
  EXPECT_EQ(CloseShown(strip, 0), ClosePicture("ImgActivedNormal"));

  Add("/pictures/cat.jpg");
  EXPECT_EQ(strip.PanelCount(), 2);
  EXPECT_EQ(strip.CurrentPanel(), 1);
  EXPECT_EQ(strip.PicHeader(1)->x(), NaturalWidth(0));
  EXPECT_EQ(CloseShown(strip, 0), ClosePicture("ImgNonActivedNormal"));
  const QImage faces = strip.grab().toImage();
  // The header starts at row 1 of the strip, so this is its row 5: 236 - 5 = 231 for the current
  // look, and below 155 - 5 = 150 for the normal one.
  EXPECT_EQ(test::Grey(faces, strip.PicHeader(1)->x() + 5, 1 + 5), 231) << "current look";
  EXPECT_EQ(test::Grey(faces, 5, 1 + 5), 150) << "normal look";
  // Adding a tab makes it current without a PanelClick.
  EXPECT_TRUE(events.empty());
}

TEST_F(TabHeaderFixture, LongCaptionIsShortenedButTheTooltipKeepsThePath) {
  strip.resize(200, 21);
  const std::string path = "/a/very/long/folder/name/" + std::string(80, 'x') + ".png";
  Add(path);
  Add("/b.png");
  EXPECT_EQ(strip.PicHeader(0)->toolTip().toStdString(), path);
  const int w = strip.PicHeader(0)->width();
  EXPECT_LT(w, 200);
  // The second tab is current and keeps its natural width; the first gets exactly what is left of
  // the 200.
  EXPECT_EQ(strip.PicHeader(1)->x() + strip.PicHeader(1)->width(), 200) << "the squeezed tabs fill the strip";
  // The caption is drawn, and cut short before the close-box margin.
  const QImage face = strip.PicHeader(0)->grab().toImage();
  int textPixels = 0;
  for (int x = 10; x < w - 15; ++x) {
    // 155 - y is the bare fill of the normal look, so a pixel that differs has been drawn over.
    for (int y = 2; y < 17; ++y) textPixels += test::Grey(face, x, y) != 155 - y;
  }
  EXPECT_GT(textPixels, 0);
  // Row 17 lies below the close box, which covers rows 3 to 14, so only a caption running too far
  // could disturb the fill. Column w - 2 is left out because it carries the line of the normal
  // look.
  for (int x = w - 15; x < w - 2; ++x) EXPECT_EQ(test::Grey(face, x, 17), 155 - 17) << x;
}

TEST_F(TabHeaderFixture, DeletingTheMiddleTabMovesTheRestLeftAndMakesTheLastCurrent) {
  Add("/one.png");
  Add("/two.png");
  Add("/three.png");
  // Tab 0 is made current so that the jump to the last tab is visible. That call reports a
  // PanelClick, hence the clearing.
  strip.SetCurrentPanel(0);
  events.clear();
  strip.DeletePanel(1);
  EXPECT_EQ(strip.PanelCount(), 2);
  EXPECT_EQ(strip.CurrentPanel(), 1);
  // The third tab has moved from index 2 to 1, with its caption and its tooltip.
  EXPECT_EQ(strip.TagName(1), "three.png");
  EXPECT_EQ(strip.PicHeader(1)->toolTip(), "/three.png");
  EXPECT_EQ(strip.PicHeader(2), nullptr);
  EXPECT_TRUE(events.empty());
}

TEST_F(TabHeaderFixture, DeletingTheOnlyTabKeepsHeaderZeroAndAnEmptyStripStaysEmpty) {
  Add("/one.png");
  strip.DeletePanel(0);
  EXPECT_EQ(strip.PanelCount(), 0);
  EXPECT_EQ(strip.CurrentPanel(), 0);
  ASSERT_NE(strip.PicHeader(0), nullptr);
  // The header stays with its old caption although the count is 0, so neither the count nor
  // CurrentPanel may be inferred from it.
  EXPECT_EQ(strip.TagName(0), "one.png");
  strip.DeletePanel(0);  // nothing left to delete: the count must not go below 0
  strip.DeletePanel(-1);
  strip.DeletePanel(5);
  EXPECT_EQ(strip.PanelCount(), 0);
  Add("/two.png");
  EXPECT_EQ(strip.PanelCount(), 1);
  EXPECT_EQ(strip.TagName(0), "two.png");
}

TEST_F(TabHeaderFixture, ChoosingATabReportsItOnce) {
  Add("/one.png");
  Add("/two.png");
  // Tab 1 is current already and 7 does not exist; both calls are ignored without a report.
  strip.SetCurrentPanel(1);
  strip.SetCurrentPanel(7);
  EXPECT_TRUE(events.empty());
  strip.SetCurrentPanel(0);
  test::Click(strip.PicHeader(0), {5, 9});  // already current
  test::Click(strip.PicHeader(1), {5, 9});
  // The first entry comes from SetCurrentPanel, which reports just as a click does; the click on
  // tab 0 adds nothing.
  EXPECT_EQ(events, (std::vector<std::string>{"PanelClick 0", "PanelClick 1"}));
  EXPECT_EQ(strip.CurrentPanel(), 1);
}

TEST_F(TabHeaderFixture, CloseBoxReportsAReleaseInsideItWithAnyButton) {
  Add("/one.png");
  Add("/two.png");
  QWidget* box = strip.ImgClose(0);
  test::Press(box, {6, 6});
  EXPECT_EQ(CloseShown(strip, 0), ClosePicture("ImgNonActivedMouseDown"));
  // x = 14 is outside the box, which is 12 wide, so the release cancels the press.
  test::Release(box, {14, 6});  // dragged off
  EXPECT_EQ(CloseShown(strip, 0), ClosePicture("ImgNonActivedNormal"));
  EXPECT_TRUE(events.empty());
  // (11, 11) is the last pixel inside the box.
  test::Click(box, {11, 11}, Qt::RightButton);
  test::Press(strip.ImgClose(1), {2, 2});
  EXPECT_EQ(CloseShown(strip, 1), ClosePicture("ImgActivedMouseDown"));
  test::Release(strip.ImgClose(1), {2, 2});
  EXPECT_EQ(events, (std::vector<std::string>{"CloseImage 0", "CloseImage 1"}));
  EXPECT_EQ(strip.CurrentPanel(), 1) << "closing is the host's decision, and no tab became current";
}

TEST_F(TabHeaderFixture, HostMayCloseTheTabFromItsCloseHandler) {
  Add("/one.png");
  Add("/two.png");
  // The handler deletes the tab while its box is still in the middle of its mouse release, so the
  // box must outlive that call.
  QObject::connect(&strip, &TabHeader::CloseImage, &strip, [this](int16_t i) { strip.DeletePanel(i); });
  test::Click(strip.ImgClose(1), {6, 6});  // the highest box goes while it handles its release
  // Qt holds deferred deletions back for the event loop, which this test does not run. Sending
  // them here makes sure that they happen and do no harm.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(strip.PanelCount(), 1);
  EXPECT_EQ(strip.PicHeader(1), nullptr);
}

TEST_F(TabHeaderFixture, InactiveHeaderIsHotUntilThePointerLeavesIt) {
  Add("/one.png");
  Add("/two.png");
  QWidget* header = strip.PicHeader(0);
  under = header;
  test::Move(header, {5, 9});
  // The hot look is look 0: 175 - 5 = 170.
  EXPECT_EQ(test::Grey(header->grab().toImage(), 5, 5), 170) << "hot look";
  EXPECT_EQ(CloseShown(strip, 0), ClosePicture("ImgNonActivedMouseOnPanel"));
  ASSERT_TRUE(HeaderTimer(0)->isActive());
  test::Tick(HeaderTimer(0));
  EXPECT_EQ(test::Grey(header->grab().toImage(), 5, 5), 170);
  // The tick polls the probe: while the header is still under the pointer it stays hot, and once
  // it is not, the tick restores the normal look and stops the timer.
  under = nullptr;
  test::Tick(HeaderTimer(0));
  EXPECT_FALSE(HeaderTimer(0)->isActive());
  EXPECT_EQ(test::Grey(header->grab().toImage(), 5, 5), 150);
  EXPECT_EQ(CloseShown(strip, 0), ClosePicture("ImgNonActivedNormal"));
  // The current tab has no hot look; a drag does not start one either.
  test::Move(strip.PicHeader(1), {5, 9});
  test::Move(header, {5, 9}, Qt::LeftButton);
  EXPECT_FALSE(HeaderTimer(1)->isActive());
  EXPECT_FALSE(HeaderTimer(0)->isActive());
}

TEST_F(TabHeaderFixture, CloseBoxIsHotUntilThePointerLeavesIt) {
  Add("/one.png");
  Add("/two.png");
  QTimer* timClose = strip.findChild<QTimer*>("TimClose");
  ASSERT_NE(timClose, nullptr);
  under = strip.ImgClose(1);
  test::Move(strip.ImgClose(1), {6, 6});
  EXPECT_EQ(CloseShown(strip, 1), ClosePicture("ImgActivedMouseOver"));
  test::Tick(timClose);
  EXPECT_EQ(CloseShown(strip, 1), ClosePicture("ImgActivedMouseOver"));
  under = nullptr;
  test::Tick(timClose);
  EXPECT_EQ(CloseShown(strip, 1), ClosePicture("ImgActivedNormal"));
  EXPECT_FALSE(timClose->isActive());

  // The hot box goes with its tab: the next box the pointer reaches still lights up.
  under = strip.ImgClose(1);
  test::Move(strip.ImgClose(1), {6, 6});
  strip.DeletePanel(1);
  // The tick has to cope with a hot box whose tab is gone, and it ends the hot state instead of
  // polling on.
  test::Tick(timClose);
  EXPECT_FALSE(timClose->isActive());
  Add("/three.png");
  under = strip.ImgClose(0);
  test::Move(strip.ImgClose(0), {6, 6});
  // The new third tab is current, so box 0 shows the picture for a tab that is not.
  EXPECT_EQ(CloseShown(strip, 0), ClosePicture("ImgNonActivedMouseOver"));
}

TEST_F(TabHeaderFixture, RenamingATabLaysTheStripOutAgain) {
  Add("/one.png");
  Add("/two.png");
  const int before = strip.PicHeader(1)->x();
  strip.SetTagName(0, *Image("/a much longer name than before.png"));
  EXPECT_EQ(strip.TagName(0), "a much longer name than before.png");
  EXPECT_EQ(strip.PicHeader(0)->toolTip(), "/a much longer name than before.png");
  // At 900 pixels both tabs have their natural width, so a longer first caption pushes the second
  // tab to the right.
  EXPECT_GT(strip.PicHeader(1)->x(), before);
}

}  // namespace
