/*
 * Checks a skin that paints a main window's menus in place of the platform, by comparing colours,
 * item records, measured sizes and signals with fixed values. The fixture builds a real window,
 * attaches the skin and stores its two signals as strings in one shared list, so tests can compare
 * both content and order. Bar titles are converted during Init, but a pop-up's items only once it
 * opens, so tests open a menu before they measure or draw its items. Painting is examined in two
 * ways: by grabbing the laid-out widgets, and by sending a hand-made drawing request onto a
 * magenta canvas. The property, colour and gradient tests need no window.
 */
#include "controls/menus/hook_menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>

#include "color/system_colors.h"
#include "controls/menus/hook_menu_painting.h"
#include "controls/menus/menu_layer.h"
#include "controls/messages/message_layer.h"
#include "platform/colors.h"

namespace {

using controls::HookMenu;
using controls::PropertyBag;
using platform::Rect;
using platform::Rgb;

// The high bit marks a reference to a system colour by index instead of a red-green-blue value, so
// index 13 becomes 0x8000000D.
constexpr COLORREF SystemColor(int index) { return COLORREF(0x80000000u | uint32_t(index)); }

// The mask drops the alpha byte, so a pixel compares directly with six-digit constants such as
// 0xFF0000.
QRgb Pixel(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }
// COLORREF keeps red in its lowest byte and QRgb keeps blue there, so the channels have to change
// places: Rgb(186, 201, 148) is 0x94C9BA as a COLORREF and 0xBAC994 as a pixel.
QRgb Qrgb(COLORREF c) { return qRgb(platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c)) & 0xFFFFFF; }
QRgb Qgrey(int v) { return qRgb(v, v, v) & 0xFFFFFF; }

// QRect::right() and bottom() name the last column and row inside the rectangle, hence the
// inclusive loops. The rectangle must lie within the image.
bool AreaHas(const QImage& img, QRect r, QRgb color) {
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (Pixel(img, x, y) == color) return true;
  return false;
}

// The side of 16 equals the skin's default BitmapSize, so an icon drawn at offset 6 ends at column
// 6 + 15 = 21.
QImage SolidIcon(QColor color) {
  QImage icon(16, 16, QImage::Format_ARGB32);
  icon.fill(color);
  return icon;
}

