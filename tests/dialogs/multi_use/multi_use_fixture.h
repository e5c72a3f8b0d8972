#pragma once
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "controls/text_box.h"
#include "controls/xp_combox.h"
#include "dialogs/multi_use/frm_multi_use.h"
#include "image/cimage.h"
#include "platform/settings_store.h"
#include "platform/ui/stored_window_place.h"
#include "view/canvas_fixture.h"
#include "view/surface_widget.h"

namespace test {

// The main window's services: the stored place as the editor reads it, and a colour
// picker that answers what the test queued (nothing: cancelled).
class MultiUseTestServices : public MultiUseServices {
 public:
  bool PickColor(QWidget*, COLORREF color, const QString& caption, COLORREF& picked) override {
    Picks.push_back({color, caption.toStdString()});
    if (!Answer) return false;
    picked = *Answer;
    return true;
  }
  void PlaceWindow(QWidget& window, const std::string& left, const std::string& top) override {
    namespace WP = platform::WindowPlace;
    WP::PlaceWindow(window, WP::PixelsFromTwipsText(left), WP::PixelsFromTwipsText(top));
  }
  std::string PositionText(int32_t pixels) override { return platform::WindowPlace::TwipsText(pixels); }

  std::optional<COLORREF> Answer;
  std::vector<std::pair<COLORREF, std::string>> Picks;
};

class MultiUseTest : public CanvasTest {
 public:
  static constexpr const char* kKeys[] = {"Fill", "Rotate", "ChangeToBitMap", "ChangeToIndexMode", "ImageSize",
                                          "TrimImage"};
  void SetUp() override {
    CanvasTest::SetUp();
    for (const char* section : {"Fill", "Rotate", "ChangeToBitMap", "ChangeToIndexMode", "ImageSize", "TrimImage",
                                "FillSetting", "RotatSetting", "BitmapSetting", "IndexModeSetting"})
      platform::SettingsStore::DeleteSection(section);
  }
  void TearDown() override {
    dlg.reset();
    CanvasTest::TearDown();
  }
  // The dialog object (a new one unless kept) opened on the page of key.
  void Open(const std::string& key, bool keepObject = false) {
    if (!keepObject || !dlg) dlg = std::make_unique<FrmMultiUse>(services, window.get());
    ASSERT_TRUE(dlg->Load(*canvas, key));
    dlg->show();
    QApplication::processEvents();
  }
  const FrmMultiUse::Controls& ui() const { return dlg->Ui(); }
  void Ok() { ui().CmdOk->click(); }
  void Cancel() { ui().CmdCancel->click(); }
  std::vector<uint8_t> Bytes() const {
    const CImage& img = *canvas->Cimg;
    return std::vector<uint8_t>(img.Pointer(), img.Pointer() + int64_t(img.Stride()) * img.Height());
  }
  int32_t Steps() const { return canvas->History().HistoryTop(); }
  // Whether the view on screen is the document as it stands: the same bytes as after
  // composing it afresh.
  bool ViewShowsDocument() {
    const platform::DibSection* screen = canvas->PicCanvas()->Section();
    if (!screen) return false;
    const std::vector<uint8_t> shown(screen->Bits(), screen->Bits() + screen->ByteSize());
    canvas->UpdateBufferImage();
    canvas->UpdateGraphics();
    return std::equal(shown.begin(), shown.end(), canvas->PicCanvas()->Section()->Bits());
  }
  static std::string Setting(const std::string& section, const std::string& key) {
    return platform::SettingsStore::GetSetting(section, key, "<none>");
  }
  static void Store(const std::string& section, const std::string& key, const std::string& value) {
    platform::SettingsStore::SaveSetting(section, key, value);
  }
  // A wheel notch on a box: away from the user (up) or towards.
  static void Wheel(controls::TextBox* box, bool away) {
    emit box->MouseWheel(platform::WPARAM(uint32_t(away ? 120 : -120) << 16), 0);
  }
  // Typing into a box: the whole text replaced, as a user selecting it and typing would.
  static void TypeInto(controls::TextBox* box, const std::string& text) {
    box->EditWindow()->setText(QString::fromStdString(text));
  }

  MultiUseTestServices services;
  std::unique_ptr<FrmMultiUse> dlg;
};

}  // namespace test
