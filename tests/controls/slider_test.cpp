/*
 * Drives a slider widget with synthetic mouse, wheel and key events and reads back its value, the
 * ordered list of its signals and the pixels of a grab. The fixture gives track and thumbs plain,
 * distinct colours, so the position of the thumb can be found by colour alone. The thumb's travel
 * is the track width less the thumb width, 200 - 10 = 190 pixels, and the expected positions
 * follow from it. The last tests build their own slider, since they need one without the fixture's
 * pictures or connections.
 */
#include "controls/slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "control_test_events.h"
#include "controls/property_bag.h"

namespace {

using controls::PropertyBag;
using controls::Slider;

// kBack is the slider's own background; the other three are the colours of the pictures the tests
// hand in.
const QColor kTrack(10, 20, 30), kThumb(200, 0, 0), kHotThumb(0, 200, 0), kBack(236, 233, 216);

// A 200-pixel track under a 10 x 13 thumb, range 0 to 100, counting its events.
struct SliderFixture : ::testing::Test {
  Slider slider;
  std::vector<std::string> events;

  SliderFixture() {
    slider.SetSliderBackImage(test::Solid(200, 5, kTrack));
    slider.SetSliderImage(test::Solid(10, 13, kThumb));
    slider.SetSliderFocusImage(test::Solid(10, 13, kHotThumb));
    QObject::connect(&slider, &Slider::ValueChanged, [this] { events.push_back("ValueChanged " + std::to_string(slider.Value())); });
    // The value is read while the signal is raised, which lets a test tell whether the signal came
    // before or after the value moved.
    QObject::connect(&slider, &Slider::MouseDown, [this] { events.push_back("MouseDown " + std::to_string(slider.Value())); });
    QObject::connect(&slider, &Slider::MouseUp, [this] { events.push_back("MouseUp"); });
    QObject::connect(&slider, &Slider::MouseWheel, [this] { events.push_back("MouseWheel"); });
    slider.show();
  }
  // The left edge of the thumb as drawn, found by its colour on the middle row.
  int DrawnThumbLeft(QColor thumb = kThumb) {
    const QImage image = slider.grab().toImage();
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, 6) == thumb) return x;
    }
    // The colour is not on the row: the thumb shows its other picture or is not drawn. A position
    // check therefore also checks which picture is up.
    return -1;
  }
};

TEST_F(SliderFixture, TakesTheSizeOfItsPicturesWhateverTheHostAsks) {
  // The width is the track's; the height is that of the taller picture, here the thumb's 13
  // against the track's 5.
  EXPECT_EQ(slider.size(), QSize(200, 13));
  slider.resize(300, 40);
  EXPECT_EQ(slider.size(), QSize(200, 13));
}

TEST_F(SliderFixture, PressCentresTheThumbUnderThePointerAfterMouseDown) {
  struct Case {
    int x;
    int32_t value;
  };
  // (x - 5) / 190 * 100, halves to even, then clamped: 52.63 -> 53, -2.63 -> 0, 102.63 -> 100.
  for (const Case c : {Case{100, 50}, Case{105, 53}, Case{0, 0}, Case{200, 100}, Case{24, 10}}) {
    // None of the cases ends at 77, so each press has to change the value, and MouseDown must
    // still carry the old one.
    slider.SetValue(77);
    events.clear();
    test::Press(&slider, {c.x, 6});
    EXPECT_EQ(slider.Value(), c.value) << "x " << c.x;
    ASSERT_GE(events.size(), 1u);
    EXPECT_EQ(events[0], "MouseDown 77") << "raised before the value moves";
    test::Release(&slider, {c.x, 6});
  }
}

TEST_F(SliderFixture, ValueIsClampedAndAnnouncedOnlyWhenItChanges) {
  // 150 is stored as 100, so the next call changes nothing and stays silent.
  slider.SetValue(150);
  slider.SetValue(100);
  slider.SetValue(-4);
  EXPECT_EQ(events, (std::vector<std::string>{"ValueChanged 100", "ValueChanged 0"}));
  slider.SetMin(60);
  slider.SetMax(40);  // the upper bound wins over the lower
  // Raising 50 to Min 60 first and cutting it to Max 40 last gives 40; the other order would give
  // 60.
  slider.SetValue(50);
  EXPECT_EQ(slider.Value(), 40);
}