// Hard-edged glyphs, so text pixels carry exactly the text colour.
QFont PlainFont() {
  QFont font = QApplication::font("QMenu");
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

// Fills the canvas before a drawing request; a pixel that still has this colour was not painted.
constexpr QRgb kMagenta = 0xFF00FF;
// First colour of the icon column's gradient, found at the left edge of a row that is not covered
// by anything else.
const QRgb kSideOne = Qrgb(Rgb(186, 201, 148));
const QRgb kWhite = 0xFFFFFF;
const QRgb kHighlight = Qrgb(ColorTables::SysColor(ColorTables::SysColorIndex::Highlight));
const QRgb kSelectedBack = Qrgb(Rgb(255, 238, 194));
// An even blend of the selected back colour with white, remainder dropped: 238 gives 246 and 194
// gives 224.
const QRgb kDisableBack = Qrgb(Rgb(255, 246, 224));

// A main window with a menu of its own: a bar of two menus, a pop-up with an icon, a
// shortcut, a separator, a checked and a greyed item, and a recent-file submenu with a
// third-level menu below it.
class HookMenuFixture : public ::testing::Test {
 protected:
  // Menus, fonts and icons are in place and both signals are connected before Init runs, so the
  // conversion sees the finished bar and no signal from then on is missed.
  void SetUp() override {
    window = std::make_unique<QMainWindow>();
    QMenuBar* bar = window->menuBar();
    file = bar->addMenu(QStringLiteral("文件(&F)"));
    newItem = file->addAction(QStringLiteral("新建(&N)"));
    // The tab separates the caption from the shortcut, which the skin draws right-aligned. The
    // whole string, tab and ampersand included, is what records and signals carry.
    saveAs = file->addAction(QStringLiteral("另存为(&A)...\tShift+Ctrl+S"));
    separator = file->addSeparator();
    grid = file->addAction(QStringLiteral("显示网格(&G)"));
    grid->setCheckable(true);
    grid->setChecked(true);
    locked = file->addAction(QStringLiteral("锁定(&L)"));
    locked->setEnabled(false);
    recent = file->addMenu(QStringLiteral("最近打开文件(&T)"));
    recentPath = recent->addAction(QStringLiteral("/home/user/pictures/holiday.png"));
    deeper = recent->addMenu(QStringLiteral("更多"));
    deeper->addAction(QStringLiteral("其他"));
    clear = recent->addAction(QStringLiteral("清除最近"));
    quit = file->addAction(QStringLiteral("退出(&X)"));
    edit = bar->addMenu(QStringLiteral("编辑(&E)"));
    undo = edit->addAction(QStringLiteral("撤销(&U)\tCtrl+Z"));
    // The menus get the same font that Draw puts on its painter, so grabbed widgets and canvases
    // show the same hard-edged glyphs.
    for (QWidget* w : std::initializer_list<QWidget*>{bar, file, recent, deeper, edit}) w->setFont(PlainFont());
    window->resize(420, 300);
    window->show();
    hwnd = platform::HandleOf(window.get());

    // The window is passed to the constructor and TearDown resets only the window; the fixture
    // never deletes the skin itself.
    skin = new HookMenu(window.get());
    // Icons are stored under the item's caption and a second one for the same caption is refused,
    // so a false result here would mean that two items share a text.
    ASSERT_TRUE(skin->SetBitmap(newItem, SolidIcon(Qt::red)));
    ASSERT_TRUE(skin->SetBitmap(locked, SolidIcon(QColor(200, 100, 0))));
    // Highlights are stored as "H id caption" and opened menus as "R caption", in one list, so a
    // single comparison covers kind, content and order.
    QObject::connect(skin, &HookMenu::Highlight, [this](uint32_t id, const QString& caption) {
      events.push_back("H " + std::to_string(id) + " " + caption.toStdString());
    });
    QObject::connect(skin, &HookMenu::RootMenuClick,
                     [this](const QString& caption) { events.push_back("R " + caption.toStdString()); });
    skin->Init(hwnd);
    barMenu = platform::GetMenu(hwnd);
    Settle();  // the bar lays its converted items out
  }
  // Pending events run while the widgets still exist. The window then goes explicitly, because
  // events is declared after it and would otherwise be destroyed first, leaving the connected
  // lambdas a dead list if a signal came during destruction.
  void TearDown() override {
    QApplication::processEvents();
    window.reset();
  }

  QMenuBar* Bar() const { return window->menuBar(); }
  // One round can post further events, such as a new layout after a conversion, so several rounds
  // are run.
  static void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  // Opens a bar menu as a click on its title does.
  void Open(QMenu* menu) {
    Bar()->setActiveAction(menu->menuAction());
    Settle();
  }
  // Hides the deepest menu first and then clears the active title, so that the bar does not keep a
  // title selected for the next step of a test.
  void CloseMenus() {
    for (QMenu* m : {deeper, recent, file, edit}) m->hide();
    Bar()->setActiveAction(nullptr);
    Settle();
  }
  // Builds the string that the connected lambda stores for this action, so expected and recorded
  // events share one format.
  std::string Highlight(QAction* a) const {
    return "H " + std::to_string(platform::MenuCommandId(a)) + " " + a->text().toStdString();
  }

  // Sends one drawing request for an item to the window, onto a magenta canvas.
  QImage Draw(QAction* item, QWidget* menu, Rect r, uint32_t state, int width = 300, platform::LRESULT* result = nullptr) {
    // The canvas reaches four rows below the rectangle, which leaves room to see painting that
    // runs over its lower edge.
    QImage canvas(width, r.Bottom + 4, QImage::Format_RGB32);
    canvas.fill(kMagenta);
    QPainter painter(&canvas);
    painter.setFont(PlainFont());
    platform::DRAWITEMSTRUCT request;
    request.CtlType = platform::ODT_MENU;
    // The skin finds the record through itemData and checks the request against it, so the id, the
    // data and the menu handle have to belong together. A test passes a different menu on purpose
    // to see the request refused.
    request.itemID = platform::MenuCommandId(item);
    request.itemAction = platform::ODA_DRAWENTIRE;
    request.itemState = state;
    request.hwndItem = platform::FindMenuHandle(menu);
    request.hDC = &painter;
    request.rcItem = r;
    request.itemData = platform::MenuItemData(item);
    // SendMessage returns after the request has been handled, so the request and the painter can
    // live on the stack and be passed as plain addresses.
    const platform::LRESULT drawn = platform::SendMessage(hwnd, platform::WM_DRAWITEM, 0, platform::LPARAM(&request));
    if (result) *result = drawn;
    return canvas;
  }

  // Sends a measuring request with the id and data the platform holds for the item, and returns
  // the structure with the size the receiver wrote into it. The optional result tells whether the
  // skin answered: 1 if it did, 0 if not.
  platform::MEASUREITEMSTRUCT Measure(QAction* item, platform::LRESULT* result = nullptr) {
    platform::MEASUREITEMSTRUCT request;
    request.CtlType = platform::ODT_MENU;
    request.itemID = platform::MenuCommandId(item);
    request.itemData = platform::MenuItemData(item);
    const platform::LRESULT r = platform::SendMessage(hwnd, platform::WM_MEASUREITEM, 0, platform::LPARAM(&request));
    if (result) *result = r;
    return request;
  }

  std::unique_ptr<QMainWindow> window;
  HookMenu* skin = nullptr;
  platform::HWND hwnd = 0;
  platform::HMENU barMenu = 0;
  QMenu *file = nullptr, *recent = nullptr, *deeper = nullptr, *edit = nullptr;
  QAction *newItem = nullptr, *saveAs = nullptr, *separator = nullptr, *grid = nullptr, *locked = nullptr,
          *recentPath = nullptr, *clear = nullptr, *quit = nullptr, *undo = nullptr;
  // Tests that expect an exact list clear this first, since opening a menu already adds entries.
  std::vector<std::string> events;
};

// ---- properties and colours ----

TEST(HookMenuProperties, DefaultsAreOmittedAndTheDisableBackFollowsTheSelectedBack) {
  HookMenu skin;
  // No stored value stands behind this default: it is the default selected back colour (255, 238,
  // 194) blended evenly with white.
  EXPECT_EQ(skin.PopupDisableBackColor(), Rgb(255, 246, 224));
  EXPECT_EQ(skin.MenuDisabledTextColor(), SystemColor(17));
  EXPECT_EQ(skin.MainMenuGradientColorOne(), COLORREF(0xA2D1CF));
  EXPECT_EQ(skin.CheckSelectedBorderColor(), SystemColor(7));
  EXPECT_EQ(skin.BitmapSize(), 16);
  PropertyBag written;
  skin.WriteProperties(written);
  // A property that still has its default is left out, so an untouched skin writes an empty bag.
  EXPECT_TRUE(written.Entries().empty());

  // The main window's description, in lower case, with its own selected back colour.
  const PropertyBag bag{{"menuselectedtextcolor", int32_t(SystemColor(13))},
                        {"popupmenuselectedbackcolor", int32_t(Rgb(0, 0, 200))},
                        {"bitmapsize", 20}};
  skin.ReadProperties(bag);
  // The names are matched whatever their case: the bag spells them in lower case, while
  // WriteProperties uses mixed case.
  EXPECT_EQ(skin.MenuSelectedTextColor(), SystemColor(13));
  EXPECT_EQ(skin.PopupMenuSelectedBackColo(), Rgb(0, 0, 200));
  // The derived colour follows the new selected back: (0, 0, 200) blended evenly with white gives
  // (127, 127, 227).
  EXPECT_EQ(skin.PopupDisableBackColor(), HookMenu::BlendColors(Rgb(0, 0, 200), SystemColor(5), 128));
  EXPECT_EQ(skin.BitmapSize(), 20);
  PropertyBag again;
  skin.WriteProperties(again);
  // The three are the text colour, the selected back and the bitmap size. The assertion also
  // guards the index used on the next line.
  ASSERT_EQ(again.Entries().size(), 3u);  // the blended default is not written
  EXPECT_EQ(again.Entries()[1].first, QStringLiteral("PopupMenuSelectedBackColor"));
}

TEST(HookMenuProperties, SettersReportTheStoredName) {
  HookMenu skin;
  std::vector<QString> changed;
  QObject::connect(&skin, &HookMenu::PropertyChanged, [&](const QString& name) { changed.push_back(name); });
  // The setter's name ends in BackColo but the signal carries the stored key
  // PopupMenuSelectedBackColor. Listeners and saved bags depend on the stored spelling, so
  // renaming a method must not change it.
  skin.SetPopupMenuSelectedBackColo(Rgb(1, 2, 3));
  skin.SetSeperatorColor(0);
  skin.SetBitmapSize(24);
  EXPECT_EQ(changed, (std::vector<QString>{"PopupMenuSelectedBackColor", "SeperatorColor", "BitmapSize"}));
  EXPECT_EQ(skin.PopupMenuSelectedBackColo(), Rgb(1, 2, 3));
}

TEST(HookMenuColors, SystemColoursResolveAndBlendsDropTheRemainder) {
  // A value with the high bit set is looked up in the system colour table. For others the top byte
  // is discarded, so 0x02123456 becomes 0x123456.
  EXPECT_EQ(HookMenu::TranslateColor(SystemColor(13)), ColorTables::SysColor(13));
  EXPECT_EQ(HookMenu::TranslateColor(SystemColor(5)), Rgb(255, 255, 255));
  EXPECT_EQ(HookMenu::TranslateColor(COLORREF(0x02123456)), COLORREF(0x123456));
  // The third argument is the weight of the first colour out of 255. For green, (238 * 128 + 255 *
  // 127) / 255 is 246.5, cut to 246.
  EXPECT_EQ(HookMenu::BlendColors(0xC2EEFF, SystemColor(5), 128), Rgb(255, 246, 224));
  // With weight 1 nearly all comes from the second colour. Blue is (10 * 1 + 20 * 254) / 255 =
  // 19.96 and becomes 19, which shows that the result is cut and not rounded.
  EXPECT_EQ(HookMenu::BlendColors(Rgb(255, 0, 10), Rgb(0, 255, 20), 1), Rgb(1, 254, 19));
}

TEST(HookMenuPainting, GradientsStartAtTheFirstColourAndGreyIconsUseTheMatrix) {
  using controls::menu_paint::GradientChannel;
  // Step 0 gives the first colour exactly, while the last step, 28 of 29, stops at 246 and does
  // not reach 255. Falling channels work too: 200 to 100 at step 10 of 20 is 150.
  EXPECT_EQ(GradientChannel(0, 255, 0, 29), 0);
  EXPECT_EQ(GradientChannel(0, 255, 28, 29), 246);  // (255 * 256 * 28 / 29) >> 8
  EXPECT_EQ(GradientChannel(200, 100, 10, 20), 150);
  EXPECT_EQ(GradientChannel(7, 7, 5, 9), 7);

  QImage icon(2, 2, QImage::Format_ARGB32);
  icon.setPixel(0, 0, qRgba(200, 100, 0, 255));  // 50 + 50 + 0
  icon.setPixel(1, 0, qRgba(1, 0, 1, 128));      // 0.5: to the even neighbour
  icon.setPixel(0, 1, qRgba(3, 0, 0, 255));      // 0.75
  icon.setPixel(1, 1, qRgba(0, 255, 255, 0));
  // The grey value is a quarter of red, half of green and a quarter of blue. Halves go to the even
  // neighbour, so 0.5 becomes 0, while 0.75 becomes 1. Alpha is kept as it was, so a transparent
  // pixel stays transparent.
  const QImage grey = controls::menu_paint::GrayedIcon(icon, 2);
  EXPECT_EQ(grey.pixel(0, 0), qRgba(100, 100, 100, 255));
  EXPECT_EQ(grey.pixel(1, 0), qRgba(0, 0, 0, 128));
  EXPECT_EQ(grey.pixel(0, 1), qRgba(1, 1, 1, 255));
  EXPECT_EQ(qAlpha(grey.pixel(1, 1)), 0);
}

// ---- attachment, conversion, measuring ----

TEST_F(HookMenuFixture, RowSizeFollowsTheBitmapSizeAndNeverShrinks) {
  HookMenu fresh;
  // Without an attached window there is no row size yet.
  EXPECT_EQ(fresh.RowSize(), 0);
  EXPECT_EQ(skin->RowSize(), 26);
  // The sizes here fit bitmap size plus 10: 16 gives 26 and 24 gives 34. For 8 that would be 18,
  // below the present 26, so the row keeps its height.
  skin->SetBitmapSize(8);
  EXPECT_EQ(skin->RowSize(), 26);
  skin->SetBitmapSize(24);
  EXPECT_EQ(skin->RowSize(), 34);
}

TEST_F(HookMenuFixture, InitConvertsTheBarAndEachPopupWhenItFirstOpens) {
  ASSERT_NE(barMenu, 0u);
  // The bar has to remain an ordinary widget, because a native bar would be drawn by the desktop
  // and not through drawing requests.
  EXPECT_FALSE(Bar()->isNativeMenuBar());
  EXPECT_TRUE(platform::IsOwnerDrawnItem(file->menuAction()));
  EXPECT_TRUE(platform::IsOwnerDrawnItem(edit->menuAction()));
  EXPECT_FALSE(platform::IsOwnerDrawnItem(saveAs));
  // Init records just the two bar titles; saveAs above is still a plain item because its pop-up
  // has not been opened.
  ASSERT_EQ(skin->ItemRecords().size(), 2u);
  EXPECT_TRUE(skin->ItemRecords()[0].TopLevel);
  EXPECT_EQ(skin->ItemRecords()[0].Text, QStringLiteral("文件(&F)"));

  Open(file);
  EXPECT_TRUE(platform::IsOwnerDrawnItem(saveAs));
  EXPECT_TRUE(platform::IsOwnerDrawnItem(separator));
  const size_t afterFirst = skin->ItemRecords().size();
  // Two bar titles plus the seven entries of the file menu, with the separator and the submenu's
  // opener counted. The submenu's own items get their records when it opens.
  EXPECT_EQ(afterFirst, 2u + 7u);
  // The number kept in an item's data counts from 1, so the index is one less, and 0 is left to
  // mean an item without a record.
  const auto& record = skin->ItemRecords()[platform::MenuItemData(saveAs) - 1];
  EXPECT_FALSE(record.TopLevel);
  EXPECT_EQ(record.Text, saveAs->text());
  EXPECT_EQ(record.CommandId, platform::MenuCommandId(saveAs));
  // The separator is the third entry of the pop-up, after the two bar records, so its number is 5.
  EXPECT_EQ(platform::MenuItemData(separator), 2u + 3u);
  CloseMenus();

  Open(file);
  EXPECT_EQ(skin->ItemRecords().size(), afterFirst);  // converted once
  CloseMenus();

  // The host recaptions an item: it is a plain item again until its pop-up reopens,
  // and then takes its old number with the new text.
  const uintptr_t number = platform::MenuItemData(quit);
  quit->setText(QStringLiteral("关闭程序(&X)"));
  EXPECT_FALSE(platform::IsOwnerDrawnItem(quit));
  Open(file);
  EXPECT_TRUE(platform::IsOwnerDrawnItem(quit));
  // Keeping the number keeps the list from growing with each new caption: the record is rewritten
  // in place.
  EXPECT_EQ(platform::MenuItemData(quit), number);
  EXPECT_EQ(skin->ItemRecords().size(), afterFirst);
  EXPECT_EQ(skin->ItemRecords()[number - 1].Text, QStringLiteral("关闭程序(&X)"));
  CloseMenus();
}

TEST_F(HookMenuFixture, MeasuresItemsFromTheirRecords) {
  Open(file);
  // The submenu has to be open as well, or its path and its last item would have no records to
  // measure from.
  recent->popup(QPoint(200, 60));
  Settle();
  const QFontMetrics fm(skin->Font());
  // Expected sizes by kind of item. A bar title is its text without the ampersand plus 3, and a
  // pop-up item its text plus 53. A separator has no text, so it is 53 wide, and 2 high. Items of
  // the recent-file submenu are 400 wide whatever their text. The other heights are the row size,
  // 26.
  struct Case {
    QAction* item;
    uint32_t width, height;
  } cases[] = {
      {file->menuAction(), uint32_t(fm.horizontalAdvance(QStringLiteral("文件(F)")) + 3), 26},
      {saveAs, uint32_t(fm.horizontalAdvance(QStringLiteral("另存为(A)...\tShift+Ctrl+S")) + 53), 26},
      {separator, 53, 2},
      {recentPath, 400, 26},
      {clear, 400, 26},
  };
  for (const Case& c : cases) {
    platform::LRESULT answered = 0;
    const platform::MEASUREITEMSTRUCT m = Measure(c.item, &answered);
    EXPECT_EQ(answered, 1) << c.item->text().toStdString();
    EXPECT_EQ(m.itemWidth, c.width) << c.item->text().toStdString();
    EXPECT_EQ(m.itemHeight, c.height) << c.item->text().toStdString();
  }
  // Laid out with those heights.
  EXPECT_EQ(file->actionGeometry(saveAs).height(), 26);
  EXPECT_EQ(file->actionGeometry(separator).height(), 2);

  // A request whose id does not match its record is left to the platform.
  platform::MEASUREITEMSTRUCT stray;
  // The data names a valid record but the id does not fit it. The width of 50 therefore comes from
  // the platform's own handling, not from the caption of saveAs.
  stray.CtlType = platform::ODT_MENU;
  stray.itemID = 12345;
  stray.itemData = platform::MenuItemData(saveAs);
  EXPECT_EQ(platform::SendMessage(hwnd, platform::WM_MEASUREITEM, 0, platform::LPARAM(&stray)), 0);
  EXPECT_EQ(stray.itemWidth, 50u);
  platform::MEASUREITEMSTRUCT list;
  // Record number 1 exists, yet the request is for a list box, so the skin must not answer it.
  list.CtlType = platform::ODT_LISTBOX;
  list.itemData = 1;
  EXPECT_EQ(platform::SendMessage(hwnd, platform::WM_MEASUREITEM, 0, platform::LPARAM(&list)), 0);
  EXPECT_EQ(list.itemWidth, 0u);
  CloseMenus();
}

TEST_F(HookMenuFixture, TheHostUpdatesAPopupBeforeItIsConvertedAndTheOpenerIsNamed) {
  // The handle is needed by the handler below to tell this pop-up from others.
  const platform::HMENU editMenu = platform::FindMenuHandle(edit);
  // Plays the host, which sits beneath the skin and changes a caption while the pop-up is about to
  // open. The skin has to let it run first and convert afterwards, or the record would hold the
  // old text.
  platform::SetDefaultHandler(hwnd, [&](uint32_t msg, platform::WPARAM wParam, platform::LPARAM, platform::LRESULT& r) {
    if (msg != platform::WM_INITMENUPOPUP || wParam != editMenu) return false;
    undo->setText(QStringLiteral("撤销粘贴(&U)\tCtrl+Z"));
    r = 7;
    return true;
  });
  // The low word is the position of the opener, 1 for the second bar title, and the high word 0
  // says that it is not the system menu. The host's answer of 7 must come back unchanged.
  EXPECT_EQ(platform::SendMessage(hwnd, platform::WM_INITMENUPOPUP, editMenu, platform::MakeLong(1, 0)), 7);
  EXPECT_EQ(skin->ItemRecords()[platform::MenuItemData(undo) - 1].Text, QStringLiteral("撤销粘贴(&U)\tCtrl+Z"));
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), "R 编辑(&E)");

  // Second level: the opener in the first pop-up; third level and the (absent) system
  // menu: nothing.
  Open(file);
  recent->popup(QPoint(200, 60));
  Settle();
  EXPECT_EQ(events.back(), "R 最近打开文件(&T)");
  deeper->popup(QPoint(300, 60));
  Settle();
  EXPECT_EQ(events.back(), "R ");
  // An opener without a reported name does not stop the conversion: the third level's items are
  // owner-drawn like the rest.
  EXPECT_TRUE(platform::IsOwnerDrawnItem(deeper->actions()[0]));
  events.clear();
  // The high word of 1 marks the system menu. The signal is still sent, with an empty caption.
  platform::SendMessage(hwnd, platform::WM_INITMENUPOPUP, platform::GetSystemMenu(hwnd, false), platform::MakeLong(0, 1));
  EXPECT_EQ(events, (std::vector<std::string>{"R "}));
  CloseMenus();
  // The handler refers to local variables of this test, and the window still gets messages in
  // TearDown, so it must be removed before the test returns.
  platform::SetDefaultHandler(hwnd, nullptr);
}

