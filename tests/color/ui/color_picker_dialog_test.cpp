/*
 * Drives the colour picker window through its widgets, with synthetic keys, mouse, wheel and
 * clipboard, and checks that boxes, field, bar, marks and swatches agree on one colour. The first
 * fixture owns a private window per test and shows it without a modal loop; the second goes
 * through the shared instance and its modal loop. Input and result of the exchange live in two
 * globals, PickedColor and ColorPickerCancelled, so both fixtures set them before a test body
 * runs.
 */
#include "color/ui/frm_color_picker.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWheelEvent>

#include "color/color_picker_exchange.h"
#include "color/ui/color_picker_fills.h"
#include "color/ui/color_picker_pictures.h"
#include "color/ui/color_picker_surfaces.h"
#include "controls/messages/message_layer.h"
#include "controls/text_box.h"
#include "image/utility_color.h"
#include "platform/colors.h"

namespace {

using color_ui::FrmColorPicker;
using color_ui::PictureSurface;
using controls::TextBox;
using platform::Rgb;
namespace Ch = ColorPickerChannel;

struct Pixel {
  int R = 0, G = 0, B = 0;
  friend bool operator==(const Pixel&, const Pixel&) = default;
};

std::ostream& operator<<(std::ostream& os, const Pixel& p) {
  return os << "(" << p.R << ", " << p.G << ", " << p.B << ")";
}

// Sends press and release straight to the widget, so their handlers have run when this returns.
// The text is given apart from the key code, which lets a test send a lower-case "f" under Key_F.
void SendKey(QWidget* target, int key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(target, &release);
}

void SendMouse(QWidget* target, QEvent::Type type, double x, double y, Qt::MouseButton button = Qt::LeftButton) {
  // Moves report the left button as held even after a release, so a picker that ignores such a
  // move does it by its own drag state.
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
  QMouseEvent e(type, QPointF(x, y), target->mapToGlobal(QPointF(x, y)), button, held, Qt::NoModifier);
  QApplication::sendEvent(target, &e);
}

class ColorPickerDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Globals keep their values from one test to the next, so they are reset before the window is
    // made.
    PickedColor = Rgb(255, 0, 0);
    ColorPickerCancelled = false;
    picker = std::make_unique<FrmColorPicker>();
  }
  void TearDown() override { picker.reset(); }

  // Loads the window with a starting colour and shows it without a modal loop.
  void Open(COLORREF start) {
    picker->SetColor(start);
    picker->show();
    QApplication::processEvents();
  }

  // Boxes 0 to 2 hold hue, saturation and brightness, 3 to 5 red, green and blue, 6 to 8 L, a and
  // b, and 9 to 12 C, M, Y and K.
  TextBox* Box(int k) const { return picker->findChild<TextBox*>(QStringLiteral("TxtColor%1").arg(k)); }
  TextBox* Hex() const { return picker->findChild<TextBox*>(QStringLiteral("TxtRgb")); }
  template <class W>
  W* Child(const char* name) const {
    return picker->findChild<W*>(QString::fromLatin1(name));
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (int k = 0; k < FrmColorPicker::kBoxCount; ++k) t.push_back(Box(k)->Text());
    return t;
  }
  // Selects the box's text and types over it, key by key.
  void Type(TextBox* box, const QString& text) {
    box->SetFocus();
    box->EditWindow()->selectAll();
    // Each character is a separate edit, so the picker recalculates on intermediate values: "255"
    // passes through 2 and 25. The first key replaces the selected text.
    for (QChar c : text) SendKey(box->EditWindow(), c.toUpper().unicode(), QString(c));
  }
  void Wheel(TextBox* box, int delta) {
    QLineEdit* edit = box->EditWindow();
    QWheelEvent e(QPointF(3, 3), edit->mapToGlobal(QPointF(3, 3)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(edit, &e);
  }
  // Sends the paste message directly instead of a key press, because Ctrl+V as a key is not taken
  // by the hex box.
  void Paste(TextBox* box, const QString& clip) {
    QApplication::clipboard()->setText(clip);
    platform::SendMessage(platform::FindHandle(box->EditWindow()), platform::WM_PASTE, 0, 0);
  }
  // Reads the picker's own values rather than the boxes, which may hold text that was not
  // accepted.
  Pixel Shown() const {
    const ColorPickerValues& v = picker->Values();
    return {v.Red, v.Green, v.Blue};
  }
  Pixel FieldAt(int x, int y) const {
    const uint8_t* p = picker->FieldPicture().data() + y * ColorPickerFills::kFieldStride + x * 3;
    return {p[2], p[1], p[0]};
  }
  static Pixel Hsb(double h, double s, double b) {
    Pixel p;
    Utility::HsbToRgb(h, s, b, p.R, p.G, p.B);
    return p;
  }
  void SelectChannel(int k) { Child<QRadioButton>(("OptColor" + std::to_string(k)).c_str())->click(); }

  std::unique_ptr<FrmColorPicker> picker;
};

TEST_F(ColorPickerDialogTest, HandedInRedShowsEveryModel) {
  picker->SetLabelCaption(QStringLiteral("选择背景色"));
  // The window is loaded from PickedColor by now, though neither SetColor nor show has been
  // called.
  ASSERT_TRUE(picker->Loaded());
  EXPECT_EQ(Texts(), (std::vector<std::string>{"0", "100", "100", "255", "0", "0", "53", "80", "67", "0", "100",
                                               "100", "0"}));
  EXPECT_EQ(Hex()->Text(), "FF0000");
  EXPECT_EQ(picker->LabelCaption(), QStringLiteral("选择背景色"));
  EXPECT_EQ(Child<color_ui::SwatchLabel>("ColorNew")->Color(), Rgb(255, 0, 0));
  EXPECT_EQ(Child<color_ui::SwatchLabel>("ColorOld")->Color(), Rgb(255, 0, 0));
  EXPECT_TRUE(Child<QRadioButton>("OptColor0")->isChecked());
  EXPECT_EQ(picker->SelectedChannel(), Ch::Hue);
  // The field runs saturation to the right and brightness downwards from 100, so pure red sits in
  // the top right corner.
  EXPECT_EQ(picker->RingX(), 255);
  EXPECT_EQ(picker->RingY(), 0);
  EXPECT_EQ(picker->Color(), Rgb(255, 0, 0));
}

TEST_F(ColorPickerDialogTest, ColorSetFromOutsideWinsOverPickedColor) {
  picker->SetColor(Rgb(0, 0, 255));
  EXPECT_EQ(Child<color_ui::SwatchLabel>("ColorNew")->Color(), Rgb(0, 0, 255));
  EXPECT_EQ(Child<color_ui::SwatchLabel>("ColorOld")->Color(), Rgb(0, 0, 255));
  EXPECT_EQ(Hex()->Text(), "FF");
  EXPECT_EQ(Box(0)->Text(), "240");
  EXPECT_EQ(FieldAt(255, 0), Hsb(240, 100, 100));
  EXPECT_EQ(picker->LabelCaption(), QStringLiteral("选择前景色："));
}

TEST_F(ColorPickerDialogTest, HexBoxShowsAndReadsRedGreenBlue) {
  struct Shows { Pixel Colour; const char* Text; };
  for (const Shows& c : {Shows{{204, 0, 153}, "CC0099"}, Shows{{255, 204, 205}, "FFCCCD"}, Shows{{0, 128, 0}, "8000"},
                         Shows{{0, 0, 0}, "0"}, Shows{{1, 2, 3}, "10203"}}) {
    picker->SetColor(Rgb(c.Colour.R, c.Colour.G, c.Colour.B));
    EXPECT_EQ(Hex()->Text(), c.Text);
  }
  Open(Rgb(10, 20, 30));
  EXPECT_EQ(Hex()->Text(), "A141E");
  // The typed digits give 8, 80, 800 and 8000 in turn; the last one is 0x008000, so green is 128.
  Type(Hex(), "8000");
  EXPECT_EQ(Shown(), (Pixel{0, 128, 0}));
  EXPECT_EQ(Box(4)->Text(), "128");
  Type(Hex(), "FF0000");
  EXPECT_EQ(Shown(), (Pixel{255, 0, 0}));
  EXPECT_EQ(Box(0)->Text(), "0");
  Type(Hex(), "CC0099");
  EXPECT_EQ(Shown(), (Pixel{204, 0, 153}));
  EXPECT_EQ(Box(3)->Text(), "204");
  EXPECT_EQ(Box(5)->Text(), "153");
  // Clearing the box reads as black and writes "0" back.
  Hex()->EditWindow()->selectAll();
  SendKey(Hex()->EditWindow(), Qt::Key_Backspace, QString());
  EXPECT_EQ(Shown(), (Pixel{0, 0, 0}));
  EXPECT_EQ(Hex()->Text(), "0");
}

TEST_F(ColorPickerDialogTest, HexKeyFilterTakesUpperCaseDigitsOnly) {
  Open(Rgb(10, 20, 30));
  const std::string before = Hex()->Text();
  Hex()->EditWindow()->end(false);
  SendKey(Hex()->EditWindow(), Qt::Key_F, "f");
  SendKey(Hex()->EditWindow(), Qt::Key_G, "G");
  SendKey(Hex()->EditWindow(), Qt::Key_Minus, "-");
  QApplication::clipboard()->setText("FF");
  // Ctrl+V arrives as character 22 and is not taken either, although the clipboard holds valid
  // digits.
  SendKey(Hex()->EditWindow(), Qt::Key_V, QString(QChar(22)), Qt::ControlModifier);
  EXPECT_EQ(Hex()->Text(), before);
  EXPECT_EQ(Shown(), (Pixel{10, 20, 30}));
}

TEST_F(ColorPickerDialogTest, PastedHexTextIsReadSafely) {
  Open(Rgb(10, 20, 30));
  struct Case {
    const char* Clip;
    Pixel Want;
    const char* Text;
  };
  // The order matters: the colour carries over from case to case, and the first two expect the
  // starting colour to be still there. Pasted lower-case digits are read, unlike typed ones: "12ab
  // zz" gives 0x0012AB, that is green 0x12 and blue 0xAB.
  const Case cases[] = {
      {"FFFFFFFFFFFF", {10, 20, 30}, "A141E"},         // past 0x7FFFFFFF: the colour stays
      {"100000012", {10, 20, 30}, "A141E"},            // and does not wrap round to 0x12
      {"7FFFFFFF", {255, 255, 255}, "FFFFFF"},         // the largest number taken; its top byte is no channel
      {"FFFFFFFFFFFFFFFFFFFFFFFF", {255, 255, 255}, "FFFFFF"},
      {"12ab zz", {0, 0x12, 0xAB}, "12AB"},            // up to the first character that is no digit
      {"zz", {0, 0, 0}, "0"},
  };
  for (const Case& c : cases) {
    Hex()->EditWindow()->selectAll();
    Paste(Hex(), QString::fromLatin1(c.Clip));
    EXPECT_EQ(Shown(), c.Want) << c.Clip;
    EXPECT_EQ(Hex()->Text(), c.Text) << c.Clip;
  }
}

TEST_F(ColorPickerDialogTest, TypingIntoAnyModelUpdatesTheOthers) {
  Open(Rgb(0, 0, 0));
  SelectChannel(Ch::Saturation);
  // Field and bar always show the current values, whichever box was edited.
  auto picturesAreCurrent = [&] {
    std::vector<uint8_t> field(picker->FieldPicture().size()), bar(picker->BarPicture().size());
    ColorPickerFills::FillField(Ch::Saturation, picker->Values(), false, field.data());
    ColorPickerFills::FillBar(Ch::Saturation, picker->Values(), false, bar.data());
    return field == picker->FieldPicture() && bar == picker->BarPicture();
  };
  Type(Box(3), "255");  // R
  EXPECT_EQ(Texts(), (std::vector<std::string>{"0", "100", "100", "255", "0", "0", "53", "80", "67", "0", "100",
                                               "100", "0"}));
  Type(Box(10), "0");  // M: C 0, M 0, Y 100 is yellow; K stays as typed
  EXPECT_EQ(Shown(), (Pixel{255, 255, 0}));
  EXPECT_EQ(Box(0)->Text(), "60");
  EXPECT_EQ(Box(12)->Text(), "0");
  EXPECT_TRUE(picturesAreCurrent());
  Type(Box(6), "50");  // L 50 with a*, b* as shown
  int32_t r = 0, g = 0, b = 0;
  // The expected colour uses the rounded a* and b* from the boxes, because an edit in a group
  // works with the numbers shown in that group.
  Utility::LabToRgb(50, std::stoi(Box(7)->Text()), std::stoi(Box(8)->Text()), r, g, b);
  EXPECT_EQ(Shown(), (Pixel{r, g, b}));
  // L must keep the typed number, whatever the rounded red, green and blue would convert back to.
  EXPECT_EQ(Box(6)->Text(), "50");
  EXPECT_TRUE(picturesAreCurrent());
  Type(Box(1), "40");
  EXPECT_TRUE(picturesAreCurrent());
  // A leading zero is written back without it.
  Type(Box(4), "05");
  EXPECT_EQ(Box(4)->Text(), "5");
  EXPECT_EQ(Shown().G, 5);
}

TEST_F(ColorPickerDialogTest, AnEmptyBoxOfTheGroupBlocksTheEdit) {
  Open(Rgb(10, 20, 30));
  Box(4)->EditWindow()->selectAll();
  // Green is now empty, so red, green and blue no longer form a full set. The 200 typed next stays
  // in its box, but the colour does not move. The hex box differs here, as clearing it means
  // black.
  SendKey(Box(4)->EditWindow(), Qt::Key_Backspace, QString());
  Type(Box(3), "200");
  EXPECT_EQ(Shown(), (Pixel{10, 20, 30}));
  EXPECT_EQ(Box(3)->Text(), "200");
}

TEST_F(ColorPickerDialogTest, ZeroSaturationKeepsTheTypedHue) {
  Open(Rgb(0, 170, 255));  // hue 200
  ASSERT_EQ(Box(0)->Text(), "200");
  // With the hue channel selected, the field's top right corner shows the pure hue, so an
  // unchanged corner means that the picker still draws with hue 200.
  const Pixel corner = FieldAt(255, 0);
  // Saturation 0 makes a grey, which has no hue of its own; recalculating the hue from red, green
  // and blue would lose the 200.
  Type(Box(1), "0");
  EXPECT_EQ(Shown().R, Shown().G);
  EXPECT_EQ(Shown().G, Shown().B);
  EXPECT_EQ(Box(0)->Text(), "200");
  EXPECT_EQ(FieldAt(255, 0), corner);
  EXPECT_EQ(corner, Hsb(200, 100, 100));
}

TEST_F(ColorPickerDialogTest, RedOnBlueGivesMagentaAndMovesTheMarks) {
  Open(Rgb(0, 0, 255));
  Type(Box(3), "255");
  EXPECT_EQ(Box(0)->Text(), "300");
  EXPECT_EQ(FieldAt(255, 0), (Pixel{255, 0, 255}));
  EXPECT_EQ(picker->RingX(), 255);
  EXPECT_EQ(picker->RingY(), 0);
  // Hue 300 lies 60 of 360 degrees below the top of a 256-row bar: 60 * 255 / 360 = 42.5, shown as
  // row 42.
  EXPECT_EQ(picker->MarkerRowShown(), 42);
  // The marker's tip (row 4 of its picture) is level with the bar row.
  const QImage& strip = Child<PictureSurface>("PicLeft")->Screen();
  EXPECT_EQ(QColor(strip.pixel(7, 42 + 4)), ColorPickerPictures::OutlineColor());
  EXPECT_EQ(QColor(strip.pixel(7, 42 + 3)), ColorPickerPictures::WindowColor());
}

TEST_F(ColorPickerDialogTest, FullTurnHueShowsHue0) {
  Open(Rgb(0, 0, 255));
  Type(Box(0), "360");
  // The box keeps 360 instead of turning it into 0, while colour and field are those of hue 0.
  EXPECT_EQ(Box(0)->Text(), "360");
  EXPECT_EQ(Shown(), (Pixel{255, 0, 0}));
  EXPECT_EQ(FieldAt(255, 0), (Pixel{255, 0, 0}));
}

TEST_F(ColorPickerDialogTest, WebColorsSnapTheFieldAndTheRingColour) {
  Open(Rgb(100, 100, 100));
  Child<QCheckBox>("ChkWebColor")->click();
  // Web levels are multiples of 51, and 100 goes to the nearest, 102.
  EXPECT_EQ(Shown(), (Pixel{102, 102, 102}));
  auto* field = Child<PictureSurface>("PicColor");
  const int levels[] = {0, 51, 102, 153, 204, 255};
  auto isLevel = [&](int v) { return std::find(std::begin(levels), std::end(levels), v) != std::end(levels); };
  for (auto [x, y] : {std::pair{17, 201}, {130, 40}, {250, 3}}) {
    SendMouse(field, QEvent::MouseButtonPress, x, y);
    SendMouse(field, QEvent::MouseButtonRelease, x, y);
    EXPECT_TRUE(isLevel(Shown().R) && isLevel(Shown().G) && isLevel(Shown().B)) << Shown();
  }
  // With web colours off again, the colour matches the unsnapped field at the last point picked,
  // (250, 3). Row 3 counts from the top, so its brightness is 252 / 255 of 100.
  Child<QCheckBox>("ChkWebColor")->click();
  EXPECT_EQ(Shown(), FieldAt(250, 3));
  EXPECT_EQ(FieldAt(250, 3), Hsb(0, 100.0 * 250 / 255, 100.0 * 252 / 255));
}

TEST_F(ColorPickerDialogTest, FieldDragTakesTheShownColourAndClamps) {
  Open(Rgb(0, 170, 255));  // hue 200
  auto* field = Child<PictureSurface>("PicColor");
  const int row = picker->MarkerRowShown();
  // Positions are rounded to the nearest pixel: 128.4 to 128 and 64.6 to 65.
  SendMouse(field, QEvent::MouseButtonPress, 128.4, 64.6);
  EXPECT_TRUE(picker->Dragging());
  EXPECT_EQ(Shown(), FieldAt(128, 65));
  EXPECT_EQ(picker->RingX(), 128);
  EXPECT_EQ(picker->RingY(), 65);
  // (-30, 300) is clamped to (0, 255), which is saturation 0 and brightness 0, hence black.
  SendMouse(field, QEvent::MouseMove, -30, 300);  // a grey: the hue stays
  EXPECT_EQ(Shown(), (Pixel{0, 0, 0}));
  EXPECT_EQ(Box(0)->Text(), "200");
  EXPECT_EQ(picker->RingX(), 0);
  EXPECT_EQ(picker->RingY(), 255);
  EXPECT_EQ(picker->MarkerRowShown(), row);
  // A pick at (0, 0) would give white, so the black expected below also shows that the release
  // itself takes no colour.
  SendMouse(field, QEvent::MouseButtonRelease, 0, 0);
  EXPECT_FALSE(picker->Dragging());
  SendMouse(field, QEvent::MouseMove, 200, 10);
  EXPECT_EQ(Shown(), (Pixel{0, 0, 0}));
}

TEST_F(ColorPickerDialogTest, BarDragRunsTheChannelAndClampsAtItsEnds) {
  Open(Rgb(10, 20, 30));
  SelectChannel(Ch::A);
  auto* bar = Child<PictureSurface>("PicBar");
  // Row r stands for a = 127 - r: the top gives 127 and row 255 gives -128. Rows outside the bar
  // are clamped, so -50 acts as 0 and 900 as 255.
  SendMouse(bar, QEvent::MouseButtonPress, 10, 0);
  EXPECT_EQ(Box(7)->Text(), "127");
  EXPECT_EQ(picker->MarkerRowShown(), 0);
  SendMouse(bar, QEvent::MouseMove, 10, 255);
  EXPECT_EQ(Box(7)->Text(), "-128");
  SendMouse(bar, QEvent::MouseMove, 10, -50);
  EXPECT_EQ(Box(7)->Text(), "127");
  SendMouse(bar, QEvent::MouseMove, 10, 900);
  EXPECT_EQ(Box(7)->Text(), "-128");
  EXPECT_EQ(picker->MarkerRowShown(), 255);
  int32_t r = 0, g = 0, b = 0;
  Utility::LabToRgb(std::stoi(Box(6)->Text()), -128, std::stoi(Box(8)->Text()), r, g, b);
  EXPECT_EQ(Shown(), (Pixel{r, g, b}));
  SendMouse(bar, QEvent::MouseButtonRelease, 10, 900);
  // The strips use their own coordinates: their row 5 is the bar's top.
  SendMouse(Child<PictureSurface>("PicRight"), QEvent::MouseButtonPress, 3, 5);
  EXPECT_EQ(Box(7)->Text(), "127");
  SendMouse(Child<PictureSurface>("PicRight"), QEvent::MouseButtonRelease, 3, 5);
}

TEST_F(ColorPickerDialogTest, WheelStepsBoxesWithinTheirRange) {
  Open(Rgb(255, 10, 30));
  Wheel(Box(3), 120);  // R at 255
  EXPECT_EQ(Box(3)->Text(), "255");
  Wheel(Box(4), 120);
  EXPECT_EQ(Box(4)->Text(), "11");
  EXPECT_EQ(Shown().G, 11);
  EXPECT_EQ(Box(4)->EditWindow()->selectedText(), "11");
  Wheel(Box(4), -120);
  EXPECT_EQ(Box(4)->Text(), "10");

  SelectChannel(Ch::A);
  SendMouse(Child<PictureSurface>("PicBar"), QEvent::MouseButtonPress, 5, 255);
  SendMouse(Child<PictureSurface>("PicBar"), QEvent::MouseButtonRelease, 5, 255);
  ASSERT_EQ(Box(7)->Text(), "-128");
  const Pixel before = Shown();
  // At the lower limit the step must do nothing at all. Comparing the colour catches a
  // recalculation from the rounded Lab boxes, which could shift it while the text stays the same.
  Wheel(Box(7), -120);
  EXPECT_EQ(Box(7)->Text(), "-128");
  EXPECT_EQ(Shown(), before);

  Box(5)->EditWindow()->selectAll();
  SendKey(Box(5)->EditWindow(), Qt::Key_Backspace, QString());
  // An empty box has no number to step from and stays empty.
  Wheel(Box(5), 120);
  EXPECT_EQ(Box(5)->Text(), "");
}

TEST_F(ColorPickerDialogTest, WheelOverHexStepsTheNumber) {
  // Blue steps by one and carries into green.
  Open(Rgb(0, 0, 255));
  // 0x0000FF + 1 = 0x000100: the box counts as one number, not channel by channel. At 0 and at
  // FFFFFF it stops and does not wrap round.
  Wheel(Hex(), 120);
  EXPECT_EQ(Hex()->Text(), "100");
  EXPECT_EQ(Shown(), (Pixel{0, 1, 0}));
  Wheel(Hex(), -120);
  EXPECT_EQ(Hex()->Text(), "FF");
  picker->SetColor(0);
  Wheel(Hex(), -120);
  EXPECT_EQ(Hex()->Text(), "0");
  picker->SetColor(Rgb(255, 255, 255));
  Wheel(Hex(), 120);
  EXPECT_EQ(Hex()->Text(), "FFFFFF");
}

TEST_F(ColorPickerDialogTest, OldSwatchBringsTheStartingColourBack) {
  Open(Rgb(10, 20, 30));
  const std::vector<std::string> start = Texts();
  const std::vector<uint8_t> field = picker->FieldPicture();
  Type(Box(0), "90");
  Type(Box(3), "250");
  ASSERT_NE(Texts(), start);
  auto* old = Child<color_ui::SwatchLabel>("ColorOld");
  SendMouse(old, QEvent::MouseButtonPress, 5, 5);
  SendMouse(old, QEvent::MouseButtonRelease, 5, 5);
  // Going back restores the exact starting texts and field picture, with no rounding left from the
  // two edits in between.
  EXPECT_EQ(Texts(), start);
  EXPECT_EQ(Hex()->Text(), "A141E");
  EXPECT_EQ(picker->FieldPicture(), field);
}

TEST_F(ColorPickerDialogTest, WindowPaintsSunkenFramesAndThePictures) {
  Open(Rgb(0, 128, 255));
  const QImage shot = picker->grab().toImage();
  ASSERT_EQ(shot.size(), QSize(502, 318));
  struct Case {
    int X, Y;
    QColor Want;
  };
  const QColor outer(172, 168, 153), inner(178, 178, 178);
  // The field occupies x 12 to 267 and y 30 to 285, inside a frame two pixels wide from (10, 28)
  // to (269, 287): dark at the top and left, white at the right and bottom.
  const Case cases[] = {
      {10, 28, outer},   {268, 28, outer},   {11, 29, inner},    {10, 286, outer},  {269, 28, Qt::white},
      {10, 287, Qt::white}, {269, 287, Qt::white}, {268, 286, Qt::white}, {278, 28, outer}, {300, 100, Qt::white},
      {313, 28, outer},  {376, 90, Qt::white}, {314, 89, Qt::white}, {5, 150, ColorPickerPictures::WindowColor()},
  };
  for (const Case& c : cases) EXPECT_EQ(QColor(shot.pixel(c.X, c.Y)), c.Want) << c.X << "," << c.Y;
  const Pixel f = FieldAt(100, 200);
  EXPECT_EQ(QColor(shot.pixel(12 + 100, 30 + 200)), QColor(f.R, f.G, f.B));
  EXPECT_EQ(QColor(shot.pixel(340, 40)), QColor(0, 128, 255));  // the new swatch
}

TEST_F(ColorPickerDialogTest, ReloadStartsFromTheInitialStateButKeepsAGreysHue) {
  Open(Rgb(0, 170, 255));
  SelectChannel(Ch::A);
  Child<QCheckBox>("ChkWebColor")->click();
  picker->SetLabelCaption(QStringLiteral("选择目标颜色"));
  const std::string hue = Box(0)->Text();
  picker->reject();
  EXPECT_FALSE(picker->Loaded());
  EXPECT_TRUE(picker->FieldPicture().empty());
  // PickedColor gets the same grey, so no coloured starting value can supply a hue during the
  // reload.
  PickedColor = Rgb(90, 90, 90);
  picker->SetColor(Rgb(90, 90, 90));
  EXPECT_EQ(picker->SelectedChannel(), Ch::Hue);
  EXPECT_TRUE(Child<QRadioButton>("OptColor0")->isChecked());
  EXPECT_FALSE(Child<QCheckBox>("ChkWebColor")->isChecked());
  // A grey has no hue, so the earlier one carries over, while channel, web colours and caption go
  // back to their defaults.
  EXPECT_EQ(Box(0)->Text(), hue);
  EXPECT_EQ(picker->LabelCaption(), QStringLiteral("选择前景色："));
  EXPECT_EQ(Shown(), (Pixel{90, 90, 90}));
}

// ---- the exchange through the shared dialog ----

class ColorPickerExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PickedColor = Rgb(10, 20, 30);
    ColorPickerCancelled = false;
  }
  // Shows the shared dialog modally and runs the action inside its loop.
  void RunModal(const std::function<void(FrmColorPicker&)>& action) {
    FrmColorPicker& picker = color_ui::FrmColorPickerInstance();
    picker.SetLabelCaption(QStringLiteral("选择颜色"));
    // Queued before ShowModal because that call blocks; the zero timer fires once its event loop
    // runs. The action has to close the dialog, otherwise ShowModal does not return.
    QTimer::singleShot(0, &picker, [&picker, action] { action(picker); });
    picker.ShowModal();
  }
};

