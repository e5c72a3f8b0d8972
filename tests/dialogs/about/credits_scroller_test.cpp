/*
 * Checks how the credits move up the box, how they are painted, and how their lines are made from
 * raw bytes and fitted to a font. Each DrawCredits call draws the lines in view and then moves the
 * text up by 2 pixels, so the order of calls is the clock: the tests read TextTop before a draw to
 * know where that draw puts its lines. One overload reports line numbers and tops to a callback,
 * the other paints. The last tests cover the helpers that fit title lines, split GBK text and mix
 * colours.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>
#include <map>

#include "dialogs/about/credit_frames.h"
#include "dialogs/about/credits_scroller.h"

namespace {

constexpr int32_t W = 495, H = 361;

QFont BoxFont() { return QFont(QStringLiteral("宋体"), 12); }

std::vector<QString> ManyLines(int n) {
  std::vector<QString> lines;
  for (int i = 0; i < n; ++i) lines.push_back(i % 7 == 3 ? QString() : QStringLiteral("第 %1 行 & more").arg(i));
  return lines;
}

TEST(CreditsScroller, LinesAdvanceByTheFontsHeightPlusFourAndShowOnlyBetweenMinus50AndH) {
  const std::vector<QString> lines = ManyLines(40);
  CreditsScroller credits(lines, BoxFont(), W, H);
  const int32_t h = QFontMetrics(BoxFont()).height();
  EXPECT_EQ(credits.TextHeight(QStringLiteral("A")), h);
  EXPECT_EQ(credits.TextHeight(QString()), h);

  // The text starts with its top at H, just below the window. The first draw therefore shows
  // nothing, but it still moves the text to H - 2.
  EXPECT_EQ(credits.TextTop(), H);
  int drawnAtLoad = 0;
  credits.DrawCredits([&](size_t, int32_t) { ++drawnAtLoad; });
  EXPECT_EQ(drawnAtLoad, 0);
  EXPECT_EQ(credits.TextTop(), H - 2);

  bool sawEdgeCase = false;
  for (int tick = 0; tick < 600; ++tick) {
    // Read before the draw, because the draw moves the text on.
    const int32_t top = credits.TextTop();
    std::map<size_t, int32_t> drawn;
    credits.DrawCredits([&](size_t i, int32_t y) { drawn[i] = y; });
    for (size_t i = 0; i < lines.size(); ++i) {
      const int32_t y = top + int32_t(i) * (h + 4);
      const bool visible = -50 < y && y < H;
      // The limits are exclusive: a line at -50 is out, while lines at -49 and H - 1 are drawn.
      // The flag makes sure that the run really met one of these positions.
      if (y == -50 || y == -49 || y == H - 1) sawEdgeCase = true;
      ASSERT_EQ(drawn.count(i) == 1, visible) << "tick " << tick << " line " << i << " top " << y;
      if (visible) {
        EXPECT_EQ(drawn[i], y);
      }
    }
  }
  EXPECT_TRUE(sawEdgeCase);
}

// A long text: every line comes into view before the text starts again at the bottom.
TEST(CreditsScroller, EveryLineOfALongTextIsShownOncePerCycle) {
  const std::vector<QString> lines = ManyLines(300);
  CreditsScroller credits(lines, BoxFont(), W, H);
  // Takes the draw at H out of the way, so that the first cycle starts at H - 2 just as later ones
  // do after a restart.
  credits.DrawCredits([](size_t, int32_t) {});
  for (int cycle = 0; cycle < 2; ++cycle) {
    std::vector<int> appearances(lines.size(), 0);
    std::vector<bool> before(lines.size(), false);
    std::vector<int32_t> lastTop(lines.size(), 0);
    int ticks = 0;
    while (true) {
      // Ends the test if the text never starts again.
      ASSERT_LT(++ticks, 100000);
      std::vector<bool> now(lines.size(), false);
      credits.DrawCredits([&](size_t i, int32_t y) {
        now[i] = true;
        lastTop[i] = y;
      });
      for (size_t i = 0; i < lines.size(); ++i)
        if (now[i] && !before[i]) ++appearances[i];
      before = now;
      if (credits.TextTop() == H - 2) break;  // the restart fired in this tick
    }
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(appearances[i], 1) << "line " << i;
    // lastTop is where the last line was last drawn. One more step of 2 must take it to -50 or
    // above, so a restart cannot cut it off while it is still in view.
    EXPECT_LE(lastTop.back() - 2, -50) << "the last line has gone out at the top";
  }
}

TEST(CreditsScroller, NoTextDrawsNothing) {
  CreditsScroller credits({}, BoxFont(), W, H);
  QImage window(W, H, QImage::Format_RGB32);
  window.fill(Qt::black);
  for (int tick = 0; tick < 10; ++tick) {
    QPainter painter(&window);
    credits.DrawCredits(painter);
  }
  // With no lines the text starts again on each draw. Ten draws would otherwise have moved the top
  // up by 20 pixels.
  EXPECT_EQ(credits.TextTop(), H - 2);
  EXPECT_EQ(window.pixel(40, H - 10) & 0xFFFFFF, 0u);
}

TEST(CreditsScroller, TheTextIsYellowAndAmpersandsStayPlain) {
  CreditsScroller credits({QStringLiteral("&&&&&&&&&&&&")}, BoxFont(), W, H);
  QImage window(W, H, QImage::Format_RGB32);
  // The first draw is at H = 361 and the 60th is 59 * 2 = 118 pixels higher, at 243, so the line
  // is well inside the window.
  for (int tick = 0; tick < 60; ++tick) {
    window.fill(Qt::black);
    QPainter painter(&window);
    credits.DrawCredits(painter);
  }
  int yellow = 0, other = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const QRgb p = window.pixel(x, y) & 0xFFFFFF;
      if (p == 0xFFFF00) ++yellow;
      else if (p != 0 && (qBlue(p) != 0 || qRed(p) != qGreen(p))) ++other;
      if (p != 0) {
        EXPECT_GE(x, 40);
      }
    }
  EXPECT_GT(yellow, 20);
  EXPECT_EQ(other, 0);
}

// A section's title line ends where the row of asterisks above it ends, in the faces the
// box may get (blanks narrower than an asterisk, Chinese wider than two of either), with
// its title in the middle; every other line stays as written.
TEST(CreditFrames, TitleLinesEndWithTheirRowInAnyFace) {
  const QString row = QString(38, u'*');
  const std::vector<QString> lines = {row,
                                      QStringLiteral("*              制作人员              *"),
                                      row,
                                      QStringLiteral("*        Dravn TessaLine 2.3         *"),
                                      QStringLiteral("*   no row above   *"),
                                      row,
                                      QStringLiteral("plain text"),
                                      QStringLiteral("*  a * in it  *")};
  for (const QString& family : {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("DejaVu Sans")}) {
    const QFont font(family, 12);
    const QFontMetricsF fm(font);
    const qreal blank = fm.horizontalAdvance(QLatin1Char(' '));
    const std::vector<QString> fitted = FitCreditFrames(lines, font);
    ASSERT_EQ(fitted.size(), lines.size());
    for (size_t i : {size_t(1), size_t(3)}) {
      const QString& line = fitted[i];
      // Padding is added in whole blanks, so the nearest fit can miss the row's end by up to half
      // a blank. The extra 0.5 pixel allows for rounding.
      EXPECT_LE(std::abs(fm.horizontalAdvance(line) - fm.horizontalAdvance(row)), blank / 2 + 0.5)
          << family.toStdString() << ": " << line.toStdString();
      const QString inner = line.mid(1, line.size() - 2);
      qsizetype left = 0, right = 0;
      while (left < inner.size() && inner[left] == u' ') ++left;
      while (right < inner.size() && inner[inner.size() - 1 - right] == u' ') ++right;
      // An odd number of blanks cannot be split evenly, so the two sides may differ by one.
      EXPECT_LE(std::abs(int(left - right)), 1) << line.toStdString();
      EXPECT_EQ(inner.trimmed(), lines[i].mid(1, lines[i].size() - 2).trimmed());
    }
    for (size_t i : {size_t(0), size_t(2), size_t(4), size_t(5), size_t(6), size_t(7)})
      EXPECT_EQ(fitted[i], lines[i]) << i;
  }
}

TEST(CreditLines, SplitAtEveryCrLfFromGbk) {
  const std::string gbk = "a\r\n\r\n\xD6\xD0\r\nb";  // "中" in GBK
  // Two line ends in a row keep the empty line between them, and the two bytes D6 D0 become a
  // single character. Empty input gives no lines at all, not one empty line.
  const std::vector<QString> lines = CreditLinesFromAnsi(std::vector<uint8_t>(gbk.begin(), gbk.end()));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], QStringLiteral("a"));
  EXPECT_TRUE(lines[1].isEmpty());
  EXPECT_EQ(lines[2], QStringLiteral("中"));
  EXPECT_EQ(lines[3], QStringLiteral("b"));
  EXPECT_TRUE(CreditLinesFromAnsi({}).empty());
}

// share is the weight of the second colour, and each channel is a * (1 - share) + b * share. For
// 200 and 250 with share 2 that is -200 + 500 = 300, which is capped at 255.
TEST(MixColor, RoundsTakesAbsoluteValuesAndCapsAt255) {
  struct Case {
    COLORREF a, b;
    double share;
    COLORREF want;
  } cases[] = {
      {0x000000, 0xFFFFFF, 0.5, 0x808080},  // 127.5 rounds to the even 128
      {0x000064, 0x000000, 2.0, 0x000064},  // -100 becomes 100
      {0x0000C8, 0x0000FA, 2.0, 0x0000FF},  // 300 counts as 255
      {0x00FFFF, 0x00FFFF, 0.3, 0x00FFFF},
  };
  for (const Case& c : cases) EXPECT_EQ(MixColor(c.a, c.b, c.share), c.want) << std::hex << c.a << " " << c.b;
}

}  // namespace