TEST_F(HookMenuFixture, NotificationsComeInOrderAndClosingEndsWithAnEmptyHighlight) {
  Open(file);
  ASSERT_FALSE(events.empty());
  // The menu's opening is reported before a highlight of its items or of its title.
  EXPECT_EQ(events.front(), "R 文件(&F)");
  // Highlights are reported while a selected item is painted, so the pop-up and the bar are
  // grabbed to force a paint.
  file->setActiveAction(saveAs);
  (void)file->grab();
  (void)Bar()->grab();
  // Looks an event up anywhere in the list, since the number of paints, and so of repeated
  // highlights, is not fixed.
  const auto has = [&](const std::string& e) { return std::find(events.begin(), events.end(), e) != events.end(); };
  EXPECT_TRUE(has(Highlight(saveAs)));
  EXPECT_TRUE(has(Highlight(file->menuAction())));
  CloseMenus();
  // Id 0 with an empty caption tells listeners that no item is highlighted, for instance to clear
  // a status text.
  EXPECT_EQ(events.back(), "H 0 ");
}

// ---- drawing ----

TEST_F(HookMenuFixture, GrabbedPopupShowsTheColumnTheHighlightAndTheIcons) {
  Open(file);
  // The selection is set before the grab, so one picture holds both selected and plain rows.
  file->setActiveAction(saveAs);
  const QImage img = file->grab().toImage();
  const int S = 26;
  const QRect sel = file->actionGeometry(saveAs);
  const int L = sel.left(), T = sel.top();
  // Icon column: a horizontal gradient of S + 3 pixels, then the back colour.
  EXPECT_EQ(Pixel(img, L, T), kSideOne);
  // The gradient has 29 steps and its last column is step 28, so the end colour (246, 248, 224) is
  // not quite reached: the pixel is (243, 246, 221).
  const QRgb lastColumn = qRgb(controls::menu_paint::GradientChannel(186, 246, S + 2, S + 3),
                               controls::menu_paint::GradientChannel(201, 248, S + 2, S + 3),
                               controls::menu_paint::GradientChannel(148, 224, S + 2, S + 3)) & 0xFFFFFF;
  const QRect plain = file->actionGeometry(newItem);
  EXPECT_EQ(Pixel(img, L + S + 2, plain.top() + 5), lastColumn);
  EXPECT_EQ(Pixel(img, L + S + 3, plain.top() + 5), kWhite);
  // The selected item's frame and inside.
  EXPECT_EQ(Pixel(img, L + 2, T), kHighlight);
  EXPECT_EQ(Pixel(img, L + 2, T + 24), kHighlight);
  EXPECT_EQ(Pixel(img, sel.right() + 1 - 4, T + 10), kHighlight);
  EXPECT_EQ(Pixel(img, L + 3, T + 1), kSelectedBack);
  // The column's gradient is horizontal, so the same column in an unselected row gives the colour
  // expected where the frame does not reach.
  EXPECT_EQ(Pixel(img, L + 1, T + 5), Pixel(img, L + 1, plain.top() + 5));
  EXPECT_EQ(Pixel(img, L + 3, T + 25), Pixel(img, L + 3, plain.top() + 25));  // below the frame
  // The last item's closing line runs over the left of its bottom row.
  const QRect last = file->actionGeometry(quit);
  // The line covers the icon column too, while the row above it still shows the column's first
  // colour.
  EXPECT_EQ(Pixel(img, L, last.bottom()), kWhite);
  EXPECT_EQ(Pixel(img, L, last.bottom() - 1), kSideOne);
  // Icons: top-left corner at (L + 6, T + 4), 16 x 16; the greyed one through the matrix.
  const QRect n = file->actionGeometry(newItem);
  // Both corners of the icon are red and the pixels just beside it are not, which fixes its place
  // and its width: 6 + 15 = 21 across and 4 + 15 = 19 down.
  EXPECT_EQ(Pixel(img, n.left() + 6, n.top() + 4), 0xFF0000u);
  EXPECT_EQ(Pixel(img, n.left() + 21, n.top() + 19), 0xFF0000u);
  EXPECT_NE(Pixel(img, n.left() + 5, n.top() + 4), 0xFF0000u);
  EXPECT_NE(Pixel(img, n.left() + 22, n.top() + 4), 0xFF0000u);
  const QRect g = file->actionGeometry(locked);
  // The icon's colour (200, 100, 0) becomes 200 / 4 + 100 / 2 + 0 = 100 in grey.
  EXPECT_EQ(Pixel(img, g.left() + 6, g.top() + 4), Qgrey(100));
  // Check box and tick.
  const QRect c = file->actionGeometry(grid);
  // The frame spans (5, 3) to (22, 21) from the item's corner, with the fill starting one pixel
  // further in. The tick is black from column 11, and column 10 still shows the fill.
  EXPECT_EQ(Pixel(img, c.left() + 5, c.top() + 3), Qrgb(Rgb(63, 93, 56)));
  EXPECT_EQ(Pixel(img, c.left() + 22, c.top() + 21), Qrgb(Rgb(63, 93, 56)));
  EXPECT_EQ(Pixel(img, c.left() + 6, c.top() + 4), Qrgb(Rgb(226, 234, 247)));
  EXPECT_EQ(Pixel(img, c.left() + 11, c.top() + 12), 0u);
  EXPECT_EQ(Pixel(img, c.left() + 10, c.top() + 12), Qrgb(Rgb(226, 234, 247)));
  // The separator's bar on its first row.
  const QRect s = file->actionGeometry(separator);
  // The bar starts ten pixels after the row size, at 36, and takes up just the first of the
  // separator's two rows.
  EXPECT_EQ(Pixel(img, s.left() + S + 10, s.top()), Qrgb(Rgb(117, 141, 94)));
  EXPECT_EQ(Pixel(img, s.left() + S + 9, s.top()), kWhite);
  EXPECT_EQ(Pixel(img, s.left() + S + 10, s.top() + 1), kWhite);
  // The drawn submenu arrow, tip at R - 12 on the middle row.
  const QRect r = file->actionGeometry(recent->menuAction());
  // Integer division makes 26 / 3 equal 8, and 8 + 4 gives the 12 pixels before the right edge.
  const int tipX = r.right() + 1 - 26 / 3 - 4, mid = (r.top() + r.bottom()) / 2;
  EXPECT_EQ(Pixel(img, tipX, mid), 0u);
  EXPECT_EQ(Pixel(img, tipX + 1, mid), kWhite);
  CloseMenus();
}

