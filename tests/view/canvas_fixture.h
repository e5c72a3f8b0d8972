#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "image/cimage.h"
#include "view/zoom_levels.h"
#include "settings/app_settings.h"
#include "support/recording_message_box.h"
#include "view/canvas.h"
#include "view/canvas_host.h"

namespace test {

// Input sent straight to a widget, as the window system would deliver it.
inline void SendMouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), button, buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}
inline void Press(QWidget* w, QPoint p) { SendMouse(w, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton); }
inline void Drag(QWidget* w, QPoint p) { SendMouse(w, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton); }
inline void Release(QWidget* w, QPoint p) {
  SendMouse(w, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
}
inline void Key(QWidget* w, int key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent e(QEvent::KeyPress, key, mods, text);
  QCoreApplication::sendEvent(w, &e);
}
// Each character as a key press of its own.
inline void Type(QWidget* w, const QString& text) {
  for (const QChar c : text) Key(w, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_unknown, QString(c));
}

// A main window stand-in that records what the view asks of it.
struct RecordingHost : ICanvasHost {
  int32_t Page = kNavigatorPage;
  bool Minimized = false;
  int BlendCalls = 0;
  struct Label {
    InfoLabel Which;
    int32_t Index;
    std::string Text;
  };
  std::vector<Label> Labels;

  // The other calls by name, in order ("UpdateMenuState", "UpdateHistGram"...).
  std::vector<std::string> Calls;

  bool IsMinimized() const override { return Minimized; }
  int32_t LowerPanelPage() const override { return Page; }
  void UpdateBlendImage(bool refresh, bool calc) override {
    ++BlendCalls;
    Calls.push_back(std::string("UpdateBlendImage") + (refresh ? "1" : "0") + (calc ? "1" : "0"));
  }
  void SetInfoLabel(InfoLabel label, int32_t index, const std::string& text) override {
    Labels.push_back({label, index, text});
  }
  void UpdateMenuState(Canvas&) override { Calls.push_back("UpdateMenuState"); }
  void UpdateFileMenu(Canvas&) override { Calls.push_back("UpdateFileMenu"); }
  void UpdateEditMenu(Canvas&) override { Calls.push_back("UpdateEditMenu"); }
  void RenewTabCaption(Canvas&) override { Calls.push_back("RenewTabCaption"); }
  void UpdatePlacementAndBuffer(bool) override { Calls.push_back("UpdatePlacementAndBuffer"); }
  void AdjustNavigatorPosition() override { Calls.push_back("AdjustNavigatorPosition"); }
  void AdjustNavigatorEnabled() override { Calls.push_back("AdjustNavigatorEnabled"); }
  void UpdateStandardZoomControlState() override { Calls.push_back("UpdateStandardZoomControlState"); }
  void AdjustHistGramPosition() override { Calls.push_back("AdjustHistGramPosition"); }
  void AdjustHistgramCtlEnabled() override { Calls.push_back("AdjustHistgramCtlEnabled"); }
  void UpdateHistGram(bool) override { Calls.push_back("UpdateHistGram"); }
  void ToolButton_Click(int32_t id) override { Calls.push_back("ToolButton_Click" + std::to_string(id)); }
  void ZoomMode_Click(int32_t mode) override { Calls.push_back("ZoomMode_Click" + std::to_string(mode)); }
  void DrawForeColor() override { Calls.push_back("DrawForeColor"); }
  void RefreshColorPanel(bool) override { Calls.push_back("RefreshColorPanel"); }
  void Form_KeyUp(int32_t key, int32_t shift) override {
    Calls.push_back("Form_KeyUp" + std::to_string(key) + "," + std::to_string(shift));
  }
  // The label texts last written, by label and index.
  std::string Text(InfoLabel which, int32_t index) const {
    for (auto it = Labels.rbegin(); it != Labels.rend(); ++it)
      if (it->Which == which && it->Index == index) return it->Text;
    return "<none>";
  }
};

// A view whose drawing surface is ViewW x ViewH (rulers shown: the control is 34
// pixels larger each way), with the default settings and the zoom table.
class CanvasTest : public ::testing::Test {
 public:
  static constexpr int ViewW = 500, ViewH = 400;

  void SetUp() override {
    StartUp::InitZoomLevels();
    AppSettings::ResetToDefaults();
    MessageBoxes().Clear();
    // A child of a shown window, so that every resize reaches the view at once.
    window = std::make_unique<QWidget>();
    window->resize(900, 700);
    window->show();
    canvas = new Canvas(window.get());
    canvas->resize(ViewW + 34, ViewH + 34);
    canvas->show();
  }
  void TearDown() override {
    window.reset();
    AppSettings::ResetToDefaults();
  }

  // A document of w x h at `bits` whose pixel (x, y) is PatternPixel(x, y) (24 and 32
  // bits; 32-bit alpha `alpha`), the byte x + 7y for 8 bits.
  void Load(int32_t w, int32_t h, int32_t bits, uint8_t alpha = 255) {
    ASSERT_TRUE(canvas->CreateNewImage(w, h, bits, 0, 72, "doc"));
    CImage& img = *canvas->Cimg;
    for (int32_t y = 0; y < h; ++y) {
      uint8_t* row = img.Pointer() + int64_t(y) * img.Stride();
      for (int32_t x = 0; x < w; ++x) {
        if (bits == 8) {
          row[x] = uint8_t(x + 7 * y);
        } else {
          const int bpp = bits / 8;
          const uint32_t c = PatternPixel(x, y);
          row[x * bpp] = uint8_t(c);
          row[x * bpp + 1] = uint8_t(c >> 8);
          row[x * bpp + 2] = uint8_t(c >> 16);
          if (bpp == 4) row[x * bpp + 3] = alpha;
        }
      }
    }
    Redraw();
  }
  // Blue x, green y, red a mix, so every nearby pixel differs.
  static uint32_t PatternPixel(int32_t x, int32_t y) {
    return uint32_t(x & 0xFF) | (uint32_t(y & 0xFF) << 8) | (uint32_t((x * 3 + y * 5) & 0xFF) << 16);
  }
  void Redraw() {
    canvas->UpdateBufferImage();
    canvas->UpdateGraphics();
  }
  // Blue, green, red of a back-buffer pixel as 0xRRGGBB.
  uint32_t Buffer(int32_t x, int32_t y) const {
    const platform::DibSection* s = canvas->BackBufferBitmap();
    const uint8_t* p = s->Bits() + int64_t(y) * s->Stride() + x * 3;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
  }
  static uint32_t Bgr(int r, int g, int b) { return uint32_t(b) | uint32_t(g) << 8 | uint32_t(r) << 16; }
  // The pattern pixel as Buffer() reads it.
  static uint32_t PatternBgr(int32_t x, int32_t y) { return PatternPixel(x, y); }

  std::unique_ptr<QWidget> window;
  Canvas* canvas = nullptr;
};

}  // namespace test
