/*
 * Drives the combo box from outside, the way a user and a host window would, and checks what it
 * reports and paints. The fixture puts one control in a shown window, counts its Click signals and
 * shortens the double-click time. Its helpers turn a row, a key or an item index into mouse, key
 * or draw-request events, after which the tests read the list index, the click count or the pixels
 * of an image. The measure test sends its own message, and the persistence test at the end builds
 * its own controls and passes property bags through them.
 */
#include "controls/xp_combox.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QStyleHints>
#include <QPainter>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "controls/messages/message_layer.h"
#include "platform/colors.h"

namespace {

using controls::PropertyBag;
using controls::XpCombox;
using platform::Rgb;

// Goes into the ExtraData argument of AddItem and makes that item a separator, which mouse picks
// refuse and key or wheel steps pass over.
constexpr int32_t kSeparator = -1;

// QRgb keeps alpha in its top byte. Masking it off lets pixels be compared with plain 0xRRGGBB
// numbers such as 0 for black.
QRgb Pixel(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }
// A COLORREF has red in its lowest byte, while a QRgb has blue there. The COLORREF 0x0000FF, pure
// red, therefore becomes 0xFF0000 here.
QRgb Qrgb(COLORREF c) { return qRgb(platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c)) & 0xFFFFFF; }

// x1 is exclusive, so an empty range answers false.
bool RowHas(const QImage& img, int y, int x0, int x1, QRgb color) {
  for (int x = x0; x < x1; ++x)
    if (Pixel(img, x, y) == color) return true;
  return false;
}
// QRect's right() and bottom() name the last column and row inside the rectangle. That is why rows
// run with <= and RowHas gets right() + 1: QRect(0, 0, 3, 18) covers columns 0 to 2.
bool AreaHas(const QImage& img, QRect r, QRgb color) {
  for (int y = r.top(); y <= r.bottom(); ++y)
    if (RowHas(img, y, r.left(), r.right() + 1, color)) return true;
  return false;
}

class XpComboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    // Created without a parent. addWidget below hands it to the window, which then deletes it, so
    // the raw pointer is valid as long as the window lives.
    combo = new XpCombox;
    // Hard-edged glyphs, so text pixels carry exactly the text colour.
    QFont font(QStringLiteral("DejaVu Sans"), 9);
    font.setStyleStrategy(QFont::NoAntialias);
    // Loading a bag without an item height also sets the height to the stored default of 18, where
    // a freshly built control has 17. The tests that expect 18-pixel rows depend on this load.
    combo->ReadProperties(PropertyBag{{"Font", font}});
    layout->addWidget(combo);
    window->resize(200, 60);
    window->show();
    window->activateWindow();
    // setFocus takes effect only in the active window, and the key and wheel tests need the list
    // to hold the focus.
    QApplication::setActiveWindow(window.get());
    QObject::connect(combo, &XpCombox::Click, [this] { ++clicks; });
    // The interval belongs to the whole application, so the old value is kept for TearDown to put
    // back. With 2 ms in force, the wait in Choose is over almost at once.
    doubleClick = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(2);
  }
  void TearDown() override { QGuiApplication::styleHints()->setMouseDoubleClickInterval(doubleClick); }
  // With the separator the rows are A = 0, separator = 1 and B = 2. Without it, B is row 1.
  void FillABC(bool withSeparator = true) {
    combo->AddItem("A");
    if (withSeparator) combo->AddItem("", 0, std::nullopt, 0, 0xFFFFFF, kSeparator);
    combo->AddItem("B");
    combo->SetListIndex(0);
    // SetListIndex raises Click as well, so the count is cleared last and the tests start from
    // zero.
    clicks = 0;
  }
  // The user picks a row of the dropped-down list with the mouse.
  void Choose(int row) {
    QComboBox* list = combo->ListWindow();
    list->showPopup();
    QElapsedTimer wait;
    wait.start();
    // The list ignores a release that comes within a double-click time of its opening.
    while (wait.elapsed() <= QApplication::doubleClickInterval()) QApplication::processEvents();
    QAbstractItemView* view = list->view();
    const QModelIndex index = view->model()->index(row, 0);
    view->setCurrentIndex(index);
    // visualRect answers in viewport coordinates, so the release has to go to the viewport and not
    // to the view itself.
    const QPoint p = view->visualRect(index).center();
    QMouseEvent release(QEvent::MouseButtonRelease, p, view->viewport()->mapToGlobal(p), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &release);
    // Handles whatever the pick has queued before the caller looks at the result.
    QApplication::processEvents();
  }
  void Key(int key) {
    // The key goes straight to the list window by sendEvent, which returns once the event is
    // handled, so results can be checked at once.
    combo->ListWindow()->setFocus();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(combo->ListWindow(), &press);
  }
  // Draws item `index` through the control's draw request onto a white image.
  QImage Draw(int index, uint32_t state, int width = 100, int top = 0, int height = 18) {
    // The image is 10 pixels wider and 4 taller than the item, so that drawing past the item's
    // rectangle can be seen.
    QImage img(width + 10, top + height + 4, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    platform::DRAWITEMSTRUCT request;
    request.CtlType = platform::ODT_COMBOBOX;
    // An index of -1 becomes 0xFFFFFFFF, the itemID that stands for "no item" in a draw request.
    request.itemID = uint32_t(index);
    request.itemState = state;
    request.hDC = &painter;
    request.rcItem = {0, top, width, top + height};
    request.itemData = reinterpret_cast<uintptr_t>(combo->ItemInfo(index));
    // The request and the painter live on this stack frame and are passed by address, so the
    // drawing has to be finished when the call returns.
    platform::SendMessage(combo->Handle(), platform::WM_DRAWITEM, 0, reinterpret_cast<platform::LPARAM>(&request));
    return img;
  }

  std::unique_ptr<QWidget> window;
  XpCombox* combo = nullptr;
  int clicks = 0;
  // The application's double-click interval as SetUp found it. The 400 is just a starting value.
  int doubleClick = 400;
};