TEST_F(HookMenuFixture, GrabbedBarShowsTheSelectedTitleAndPaintsToItsEnd) {
  Open(file);
  // The pop-up is still open, so its title is painted as selected in this picture.
  const QImage img = Bar()->grab().toImage();
  const QRect f = Bar()->actionGeometry(file->menuAction());
  EXPECT_EQ(Pixel(img, f.left(), f.top() + 1), Qrgb(Rgb(117, 141, 94)));
  EXPECT_EQ(Pixel(img, f.left() + 1, f.top() + 2), kWhite);  // the selected gradient starts at the window colour
  // The bar right of its last title carries the bar's gradient, row by row.
  const QRect e = Bar()->actionGeometry(edit->menuAction());
  // There must be free bar to the right of the last title, or the comparison below would look at a
  // title.
  ASSERT_LT(e.right() + 5, img.width());
  for (int y : {0, img.height() / 2, img.height() - 1}) {
    // The edit title is not selected, so a pixel just inside its left edge shows the bar's own
    // background for that row.
    EXPECT_EQ(Pixel(img, img.width() - 1, y), Pixel(img, e.left() + 1, y)) << y;
  }
  // The first row has the default MainMenuGradientColorOne, so the gradient runs from top to
  // bottom.
  EXPECT_EQ(Pixel(img, img.width() - 1, 0), Qrgb(0xA2D1CF));
  CloseMenus();
}

