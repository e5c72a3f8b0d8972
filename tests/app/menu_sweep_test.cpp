// Every item of every menu of the real main window, on each kind of document: its
// enabled and ticked state is what the menu rules give for the document as it is now,
// and an enabled item runs (its dialog accepted with the default button, then once more
// cancelled) and either leaves the pixels as they were or is undone by one undo and
// redone by one redo. Every tool letter then shows its tool in the tool box.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <functional>

#include "app/canvas_document_view.h"
#include "app/main_menu.h"
#include "app/main_menu_items.h"
#include "app/shell_state.h"
#include "controls/tab_header.h"
#include "controls/tool_button.h"
#include "image/cimage.h"
#include "panels/tool_box/tool_box.h"
#include "settings/app_settings.h"
#include "support/recording_message_box.h"
#include "support/window/dialog_driver.h"
#include "support/window/real_window.h"
#include "view/canvas.h"

namespace {

using MainMenuItems::Item;

using test::DialogDriver;

// The state of every menu item: enabled, ticked and caption.
struct ItemState {
  bool Enabled, Checked;
  QString Text;
  bool operator==(const ItemState&) const = default;
};

std::string Name(const Item& item) {
  std::string caption = item.Caption;
  caption = caption.substr(0, caption.find('\t'));
  return std::string(item.Array) + "(" + std::to_string(item.Index) + ") " + caption;
}

// Every item a user can click: not a separator, not a submenu, not hidden.
std::vector<Item> ClickableItems() {
  std::vector<Item> items;
  for (const auto* menus : {&MainMenuItems::TopLevelMenus(), &MainMenuItems::Submenus()})
    for (const MainMenuItems::Menu& m : *menus)
      for (const Item& i : m.Items)
        if (std::strcmp(i.Caption, "-") != 0 && !i.Submenu && !i.Hidden) items.push_back(i);
  return items;
}

// Items left out, and why: they leave the program's world (a scanner, a printer, the web)
// or end the window; the close commands run at the end of each document.
const char* Skipped(const Item& item) {
  const std::string a = item.Array;
  if (a == "File" && item.Index == 2) return "asks the scanners";
  if (a == "File" && item.Index == 8) return "prints";
  if (a == "File" && (item.Index >= 12 && item.Index <= 14)) return "closes (runs last)";
  if (a == "Help" && item.Index == 5) return "opens the web browser";
  return nullptr;
}

enum class Kind { NoDocument, Rgb, RgbWithSelection, Grey, Indexed, Argb, Bitmap };
const char* KindName(Kind k) {
  switch (k) {
    case Kind::NoDocument: return "no document";
    case Kind::Rgb: return "24-bit";
    case Kind::RgbWithSelection: return "24-bit with a selection";
    case Kind::Grey: return "8-bit grey";
    case Kind::Indexed: return "8-bit indexed";
    case Kind::Argb: return "32-bit with alpha";
    case Kind::Bitmap: return "1-bit";
  }
  return "";
}

const char* FileOf(Kind k) {
  switch (k) {
    case Kind::Indexed: return "app/indexed8.bmp";
    case Kind::Argb: return "app/photo32a.bmp";  // clear at the left, opaque at the right
    case Kind::Bitmap: return "app/bitmap1.bmp";
    default: return "app/photo24.bmp";
  }
}

// The colour mode the Image menu ticks for the kind.
const char* TickedMode(Kind k) {
  switch (k) {
    case Kind::Grey: return "灰度(&G)";
    case Kind::Indexed: return "索引颜色(&I)";
    case Kind::Argb: return "RGBA颜色(&A)";
    case Kind::Bitmap: return "位图(&B)";
    default: return "RGB颜色(&R)";
  }
}

// A state read straight from the menu rules' tables.
struct Rule {
  Kind kind;
  const char* array;
  int16_t index;
  bool enabled;
};

class MenuSweep : public ::testing::Test {
 protected:
  // Opens the document of the kind, fresh, as the only one; check: the menus are compared
  // with the rules once it stands.
  void Prepare(Kind kind, bool check = false) {
    // An item that was off ran nothing: the document it found is still fresh.
    if (fresh_ && freshKind_ == kind && !check) return;
    fresh_ = false;
    FrmMain& win = w.Window();
    for (size_t slot = 0; slot < win.SlotTable().size(); ++slot)
      if (DocumentView* v = win.Canvas(int32_t(slot)); v && v->Cimg()) v->SetImageChanged(false);
    // Documents never saved still ask: they go unsaved.
    test::MessageBoxes().QueuedReplies.assign(size_t(win.TabDocument()->PanelCount()), {MessageBox::IdNo, false});
    ASSERT_TRUE(win.CloseAllDocuments());
    test::MessageBoxes().Clear();
    if (kind == Kind::NoDocument) {
      if (check) ExpectMenusUpToDate("closing every document");
      fresh_ = true;
      freshKind_ = kind;
      return;
    }
    w.Open(w.Copy(FileOf(kind), "sweep.bmp"));
    if (kind == Kind::Grey) {
      ASSERT_TRUE(w.Trigger("ImageMode", 1));
    }
    if (kind == Kind::RgbWithSelection) {
      AppSettings::RectFeatherRadius = 0;
      w.Key(Qt::Key_M);
      ::Canvas& v = w.View();
      w.Drag({{v.ImageToScreenX(5), v.ImageToScreenY(4)}, {v.ImageToScreenX(25), v.ImageToScreenY(20)}});
      ASSERT_FALSE(v.Selection->UseDefaultSetting());
    }
    if (check) ExpectMenusUpToDate(std::string("making a ") + KindName(kind) + " document");
    // The document as it was opened: no step to undo.
    w.View().PurgeHistory();
    w.Parts().MenuState().UpdateMenuState(w.Window().ActiveCanvas());
    test::MessageBoxes().Clear();
    fresh_ = true;
    freshKind_ = kind;
  }