TEST_F(SliderFixture, DragFollowsThePointerAndReleaseInsideShowsTheHotThumb) {
  test::Press(&slider, {5, 6});
  test::Move(&slider, {100, 6}, Qt::LeftButton);
  EXPECT_EQ(slider.Value(), 50);
  // The pointer holds the middle of the thumb, so its left edge is 100 - 5 = 95, still in the
  // normal picture during the drag.
  EXPECT_EQ(DrawnThumbLeft(), 95);
  test::Release(&slider, {100, 6});
  EXPECT_EQ(DrawnThumbLeft(kHotThumb), 95);
  EXPECT_EQ(events.back(), "MouseUp");
  // A release outside still raises MouseUp but leaves the thumb as it is.
  test::Press(&slider, {100, 6}, Qt::RightButton);
  test::Release(&slider, {250, 6}, Qt::RightButton);
  EXPECT_EQ(events.back(), "MouseUp");
  EXPECT_EQ(slider.Value(), 50) << "only the left button moves the value";
}

TEST_F(SliderFixture, ThumbIsHotWhileThePointerRestsOnItUntilItLeaves) {
  slider.SetValue(50);  // thumb from 95 to 105
  test::PointerAt(&slider, {100, 6});
  test::Move(&slider, {100, 6});
  EXPECT_EQ(DrawnThumbLeft(kHotThumb), 95);
  test::Move(&slider, {95, 6});  // the edges do not count
  EXPECT_EQ(DrawnThumbLeft(), 95);
  // 104 lies strictly between the edges 95 and 105, so the thumb lights up again.
  test::Move(&slider, {104, 6});
  EXPECT_EQ(DrawnThumbLeft(kHotThumb), 95);
  test::Leave(&slider);
  EXPECT_EQ(DrawnThumbLeft(), 95);
}

TEST_F(SliderFixture, DrawsTrackAndThumbCentredOnTheBackground) {
  slider.SetValue(25);  // 25 / 100 * 190 = 47.5 -> 48
  const QImage image = slider.grab().toImage();
  // Column 48 is the first of the thumb and 47 is still track, which pins the rounding. Row 0
  // shows that the thumb fills the whole height.
  EXPECT_EQ(image.pixelColor(48, 0), kThumb);
  EXPECT_EQ(image.pixelColor(47, 6), kTrack);
  EXPECT_EQ(image.pixelColor(150, 3), kBack);   // above the 5-row track, (13 - 5) / 2 = 4
  EXPECT_EQ(image.pixelColor(150, 4), kTrack);
  EXPECT_EQ(image.pixelColor(150, 8), kTrack);
  EXPECT_EQ(image.pixelColor(150, 9), kBack);
}

TEST_F(SliderFixture, KeysStepTheValueWithPageUpAndUpLowering) {
  struct Case {
    int key;
    int32_t from, to;
  };
  // In this range the page keys step by 10 and the arrows by 1. PageUp from 5 stops at 0 instead
  // of -5, Down at 100 stays put, and a letter key does nothing.
  for (const Case c : {Case{Qt::Key_PageUp, 5, 0}, Case{Qt::Key_PageUp, 50, 40}, Case{Qt::Key_PageDown, 50, 60},
                       Case{Qt::Key_End, 50, 100}, Case{Qt::Key_Home, 50, 0}, Case{Qt::Key_Left, 50, 49},
                       Case{Qt::Key_Up, 50, 49}, Case{Qt::Key_Right, 50, 51}, Case{Qt::Key_Down, 50, 51},
                       Case{Qt::Key_Down, 100, 100}, Case{Qt::Key_A, 50, 50}}) {
    slider.SetValue(c.from);
    test::Key(&slider, QEvent::KeyPress, c.key);
    EXPECT_EQ(slider.Value(), c.to) << "key " << c.key << " from " << c.from;
  }
}

TEST_F(SliderFixture, WheelStepsByOneAndReportsEvenAtTheEnd) {
  slider.SetValue(1);
  events.clear();
  test::Wheel(&slider, -1);
  test::Wheel(&slider, -1);  // already at Min: no change, but the wheel is reported
  test::Wheel(&slider, +1);
  // ValueChanged comes before MouseWheel within one step; the second step is stuck at 0 and leaves
  // MouseWheel alone.
  EXPECT_EQ(events, (std::vector<std::string>{"ValueChanged 0", "MouseWheel", "MouseWheel", "ValueChanged 1",
                                              "MouseWheel"}));
}

TEST_F(SliderFixture, DisabledSliderIgnoresInputAndKeepsItsDrawing) {
  slider.SetValue(30);
  const QImage before = slider.grab().toImage();
  slider.SetEnabled(false);
  events.clear();
  test::Press(&slider, {150, 6});
  test::Wheel(&slider, +1);
  test::Key(&slider, QEvent::KeyPress, Qt::Key_End);
  EXPECT_EQ(slider.Value(), 30);
  EXPECT_TRUE(events.empty());
  // Compared with the grab made while enabled: disabling must not grey the pictures or move the
  // thumb.
  EXPECT_EQ(slider.grab().toImage(), before);
}