TEST_F(HookMenuFixture, DrawsAtTheFixedOffsetsFromTheItemRectangle) {
  Open(file);
  // Rect holds edges and not a size: this one is 220 wide and 26 high. It starts away from the
  // origin so that offsets taken from the canvas corner would show as errors.
  const Rect r{10, 5, 230, 31};
  const QImage icon = Draw(newItem, file, r, 0);
  EXPECT_EQ(Pixel(icon, 16, 9), 0xFF0000u);  // (L + 6, T + 4)
  // One pixel left of the icon, its row and a row below it agree, so just the column's gradient
  // lies there.
  EXPECT_EQ(Pixel(icon, 15, 9), Pixel(icon, 15, 30));
  EXPECT_EQ(Pixel(icon, 9, 9), kMagenta);  // nothing left of L
  const QImage box = Draw(grid, file, r, 0);
  EXPECT_EQ(Pixel(box, 15, 8), Qrgb(Rgb(63, 93, 56)));   // (L + 5, T + 3)
  EXPECT_EQ(Pixel(box, 32, 26), Qrgb(Rgb(63, 93, 56)));  // (L + 22, T + 21), last pixel of the frame
  // One pixel beyond the frame's last corner in both directions, which fixes the size of the box.
  EXPECT_NE(Pixel(box, 33, 27), Qrgb(Rgb(63, 93, 56)));
  EXPECT_EQ(Pixel(box, 21, 17), 0u);  // tick's first stroke at x = L + 11, from T + 12
  // The selected checked item takes the selected check colours.
  const QImage selectedBox = Draw(grid, file, r, platform::ODS_SELECTED);
  // One pixel inside the frame, at (L + 6, T + 4), is the selected fill; the frame itself turns
  // black.
  EXPECT_EQ(Pixel(selectedBox, 16, 9), Qrgb(Rgb(160, 186, 227)));
  EXPECT_EQ(Pixel(selectedBox, 15, 8), 0u);

  // Caption from L + 36 to R - 13, shortcut right-aligned in the same rectangle.
  const QImage text = Draw(saveAs, file, r, 0);
  // The icon column ends at L + 28, so this covers the gap of seven pixels between it and the
  // caption.
  EXPECT_FALSE(AreaHas(text, QRect(10 + 29, 5, 36 - 29, 26), 0));
  EXPECT_TRUE(AreaHas(text, QRect(46, 5, 10, 26), 0));
  // The right limit is 230 - 13 = 217. The shortcut must leave black in the six columns before it
  // and none from there on.
  EXPECT_TRUE(AreaHas(text, QRect(230 - 13 - 6, 5, 6, 26), 0));
  EXPECT_FALSE(AreaHas(text, QRect(230 - 13, 5, 13, 26), 0));
}

