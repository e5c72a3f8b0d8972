/*
 * Builds a real FrmMain for a test and puts recording objects into its menu command chain. A
 * triggered item reaches fileMenu first, which keeps "File" clicks to itself and hands the others
 * on to commands, whose own next link is filterMenu. Dialogs that commands asks for are noted in
 * dialogs.Calls instead of opening. Start has to run before the helpers that touch the window,
 * because they dereference window_ unchecked; InstallAccelerators is an optional step after it.
 */
#pragma once
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/accelerators.h"
#include "app/clipboard_watch.h"
#include "app/file_menu.h"
#include "app/filter_menu.h"
#include "app/frm_main.h"
#include "app/main_menu.h"
#include "app/menu_commands.h"
#include "app/menu_state.h"
#include "app/menu_wiring.h"
#include "app/shell_state.h"
#include "controls/tab_header.h"
#include "filterui/filter_state.h"
#include "image/cimage.h"
#include "platform/settings_store.h"
#include "settings/app_settings.h"
#include "app_test_state.h"
#include "support/recording_message_box.h"
#include "support/test_environment.h"
#include "view/canvas.h"

namespace menu_test {

// Records which dialog was asked for, with the key stored for it.
struct RecordingDialogs : MenuDialogs::Dialogs {
  std::vector<std::string> Calls;
  // The key is read at the moment of the call, so an entry shows whether the command stored it
  // before asking for the dialog. With no key stored, Level gives "Level:".
  void Note(const char* name) { Calls.push_back(std::string(name) + ":" + FilterState::CurrentFilterKey); }
  void MultiUse(QWidget*, Canvas&) override { Note("MultiUse"); }
  void Adjust(QWidget*, Canvas&) override { Note("Adjust"); }
  void Level(QWidget*, Canvas&) override { Note("Level"); }
  void Curve(QWidget*, Canvas&) override { Note("Curve"); }
  void BlackAndWhite(QWidget*, Canvas&) override { Note("BlackAndWhite"); }
  void ChannelMixer(QWidget*, Canvas&) override { Note("ChannelMixer"); }
  void SelectiveColor(QWidget*, Canvas&) override { Note("SelectiveColor"); }
  void Selection(QWidget*, Canvas&) override { Note("Selection"); }
  void PropertyAndSysInfo(QWidget*, Canvas&) override { Note("PropertyAndSysInfo"); }
  void About(QWidget*) override { Note("About"); }
  void PreviewFilter(QWidget*, Canvas&) override { Note("PreviewFilter"); }
  void NoPreviewFilter(QWidget*, Canvas&) override { Note("NoPreviewFilter"); }
  void Beautify(QWidget*, Canvas&) override { Note("Beautify"); }
  void OpenWebPage(const std::string& address) override { Calls.push_back("web:" + address); }
};

// Stands in for the File menu at the head of the chain: records its clicks.
struct RecordingFileMenu : MainWindowServices::MenuCommands {
  // Not owned, and null until Start links it; with no next link other arrays are reported as
  // unhandled.
  MainWindowServices::MenuCommands* Next = nullptr;
  std::vector<int16_t> Clicks;
  bool OnMenuClick(const std::string& array, int16_t index) override {
    if (array == "File") {
      // Returning true ends the chain here, so no real File command runs behind a recorded click.
      Clicks.push_back(index);
      return true;
    }
    return Next && Next->OnMenuClick(array, index);
  }
  bool SaveDocument(DocumentView& view) override { return Next && Next->SaveDocument(view); }
};

class MenuFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = app_test::FreshAppState("menus_");
    // These are static and outlive a test, so a filter run by one test would otherwise show up in
    // the next.
    FilterState::LastFilterName.clear();
    FilterState::CurrentFilterKey.clear();
  }

  void TearDown() override {
    // The translator was built with the window's pointer, so it leaves the application's event
    // path before the window is destroyed.
    if (translator_) qApp->removeEventFilter(translator_.get());
    // The window goes while the commands, state and keys it was handed as raw pointers still
    // exist.
    window_.reset();
    std::error_code ec;
    // The error_code overload does not throw on a file system error, so a folder that cannot be
    // removed does not fail the test.
    std::filesystem::remove_all(dir_, ec);
  }

  FrmMain& Start(std::vector<std::string> files = {}) {
    commands = std::make_unique<EditorMenuCommands>(&dialogs);
    filterMenu = std::make_unique<FilterMenuCommands>(commands->Context());
    commands->SetNext(filterMenu.get());
    // Links the chain from its head: fileMenu, then commands, then filterMenu. The window is given
    // only the head.
    fileMenu.Next = commands.get();
    FrmMainServices s;
    s.Commands = &fileMenu;
    s.Menus = &state;
    s.Keys = &keys;
    // A request to quit does nothing here, so the test process keeps running.
    s.Quit = [] {};
    window_ = std::make_unique<FrmMain>(std::move(files), s);
    AttachMenus(*window_, clipboard, state, *commands, keys, fileMenu,
                {[this](int16_t id) {
                   toolClicks.push_back(id);
                   // The getter passed below reads this same setting, so without the store the
                   // menus would go on seeing the former tool.
                   AppSettings::LastSelectedTool = id;
                 },
                 [] { return AppSettings::LastSelectedTool; }, [this] { ++defaultColours; }, [this] { ++swaps; }});
    window_->Load();
    window_->showNormal();
    window_->resize(1280, 900);
    QApplication::processEvents();
    // Drops the boxes recorded during start-up, so that a test sees just those it caused itself.
    test::MessageBoxes().Clear();
    return *window_;
  }

  // The accelerator table, as the start-up installs it.
  void InstallAccelerators() {
    Accelerators::Table entries{};
    Accelerators::InitAccelerators(entries);
    translator_ = std::make_unique<Accelerators::Translator>(entries, window_.get());
    // Installed on the application, the filter sees a key event before the widget it is sent to.
    qApp->installEventFilter(translator_.get());
    // Activation may complete only after further events, so the loop below pumps them for up to
    // five seconds.
    window_->activateWindow();
    QElapsedTimer clock;
    clock.start();
    while (QApplication::activeWindow() != window_.get() && clock.elapsed() < 5000) QApplication::processEvents();
    // A failed ASSERT returns from this helper only; the calling test carries on unless it checks
    // for a fatal failure.
    ASSERT_EQ(QApplication::activeWindow(), window_.get());
  }

  // A key pressed and released where the keyboard focus is, as typing it would.
  static void KeyClick(QWidget* target, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // The target is just a fallback for when no widget has the focus.
    QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : target;
    // Letters carry text only without Ctrl, Alt or the like: Key_C gives 'a' + 2 = 'c', with Shift
    // as well, while Ctrl+C has an empty text.
    const QString text = (mods & ~Qt::ShiftModifier) == Qt::NoModifier && key >= Qt::Key_A && key <= Qt::Key_Z
                             ? QString(QChar(u'a' + (key - Qt::Key_A)))
                             : QString();
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(to, &release);
  }

  std::string Fixture(const std::string& relative, const std::string& name) {
    const std::string path = dir_ + "/" + name;
    // Tests work on a copy in their own folder, so saving leaves the fixture untouched.
    // Overwriting lets a test ask for the same name twice.
    std::filesystem::copy_file(std::string(TL_FIXTURES_DIR) + "/formats/" + relative, path,
                               std::filesystem::copy_options::overwrite_existing);
    return path;
  }

  // Opens a copy of the small 24-bit picture.
  Canvas& Open(const std::string& name = "rgb24.bmp") {
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function returning void.
    EXPECT_EQ(W().OpenDocument(Fixture("bmp/rgb24.bmp", name)), FrmMain::OpenResult::Opened);
    return View();
  }

  void SelectRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    View().Selection->AddRectangle(left, top, right, bottom);
    View().UpdateSelection();
  }

  void Click(const char* array, int16_t index) {
    QAction* item = W().Menu().Item(array, index);
    ASSERT_NE(item, nullptr) << array << index;
    // Enabling the item first lets its command run even where the menu rules had turned it off, so
    // Click says nothing about the enabled state.
    item->setEnabled(true);
    item->trigger();
  }

  // The default index -1 addresses an array that holds a single item without an index, such as
  // "Repeat".
  QAction* Item(const char* array, int16_t index = -1) { return W().Menu().Item(array, index); }
  FrmMain& W() { return *window_; }
  Canvas& View() { return *W().ActiveCanvas().CanvasView(); }
  int32_t Steps() { return View().History().HistoryPosition(); }
  std::vector<std::string> Prompts() const { return app_test::ShownPrompts(); }
  std::vector<std::string> TabCaptions() const {
    std::vector<std::string> c;
    for (int16_t i = 0; i < window_->TabDocument()->PanelCount(); ++i)
      c.push_back(window_->TabDocument()->TagName(i).toStdString());
    return c;
  }

  std::string dir_;
  RecordingDialogs dialogs;
  RecordingFileMenu fileMenu;
  ClipboardWatch clipboard;
  EditorMenuState state;
  EditorKeyboardCommands keys;
  std::unique_ptr<EditorMenuCommands> commands;
  std::unique_ptr<FilterMenuCommands> filterMenu;
  std::vector<int16_t> toolClicks;
  int defaultColours = 0, swaps = 0;
  std::unique_ptr<Accelerators::Translator> translator_;
  std::unique_ptr<FrmMain> window_;
};

}  // namespace menu_test