  std::map<std::string, ItemState> States() const {
    std::map<std::string, ItemState> s;
    for (const Item& i : all)
      if (QAction* a = w.Item(i.Array, i.Index)) s[Name(i)] = {a->isEnabled(), a->isChecked(), a->text()};
    return s;
  }

  // The menus as they stand against the menus the rules give for the active document.
  void ExpectMenusUpToDate(const std::string& after) {
    // Paste and Purge follow the clipboard when the Edit menu opens, as the user sees them.
    for (const char* menu : {"EditMenu", "PurgeMenu"})
      if (QMenu* m = w.Window().Menu().Menu(menu)) emit m->aboutToShow();
    const auto shown = States();
    w.Parts().MenuState().UpdateMenuState(w.Window().ActiveCanvas());
    const auto ruled = States();
    for (const auto& [name, state] : ruled) {
      const ItemState& s = shown.at(name);
      EXPECT_TRUE(s == state) << name << " after " << after << ": shows enabled " << s.Enabled << " ticked "
                              << s.Checked << " " << s.Text.toStdString() << ", the rules give " << state.Enabled
                              << " " << state.Checked << " " << state.Text.toStdString();
    }
  }

  std::vector<uint8_t> Pixels() const {
    const CImage* img = w.View().Cimg.get();
    if (!img || !img->Pointer()) return {};
    const uint8_t* p = img->Pointer();
    std::vector<uint8_t> bytes(p, p + int64_t(img->Stride()) * img->Height());
    bytes.push_back(uint8_t(img->Width()));
    bytes.push_back(uint8_t(img->Height()));
    bytes.push_back(uint8_t(img->PixelFormat()));
    return bytes;
  }

