#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QThread>
#include <memory>
#include <string>
#include <vector>

#include "controls/text_box.h"
#include "dialogs/common_dialog.h"
#include "image/cimage.h"
#include "image/selection/ui/frm_selection.h"
#include "image/selection_test_helpers.h"
#include "platform/settings_store.h"
#include "support/recording_message_box.h"
#include "support/test_environment.h"
#include "view/canvas.h"

namespace seltest {

// Answers the open dialog with the queued paths ("" for a cancelled dialog) and
// remembers whether the dialog was to take one file only.
struct QueuedFiles : CommonDialog::FileDialogProvider {
  std::vector<std::string> Answers;
  std::string LastFilter;
  bool SingleFile = false;
  std::string ShowFileDialog(QWidget*, const std::string&, const std::string&, std::string& filter, int32_t&,
                             const std::string&, bool, FrmPreview*) override {
    LastFilter = filter;
    SingleFile = CommonDialog::SingleFileChoice::Active();
    if (Answers.empty()) return "";
    std::string a = Answers.front();
    Answers.erase(Answers.begin());
    return a.empty() ? a : a + std::string(2, '\0');
  }
};

// A document view in a shown window, a selection dialog object, fresh settings and a
// recording message box.
class FrmSelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* s : {"SelectionMenu", "ColorRange", "SelectionBorder", "SelectionSmooth", "SelectionExpand",
                          "SelectionShrink", "SelectionFeather", "LoadSelection"})
      platform::SettingsStore::DeleteSection(s);
    test::MessageBoxes().Clear();
    CommonDialog::SetFileDialogProvider(&files);
    window = std::make_unique<QWidget>();
    window->resize(600, 500);
    window->show();
    canvas = new Canvas(window.get());
    canvas->resize(400, 300);
    canvas->show();
    dialog = std::make_unique<selection_ui::FrmSelection>(window.get());
  }
  void TearDown() override {
    dialog.reset();
    window.reset();
    CommonDialog::SetFileDialogProvider(nullptr);
  }

  // A 24-bit document whose pixel (x, y) is (red x, green y, blue x + y), each mod 256.
  void Document(int32_t w, int32_t h) {
    ASSERT_TRUE(canvas->CreateNewImage(w, h, 24, 0, 72, "doc"));
    CImage& img = *canvas->Cimg;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        uint8_t* p = img.Pointer() + int64_t(y) * img.Stride() + x * 3;
        p[0] = uint8_t(x + y), p[1] = uint8_t(y), p[2] = uint8_t(x);
      }
  }
  static std::vector<uint8_t> Mask(const CSelection& s) {
    std::vector<uint8_t> m;
    for (int32_t y = 0; y < s.Height(); ++y)
      m.insert(m.end(), s.Pointer() + y * s.Stride(), s.Pointer() + y * s.Stride() + s.Width());
    return m;
  }
  std::vector<uint8_t> DocumentMask() const { return Mask(*canvas->Selection); }
  // Whether the box's edit window has the focus, once the window system has said so.
  static bool WaitFocus(controls::TextBox* box) {
    for (int i = 0; i < 100 && QApplication::focusWidget() != box->EditWindow(); ++i) {
      QApplication::processEvents();
      QThread::msleep(2);
    }
    return QApplication::focusWidget() == box->EditWindow();
  }

  QueuedFiles files;
  std::unique_ptr<QWidget> window;
  Canvas* canvas = nullptr;
  std::unique_ptr<selection_ui::FrmSelection> dialog;
};

}  // namespace seltest
