/*
 * Drives the selection dialog through its public controls and checks what reaches the document,
 * the settings store and the message box recorder. The tests make a canvas with Document, open a
 * page by passing a key to Load, fill in controls, and leave through OK, Cancel, Esc or the close
 * box. One dialog object serves many openings within a test, so what it remembers from one opening
 * to the next is under test as well. The recorder keeps its entries across openings, so the loops
 * that check prompts clear it first. LoadPageTest adds helpers that write selection files and
 * answer the file dialog.
 */
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <fstream>

#include "controls/text_box.h"
#include "image/selection/ui/frm_selection_fixture.h"

namespace seltest {
namespace {

namespace SS = platform::SettingsStore;
using selection_ui::FrmSelection;

TEST_F(FrmSelectionTest, PageOfEveryKey) {
  Document(20, 16);
  // This stored value has to come back as the text of the SelectionShrink row, which expects "7"
  // where the other radius rows expect "1".
  SS::SaveSetting("SelectionMenu", "ShrinkRadius", "7");
  SS::SaveSetting("SelectionMenu", "FeatherRadius", "x");  // refused by the box: the default
  const struct {
    // A null label marks a page without a radius box; label, max, squareAllowed and text are then
    // not looked at.
    const char* key;
    const char* caption;
    int panel;
    QSize size;
    int buttonLeft;
    const char* label;
    double max;
    bool squareAllowed;
    const char* text;
  } rows[] = {
      {"SelectionBorder", "选区边界", 0, {287, 87}, 192, "宽度(&W):", 100, true, "1"},
      {"SelectionSmooth", "平滑选区", 0, {287, 87}, 192, "取样半径(&S):", 100, false, "1"},
      {"SelectionExpand", "扩展选区", 0, {287, 87}, 192, "扩展量(&E):", 100, true, "1"},
      {"SelectionShrink", "收缩选区", 0, {287, 87}, 192, "手缩量(&C):", 100, true, "7"},
      {"SelectionFeather", "羽化选区", 0, {287, 87}, 192, "羽化半径(&R):", 250, false, "1"},
      {"ColorRange", "色彩范围", 1, {334, 284}, 240, nullptr, 0, false, nullptr},
      {"LoadSelection", "载入选区", 2, {437, 247}, 352, nullptr, 0, false, nullptr},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.key);
    // Ticked before each opening, so the unchecked state expected below can only come from Load
    // and not from a box that was never touched.
    dialog->ChkUseRectRadius->setChecked(true);
    dialog->Load(*canvas, r.key);
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(r.caption));
    EXPECT_EQ(dialog->size(), r.size);
    EXPECT_EQ(dialog->PicButton->x(), r.buttonLeft);
    // isHidden reports the panel's own flag. isVisible would also be false for the right panel
    // whenever the dialog itself is not on screen.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(!dialog->PicPanel[size_t(i)]->isHidden(), i == r.panel) << i;
    // Whichever panel is shown has to sit at the origin, since the client area is sized for that
    // one panel alone.
    EXPECT_EQ(dialog->PicPanel[size_t(r.panel)]->pos(), QPoint(0, 0));
    if (r.label) {
      EXPECT_EQ(dialog->LblCaption->text(), QString::fromUtf8(r.label));
      EXPECT_EQ(dialog->TxtValue->Max(), r.max);
      EXPECT_EQ(dialog->TxtValue->Text(), r.text);
      EXPECT_FALSE(dialog->ChkUseRectRadius->isChecked()) << "unchecked at every opening";
      EXPECT_EQ(dialog->ChkUseRectRadius->isEnabled(), r.squareAllowed);
    }
    dialog->reject();
  }
}

