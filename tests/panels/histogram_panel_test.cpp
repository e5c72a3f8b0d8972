#include <QAction>
#include <fstream>
#include <map>
#include <sstream>

#include "controls/xp_combox.h"
#include "image/cimage.h"
#include "lower_panels_rig.h"

namespace test {
namespace {

class Histogram : public LowerPanelsTest {
 protected:
  // The histogram page in a view, refreshed as the tab switch refreshes it.
  void Show(int32_t viewMode) {
    AppSettings::HistViewMode = viewMode;
    pages->TabPanOrInfoTabClick(2);
  }
  void Row(int32_t row) { Hist().CmbChannel()->SetListIndex(row); }
  std::vector<std::string> Infos(std::initializer_list<int32_t> which) const {
    std::vector<std::string> texts;
    for (int32_t i : which) texts.push_back(Hist().Info(i));
    return texts;
  }
  // Selects a rectangle or an ellipse of the active view (right and bottom exclusive).
  void Select(bool ellipse, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    Canvas& v = *host->canvas;
    if (ellipse) v.Selection->AddEllipse(left, top, right, bottom);
    else v.Selection->AddRectangle(left, top, right, bottom);
    v.UpdateSelection();
  }
  int64_t StoredPixels() const { return Hist().StoredHistogram()->Pixels(); }
};

TEST_F(Histogram, StatisticsAndPointReadouts) {
  // A grey picture of one value: one bar of the whole chart height.
  Open(100, 100, 8, [](int32_t, int32_t) { return 200u; });
  Show(1);
  EXPECT_EQ(Infos({0, 1, 2, 3, 7}), (std::vector<std::string>{"200.00", "0.00", "200", "10000", "1"}));
  const QImage chart = Hist().ChartPicture(0);
  for (int32_t y = 0; y < 100; ++y) {
    ASSERT_EQ(chart.pixel(200, y) & 0xFFFFFF, 0u) << y;
    ASSERT_NE(chart.pixel(199, y) & 0xFFFFFF, 0u) << y;
  }

  // Pure red on "RGB": three counts a pixel.
  Open(30, 10, 24, [](int32_t, int32_t) { return 0xFF0000u; });
  Show(1);
  EXPECT_EQ(Hist().CmbChannel()->Text(), QStringLiteral("RGB"));
  EXPECT_EQ(Infos({0, 1, 2, 3}), (std::vector<std::string>{"85.00", "120.21", "0", "300"}));
  Hist().ChartMove(0, 0.5);
  EXPECT_EQ(Infos({4, 5, 6}), (std::vector<std::string>{"0", "200", "66.67"}));
  Hist().ChartMove(0, 255.2);
  EXPECT_EQ(Infos({4, 5, 6}), (std::vector<std::string>{"255", "100", "100.00"}));
  Hist().ChartLeave(0);
  EXPECT_EQ(Infos({4, 5, 6}), (std::vector<std::string>{"", "", ""}));

  // A grey ramp of four pixels a level: a drag from 200 back to 100 reads the range.
  Open(256, 4, 8, [](int32_t x, int32_t) { return uint32_t(x); });
  Show(2);
  Hist().ChartPress(0, Qt::LeftButton, 200.4);
  Hist().ChartMove(0, 100.7);
  EXPECT_EQ(Infos({4, 5, 6}), (std::vector<std::string>{"100...200", "404", "39.45"}));
  EXPECT_TRUE(pages->Pressed());
  Hist().ChartRelease(0);
  EXPECT_FALSE(pages->Pressed());

  // The compact view reads out nothing.
  Show(0);
  Hist().ChartLeave(0);
  Hist().ChartMove(0, 50);
  EXPECT_EQ(Hist().Info(4), "");
}

TEST_F(Histogram, CacheLevelFollowsTheSelectedPixels) {
  struct Case {
    int32_t w, h;
    int32_t level;
  } cases[] = {{799, 600, 1}, {800, 600, 2}, {1600, 1199, 2}, {1600, 1200, 4}};
  for (const Case& c : cases) {
    Open(c.w, c.h);
    Show(1);
    EXPECT_EQ(Hist().CacheLevel(), c.level) << c.w << "x" << c.h;
    EXPECT_EQ(Hist().Info(7), std::to_string(c.level));
    Hist().PrepareMenu();
    EXPECT_EQ(Hist().ViewMode(7)->isEnabled(), c.level != 1);
  }
  // The refresh without the cache counts every pixel once.
  Hist().ViewModeClick(7);
  EXPECT_EQ(Hist().CacheLevel(), 1);
  EXPECT_EQ(Hist().Info(3), "1920000");
}

// The test picture of the stored counts (tests/fixtures/histogram).
uint32_t CountsPicture(int32_t x, int32_t y) {
  uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  const uint8_t b = uint8_t(x / 7 + (h & 31)), g = uint8_t(y / 5 + ((h >> 8) & 63)),
                r = uint8_t((x + y) / 11 + ((h >> 16) & 15));
  return uint32_t(b) | uint32_t(g) << 8 | uint32_t(r) << 16;
}

// part -> channel name -> 256 counts.
std::map<std::string, std::map<std::string, std::vector<int64_t>>> StoredCounts() {
  std::ifstream in(std::string(TL_FIXTURES_DIR) + "/histogram/counts.txt");
  std::map<std::string, std::map<std::string, std::vector<int64_t>>> parts;
  std::string line, part;
  while (std::getline(in, line)) {
    if (line.rfind("# ", 0) == 0) {
      part = line.substr(2);
      continue;
    }
    std::istringstream s(line);
    std::string name;
    s >> name;
    std::vector<int64_t>& counts = parts[part][name];
    for (int64_t v; s >> v;) counts.push_back(v);
  }
  return parts;
}

TEST_F(Histogram, CountsMatchAnIndependentHistogramAtEveryCacheLevel) {
  const auto stored = StoredCounts();
  ASSERT_EQ(stored.size(), 3u);
  struct Run {
    int32_t view;
    const char* part;
    int32_t level;
  } runs[] = {{1, "whole4", 4}, {1, "whole1", 1}, {1, "part2", 2}, {2, "whole4", 4}, {2, "part2", 2}};
  for (const Run& run : runs) {
    if (run.level != 2) Open(1600, 1200, 24, CountsPicture);
    if (run.level == 2) Select(false, 0, 0, 800, 600);
    Show(run.view);
    const auto& want = stored.at(run.part);
    // Rows "RGB", "红", "绿", "蓝", "明度", "颜色"; "RGB" and "颜色" add the three.
    for (int32_t row = 0; row < 6; ++row) {
      Row(row);
      if (run.level == 1) Hist().ViewModeClick(7);
      ASSERT_EQ(Hist().CacheLevel(), run.level) << run.part << " view " << run.view;
      ASSERT_TRUE(Hist().StoredHistogram());
      const auto& s = Hist().StoredHistogram()->S;
      for (int32_t j = 0; j < 256; ++j) {
        int64_t expected = 0;
        switch (row) {
          case 1: expected = want.at("red")[size_t(j)]; break;
          case 2: expected = want.at("green")[size_t(j)]; break;
          case 3: expected = want.at("blue")[size_t(j)]; break;
          case 4: expected = want.at("luminosity")[size_t(j)]; break;
          default:
            expected = want.at("red")[size_t(j)] + want.at("green")[size_t(j)] + want.at("blue")[size_t(j)];
        }
        ASSERT_EQ(s[size_t(j)], expected) << run.part << " view " << run.view << " row " << row << " level " << j;
      }
    }
  }
}

TEST_F(Histogram, PixelCountIsWhatTheCountsStandFor) {
  // An ellipse sampled every second row and column: each band of the selected area is
  // walked from its own corner, so the counts stand for other pixels than the mask's
  // sampled count. Pixels, median and percentiles follow the counts.
  Open(1000, 1000, 24, [](int32_t x, int32_t y) { return uint32_t((x + y) & 0xFF) * 0x010101u; });
  Select(true, 0, 0, 1000, 1000);
  Show(1);
  ASSERT_EQ(Hist().CacheLevel(), 2);
  ASSERT_NE(host->canvas->Cimg->GetSelectedPixelCount(2), StoredPixels()) << "the picture no longer shows the case";
  EXPECT_EQ(Hist().Info(3), std::to_string(StoredPixels()));
  Hist().ChartMove(0, 255);
  EXPECT_EQ(Hist().Info(6), "100.00");
  EXPECT_NE(Hist().Info(2), "");
}

TEST_F(Histogram, ChannelListFollowsTheImage) {
  Open(20, 20);
  Show(1);
  ASSERT_EQ(Hist().CmbChannel()->ListCount(), 6);
  const char* rows[] = {"RGB", "红", "绿", "蓝", "明度", "颜色"};
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(Hist().CmbChannel()->GetText(i), QString::fromUtf8(rows[i]));
  EXPECT_TRUE(Hist().CmbChannel()->isEnabled());
  Row(3);
  Open(20, 20, 8);
  pages->TabPanOrInfoTabClick(2);
  EXPECT_EQ(Hist().CmbChannel()->ListCount(), 1);
  EXPECT_EQ(Hist().CmbChannel()->Text(), QStringLiteral("灰度"));
  EXPECT_FALSE(Hist().CmbChannel()->isEnabled());
  Open(20, 20);
  pages->TabPanOrInfoTabClick(2);
  EXPECT_EQ(Hist().CmbChannel()->ListCount(), 6);
  EXPECT_EQ(Hist().CmbChannel()->ListIndex(), 0);
}

TEST_F(Histogram, OwnColoursDrawTheColourChannelsInTheirColour) {
  Open(20, 20, 24, [](int32_t, int32_t) { return 0x808080u; });
  host->useOriginalColor = true;
  Show(1);
  struct Case {
    int32_t row;
    QRgb bar;
  } cases[] = {{0, qRgb(0, 0, 0)}, {1, qRgb(255, 0, 0)}, {2, qRgb(0, 255, 0)}, {3, qRgb(0, 0, 255)}, {4, qRgb(0, 0, 0)}};
  for (const Case& c : cases) {
    Row(c.row);
    EXPECT_EQ(Hist().ChartPicture(0).pixel(128, 99), c.bar) << c.row;
  }
}

TEST_F(Histogram, CompactChartShowsTheTopLevel) {
  Open(20, 20, 8, [](int32_t, int32_t) { return 255u; });
  Show(0);
  const QImage chart = Hist().ChartPicture(0);
  ASSERT_EQ(chart.width(), 194);
  EXPECT_EQ(chart.pixel(193, 82) & 0xFFFFFF, 0u);
  EXPECT_EQ(chart.pixel(193, 0) & 0xFFFFFF, 0u);
}

TEST_F(Histogram, LayoutOfTheThreeViews) {
  struct Case {
    int32_t mode;
    int32_t bits;
    int width, top;
    bool otherCharts, statistics;
    QSize chart;
  } cases[] = {{0, 24, 210, 160, false, false, {194, 83}}, {1, 24, 275, 160, false, true, {256, 100}},
               {2, 24, 275, 31, true, true, {256, 100}},   {2, 8, 275, 160, false, true, {256, 100}}};
  for (const Case& c : cases) {
    Open(20, 20, c.bits);
    Show(c.mode);
    EXPECT_EQ(host->panelWidth, c.width) << c.mode;
    EXPECT_EQ(host->lowerTop, c.top) << c.mode;
    EXPECT_EQ(Hist().FrameOtherHist()->isVisibleTo(&Hist()), c.otherCharts) << c.mode;
    EXPECT_EQ(Hist().FrameStatistics()->isVisibleTo(&Hist()), c.statistics) << c.mode;
    EXPECT_EQ(Hist().PicHist(0)->size(), c.chart) << c.mode;
  }
  // The menu's choices: statistics off hides the block; a view item checks alone.
  Hist().ViewModeClick(4);
  EXPECT_FALSE(host->showStatistics);
  EXPECT_FALSE(Hist().FrameStatistics()->isVisibleTo(&Hist()));
  Hist().ViewModeClick(1);
  EXPECT_TRUE(Hist().ViewMode(1)->isChecked());
  EXPECT_FALSE(Hist().ViewMode(2)->isChecked());
  EXPECT_EQ(AppSettings::HistViewMode, 1);
  Hist().ViewModeClick(0);
  Hist().PrepareMenu();
  EXPECT_FALSE(Hist().ViewMode(4)->isEnabled());
  EXPECT_FALSE(Hist().ViewMode(5)->isEnabled());
}

TEST_F(Histogram, NoImageEmptySelectionAndOneBitImages) {
  Open(20, 20);
  Show(1);
  ASSERT_FALSE(Hist().ChartPicture(0).isNull());
  // A 1-bit image clears what the image before left up.
  Open(20, 20, 1);
  pages->TabPanOrInfoTabClick(2);
  EXPECT_TRUE(Hist().ChartPicture(0).isNull());
  EXPECT_FALSE(Hist().StoredHistogram());
  EXPECT_EQ(Infos({0, 1, 2, 3, 7}), (std::vector<std::string>(5, "")));
  EXPECT_FALSE(Hist().PicHist(0)->isEnabled());
  // A selection that misses the image clears the charts and statistics.
  Open(20, 20);
  Show(1);
  // A selection moved off the image.
  Select(false, 2, 2, 10, 10);
  host->canvas->Selection->SetLeft(40);
  host->canvas->Selection->SetTop(40);
  host->canvas->Cimg->UpdateSelectionDealRect();
  ASSERT_TRUE(host->canvas->Cimg->IsSelectionEmpty());
  pages->TabPanOrInfoTabClick(2);
  EXPECT_TRUE(Hist().ChartPicture(0).isNull());
  EXPECT_EQ(Infos({0, 1, 2, 3}), (std::vector<std::string>{"", "", "", "0"}));
  // No document: the controls off, the values empty, every handler returns.
  host->active = nullptr;
  pages->TabPanOrInfoTabClick(2);
  EXPECT_FALSE(Hist().CmbChannel()->isEnabled());
  EXPECT_EQ(Infos({0, 3, 7}), (std::vector<std::string>(3, "")));
  Hist().ChartPress(0, Qt::LeftButton, 5);
  Hist().ChartMove(0, 8);
  Hist().ViewModeClick(7);
  EXPECT_EQ(Hist().Info(4), "");
}

}  // namespace
}  // namespace test
