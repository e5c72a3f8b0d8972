/*
 * Checks the menu rules against a table, without a window or a document. Rows pairs a MenuInputs
 * value with the item states expected for it, written as short strings. The main test applies an
 * earlier state and then the row's inputs with MenuRules::All, turns the resulting menu and blend
 * box into the same kind of strings with Snapshot, and compares the two maps by name. A second
 * test covers the shortcut text behind a caption that changes.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenuBar>
#include <map>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "app/menu_state.h"
#include "controls/xp_combox.h"

namespace {

using Kind = MenuInputs::Kind;

// The enabled items of an array among the given indices, as "0 5 14".
std::string EnabledOf(const MainMenu& m, const char* array, std::vector<int16_t> indices) {
  std::string s;
  // The result follows the order of the indices passed in, and an item the menu lacks is skipped
  // like a disabled one. For {0, 5, 14} with 5 off the result is "0 14".
  for (int16_t i : indices)
    if (const QAction* a = m.Item(array, i); a && a->isEnabled()) {
      if (!s.empty()) s += ' ';
      s += std::to_string(i);
    }
  return s;
}

std::string Caption(const MainMenu& m, const char* array, int16_t index) {
  // The item must exist, as the pointer is not checked. The key leaves out the shortcut but keeps
  // the "&" letter and the dots, which the Equalize expectations rely on.
  return MainMenu::CaptionKey(m.Item(array, index)->text()).toStdString();
}

// Every item state the rows pin, by name; items an update leaves alone for a row are
// left out of its expectation, and so are the hidden items (Qt keeps those disabled).
std::map<std::string, std::string> Snapshot(const MainMenu& m, const controls::XpCombox& blend, bool image) {
  std::map<std::string, std::string> s;
  // File 3 is looked at only without an image: the first row expects it off and the second on.
  s["File"] = EnabledOf(m, "File", image ? std::vector<int16_t>{5, 6, 8, 12, 13} : std::vector<int16_t>{3, 5, 6, 8, 12, 13});
  s["Edit"] = EnabledOf(m, "Edit", {0, 1, 4, 5, 6, 7, 9, 12, 14});
  s["ImageS"] = EnabledOf(m, "ImageS", {0, 2, 3, 4, 5, 7, 11});
  s["Adjust"] = EnabledOf(m, "Adjust", {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 13, 14, 15, 16, 17, 19, 21, 23});
  s["Selection"] = EnabledOf(m, "Selection", {0, 1, 2, 4, 6, 7, 8, 9, 10, 12, 18, 19});
  s["Filter"] = EnabledOf(m, "Filter", {0, 5, 11});
  s["Repeat"] = EnabledOf(m, "Repeat", {-1});
  s["Liquefaction"] = EnabledOf(m, "Liquefaction", {-1});
  s["View"] = EnabledOf(m, "View", {0, 1, 2, 3, 4, 6});
  s["Ruler"] = m.Item("View", 6)->isChecked() ? "ticked" : "";
  s["Blend"] = blend.Enabled() ? "on" : "off";
  // Without an image the map ends here with 11 names; with one it gets 15. The test compares this
  // size with the row's.
  if (!image) return s;
  s["Rotate3"] = EnabledOf(m, "RotateCanvas", {3});
  // The part after the slash is the colour table item, so "1 2 3 4 / -1" has it on and "0 1 / "
  // off. The trailing space belongs to the expected text.
  s["Mode"] = EnabledOf(m, "ImageMode", {0, 1, 2, 3, 4}) + " / " + EnabledOf(m, "ColorTableMenu", {-1});
  std::string ticked;
  // The ticked digits are joined without spaces, so two modes ticked at once, say 1 and 3, give
  // "13" and match no row.
  for (int16_t i = 0; i <= 4; ++i)
    if (m.Item("ImageMode", i)->isChecked()) ticked += std::to_string(i);
  s["Ticked"] = ticked;
  s["RepeatCaption"] = Caption(m, "Repeat", -1);
  return s;
}

// An empty Equalize, Render or BlendRow7 skips its check, which lets the rows without an image and
// the 1-bit row stop after Expected.
struct Row {
  const char* Name;
  MenuInputs In;
  std::map<std::string, std::string> Expected;
  // Rows of colour images also pin these (the other formats leave them alone).
  std::string Equalize = "", Render = "", BlendRow7 = "";
};

// The two selection flags are separate because a selection can exist and still miss the image:
// whole false with valid false.
MenuInputs In(Kind kind, int32_t bits, bool whole, bool valid) {
  MenuInputs in;
  in.Image = kind;
  in.Bits = bits;
  in.WholeImage = whole;
  in.ValidSelection = valid;
  // An image counts as never saved unless a row says otherwise, which is why most image rows
  // expect File 5 on.
  in.NeverSaved = kind != Kind::NoImage;
  return in;
}

std::vector<Row> Rows() {
  const std::string allAdjust = "0 1 2 3 4 5 6 8 9 10 11 13 14 15 16 17 19 21 23";
  // Leaves out Selection 4, which the colour rows expect with or without a selection; the 24-bit
  // selection row therefore spells out its own list.
  const std::string withSelection = "0 1 2 6 7 8 9 10 12 18 19";
  const std::string views = "0 1 2 3 4 6";
  std::vector<Row> rows;
  // This row has to stay first: the test takes rows[0].In as its empty earlier state.
  rows.push_back({"no image", In(Kind::NoImage, 0, true, false),
                  {{"File", ""}, {"Edit", "14"}, {"ImageS", ""}, {"Adjust", ""}, {"Selection", ""}, {"Filter", ""},
                   {"Repeat", ""}, {"Liquefaction", ""}, {"View", ""}, {"Ruler", ""}, {"Blend", "off"}}});
  MenuInputs clip = In(Kind::NoImage, 0, true, false);
  clip.ClipboardPicture = true;
  clip.RecentFiles = 2;
  clip.ShowRuler = true;
  rows.push_back({"no image, picture on the clipboard, recent files, ruler", clip,
                  {{"File", "3"}, {"Edit", "6 12 14"}, {"ImageS", ""}, {"Adjust", ""}, {"Selection", ""}, {"Filter", ""},
                   {"Repeat", ""}, {"Liquefaction", ""}, {"View", ""}, {"Ruler", "ticked"}, {"Blend", "off"}}});
  MenuInputs oneBit = In(Kind::OneBit, 1, true, false);
  oneBit.ClipboardPicture = true;
  rows.push_back({"1-bit", oneBit,
                  {{"File", "5 6 8 12 13"}, {"Edit", "5 6 12 14"}, {"ImageS", "0 2 3 11"}, {"Adjust", ""},
                   {"Selection", "0"}, {"Filter", ""}, {"Repeat", ""}, {"Liquefaction", ""}, {"View", views},
                   {"Ruler", ""}, {"Blend", "off"}, {"Rotate3", ""}, {"Mode", "0 1 / "}, {"Ticked", "0"},
                   {"RepeatCaption", "上次滤镜操作"}}});
  rows.push_back({"8-bit indexed", In(Kind::Indexed, 8, true, false),
                  {{"File", "5 6 8 12 13"}, {"Edit", "5 14"}, {"ImageS", "0 2 3 5 11"},
                   {"Adjust", "0 1 2 3 4 5 8 13 14 15 19 21"}, {"Selection", "0"}, {"Filter", ""}, {"Repeat", ""},
                   {"Liquefaction", ""}, {"View", views}, {"Ruler", ""}, {"Blend", "off"}, {"Rotate3", ""},
                   {"Mode", "1 2 3 4 / -1"}, {"Ticked", "2"}, {"RepeatCaption", "上次滤镜操作"}},
                  "色调均化(&Q)"});
  // Same kind and ticked mode as the row above, but at 4 bits the whole Adjust list is expected
  // off.
  MenuInputs indexedSel = In(Kind::Indexed, 4, false, true);
  // The rows expect Edit 12 for an undo step as well as for a clipboard picture, so it is on here
  // without the latter.
  indexedSel.Undo = true;
  rows.push_back({"4-bit indexed with a selection", indexedSel,
                  {{"File", "5 6 8 12 13"}, {"Edit", "0 5 12 14"}, {"ImageS", "0 2 3 4 5 11"}, {"Adjust", ""},
                   {"Selection", withSelection}, {"Filter", ""}, {"Repeat", ""}, {"Liquefaction", ""}, {"View", views},
                   {"Ruler", ""}, {"Blend", "off"}, {"Rotate3", ""}, {"Mode", "1 2 3 4 / -1"}, {"Ticked", "2"},
                   {"RepeatCaption", "上次滤镜操作"}},
                  "色调均化(&Q)..."});
  MenuInputs gray = In(Kind::Gray, 8, true, false);
  gray.Undo = true;
  // Saved and not dirty, so File 5 drops out of the expected list.
  gray.NeverSaved = false;
  rows.push_back({"grey, saved and unchanged, with an undo step", gray,
                  {{"File", "6 8 12 13"}, {"Edit", "0 5 9 12 14"}, {"ImageS", "0 2 3 5 7 11"},
                   {"Adjust", "0 1 2 3 4 5 6 13 14 15 21 23"}, {"Selection", "0"}, {"Filter", "0 5 11"},
                   {"Repeat", ""}, {"Liquefaction", ""}, {"View", views}, {"Ruler", ""}, {"Blend", "on"},
                   {"Rotate3", "3"}, {"Mode", "0 1 2 3 4 / "}, {"Ticked", "1"}, {"RepeatCaption", "上次滤镜操作"}},
                  "色调均化(&Q)", "", "off"});
  MenuInputs graySel = In(Kind::Gray, 8, false, true);
  // A filter for colour images only, run on another document: Repeat is on all the same.
  graySel.LastFilter = "火焰";
  // The change alone brings File 5 back, although the document has been saved before.
  graySel.Dirty = true;
  graySel.NeverSaved = false;
  rows.push_back({"grey, changed, with a selection, after a colour-only filter", graySel,
                  {{"File", "5 6 8 12 13"}, {"Edit", "4 5 7 9 14"}, {"ImageS", "0 2 3 4 5 7 11"},
                   {"Adjust", "0 1 2 3 4 5 6 13 14 15 21 23"}, {"Selection", withSelection}, {"Filter", "0 5 11"},
                   {"Repeat", "-1"}, {"Liquefaction", ""}, {"View", views}, {"Ruler", ""}, {"Blend", "on"},
                   {"Rotate3", "3"}, {"Mode", "0 1 2 3 4 / "}, {"Ticked", "1"}, {"RepeatCaption", "火焰"}},
                  "色调均化(&Q)...", "", "off"});
  MenuInputs rgb = In(Kind::Rgb24, 24, true, false);
  rgb.Redo = true;
  rgb.ClipboardPicture = true;
  rgb.LastFilter = "高斯模糊";
  rgb.ShowRuler = true;
  rows.push_back({"24-bit with a redo step, clipboard and last filter", rgb,
                  {{"File", "5 6 8 12 13"}, {"Edit", "1 5 6 9 12 14"}, {"ImageS", "0 2 3 5 7 11"}, {"Adjust", allAdjust},
                   {"Selection", "0 4"}, {"Filter", "0 5 11"}, {"Repeat", "-1"}, {"Liquefaction", "-1"},
                   {"View", views}, {"Ruler", "ticked"}, {"Blend", "on"}, {"Rotate3", "3"}, {"Mode", "1 2 3 4 / "},
                   {"Ticked", "3"}, {"RepeatCaption", "高斯模糊"}},
                  "色调均化(&Q)", "4", "on"});
  // The selection exists but does not count as valid. The Selection items and the dots on the
  // Equalize caption are expected as for a usable one, while Edit 4 and 7 and ImageS 4 stay off,
  // unlike in the grey row with a selection.
  rows.push_back({"24-bit with a selection outside the image", In(Kind::Rgb24, 24, false, false),
                  {{"File", "5 6 8 12 13"}, {"Edit", "5 9 14"}, {"ImageS", "0 2 3 5 7 11"}, {"Adjust", allAdjust},
                   {"Selection", "0 1 2 4 6 7 8 9 10 12 18 19"}, {"Filter", "0 5 11"}, {"Repeat", ""},
                   {"Liquefaction", "-1"}, {"View", views}, {"Ruler", ""}, {"Blend", "on"}, {"Rotate3", "3"},
                   {"Mode", "1 2 3 4 / "}, {"Ticked", "3"}, {"RepeatCaption", "上次滤镜操作"}},
                  "色调均化(&Q)...", "4", "on"});
  // Adjust and Filter match the 24-bit rows; Liquefaction is off and the ticked mode is 4 instead
  // of 3.
  rows.push_back({"32-bit", In(Kind::Argb32, 32, true, false),
                  {{"File", "5 6 8 12 13"}, {"Edit", "5 9 14"}, {"ImageS", "0 2 3 5 7 11"}, {"Adjust", allAdjust},
                   {"Selection", "0 4"}, {"Filter", "0 5 11"}, {"Repeat", ""}, {"Liquefaction", ""}, {"View", views},
                   {"Ruler", ""}, {"Blend", "on"}, {"Rotate3", "3"}, {"Mode", "1 2 3 4 / "}, {"Ticked", "4"},
                   {"RepeatCaption", "上次滤镜操作"}},
                  "色调均化(&Q)", "4", "on"});
  return rows;
}

class MenuStateTable : public ::testing::Test {
 protected:
  void SetUp() override {
    menu = std::make_unique<MainMenu>(&bar);
    // The test looks up blend rows as high as 31, so the box needs all 32 entries, 0 to 31.
    for (int i = 0; i < 32; ++i) blend.AddItem(QString::number(i));
  }
  // Declared before the menu built on it, so that it is destroyed after the menu.
  QMenuBar bar;
  std::unique_ptr<MainMenu> menu;
  controls::XpCombox blend;
};

TEST_F(MenuStateTable, EveryRowShowsTheSameMenusWhateverCameBefore) {
  const std::vector<Row> rows = Rows();
  // Two different earlier states: an empty window, and a 24-bit document with a selection
  // and every other input on.
  MenuInputs busy = In(Kind::Rgb24, 24, false, true);
  // With nearly everything on, an item that the rules forget to turn off shows up here; the empty
  // state catches one they forget to turn on.
  busy.Undo = busy.Redo = busy.ClipboardPicture = busy.ShowRuler = true;
  busy.LastFilter = "风";
  for (const MenuInputs& before : {rows[0].In, busy}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(row.Name);
      // Applied again ahead of each row, so a row's result never depends on the row before it.
      MenuRules::All(*menu, &blend, before);
      MenuRules::All(*menu, &blend, row.In);
      const bool image = row.In.Image != Kind::NoImage;
      std::map<std::string, std::string> got = Snapshot(*menu, blend, image);
      for (const auto& [name, expected] : row.Expected) EXPECT_EQ(got[name], expected) << name;
      // Catches names present on one side only. A name missing from the row leaves got larger, and
      // one Snapshot does not produce was just added to got by the lookup above.
      EXPECT_EQ(got.size(), row.Expected.size());
      if (!row.Equalize.empty()) {
        EXPECT_EQ(Caption(*menu, "Adjust", 21), row.Equalize);
      }
      // Render only switches these checks on; its text is not compared, so a row's "4" still asks
      // for 4, 5 and 6.
      if (!row.Render.empty()) {
        EXPECT_EQ(EnabledOf(*menu, "Render", {4, 5, 6}), "4 5 6");
        EXPECT_EQ(EnabledOf(*menu, "Pixelize", {5}), "5");
      }
      // Grey rows leave Render empty, so their items are checked by kind: the joined text is empty
      // only if both lists are off.
      if (row.In.Image == Kind::Gray) {
        EXPECT_EQ(EnabledOf(*menu, "Render", {4, 5, 6}) + EnabledOf(*menu, "Noise", {3}), "");
      }
      if (!row.BlendRow7.empty()) {
        // These six entries share one state, on for the colour rows and off for grey, while entry
        // 27 has to stay enabled in both cases.
        for (int32_t r : {7, 13, 28, 29, 30, 31}) EXPECT_EQ(blend.ItemInfo(r)->Enabled, row.BlendRow7 == "on") << r;
        EXPECT_TRUE(blend.ItemInfo(27)->Enabled);
      }
    }
  }
}

TEST_F(MenuStateTable, ShortcutTextsStayBehindChangedCaptions) {
  MenuInputs in = In(Kind::Rgb24, 24, true, false);
  in.LastFilter = "高斯模糊";
  MenuRules::All(*menu, &blend, in);
  // Compares the raw text, since Caption would drop the part after the tab, where Qt menus show
  // the shortcut.
  EXPECT_EQ(menu->Item("Repeat", -1)->text().toStdString(), "高斯模糊\tCtrl+F");
}

}  // namespace