// The view's operation of each key, against the selection's own with the same radius
// and neighbourhood; the radius is stored.
TEST_F(FrmSelectionTest, RadiusKeysRunTheViewsOperation) {
  Document(24, 20);
  const struct {
    const char* key;
    const char* setting;
    // Lambdas without captures convert to this plain function pointer. Smooth and Feather take no
    // shape, so their lambdas ignore the flag and return true to fit the signature, while Border's
    // second argument means round and therefore gets !sq.
    bool (*expected)(CSelection&, int32_t, bool square);
  } rows[] = {
      {"SelectionBorder", "BorderRadius", [](CSelection& s, int32_t r, bool sq) { return s.Border(r, !sq); }},
      {"SelectionSmooth", "SmoothRadius", [](CSelection& s, int32_t r, bool) { s.Smooth(r); return true; }},
      {"SelectionExpand", "ExpandRadius",
       [](CSelection& s, int32_t r, bool sq) { return sq ? s.ExpandRect(r) : s.ExpandRound(r); }},
      {"SelectionShrink", "ShrinkRadius",
       [](CSelection& s, int32_t r, bool sq) { return sq ? s.ShrinkRect(r) : s.ShrinkRound(r); }},
      {"SelectionFeather", "FeatherRadius", [](CSelection& s, int32_t r, bool) { s.Feather(r); return true; }},
  };
  for (const auto& r : rows) {
    for (const bool square : {false, true}) {
      SCOPED_TRACE(std::string(r.key) + (square ? " square" : " round"));
      // Redrawn on each pass because OK has changed the document's mask. The shape is twelve
      // columns wide and six rows high with a hole of 4 x 2 in the middle, so a radius of 2 acts
      // on outer and inner edges alike.
      SetMask(*canvas->Selection, {"", "", "", "", "....############", "....############", "....####....####",
                                   "....####....####", "....############", "....############"});
      // The copy must be taken before CmdOkClick, which changes the canvas's selection; taken
      // later, the operation would be applied twice to the expected mask.
      CSelectionPtr expected = canvas->Selection->CloneSelection();
      r.expected(*expected, 2, square);
      dialog->Load(*canvas, r.key);
      dialog->TxtValue->SetText("2");
      // Where the key disables the box it is left alone, so both passes of Smooth and Feather run
      // the same operation.
      if (dialog->ChkUseRectRadius->isEnabled()) dialog->ChkUseRectRadius->setChecked(square);
      dialog->CmdOkClick();
      EXPECT_EQ(dialog->result(), QDialog::Accepted);
      EXPECT_EQ(DocumentMask(), Mask(*expected));
      EXPECT_EQ(SS::GetSetting("SelectionMenu", r.setting), "2");
    }
  }
}

TEST_F(FrmSelectionTest, WheelStepsWithinEachBoxRange) {
  Document(10, 10);
  // The signed step sits in the high word: 120 << 16 gives +120, and 0xFF88 read as a signed
  // 16-bit number is 65416 - 65536 = -120. A step moves the value by 1, as from 5 to 4, and stops
  // at the ends of the range.
  constexpr int32_t kAway = 120 << 16, kToward = int32_t(0xFF880000u);
  const struct {
    const char* key;
    const char* text;
    int32_t wParam;
    const char* expected;
  } rows[] = {
      {"SelectionBorder", "99", kAway, "100"},   {"SelectionBorder", "100", kAway, "100"},
      {"SelectionBorder", "1", kToward, "1"},    {"SelectionBorder", "", kAway, ""},
      {"SelectionFeather", "100", kAway, "101"}, {"SelectionFeather", "250", kAway, "250"},
      {"ColorRange", "200", kAway, "200"},       {"ColorRange", "0", kToward, "0"},
      {"ColorRange", "5", kToward, "4"},
  };
  for (const auto& r : rows) {
    dialog->Load(*canvas, r.key);
    // The ColorRange page has its own box with the range 0 to 200; the radius pages share
    // TxtValue, whose upper end changes with the key, so 100 stops for SelectionBorder but goes on
    // to 101 for SelectionFeather.
    controls::TextBox* box = std::string(r.key) == "ColorRange" ? dialog->TxtTorlance : dialog->TxtValue;
    box->EditWindow()->setText(QString::fromUtf8(r.text));
    dialog->BoxWheel(box, r.wParam);
    EXPECT_EQ(box->Text(), r.expected) << r.key << " " << r.text;
    dialog->reject();
  }
}

