/*
 * Checks a strip of three tabs through its drawn faces, its caption colours, its saved properties
 * and the signals it sends. The first test pins chosen pixels of the generated faces, and the
 * later ones compare whole tab pictures with those same faces, so they rest on it. The fixture
 * writes both click signals as text into one list, which lets a test check content, order or
 * silence with one comparison. Mouse events go straight to the child labels and the hover timer is
 * ticked by hand, so nothing depends on the real pointer or on waiting.
 */
#include "controls/cool_tabs.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <vector>

#include "control_test_events.h"
#include "controls/control_picture.h"
#include "controls/cool_tabs_faces.h"
#include "controls/property_bag.h"

namespace {

using controls::CoolTabs;
using controls::PropertyBag;

// QImage equality also compares the pixel format, so the picture is brought to RGB32 before it is
// held against a face.
QImage FaceOf(const CoolTabs& tabs, int i) { return tabs.TabPicture(i)->pixmap().toImage().convertToFormat(QImage::Format_RGB32); }
QColor CaptionColour(const CoolTabs& tabs, int i) { return tabs.TabCaption(i)->palette().color(QPalette::WindowText); }
QImage PopUpPicture(const CoolTabs& tabs) { return tabs.PopUpButton()->pixmap().toImage(); }
QImage Resource(const char* name) { return controls::PictureFromResource("ToolBox", name).toImage(); }

const QColor kInactiveCaption(0x4B, 0x4B, 0x4B);

struct CoolTabsFixture : ::testing::Test {
  CoolTabs tabs;
  std::vector<std::string> events;

  CoolTabsFixture() {
    tabs.resize(240, 20);
    QObject::connect(&tabs, &CoolTabs::TabClick, [this](int16_t i) {
      // By now the tab is active and drawn so.
      events.push_back("TabClick " + std::to_string(i) + " active " + std::to_string(tabs.ActiveTab()));
    });
    QObject::connect(&tabs, &CoolTabs::PopUpClick, [this](int16_t i) { events.push_back("PopUpClick " + std::to_string(i)); });
  }
};

TEST(CoolTabsFaces, OutlineSlantAndFills) {
  const QImage inactive = controls::CoolTabInactiveFace();
  const QImage last = controls::CoolTabActiveLastFace();
  const QImage withNext = controls::CoolTabActiveWithNextFace();
  ASSERT_EQ(inactive.size(), QSize(64, 17));
  ASSERT_EQ(last.size(), QSize(63, 17));
  ASSERT_EQ(withNext.size(), QSize(63, 17));
  EXPECT_EQ(inactive.pixel(47, 0), 0xFF000000u);  // the slant starts at the top
  EXPECT_EQ(inactive.pixel(48, 0), 0xFFC0C0C0u);
  // The slant runs from column 47 in row 0 to column 63 in row 16, 16 columns over 16 rows.
  EXPECT_EQ(inactive.pixel(63, 16), 0xFF000000u);
  EXPECT_EQ(inactive.pixel(0, 8), 0xFF000000u);
  // Equal alpha bytes cancel in the XOR and CB ^ CA is 01, so this holds whichever of the two
  // neighbours is the lighter one.
  EXPECT_EQ(inactive.pixel(10, 5) ^ inactive.pixel(11, 5), 0x00010101u) << "a fine mix of CBCBCB and CACACA";
  EXPECT_EQ(last.pixel(10, 1), 0xFFFFFFFFu);
  EXPECT_EQ(last.pixel(10, 5), 0xFFEDEDEDu);
  EXPECT_EQ(last.pixel(60, 5), 0xFFC0C0C0u);
  EXPECT_EQ(withNext.pixel(56, 5), 0xFF000000u) << "the next tab's left edge";
  // The next tab starts at column 56, so column 60 here must match column 4 of an inactive face.
  EXPECT_EQ(withNext.pixel(60, 5), inactive.pixel(4, 5));
  EXPECT_EQ(withNext.pixel(10, 5), 0xFFEDEDEDu);
}

// The captions as drawn: each line of the font fits the face between its outline
// rows, and the strokes of an inactive caption come out in its own dark grey rather
// than smoothed into the grey of the tab.
TEST_F(CoolTabsFixture, CaptionsFitTheTabAndStandOut) {
  tabs.SetTabOneCaption(QStringLiteral("导航器"));
  tabs.SetTabTwoCaption(QStringLiteral("信息 "));
  tabs.SetTabThreeCaption(QStringLiteral("直方图"));
  tabs.show();
  const QImage drawn = tabs.grab().toImage().convertToFormat(QImage::Format_RGB32);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const QLabel* caption = tabs.TabCaption(i);
    const QRect r = caption->geometry();
    EXPECT_GE(r.top(), 1);
    EXPECT_LE(r.bottom(), controls::kCoolTabFaceHeight - 2) << "inside the outline";
    EXPECT_LE(QFontMetrics(caption->font()).height(), r.height()) << "no line is cut off";
    // The active caption is black on a lighter face, so the grey limits below do not apply to it.
    if (i == tabs.ActiveTab()) continue;
    // Pixels clearly off the face's grey are ink; most of them must be the caption's
    // own colour.
    int ink = 0, dark = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) {
        const int grey = qGray(drawn.pixel(x, y));
        // The face's greys are CA and CB (202 and 203), well above B0 (176), so the face itself
        // never counts as ink.
        if (grey > 0xB0) continue;
        ++ink;
        // The limit is 75 + 8 = 83; pixels from 84 to 176 are ink blended with the face and count
        // against the caption.
        if (grey <= kInactiveCaption.red() + 8) ++dark;
      }
    EXPECT_GT(ink, 20);
    // More than nine tenths must be dark, in whole numbers: with 100 ink pixels, 90 fail and 91
    // pass.
    EXPECT_GT(dark * 10, ink * 9) << dark << " of " << ink;
  }
}