// A refused pick leaves both the index and the click count as they were, while an accepted one
// changes the index and clicks once.
TEST_F(XpComboxTest, ChoosingASeparatorOrDisabledItemIsRefused) {
  FillABC();
  Choose(1);
  EXPECT_EQ(combo->ListIndex(), 0);
  EXPECT_EQ(clicks, 0);
  Choose(2);
  EXPECT_EQ(combo->ListIndex(), 2);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(combo->Text(), "B");

  // The last argument disables item 0. The pick that follows must fall back to item 2, the last
  // accepted choice, and not to the start of the list.
  combo->SetItemInfo(0, 0, std::nullopt, 0, 0xFFFFFF, 0, false);
  Choose(0);
  EXPECT_EQ(combo->ListIndex(), 2);
  EXPECT_EQ(clicks, 1);
}

TEST_F(XpComboxTest, KeyboardAndWheelStepsGoOnPastSeparators) {
  FillABC();
  // From row 0 the next row is the separator, so one key press has to land on 2 and still count as
  // one click.
  Key(Qt::Key_Down);
  EXPECT_EQ(combo->ListIndex(), 2);
  EXPECT_EQ(clicks, 1);
  Key(Qt::Key_Up);
  EXPECT_EQ(combo->ListIndex(), 0);
  EXPECT_EQ(clicks, 2);

  // With nothing choosable beyond it the step comes back, silently.
  combo->SetItemInfo(2, 0, std::nullopt, 0, 0xFFFFFF, 0, false);
  Key(Qt::Key_Down);
  EXPECT_EQ(combo->ListIndex(), 0);
  EXPECT_EQ(clicks, 2);
  combo->SetItemInfo(2, 0, std::nullopt, 0, 0xFFFFFF, 0, true);

  // The delta is the vertical wheel angle, where 120 is one notch and a positive value turns away
  // from the user.
  auto wheel = [&](int delta) {
    QWheelEvent e(QPointF(5, 5), QPointF(combo->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(combo->ListWindow(), &e);
  };
  combo->ListWindow()->setFocus();
  // A wheel event without vertical movement must not be taken for a step in either direction.
  wheel(0);
  EXPECT_EQ(combo->ListIndex(), 0);
  wheel(-120);  // towards the user: down the list
  EXPECT_EQ(combo->ListIndex(), 2);
  EXPECT_EQ(clicks, 3);
  // A list the pointer only passes over keeps its choice.
  combo->ListWindow()->clearFocus();
  wheel(120);
  EXPECT_EQ(combo->ListIndex(), 2);
}

// Assignment from code is not held to the rule for user picks: row 1 is the separator, yet it
// becomes the index and raises Click.
TEST_F(XpComboxTest, AssigningListIndexShowsAnyItemAndClicks) {
  FillABC();
  combo->SetListIndex(1);
  EXPECT_EQ(combo->ListIndex(), 1);
  EXPECT_EQ(clicks, 1);
  // The assigned separator is the remembered choice a refused pick returns to.
  Choose(1);
  EXPECT_EQ(combo->ListIndex(), 1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(XpComboxTest, ItemsRowsAndRecords) {
  // After the text come the height asked for, an optional value left empty here, the text colour,
  // the background colour, the extra data and the enabled flag. The blanks around "one" are there
  // to be trimmed, as GetText(0) shows below.
  combo->AddItem("  one ", 40, std::nullopt, Rgb(1, 2, 3), Rgb(4, 5, 6), 7);
  combo->AddItem("two", 0, std::nullopt, Rgb(10, 20, 30), Rgb(40, 50, 60), 70);
  combo->AddItem("three", 0, std::nullopt, Rgb(11, 21, 31), Rgb(41, 51, 61), 71, false);
  EXPECT_EQ(combo->ListCount(), 3);
  EXPECT_EQ(combo->ItemHeight(), 18);
  EXPECT_EQ(combo->RowHeight(0), 18);  // the control's height, not the 40 asked for
  EXPECT_EQ(combo->ItemInfo(0)->ItemHeight, 40);
  EXPECT_EQ(combo->GetText(0), "one");
  // An index past the end gives an empty text.
  EXPECT_EQ(combo->GetText(5), "");
  EXPECT_EQ(combo->ListIndex(), -1);  // filling chooses nothing

  combo->DeleteItem(0);
  // Index 9 is out of range and removes nothing, so two of the three items remain.
  combo->DeleteItem(9);
  ASSERT_EQ(combo->ListCount(), 2);
  // The records move down together with their rows: what was item 1 is now item 0, with its own
  // colours, extra data and enabled flag.
  EXPECT_EQ(combo->ItemInfo(0)->ForeColor, Rgb(10, 20, 30));
  EXPECT_EQ(combo->ItemInfo(0)->ExtraData, 70);
  EXPECT_EQ(combo->ItemInfo(1)->BackColor, Rgb(41, 51, 61));
  EXPECT_FALSE(combo->ItemInfo(1)->Enabled);
  // Drawing follows the moved records too, and a disabled item still gets its own background
  // colour.
  EXPECT_EQ(Pixel(Draw(1, 0), 50, 1), Qrgb(Rgb(41, 51, 61)));

  combo->SetItemHeight(25);
  // Rows already in the list follow a later change of the control's item height.
  EXPECT_EQ(combo->RowHeight(1), 25);
}

TEST_F(XpComboxTest, ResizingKeepsTheItems) {
  FillABC();
  combo->resize(300, combo->height());
  window->resize(320, 80);
  // Lets the layout act on the new window size before the widths are compared.
  QApplication::processEvents();
  EXPECT_EQ(combo->ListCount(), 3);
  EXPECT_EQ(combo->ListWindow()->width(), combo->width());
  // A pick after the resizing still finds B in row 2 and clicks once, so the items have kept their
  // order and stay choosable.
  Choose(2);
  EXPECT_EQ(clicks, 1);
}

TEST_F(XpComboxTest, TextItemDrawing) {
  combo->AddItem("AAA", 0, std::nullopt, Rgb(0, 0, 200), Rgb(250, 240, 230));
  combo->AddItem("", 0, std::nullopt, 0, Rgb(250, 240, 230), kSeparator);
  combo->AddItem("BBB", 0, std::nullopt, Rgb(0, 0, 200), 0xFFFFFF, 0, false);
  // Begins at column 3, where item text starts, and covers columns 3 to 62.
  const QRect textArea(3, 0, 60, 17);
  QImage img = Draw(0, 0);
  EXPECT_EQ(Pixel(img, 1, 1), Qrgb(Rgb(250, 240, 230)));
  EXPECT_TRUE(AreaHas(img, textArea, Qrgb(Rgb(0, 0, 200))));
  EXPECT_FALSE(AreaHas(img, QRect(0, 0, 3, 18), Qrgb(Rgb(0, 0, 200))));  // text starts 3 px in

  // A disabled item is written in grey instead of its own text colour.
  img = Draw(2, 0);
  EXPECT_TRUE(AreaHas(img, textArea, qRgb(172, 168, 153) & 0xFFFFFF));
  EXPECT_FALSE(AreaHas(img, textArea, Qrgb(Rgb(0, 0, 200))));
  // Item 0 is enabled here, but the request says the control is disabled, which gives a second,
  // lighter grey.
  img = Draw(0, platform::ODS_DISABLED);
  EXPECT_TRUE(AreaHas(img, textArea, qRgb(201, 199, 186) & 0xFFFFFF));

  // The separator line sits at top + round_even(height / 2) and leaves out its end point.
  img = Draw(1, 0, 50, 10, 17);
  // 17 / 2 = 8.5 rounds to the even 8, and top 10 + 8 = 18, so row 18 alone is black in this
  // column. Rounding halves up would give row 19.
  for (int y = 10; y < 27; ++y) EXPECT_EQ(Pixel(img, 20, y) == 0, y == 18) << y;
  EXPECT_EQ(Pixel(img, 0, 18), 0u);
  EXPECT_EQ(Pixel(img, 49, 18), 0u);
  // The item is 50 pixels wide, so its line covers columns 0 to 49 and column 50 keeps the white
  // of the image.
  EXPECT_EQ(Pixel(img, 50, 18), 0xFFFFFFu);

  // Selected: the highlight, and the dotted focus frame inverts every other outline pixel.
  img = Draw(0, platform::ODS_SELECTED | platform::ODS_FOCUS);
  // The highlight replaces the item's own background. XOR with 0xFFFFFF inverts a colour, so along
  // the top edge column 0 is inverted and column 1 is not.
  const QRgb highlight = combo->ListWindow()->palette().color(QPalette::Active, QPalette::Highlight).rgb() & 0xFFFFFF;
  EXPECT_EQ(Pixel(img, 50, 8), highlight);
  EXPECT_EQ(Pixel(img, 0, 0), highlight ^ 0xFFFFFF);
  EXPECT_EQ(Pixel(img, 1, 0), highlight);
  // The closed field without the focus bit is not drawn as selected.
  img = Draw(0, platform::ODS_SELECTED | platform::ODS_COMBOBOXEDIT);
  EXPECT_EQ(Pixel(img, 50, 8), Qrgb(Rgb(250, 240, 230)));
  // No item, no drawing.
  img = Draw(-1, 0);
  EXPECT_FALSE(AreaHas(img, QRect(0, 0, 100, 18), 0));
}

// The rightmost column holding a pixel of the colour, or -1.
int RightmostOf(const QImage& img, QRgb color) {
  // Columns are searched from the right, so the first hit is already the answer.
  for (int x = img.width() - 1; x >= 0; --x)
    for (int y = 0; y < img.height(); ++y)
      if (Pixel(img, x, y) == color) return x;
  return -1;
}

// A name and a key laid out with blanks ("RGB             Alt+2") keep both legible in any
// face: the key ends at the right margin, never cut at the edge; where both do not fit,
// the name stands alone.
TEST_F(XpComboxTest, NameAndKeyItemsAreNeverCut) {
  const QRgb ink = Qrgb(Rgb(0, 0, 200));
  combo->AddItem("RGB             Alt+2", 0, std::nullopt, Rgb(0, 0, 200), 0xFFFFFF);
  combo->AddItem("RGB", 0, std::nullopt, Rgb(0, 0, 200), 0xFFFFFF);
  // Item 1 holds the name alone, so its right edge tells where the name ends in whatever face is
  // in use.
  const int nameRight = RightmostOf(Draw(1, 0), ink);
  ASSERT_GT(nameRight, 3);
  for (int width : {134, 80}) {
    const QImage img = Draw(0, platform::ODS_COMBOBOXEDIT, width);
    const int right = RightmostOf(img, ink);
    // With a width of 134, the key's last column must lie between 126 and 130. The slack allows
    // for glyphs that do not fill their own width.
    EXPECT_LT(right, width - 3) << width << ": the key stops at the margin";
    EXPECT_GE(right, width - 8) << width << ": the key stands at the right";
    // Checks the six columns from nameRight + 2 on, so name and key cannot run together even at
    // width 80.
    EXPECT_FALSE(AreaHas(img, QRect(nameRight + 2, 0, 6, 18), ink)) << width << ": a gap after the name";
  }
  // 20 pixels past the name are too few for the key, so the ink must end exactly where the lone
  // name ends.
  const QImage narrow = Draw(0, platform::ODS_COMBOBOXEDIT, nameRight + 20);
  EXPECT_EQ(RightmostOf(narrow, ink), nameRight) << "too narrow for the key: the name alone";
}

TEST_F(XpComboxTest, ColourItemDrawing) {
  combo->SetDataType(1);
  // With data type 1 the extra data is the colour to show, as a COLORREF: 0x0000FF is red.
  combo->AddItem("red", 0, std::nullopt, 0, 0xFFFFFF, 0x0000FF);
  combo->AddItem("none", 0, std::nullopt, 0, 0xFFFFFF, -10000);
  const int top = 4, bottom = 22;
  const QImage img = Draw(0, 0, 100, top, bottom - top);
  const QRgb red = qRgb(255, 0, 0) & 0xFFFFFF;
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < 24; ++x) {
      // With top 4 and bottom 22, the red covers columns 7 to 17 and rows 7 to 18. The black frame
      // around it runs along columns 6 and 18 and rows 6 and 19, and the rest up to column 23
      // stays white.
      const bool swatch = x >= 7 && x < 18 && y >= top + 3 && y < bottom - 3;
      const bool frame = ((x == 6 || x == 18) && y >= top + 2 && y < bottom - 2) ||
                         ((y == top + 2 || y == bottom - 3) && x >= 6 && x < 19);
      const QRgb expected = swatch ? red : frame ? 0 : 0xFFFFFF;
      ASSERT_EQ(Pixel(img, x, y), expected) << x << "," << y;
    }
  }
  EXPECT_TRUE(AreaHas(img, QRect(25, top, 40, bottom - top), 0));
  // Extra data of -10000 means there is no colour to show: no red appears, columns 0 to 4 hold no
  // black, and black shows up from column 5 on.
  const QImage plain = Draw(1, 0, 100, top, bottom - top);
  EXPECT_FALSE(AreaHas(plain, QRect(0, top, 100, bottom - top), red));
  EXPECT_FALSE(AreaHas(plain, QRect(0, top, 5, bottom - top), 0));
  EXPECT_TRUE(AreaHas(plain, QRect(5, top, 10, bottom - top), 0));

  combo->SetDataType(2);  // other data types draw nothing
  const QImage nothing = Draw(0, platform::ODS_SELECTED);
  EXPECT_FALSE(AreaHas(nothing, QRect(0, 0, 100, 18), red));
}

// The answer is written into the request itself. It is a fixed 20, whatever item height the
// control has, and the 5 put in beforehand shows whether the field was touched. A request for
// another control type returns 0 and keeps its 5.
TEST_F(XpComboxTest, MeasureRequestsAreAnsweredWithTwentyPixels) {
  platform::MEASUREITEMSTRUCT request;
  request.CtlType = platform::ODT_COMBOBOX;
  request.itemHeight = 5;
  EXPECT_EQ(platform::SendMessage(combo->Handle(), platform::WM_MEASUREITEM, 0,
                                  reinterpret_cast<platform::LPARAM>(&request)),
            1);
  EXPECT_EQ(request.itemHeight, 20u);
  request.CtlType = platform::ODT_MENU;
  request.itemHeight = 5;
  EXPECT_EQ(platform::SendMessage(combo->Handle(), platform::WM_MEASUREITEM, 0,
                                  reinterpret_cast<platform::LPARAM>(&request)),
            0);
  EXPECT_EQ(request.itemHeight, 5u);
}

TEST(XpComboxPersistence, DefaultsReadOrderAndOmittedDefaults) {
  XpCombox fresh;
  // A fresh control has 17, but a missing stored height is read as 18. The 17 therefore has to be
  // written, or it would come back as 18.
  EXPECT_EQ(fresh.ItemHeight(), 17);
  EXPECT_EQ(fresh.Font(), XpCombox::DefaultFont());
  PropertyBag none;
  fresh.WriteProperties(none);
  EXPECT_EQ(none.Entries().size(), 1u);  // only the 17, which differs from the stored default

  XpCombox loaded;
  std::vector<QString> changed;
  // Connected before the load, so the empty list below shows that reading properties raises no
  // change signal.
  QObject::connect(&loaded, &XpCombox::PropertyChanged, [&](const QString& n) { changed.push_back(n); });
  const QFont song(QStringLiteral("宋体"), 9);
  loaded.ReadProperties(PropertyBag{{"Font", song}, {"DataType", 1}});
  EXPECT_TRUE(changed.empty());
  EXPECT_EQ(loaded.ItemHeight(), 18);
  EXPECT_EQ(loaded.DataType(), 1);
  // The control takes its height from the loaded font: the font's height, plus 2, plus 6.
  EXPECT_EQ(loaded.height(), QFontMetrics(song, &loaded).height() + 2 + 6);
  PropertyBag written;
  loaded.WriteProperties(written);
  // The item height equals the stored default after the load and is left out. The other two are
  // written with the font first.
  ASSERT_EQ(written.Entries().size(), 2u);
  EXPECT_EQ(written.Entries()[0].first, "Font");
  EXPECT_EQ(written.Entries()[1].first, "DataType");

  loaded.SetEnabled(false);
  // Setting the same value again raises no second signal, so "Enabled" appears once in the list
  // below.
  loaded.SetEnabled(false);
  loaded.SetItemHeight(20);
  EXPECT_EQ(changed, (std::vector<QString>{"Enabled", "ItemHeight"}));
  EXPECT_FALSE(loaded.ListWindow()->isEnabled());
}

}  // namespace