TEST_F(HookMenuFixture, GreyedSelectedItemsUseTheDisableColoursAndStillNotify) {
  Open(file);
  // Drops the entries made by opening the menu, so that the list below holds nothing but the
  // drawing's own.
  events.clear();
  const QImage img = Draw(locked, file, {0, 0, 200, 26}, platform::ODS_SELECTED | platform::ODS_GRAYED);
  EXPECT_EQ(Pixel(img, 2, 0), kHighlight);
  // A greyed item keeps the normal highlight frame; just the inside changes to the disable colour.
  EXPECT_EQ(Pixel(img, 3, 1), kDisableBack);
  EXPECT_EQ(Pixel(img, 6, 4), Qgrey(100));  // the greyed icon over the inside
  EXPECT_EQ(events, (std::vector<std::string>{Highlight(locked)}));
}

TEST_F(HookMenuFixture, CaptionsWithBlanksAreRedOrBlue) {
  // Both items are added before the menu opens, since the conversion happens then and Draw needs
  // their records.
  QAction* twoBlanks = file->addAction(QStringLiteral("AA  BB"));
  QAction* oneBlank = file->addAction(QStringLiteral("AA BB"));
  Open(file);
  const QRect area(36, 0, 100, 25);
  const QImage red = Draw(twoBlanks, file, {0, 0, 200, 26}, 0);
  EXPECT_TRUE(AreaHas(red, area, 0xFF0000u));
  // No black may remain, so the whole caption takes the colour. Two blanks in a row give red, a
  // single one blue, and a caption without blanks such as quit's stays black.
  EXPECT_FALSE(AreaHas(red, area, 0u));
  const QImage blue = Draw(oneBlank, file, {0, 0, 200, 26}, 0);
  EXPECT_TRUE(AreaHas(blue, area, 0x0000FFu));
  const QImage plain = Draw(quit, file, {0, 0, 200, 26}, 0);
  EXPECT_TRUE(AreaHas(plain, area, 0u));
  CloseMenus();
}