  // Runs one item with dialogs accepted (and, when it opened any, once more cancelled).
  void Run(const Item& item, Kind kind) {
    const std::string name = Name(item);
    for (bool accept : {true, false}) {
      Prepare(kind);
      QAction* action = w.Item(item.Array, item.Index);
      ASSERT_TRUE(action) << name;
      // The item's menus open first, as for a user (the Edit menu's refresh runs then).
      if (!w.Reachable(item.Array, item.Index)) {
        if (accept) std::printf("  %-28s %-34s disabled\n", KindName(kind), name.c_str());
        return;
      }
      ::Canvas* view = &w.View();
      const std::vector<uint8_t> before = Pixels();
      const int32_t position = view->Cimg ? view->History().HistoryPosition() : 0;
      const int16_t tabs = w.Window().TabDocument()->PanelCount();
      int dialogs = 0;
      {
        DialogDriver driver(accept);
        fresh_ = false;
        w.Trigger(item.Array, item.Index);
        test::RealWindow::Settle();
        dialogs = driver.Dialogs();
      }
      ExpectMenusUpToDate(name);
      // The document swept is the one still open; an item that made a new one leaves it alone.
      const bool sameView =
          &w.View() == view && view->Cimg && !before.empty() && w.Window().TabDocument()->PanelCount() == tabs;
      std::string outcome = "unchanged";
      if (sameView && Pixels() != before) {
        const std::vector<uint8_t> after = Pixels();
        ASSERT_EQ(view->History().HistoryPosition(), position + 1) << name << ": the change is one step";
        ASSERT_TRUE(w.Trigger("Edit", 0)) << name;
        EXPECT_TRUE(Pixels() == before) << name << ": one undo restores the pixels";
        ExpectMenusUpToDate("undoing " + name);
        ASSERT_TRUE(w.Trigger("Edit", 1)) << name;
        EXPECT_TRUE(Pixels() == after) << name << ": redo gives the result again";
        ExpectMenusUpToDate("redoing " + name);
        outcome = "changed, undone, redone";
      } else if (w.Window().TabDocument()->PanelCount() > tabs) {
        outcome = "new document";
      }
      std::printf("  %-28s %-34s %s%s%s\n", KindName(kind), name.c_str(), accept ? "" : "cancelled: ",
                  outcome.c_str(), dialogs ? " (dialog)" : "");
      if (!dialogs) return;
    }
  }

  // The kind's rules, its ticked mode, then every item on it and the closing commands last.
  template <size_t N>
  void Sweep(Kind kind, const Rule (&rules)[N]) {
    Prepare(kind, true);
    if (kind == Kind::Argb) {
      ASSERT_EQ(w.View().Cimg->PixelFormat(), PixelFormat32bppARGB);
    }
    if (kind == Kind::Bitmap) {
      ASSERT_EQ(w.View().Cimg->PixelFormat(), PixelFormat1bppIndexed);
    }
    for (const Rule& r : rules) {
      if (r.kind != kind) continue;
      EXPECT_EQ(w.Item(r.array, r.index)->isEnabled(), r.enabled) << KindName(kind) << " " << r.array << r.index;
    }
    for (int16_t i = 0; kind != Kind::NoDocument && i < 5; ++i) {
      const QAction* mode = w.Item("ImageMode", i);
      EXPECT_EQ(mode->isChecked(), mode->text() == QString::fromUtf8(TickedMode(kind)));
    }
    for (const Item& item : all) {
      if (const char* why = Skipped(item)) {
        std::printf("  %-28s %-34s skipped: %s\n", KindName(kind), Name(item).c_str(), why);
        continue;
      }
      Run(item, kind);
      if (HasFatalFailure()) return;
    }
    // The closing commands last: the document goes, without a question for a clean one.
    for (int16_t close : {12, 13}) {
      Prepare(kind);
      const bool had = w.View().Cimg != nullptr;
      fresh_ = false;
      DialogDriver driver(true);
      test::MessageBoxes().QueuedReplies.assign(2, {MessageBox::IdNo, false});
      w.Trigger("File", close);
      test::RealWindow::Settle();
      EXPECT_EQ(w.Window().TabDocument()->PanelCount(), 0) << KindName(kind) << " File(" << close << ")";
      std::printf("  %-28s File(%d) %s\n", KindName(kind), close, had ? "closed" : "disabled");
    }
  }