TEST_F(FrmSelectionTest, BadRadiusAtOkRunsTheBoxCheckAndStaysOpen) {
  Document(10, 10);
  SetMask(*canvas->Selection, {"..##", "..##"});
  // Taken once for all rows: no refused OK may change the mask, so the same bytes must hold to the
  // end of the loop.
  const std::vector<uint8_t> before = DocumentMask();
  const struct {
    const char* key;
    const char* typed;
    const char* corrected;
  } rows[] = {{"SelectionExpand", "0", "1"}, {"SelectionExpand", "101", "100"}, {"SelectionFeather", "251", "250"},
              {"SelectionExpand", "", "1"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.key) + " \"" + r.typed + "\"");
    // Without this the count of exactly one message below would include those of earlier rows.
    test::MessageBoxes().Clear();
    dialog->Load(*canvas, r.key);
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    dialog->TxtValue->SetFocus();
    // The box must really hold the focus before the text is put in, as it would for a user typing;
    // if focus never arrives the test stops here rather than checking a different situation.
    ASSERT_TRUE(WaitFocus(dialog->TxtValue));
    dialog->TxtValue->EditWindow()->setText(QString::fromUtf8(r.typed));
    dialog->CmdOkClick();
    // Lets queued events run first, so a close or a second message that was only posted would
    // still be caught by the checks below.
    QApplication::processEvents();
    EXPECT_TRUE(dialog->isVisible());
    // A value out of range moves to the nearer end: 0 becomes 1, 101 becomes 100, and 251 becomes
    // 250 under SelectionFeather's higher limit.
    EXPECT_EQ(dialog->TxtValue->Text(), r.corrected);
    EXPECT_EQ(test::MessageBoxes().Shown.size(), 1u);
    EXPECT_EQ(DocumentMask(), before);
    dialog->reject();
  }
  // "none" is the fallback for a key that was never stored. RadiusKeysRunTheViewsOperation does
  // store ExpandRadius, so this also depends on settings not carrying over from one test to
  // another.
  EXPECT_EQ(SS::GetSetting("SelectionMenu", "ExpandRadius", "none"), "none");
}

TEST_F(FrmSelectionTest, LifetimeAndWindowPlace) {
  Document(10, 10);
  // OK keeps the object and stores where the window stood; the next opening of the
  // same key comes back there.
  dialog->Load(*canvas, "SelectionBorder");
  // Positions are stored at 15 units to the pixel: 33 * 15 = 495 and 44 * 15 = 660, the two values
  // expected after OK.
  dialog->move(33, 44);
  dialog->CmdOkClick();
  EXPECT_FALSE(dialog->Discarded());
  EXPECT_EQ(SS::GetSetting("SelectionBorder", "FormLeft"), "495");
  EXPECT_EQ(SS::GetSetting("SelectionBorder", "FormTop"), "660");
  // Esc (seen by the form before its box) and the close box keep it too, and store nothing.
  dialog->Load(*canvas, "SelectionBorder");
  EXPECT_EQ(dialog->pos(), QPoint(33, 44));
  // A place unlike the stored one, so a store on Esc would show: FormLeft would turn from 495 into
  // 70 * 15 = 1050.
  dialog->move(70, 80);
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(dialog->TxtValue->EditWindow(), &esc);
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_FALSE(dialog->Discarded());
  dialog->Load(*canvas, "SelectionBorder");
  dialog->close();
  EXPECT_FALSE(dialog->Discarded());
  EXPECT_EQ(SS::GetSetting("SelectionBorder", "FormLeft"), "495");
  // Cancel ends the object.
  dialog->Load(*canvas, "SelectionSmooth");
  // This comes last because the dialog is discarded by it. The key is one not used before in this
  // test, so an empty FormLeft shows that Cancel stored no place.
  dialog->CmdCancelClick();
  EXPECT_TRUE(dialog->Discarded());
  EXPECT_TRUE(SS::GetSetting("SelectionSmooth", "FormLeft").empty());
}