TEST_F(HookMenuFixture, RecentRowsStartAtFortyAndAreShortened) {
  // Added before the submenu opens, so that it is converted together with the other rows.
  QAction* longPath = recent->addAction(
      QStringLiteral("/home/user/pictures/a/very/long/folder/name/that/goes/on/and/on/and/on/holiday_photo.png"));
  Open(file);
  recent->popup(QPoint(200, 60));
  Settle();
  ASSERT_TRUE(platform::IsOwnerDrawnItem(longPath));
  // A left edge of 120 lies well away from 40, which makes text placed relative to the row visible
  // as an error.
  const Rect r{120, 0, 560, 26};
  const QImage img = Draw(longPath, recent, r, 0, 600);
  EXPECT_EQ(Pixel(img, 120, 10), kSideOne);
  // The text starts at x = 40 whatever the row's left edge, and stays within 360 pixels.
  EXPECT_FALSE(AreaHas(img, QRect(0, 0, 40, 26), 0));
  EXPECT_TRUE(AreaHas(img, QRect(40, 0, 12, 26), 0));
  // The shortened path still has text in the last 100 of its 360 pixels, so it is cut to fit and
  // not dropped.
  EXPECT_TRUE(AreaHas(img, QRect(300, 0, 100, 26), 0));
  EXPECT_FALSE(AreaHas(img, QRect(40 + 361, 0, 150, 26), 0));
  const QImage selected = Draw(recentPath, recent, r, platform::ODS_SELECTED, 600);
  EXPECT_EQ(Pixel(selected, 122, 2), kHighlight);
  // Inside the frame a selected recent row has the disable colour although the item is enabled,
  // unlike the rows of the file menu.
  EXPECT_EQ(Pixel(selected, 123, 3), kDisableBack);
  CloseMenus();
}

