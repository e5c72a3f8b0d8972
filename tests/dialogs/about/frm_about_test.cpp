/*
 * Runs the whole about box against the settings store and a shared music flag. Opening it reads
 * the stored effect number, asks for music and draws a first frame. The tests then call the cloud
 * and music ticks by hand, so nothing waits for real time. Closing the box, or destroying it while
 * open, stores the next effect number and asks for a pause, which is why many tests put the box in
 * an inner scope and look at the store or flag afterwards. Each test that builds a box first saves
 * the setting it needs, as the boxes before it have changed it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <atomic>
#include <optional>

#include "about_test_support.h"
#include "dialogs/about/inversion_effect.h"
#include "platform/settings_store.h"

namespace {

using namespace about_test;
namespace Store = platform::SettingsStore;

std::string StoredEffect() { return Store::GetSetting("About", "AboutEffect", "(none)"); }

// 1 to 4 are shown as stored, and anything else, including text and a missing entry, shows effect
// 0. The number stored next is the one shown plus 1. After effect 4 that is "5", which the next
// box shows as 0, and so the cycle closes.
TEST(FrmAbout, ShowsTheStoredEffectAndStoresTheNextOne) {
  struct Case {
    std::optional<std::string> stored;
    int32_t shown;
    std::string next;
  } cases[] = {
      {"4", 4, "5"}, {"5", 0, "1"}, {"-3", 0, "1"}, {"2", 2, "3"},
      {"1", 1, "2"}, {"3", 3, "4"}, {"abc", 0, "1"}, {std::nullopt, 0, "1"},
  };
  for (const Case& c : cases) {
    // Without a stored value the entry is deleted, since the case before has left one behind.
    if (c.stored) Store::SaveSetting("About", "AboutEffect", *c.stored);
    else Store::DeleteSetting("About", "AboutEffect");
    std::atomic<int32_t> music{1};
    {
      FrmAbout box(music);
      EXPECT_EQ(box.EffectNumber(), c.shown) << c.stored.value_or("(none)");
    }
    EXPECT_EQ(StoredEffect(), c.next) << c.stored.value_or("(none)");
  }
}

TEST(FrmAbout, AsksForMusicAtOpeningAndEvery93SecondsAndPausesAtClosing) {
  Store::SaveSetting("About", "AboutEffect", "1");
  std::atomic<int32_t> music{1};
  {
    FrmAbout box(music, FrmAbout::Contents{});
    EXPECT_EQ(music.load(), FrmAbout::kMusicPlay);
    for (int repeat = 1; repeat <= 2; ++repeat) {
      // The test overwrites the flag, so the next kMusicPlay found in it must be a new request by
      // the box.
      music = 1;
      // Runs 92 ticks, one for each second. The 93rd, below, must make the request, and the second
      // round shows that the count starts over.
      for (int second = 1; second < 93; ++second) box.TimMusicTick();
      EXPECT_EQ(music.load(), 1) << "just before " << 93 * repeat << " s";
      box.TimMusicTick();
      EXPECT_EQ(music.load(), FrmAbout::kMusicPlay) << "at " << 93 * repeat << " s";
    }
  }
  EXPECT_EQ(music.load(), FrmAbout::kMusicPause);
}

TEST(FrmAbout, TheBuiltInTextHasItsSectionsInGbk) {
  const std::vector<QString> lines = CreditLinesFromAnsi(FrmAbout::BuiltInContents().Text);
  ASSERT_GE(lines.size(), 250u);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("*****")));
  EXPECT_TRUE(lines[1].contains(QStringLiteral("Dravn TessaLine 2.3")));
  int titles = 0;
  for (const QString& line : lines) {
    // U+FFFD is what a decoder puts in place of bytes it cannot read, so finding none means the
    // text is valid GBK.
    EXPECT_FALSE(line.contains(QChar(0xFFFD))) << line.toStdString();
    EXPECT_FALSE(line.contains(QLatin1Char('\r')));
    // A title has one asterisk at each end. Rows of asterisks have them at both ends too, so lines
    // with two in a row are left out.
    if (line.startsWith(QLatin1Char('*')) && line.endsWith(QLatin1Char('*')) && !line.contains(QStringLiteral("**")))
      ++titles;
  }
  EXPECT_GE(titles, 4);
}

TEST(FrmAbout, LoadDrawsTheFirstFrameWithNoTextVisibleYet) {
  Store::SaveSetting("About", "AboutEffect", "4");
  std::atomic<int32_t> music{1};
  FrmAbout box(music);
  EXPECT_EQ(box.size(), QSize(W, H));
  EXPECT_TRUE(box.windowFlags() & Qt::FramelessWindowHint);
  // Loading has already made one credits draw, which moved the text up by 2 pixels from H.
  EXPECT_EQ(box.Credits().TextTop(), H - 2);
  // The cast holds because effect 4, stored above, is the inversion effect. Another number here
  // would make it invalid.
  auto& inversion = static_cast<InversionEffect&>(box.Effect());
  // Picture rows count from the bottom and image rows from the top, so picture row 180 appears in
  // image row H - 1 - 180.
  EXPECT_EQ(box.BackBuffer().pixel(248, H - 1 - 180) & 0xFFFFFF, Padded().At(180, 248));
  // A deep copy, because the ticks below go on drawing into the back buffer.
  const QImage before = box.BackBuffer().copy();
  for (int tick = 0; tick < 20; ++tick) box.TimCloudTick();
  EXPECT_EQ(inversion.EffectAmount(), 6400);
  // The first line has come in at the bottom, in yellow; the picture above it is unchanged.
  bool yellow = false;
  // The 20th tick draws the first line with its top at H - 2 - 19 * 2 = H - 40, so the bottom 45
  // rows are enough to find it. Credits text starts at column 40.
  for (int y = H - 45; y < H && !yellow; ++y)
    for (int x = 40; x < W && !yellow; ++x) yellow = (box.BackBuffer().pixel(x, y) & 0xFFFFFF) == 0xFFFF00;
  EXPECT_TRUE(yellow);
  EXPECT_EQ(box.BackBuffer().pixel(20, 20), before.pixel(20, 20));
}

TEST(FrmAbout, DamagedContentsGiveABlackFrameAndNoText) {
  for (const char* effect : {"0", "3", "4"}) {
    Store::SaveSetting("About", "AboutEffect", effect);
    std::atomic<int32_t> music{1};
    // Two bytes that are no picture, and no text. The box must still open and run its ticks,
    // leaving the frame black instead of failing.
    FrmAbout box(music, FrmAbout::Contents{{0x12, 0x34}, {}});
    for (int tick = 0; tick < 30; ++tick) box.TimCloudTick();
    EXPECT_TRUE(box.Credits().Lines().empty());
    EXPECT_TRUE(AllBlack(box.BackBuffer())) << "effect " << effect;
  }
}

void Key(QWidget& w, Qt::Key key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(&w, &press);
}

// The other key is the counter-check: the box stays visible, the store keeps "4" and the music
// keeps playing.
TEST(FrmAbout, SpaceEscapeOrADoubleClickCloses) {
  enum Way { Space, Escape, DoubleClick, OtherKey };
  for (Way way : {Space, Escape, DoubleClick, OtherKey}) {
    Store::SaveSetting("About", "AboutEffect", "4");
    std::atomic<int32_t> music{1};
    FrmAbout box(music);
    // Needed for the visibility check below, which would otherwise find a hidden box for each way.
    box.show();
    const QPointF at(10, 10);
    switch (way) {
      case Space: Key(box, Qt::Key_Space, QStringLiteral(" ")); break;
      case Escape: Key(box, Qt::Key_Escape, QString(QChar(27))); break;
      case OtherKey: Key(box, Qt::Key_A, QStringLiteral("a")); break;
      case DoubleClick: {
        // A double click reaches a widget as press, release and then the double-click event, so
        // the whole sequence is sent.
        QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QMouseEvent twice(QEvent::MouseButtonDblClick, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&box, &press);
        QApplication::sendEvent(&box, &release);
        QApplication::sendEvent(&box, &twice);
        break;
      }
    }
    const bool closed = way != OtherKey;
    EXPECT_EQ(box.isVisible(), !closed) << way;
    // The box object still exists at this point, so closing it must itself store the number and
    // pause the music, without waiting for the destructor.
    EXPECT_EQ(StoredEffect(), closed ? "5" : "4") << way;
    EXPECT_EQ(music.load(), closed ? FrmAbout::kMusicPause : FrmAbout::kMusicPlay) << way;
  }
}

}  // namespace