// ---- load page ----

class LoadPageTest : public FrmSelectionTest {
 protected:
  // A selection file of w x h whose left `cols` columns are selected.
  std::string SelectionFile(const std::string& name, int32_t w, int32_t h, int32_t cols, bool compress) {
    // cols must lie between 0 and w, since w - cols becomes an unsigned string length and a
    // negative one would turn huge. With w = 8 and cols = 2 each row is "##......".
    CSelection s;
    EXPECT_TRUE(s.CreateNewSelection(w, h));
    std::vector<std::string> rows(size_t(h), std::string(size_t(cols), '#') + std::string(size_t(w - cols), '.'));
    SetMask(s, rows);
    const std::string path = test::TempDir() + "/" + name;
    EXPECT_TRUE(s.SaveSelctionToFile(path, compress, false));
    return path;
  }
  void Choose(const std::string& path) {
    // The answer has to be queued before the click, because CmdLoadClick asks for the file at
    // once.
    files.Answers = {path};
    dialog->CmdLoadClick();
  }
};

TEST_F(LoadPageTest, RefusesNoFileAndUnreadableFiles) {
  Document(8, 4);
  SetMask(*canvas->Selection, {"##..", "##.."});
  const std::vector<uint8_t> before = DocumentMask();
  dialog->Load(*canvas, "LoadSelection");
  dialog->CmdOkClick();
  EXPECT_EQ(Prompts(), std::vector<std::string>{FrmSelection::kNoFileChosen});
  EXPECT_EQ(test::MessageBoxes().Shown[0].Style & 0xF0, 0) << "no icon";

  // A valid file to derive the damaged ones from, so that they fail for the one thing changed in
  // them.
  const std::string good = SelectionFile("good.bmp", 8, 4, 2, false);
  std::string bytes;
  {
    std::ifstream in(good, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::string huge = bytes;
  // A BMP header keeps width at byte 18 and height at byte 22, low byte first. Only the two low
  // bytes of each are replaced, and 0x7F7F is 32639.
  huge[18] = huge[19] = huge[22] = huge[23] = '\x7f';  // 32639 x 32639 pixels in a small file
  const std::vector<std::pair<std::string, std::string>> bad = {
      {"text.sel", "not a selection"}, {"cut.bmp", bytes.substr(0, bytes.size() / 2)}, {"huge.BMP", huge},
      {"empty.gif", ""}, {"damaged.Sel", "\x01\x02\x03\x04"}};
  for (const auto& [name, content] : bad) {
    const std::string path = test::TempDir() + "/" + name;
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // the dialog opens the file.
    std::ofstream(path, std::ios::binary) << content;
    test::MessageBoxes().Clear();
    Choose(path);
    dialog->CmdOkClick();
    EXPECT_EQ(Prompts(), std::vector<std::string>{FrmSelection::kUnreadableFile}) << name;
    EXPECT_EQ(DocumentMask(), before) << name;
    EXPECT_NE(dialog->result(), QDialog::Accepted);
  }
  // The dialog asked for one file, in every letter case of the three types.
  EXPECT_TRUE(files.SingleFile);
  EXPECT_NE(files.LastFilter.find("*.[sS][eE][lL]"), std::string::npos);
  EXPECT_NE(files.LastFilter.find("*.[bB][mM][pP]"), std::string::npos);
}

TEST_F(LoadPageTest, CombineModesAsMaskArithmetic) {
  Document(4, 2);
  // The document: columns 0 and 1 selected, column 1 half; the file: columns 1 and 2.
  const std::string path = test::TempDir() + "/middle.sel";
  {
    CSelection s;
    ASSERT_TRUE(s.CreateNewSelection(4, 2));
    SetMask(s, {".##.", ".##."});
    ASSERT_TRUE(s.SaveSelctionToFile(path, true, false));
  }
  // Expected rows follow from the document 255, 125, 0, 0 and the file 0, 255, 255, 0. Mode 0
  // takes the file, 1 the larger byte, 2 removes the file's area, 3 takes the smaller byte, giving
  // 125 in column 1. Inverting first turns the file into 255, 0, 0, 255, so mode 1 then yields
  // 255, 125, 0, 255.
  const struct {
    int mode;
    bool invert;
    std::vector<uint8_t> row;
  } rows[] = {
      {0, false, {0, 255, 255, 0}},   {1, false, {255, 255, 255, 0}}, {2, false, {255, 0, 0, 0}},
      {3, false, {0, 125, 0, 0}},     {3, true, {255, 0, 0, 0}},      {1, true, {255, 125, 0, 255}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "mode " << r.mode << (r.invert ? " inverted" : ""));
    SetMask(*canvas->Selection, {"#5..", "#5.."});
    dialog->Load(*canvas, "LoadSelection");
    EXPECT_EQ(dialog->CombineMode(), 3) << "intersect at every opening";
    Choose(path);
    // click() emits the clicked signal as a user's press does; setChecked would change the button
    // without it.
    dialog->OptSelCombine[size_t(r.mode)]->click();
    dialog->ChkSelInvert->setChecked(r.invert);
    dialog->CmdOkClick();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    std::vector<uint8_t> both = r.row;
    both.insert(both.end(), r.row.begin(), r.row.end());
    EXPECT_EQ(DocumentMask(), both);
  }
  // Each load is one step: undo gives back what the load before it left.
  canvas->Undo();
  // This is the result of the fifth row, mode 3 inverted. The mask that SetMask wrote in between
  // does not come back, as writing bytes directly makes no undo step.
  EXPECT_EQ(DocumentMask(), (std::vector<uint8_t>{255, 0, 0, 0, 255, 0, 0, 0}));
}

TEST_F(LoadPageTest, OtherSizeIsStretchedAndTheChosenFileCarriesOver) {
  Document(20, 16);
  const std::string path = SelectionFile("small.bmp", 10, 8, 5, false);
  dialog->Load(*canvas, "LoadSelection");
  EXPECT_EQ(dialog->TxtFileName->Text(), "请选择要加载的选取的路径");
  Choose(path);
  EXPECT_EQ(dialog->TxtFileName->Text(), path);
  EXPECT_EQ(dialog->TxtFileName->ForeColor(), 0u);
  dialog->OptSelCombine[0]->click();
  dialog->CmdOkClick();
  const std::vector<uint8_t> mask = DocumentMask();
  // Stretching 10 x 8 to 20 x 16 doubles the five selected columns, putting the edge at x = 10.
  // Columns 8 to 11 are left unchecked because resampling may blend them.
  for (int32_t y = 0; y < 16; ++y) {
    for (int32_t x = 0; x < 8; ++x) EXPECT_EQ(mask[size_t(y * 20 + x)], 255) << x << "," << y;
    for (int32_t x = 12; x < 20; ++x) EXPECT_EQ(mask[size_t(y * 20 + x)], 0) << x << "," << y;
  }
  // The next opening shows the remembered file, and OK loads it again.
  canvas->Selection->SetUseDefaultSetting(true);
  dialog->Load(*canvas, "LoadSelection");
  EXPECT_EQ(dialog->TxtFileName->Text(), path);
  // Each opening goes back to intersect, so replace has to be picked again for the mask to equal
  // the file's.
  dialog->OptSelCombine[0]->click();
  dialog->CmdOkClick();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(DocumentMask(), mask);
  // A cancelled choice forgets the file although the box still shows it.
  dialog->Load(*canvas, "LoadSelection");
  Choose("");
  EXPECT_EQ(dialog->TxtFileName->Text(), path);
  test::MessageBoxes().Clear();
  dialog->CmdOkClick();
  EXPECT_EQ(Prompts(), std::vector<std::string>{FrmSelection::kNoFileChosen});
}

}  // namespace
}  // namespace seltest