TEST_F(SliderFixture, NewBoundsMoveTheThumbButNeverClampTheValue) {
  slider.SetValue(10);
  slider.SetMin(20);
  EXPECT_EQ(slider.Value(), 10);
  // Clamping happens on assignment, not when a bound moves, so assigning the same 10 again now
  // lifts it to Min.
  slider.SetValue(10);
  EXPECT_EQ(slider.Value(), 20);
  // A smear style that widens the range from 1..100 to 1..200: 50 sits a quarter along
  // the travel of 190 pixels, not at the right end.
  slider.SetMin(1);
  slider.SetMax(100);
  slider.SetValue(150);
  EXPECT_EQ(DrawnThumbLeft(), 190);
  slider.SetValue(50);
  slider.SetMax(200);
  EXPECT_EQ(DrawnThumbLeft(), 47);  // (50 - 1) / 199 x 190 = 46.78
  // The value 50 now equals Min, so its offset is 0 and the thumb moves left without a new
  // assignment.
  slider.SetMin(50);
  EXPECT_EQ(DrawnThumbLeft(), 0);
}

TEST_F(SliderFixture, EmptyRangeKeepsTheThumbLeftAndTheValueAtMin) {
  slider.SetMin(7);
  slider.SetMax(7);
  slider.SetValue(7);
  // With Max equal to Min the range is 0 wide, so neither a pointer position nor a value can be
  // turned into a share of it.
  test::Press(&slider, {150, 6});
  EXPECT_EQ(slider.Value(), 7);
  EXPECT_EQ(DrawnThumbLeft(), 0);
  // A track no wider than the thumb has no travel either.
  slider.SetMax(100);
  // The travel is now 10 - 10 = 0. The range is no longer empty, so this checks the other divisor
  // on its own.
  slider.SetSliderBackImage(test::Solid(10, 5, kTrack));
  test::Press(&slider, {5, 6});
  EXPECT_EQ(slider.Value(), 7);
  EXPECT_EQ(DrawnThumbLeft(), 0);
}

TEST(Slider, FirstAssignmentAfterLoadingIsAlwaysAnnounced) {
  Slider loaded;
  loaded.ReadProperties(PropertyBag{{"Value", 40}, {"Max", 50}});
  EXPECT_EQ(loaded.Value(), 40);
  EXPECT_EQ(loaded.Max(), 50);
  int changes = 0;
  QObject::connect(&loaded, &Slider::ValueChanged, [&] { ++changes; });
  // Loading 40 does not count as announcing it, so assigning the same number still raises the
  // signal once; the repeat below is silent.
  loaded.SetValue(40);
  EXPECT_EQ(changes, 1);
  loaded.SetValue(40);
  EXPECT_EQ(changes, 1);

  Slider fresh;  // a new slider has announced 0 already
  // This adds to the same counter, so a total still at 1 shows that the new slider raised nothing.
  QObject::connect(&fresh, &Slider::ValueChanged, [&] { ++changes; });
  fresh.SetValue(0);
  EXPECT_EQ(changes, 1);
}

TEST(Slider, WritesOnlyWhatDiffersFromTheDefaultsInOrder) {
  Slider s;
  s.SetMax(255);
  s.SetValue(128);
  s.SetSliderImage(test::Solid(10, 13, kThumb));
  PropertyBag bag;
  s.WriteProperties(bag);
  // What was left at its default, such as the lower bound, is not written.
  ASSERT_EQ(bag.Entries().size(), 3u);
  EXPECT_EQ(bag.Entries()[0].first, "Max");
  EXPECT_EQ(bag.Entries()[1].first, "Value");
  EXPECT_EQ(bag.Entries()[1].second.toInt(), 128);
  EXPECT_EQ(bag.Entries()[2].first, "SliderImage");
}

TEST(Slider, WithoutBothPicturesNothingIsDrawnButValuesWork) {
  Slider s;
  // The size is tied to the pictures only once both are set, so this one holds.
  s.resize(80, 20);
  s.SetSliderImage(test::Solid(10, 13, kThumb));
  s.show();
  EXPECT_EQ(s.size(), QSize(80, 20));
  int changes = 0;
  QObject::connect(&s, &Slider::ValueChanged, [&] { ++changes; });
  s.SetValue(12);
  EXPECT_EQ(changes, 1);
  // Only the background: no thumb, and nothing left over from what lay under the widget.
  const QImage image = s.grab().toImage();
  // Steps of 3 rows and 7 columns are smaller than the 10 x 13 thumb, so a thumb drawn anywhere
  // inside would be hit by a sample.
  for (int y = 0; y < 20; y += 3)
    for (int x = 0; x < 80; x += 7) EXPECT_EQ(image.pixelColor(x, y), kBack) << x << "," << y;
}

}  // namespace