  test::RealWindow w;
  std::vector<Item> all = ClickableItems();
  // The document of freshKind_ stands as Prepare made it.
  bool fresh_ = false;
  Kind freshKind_ = Kind::NoDocument;
};

TEST_F(MenuSweep, EveryItemOnEveryKindOfDocument) {
  QElapsedTimer clock;
  clock.start();
  const Rule rules[] = {
      {Kind::NoDocument, "File", 5, false},     {Kind::NoDocument, "Selection", 0, false},
      {Kind::NoDocument, "ImageS", 4, false},   {Kind::Rgb, "ImageS", 4, false},
      {Kind::Rgb, "ImageS", 7, true},           {Kind::Rgb, "Selection", 1, false},
      {Kind::Rgb, "Adjust", 9, true},           {Kind::RgbWithSelection, "ImageS", 4, true},
      {Kind::RgbWithSelection, "Edit", 4, true}, {Kind::RgbWithSelection, "Selection", 1, true},
      {Kind::Grey, "Adjust", 8, false},         {Kind::Grey, "Adjust", 6, true},
      {Kind::Grey, "ImageMode", 0, true},       {Kind::Indexed, "Adjust", 6, false},
      {Kind::Indexed, "ImageS", 7, false},      {Kind::Indexed, "ColorTableMenu", -1, true},
      {Kind::Indexed, "Edit", 4, false},
  };
  for (Kind kind : {Kind::NoDocument, Kind::Rgb, Kind::RgbWithSelection, Kind::Grey, Kind::Indexed}) {
    Sweep(kind, rules);
    if (HasFatalFailure()) return;
  }
  // Exit ends the program through the window's own close.
  Prepare(Kind::Rgb);
  {
    fresh_ = false;
    DialogDriver driver(true);
    test::MessageBoxes().QueuedReplies.assign(2, {MessageBox::IdNo, false});
    ASSERT_TRUE(w.Trigger("File", 14));
    test::RealWindow::Settle();
  }
  EXPECT_EQ(w.Quits(), 1);
  std::printf("  exit: the program ends; the sweep took %lld ms\n", static_cast<long long>(clock.elapsed()));
}

// Apart from the sweep above, so that the two can run side by side.
TEST_F(MenuSweep, EveryItemOnADocumentWithAlphaAndOnAOneBitOne) {
  const Rule rules[] = {
      {Kind::Argb, "Liquefaction", -1, false}, {Kind::Argb, "Make", 0, false},     {Kind::Argb, "Make", 1, true},
      {Kind::Argb, "Beautify", 0, false},      {Kind::Argb, "Adjust", 11, true},   {Kind::Argb, "ImageS", 7, true},
      {Kind::Argb, "Render", 4, true},         {Kind::Bitmap, "ImageS", 5, false}, {Kind::Bitmap, "ImageS", 7, false},
      {Kind::Bitmap, "RotateCanvas", 3, false}, {Kind::Bitmap, "Adjust", 0, false}, {Kind::Bitmap, "Filter", 0, false},
      {Kind::Bitmap, "ImageMode", 1, true},    {Kind::Bitmap, "ImageMode", 2, false}, {Kind::Bitmap, "Edit", 5, true},
  };
  for (Kind kind : {Kind::Argb, Kind::Bitmap}) {
    Sweep(kind, rules);
    if (HasFatalFailure()) return;
  }
}

TEST_F(MenuSweep, EveryToolLetterShowsItsTool) {
  Prepare(Kind::Rgb);
  w.FocusView();
  struct Letter { int key; int16_t tool; } letters[] = {
      {Qt::Key_M, 0}, {Qt::Key_E, 1}, {Qt::Key_P, 2}, {Qt::Key_L, 3}, {Qt::Key_W, 5}, {Qt::Key_I, 6}, {Qt::Key_G, 7},
      {Qt::Key_B, 8}, {Qt::Key_H, 11}, {Qt::Key_Z, 12}, {Qt::Key_Q, 1}, {Qt::Key_A, 2}, {Qt::Key_V, 6}, {Qt::Key_M, 0},
  };
  for (const Letter& l : letters) {
    w.Key(l.key);
    EXPECT_EQ(AppSettings::LastSelectedTool, l.tool) << char(l.key);
    for (int i = 0; i < 13; ++i)
      EXPECT_EQ(w.Parts().Upper().Tools()->Button(i)->ButtonState() == controls::ToolButtonState::Selected, i == l.tool)
          << char(l.key) << " button " << i;
  }
  // D and X: the default colours, then swapped.
  AppSettings::SystemForeColor = 0x123456;
  w.Key(Qt::Key_D);
  EXPECT_EQ(AppSettings::SystemForeColor, 0u);
  EXPECT_EQ(AppSettings::SystemBackColor, 0xFFFFFFu);
  w.Key(Qt::Key_X);
  EXPECT_EQ(AppSettings::SystemForeColor, 0xFFFFFFu);
  EXPECT_EQ(AppSettings::SystemBackColor, 0u);
}

}  // namespace