TEST_F(ColorPickerExchangeTest, OkGivesTheColourBackAndReleasesTheDialog) {
  QPointer<FrmColorPicker> first = &color_ui::FrmColorPickerInstance();
  RunModal([](FrmColorPicker& p) { p.findChild<QPushButton*>("CmdOk")->click(); });
  EXPECT_FALSE(ColorPickerCancelled);
  EXPECT_EQ(PickedColor, Rgb(10, 20, 30));
  // The dialog is deleted later, not at once, and no event loop runs here to do it, so the pending
  // deletions are flushed by hand before the pointer is checked.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull());

  RunModal([](FrmColorPicker& p) {
    p.findChild<TextBox*>("TxtColor3")->SetText("99");
    p.findChild<QPushButton*>("CmdOk")->click();
  });
  EXPECT_EQ(PickedColor, Rgb(99, 20, 30));
}

TEST_F(ColorPickerExchangeTest, EveryOtherCloseCancelsAndKeepsTheDialog) {
  const std::vector<std::function<void(FrmColorPicker&)>> closes = {
      [](FrmColorPicker& p) { p.findChild<QPushButton*>("CmdCancel")->click(); },
      [](FrmColorPicker& p) {
        QWidget* edit = p.findChild<TextBox*>("TxtColor4")->EditWindow();
        SendKey(edit, Qt::Key_Escape, QString(QChar(27)));
      },
      [](FrmColorPicker& p) { p.close(); },
  };
  for (size_t i = 0; i < closes.size(); ++i) {
    SCOPED_TRACE(i);
    // Cleared in each round, so each way of closing has to set it by itself.
    ColorPickerCancelled = false;
    FrmColorPicker* before = &color_ui::FrmColorPickerInstance();
    RunModal([&](FrmColorPicker& p) {
      // Red is changed first, so a close that wrote its colour back would show as 200 in
      // PickedColor.
      p.findChild<TextBox*>("TxtColor3")->SetText("200");
      closes[i](p);
    });
    EXPECT_TRUE(ColorPickerCancelled);
    EXPECT_EQ(PickedColor, Rgb(10, 20, 30));
    // Cancelling keeps the same instance, only unloaded and hidden, whereas OK gives the dialog up
    // for deletion.
    EXPECT_EQ(&color_ui::FrmColorPickerInstance(), before);
    EXPECT_FALSE(before->Loaded());
    EXPECT_FALSE(before->isVisible());
  }
}

TEST_F(ColorPickerExchangeTest, TheSharedDialogOutlivesTheWindowItWasShownOver) {
  auto owner = std::make_unique<QWidget>();
  owner->show();
  QApplication::processEvents();
  FrmColorPicker& picker = color_ui::FrmColorPickerInstance();
  const QPointer<FrmColorPicker> kept = &picker;
  QTimer::singleShot(0, &picker, [&picker] { picker.reject(); });
  picker.ShowModal(owner.get());
  // Qt deletes children with their parent, so the dialog must no longer belong to the owner here.
  // The flush then carries out any deletion that is merely queued, before the guarded pointer is
  // checked.
  owner.reset();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(kept.isNull());
  EXPECT_EQ(&color_ui::FrmColorPickerInstance(), kept.data());
  EXPECT_TRUE(ColorPickerCancelled);
}

}  // namespace