TEST_F(CoolTabsFixture, ShowsThreeTabsWithTheFirstActive) {
  tabs.show();
  EXPECT_EQ(tabs.TabOneCaption(), "图层");
  EXPECT_EQ(FaceOf(tabs, 0), controls::CoolTabActiveWithNextFace());
  EXPECT_EQ(FaceOf(tabs, 1), controls::CoolTabInactiveFace());
  EXPECT_EQ(FaceOf(tabs, 2), controls::CoolTabInactiveFace());
  EXPECT_EQ(CaptionColour(tabs, 0), Qt::black);
  EXPECT_EQ(CaptionColour(tabs, 1), kInactiveCaption);
  const QImage image = tabs.grab().toImage();
  EXPECT_EQ(image.pixelColor(20, 17), Qt::white) << "separator";
  EXPECT_EQ(image.pixelColor(200, 17), Qt::white);
  EXPECT_EQ(image.pixelColor(200, 1), QColor(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(image.pixelColor(58, 14), QColor(0xED, 0xED, 0xED)) << "the active tab lies over the next one";
  // The button starts at column 223 and is 13 wide, which leaves four columns free at the right
  // edge.
  EXPECT_EQ(tabs.PopUpButton()->geometry(), QRect(240 - 13 - 4, 3, 13, 11));
}

TEST_F(CoolTabsFixture, StoredActiveTabBeyondTheAmountFallsToTheLastWithoutAnEvent) {
  // Tabs count from 0, so a stored 2 names the third tab while only two exist, and the active one
  // becomes 1.
  tabs.ReadProperties(PropertyBag{{"TabAmount", 2}, {"ActiveTab", 2}});
  tabs.show();
  EXPECT_FALSE(tabs.TabPicture(2)->isVisible());
  EXPECT_FALSE(tabs.TabCaption(2)->isVisible());
  EXPECT_EQ(tabs.ActiveTab(), 1);
  EXPECT_EQ(FaceOf(tabs, 1), controls::CoolTabActiveLastFace());
  EXPECT_TRUE(events.empty());
}

TEST_F(CoolTabsFixture, TabAmountAboveThreeIsIgnoredAndBelowOneMeansOne) {
  tabs.show();
  tabs.SetTabAmount(4);
  EXPECT_EQ(tabs.TabAmount(), 3);
  EXPECT_TRUE(tabs.TabPicture(2)->isVisible());
  // The last tab is made active first, so that cutting the amount has to move the active index
  // from 2 to 0.
  tabs.SetActiveTab(2);
  tabs.SetTabAmount(0);  // no tab at all would leave no active one
  EXPECT_EQ(tabs.TabAmount(), 1);
  EXPECT_EQ(tabs.ActiveTab(), 0);
  EXPECT_EQ(FaceOf(tabs, 0), controls::CoolTabActiveLastFace());
  EXPECT_FALSE(tabs.TabPicture(1)->isVisible());
}

TEST_F(CoolTabsFixture, CaptionClickMakesItsTabActiveAndReportsIt) {
  tabs.show();
  // This tab is already active, so a click on its caption must report nothing either.
  test::Click(tabs.TabCaption(0), {10, 6});
  test::Click(tabs.TabPicture(2), {40, 8});  // the face itself does not react
  EXPECT_TRUE(events.empty());
  test::Click(tabs.TabCaption(2), {10, 6});
  EXPECT_EQ(events, std::vector<std::string>{"TabClick 2 active 2"});
  EXPECT_EQ(FaceOf(tabs, 2), controls::CoolTabActiveLastFace());
  EXPECT_EQ(FaceOf(tabs, 0), controls::CoolTabInactiveFace());
  EXPECT_EQ(CaptionColour(tabs, 2), Qt::black);
  EXPECT_EQ(CaptionColour(tabs, 0), kInactiveCaption);
}

TEST_F(CoolTabsFixture, ActiveTabSetInCodeRedrawsWithoutAnEvent) {
  tabs.show();
  std::vector<QString> changed;
  QObject::connect(&tabs, &CoolTabs::PropertyChanged, [&](const QString& n) { changed.push_back(n); });
  tabs.SetActiveTab(1);
  // The repeated value must not announce a second change; the list below holds one entry.
  tabs.SetActiveTab(1);
  EXPECT_EQ(FaceOf(tabs, 1), controls::CoolTabActiveWithNextFace());
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(changed, std::vector<QString>{"ActiveTab"});
}

TEST_F(CoolTabsFixture, PopUpButtonShowsHoverAndReportsTheActiveTab) {
  QWidget* under = nullptr;
  // The probe stands in for the lookup of the window under the pointer, so each tick sees whatever
  // the test last put in under.
  tabs.SetPointerWindowProbe([&] { return under; });
  tabs.show();
  tabs.SetActiveTab(1);
  QTimer* timer = tabs.findChild<QTimer*>("HoverTimer");
  ASSERT_NE(timer, nullptr);

  under = tabs.PopUpButton();
  test::Move(tabs.PopUpButton(), {5, 5});
  EXPECT_EQ(PopUpPicture(tabs), Resource("PopupMouseOver"));
  EXPECT_TRUE(timer->isActive());
  test::Tick(timer);
  EXPECT_EQ(PopUpPicture(tabs), Resource("PopupMouseOver"));
  under = nullptr;  // the pointer went elsewhere
  test::Tick(timer);
  EXPECT_EQ(PopUpPicture(tabs), Resource("PopupNormal"));
  EXPECT_FALSE(timer->isActive());

  // The right button works the button too, and press and release together give a single PopUpClick
  // carrying the active tab's index, 1.
  test::Press(tabs.PopUpButton(), {5, 5}, Qt::RightButton);
  EXPECT_EQ(PopUpPicture(tabs), Resource("PopupMouseOver"));
  test::Release(tabs.PopUpButton(), {5, 5}, Qt::RightButton);
  EXPECT_EQ(PopUpPicture(tabs), Resource("PopupNormal"));
  EXPECT_EQ(events, std::vector<std::string>{"PopUpClick 1"});
}

TEST(CoolTabs, WritesOnlyWhatDiffersFromTheDefaults) {
  CoolTabs tabs;
  tabs.SetTabOneCaption(QStringLiteral("常规"));
  tabs.SetTabAmount(2);
  PropertyBag bag;
  tabs.WriteProperties(bag);
  // ActiveTab and the other captions were left alone, so they must not appear; the size is
  // asserted first because the entries are then indexed.
  ASSERT_EQ(bag.Entries().size(), 2u);
  EXPECT_EQ(bag.Entries()[0].first, "TabOneCaption");
  EXPECT_EQ(bag.Entries()[1].first, "TabAmount");
  EXPECT_EQ(bag.Entries()[1].second.toInt(), 2);
}

}  // namespace
