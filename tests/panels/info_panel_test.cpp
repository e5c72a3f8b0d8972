/*
 * Drives the info page inside the lower side panel and checks its two colour read-outs, the
 * colour-space menu they share, and the page's place in the panel. Each click lands in three
 * places that must agree: the read-out's captions, its setting in AppSettings, and the menu's
 * check mark. The fixture resets the settings around every test.
 */
#include <QAction>
#include <QLabel>
#include <QMenu>

#include "lower_panels_rig.h"

namespace test {
namespace {

using InfoPage = LowerPanelsTest;

// The four captions of a read-out, "-" for a hidden label.
std::vector<std::string> Captions(panels::InfoPanel& info, int32_t readout) {
  std::vector<std::string> texts;
  for (int32_t i = 0; i < 4; ++i) {
    // isVisibleTo asks about the label relative to the page, so the answer holds even while the
    // page itself is not on screen.
    QLabel* l = info.ReadoutLabel(readout, i);
    texts.push_back(l->isVisibleTo(&info) ? l->text().toStdString() : "-");
  }
  return texts;
}

TEST_F(InfoPage, EachModelShowsItsLabelSet) {
  using Set = std::vector<std::string>;
  const Set sets[6] = {{"K:", "-", "-", "-"},     {"R:", "G:", "B:", "A:"}, {"R:", "G:", "B:", "-"},
                       {"H:", "S:", "B:", "-"},   {"C:", "M:", "Y:", "K:"}, {"L:", "A:", "B:", "-"}};
  pages->TabPanOrInfoTabClick(1);
  for (int32_t readout = 0; readout < 2; ++readout)
    for (int32_t model = 0; model < 6; ++model) {
      // Taken before the click, so a change that leaks into the other read-out shows up in the
      // later comparison.
      const Set other = Captions(Info(), 1 - readout);
      Info().ColorSpaceClick(readout, model);
      EXPECT_EQ(Captions(Info(), readout), sets[model]) << readout << " " << model;
      EXPECT_EQ(Captions(Info(), 1 - readout), other) << "the other read-out stays";
      EXPECT_EQ(readout == 0 ? AppSettings::SelectedModeOne : AppSettings::SelectedModeTwo, model);
      for (int32_t m = 0; m < 6; ++m) EXPECT_EQ(Info().ColorSpace(m)->isChecked(), m == model);
    }
  // Grey and back to RGB shows all four again.
  Info().ColorSpaceClick(0, 0);
  Info().ColorSpaceClick(0, 1);
  EXPECT_EQ(Captions(Info(), 0), (Set{"R:", "G:", "B:", "A:"}));
  // A model out of range changes nothing.
  Info().ColorSpaceClick(0, 6);
  Info().ColorSpaceClick(0, -1);
  EXPECT_EQ(Captions(Info(), 0), (Set{"R:", "G:", "B:", "A:"}));
  EXPECT_EQ(AppSettings::SelectedModeOne, 1);
}

TEST_F(InfoPage, MenuOpensWithTheReadoutsOwnModelChecked) {
  Info().ColorSpaceClick(0, 3);
  Info().ColorSpaceClick(1, 5);
  // The last click left item 5 checked, so opening the menu for read-out 0 has to move the mark
  // back to 3.
  Info().ColorModeClick(0, false);
  EXPECT_TRUE(Info().ColorSpace(3)->isChecked());
  EXPECT_FALSE(Info().ColorSpace(5)->isChecked());
  Info().ColorModeClick(1, false);
  EXPECT_TRUE(Info().ColorSpace(5)->isChecked());
  EXPECT_FALSE(Info().ColorSpace(3)->isChecked());
  // The menu's item then sets the second read-out.
  Info().ColorSpace(4)->trigger();
  EXPECT_EQ(AppSettings::SelectedModeTwo, 4);
  EXPECT_EQ(AppSettings::SelectedModeOne, 3);
  EXPECT_EQ(Info().ColorSpaceMenu()->title(), QStringLiteral("颜色空间"));
}

TEST_F(InfoPage, InfoTabShowsThePageAtTheNarrowWidth) {
  AppSettings::HistViewMode = 1;
  pages->TabPanOrInfoTabClick(2);
  ASSERT_EQ(host->panelWidth, 275);
  pages->TabPanOrInfoTabClick(1);
  EXPECT_EQ(host->panelWidth, 210);
  EXPECT_TRUE(Info().isVisibleTo(host->area));
  EXPECT_FALSE(Hist().isVisibleTo(host->area));
  EXPECT_FALSE(Nav().isVisibleTo(host->area));
  EXPECT_EQ(Info().pos(), QPoint(0, 19));
}

}  // namespace
}  // namespace test