TEST_F(HookMenuFixture, HotBarTitlesAreFramedWithoutNotifying) {
  events.clear();
  const Rect r{0, 0, 60, 20};
  const QImage hot = Draw(file->menuAction(), Bar(), r, platform::ODS_HOTLIGHT, 400);
  EXPECT_EQ(Pixel(hot, 0, 1), Qrgb(Rgb(117, 141, 94)));
  // The hot gradient runs from the window colour (row T + 2) towards the hot colour.
  using controls::menu_paint::GradientChannel;
  EXPECT_EQ(Pixel(hot, 1, 2), kWhite);
  // The gradient begins at row 2, so row 18 is step 16 of 17, the last one before the full hot
  // colour (255 to 252, 255 to 211, 255 to 129).
  EXPECT_EQ(Pixel(hot, 1, 18),
            qRgb(GradientChannel(255, 252, 16, 17), GradientChannel(255, 211, 16, 17), GradientChannel(255, 129, 16, 17)) &
                0xFFFFFFu);
  EXPECT_TRUE(events.empty());
  (void)Draw(file->menuAction(), Bar(), r, platform::ODS_SELECTED, 400);
  (void)Draw(file->menuAction(), Bar(), r, platform::ODS_SELECTED, 400);
  // Both drawings of the selected title notify: the skin does not hold back a repeated highlight.
  EXPECT_EQ(events, (std::vector<std::string>(2, Highlight(file->menuAction()))));
}

TEST_F(HookMenuFixture, RequestsThatDoNotMatchTheirRecordAreNotDrawn) {
  Open(file);
  // Starts at 1, the value for a drawn item, so the 0 expected below must have come from the
  // request.
  platform::LRESULT drawn = 1;
  // Right record, wrong menu.
  const QImage img = Draw(saveAs, edit, {0, 0, 100, 26}, 0, 100, &drawn);
  EXPECT_EQ(drawn, 0);
  // Untouched canvas at a spot the icon column would otherwise cover.
  EXPECT_EQ(Pixel(img, 5, 5), kMagenta);
  CloseMenus();
}

TEST_F(HookMenuFixture, ASecondIconForACaptionIsRefused) {
  EXPECT_FALSE(skin->SetBitmap(newItem, SolidIcon(Qt::blue)));
  // The icon is looked up by caption and must still be the red one from the fixture, as a refused
  // call changes nothing.
  EXPECT_EQ(skin->MenuIcon(newItem->text())->pixel(0, 0), QColor(Qt::red).rgb());
  EXPECT_EQ(skin->MenuIconCount(), 2);
}

TEST_F(HookMenuFixture, DestroyingTheWindowGivesTheItemsBack) {
  // Opening the menu once converts its items; otherwise there would be nothing in the pop-up to
  // give back.
  Open(file);
  CloseMenus();
  ASSERT_TRUE(platform::IsOwnerDrawnItem(saveAs));
  // Ends the window's handle while the widget and its actions live on, which is why they can still
  // be examined afterwards.
  platform::DestroyWindow(hwnd);
  for (QAction* a : {file->menuAction(), saveAs, separator, quit, edit->menuAction()}) {
    EXPECT_FALSE(platform::IsOwnerDrawnItem(a)) << a->text().toStdString();
    EXPECT_EQ(platform::MenuItemData(a), 0u);
  }
  // Caption and separator state must come back exactly, as the host goes on using these actions
  // without the skin.
  EXPECT_EQ(saveAs->text(), QStringLiteral("另存为(&A)...\tShift+Ctrl+S"));
  EXPECT_TRUE(separator->isSeparator());
  EXPECT_TRUE(skin->ItemRecords().empty());
  EXPECT_EQ(skin->MenuIconCount(), 0);
}

}  // namespace
