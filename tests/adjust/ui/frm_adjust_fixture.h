#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "adjust/ui/curves_levels_frame.h"
#include "adjust/ui/frm_adjust.h"
#include "adjust/ui/picture_slider.h"
#include "platform/settings_store.h"
#include "stub_adjust_dialog.h"
#include "view/canvas_fixture.h"

namespace test {

// The gradient editor and the colour picker answered by the test.
class FakeAdjustServices : public adjust_ui::FrmAdjustServices {
 public:
  void EditGradient(QWidget*) override { ++GradientEdits; }
  bool PickColor(QWidget*, COLORREF color, const QString& caption, COLORREF& picked) override {
    Picks.push_back({color, caption.toStdString()});
    picked = Answer;
    return !Cancel;
  }
  struct Pick {
    COLORREF Start;
    std::string Caption;
  };
  int GradientEdits = 0;
  std::vector<Pick> Picks;
  COLORREF Answer = 0;
  bool Cancel = false;
};

// The dialog with its operation calls recorded before they run.
class RecordingFrmAdjust : public adjust_ui::FrmAdjust {
 public:
  using FrmAdjust::FrmAdjust;
  std::vector<adjust_ui::AdjustCall> Calls;

 protected:
  bool Perform(CImage& img, const adjust_ui::AdjustCall& call) override {
    Calls.push_back(call);
    return FrmAdjust::Perform(img, call);
  }
};

inline void Mouse(QWidget* w, QEvent::Type type, QPointF p, Qt::MouseButton button = Qt::LeftButton) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
  QMouseEvent e(type, p, w->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : button,
                type == QEvent::MouseMove && button == Qt::NoButton ? Qt::NoButton : held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// A press and release at x on a slider picture.
inline void ClickAt(QWidget* w, double x) {
  Mouse(w, QEvent::MouseButtonPress, QPointF(x, 4));
  Mouse(w, QEvent::MouseButtonRelease, QPointF(x, 4));
}

// Cancel with Alt held: the reset of an adjustment dialog.
inline void AltCancel(adjust_ui::AdjustDialog& dialog) {
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
  QApplication::sendEvent(&dialog, &down);
  dialog.CmdCancel()->click();
  QKeyEvent up(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
  QApplication::sendEvent(&dialog, &up);
}

class FrmAdjustTest : public CanvasTest {
 public:
  void SetUp() override {
    CanvasTest::SetUp();
    for (const adjust_ui::AdjustMode& m : adjust_ui::AdjustModes()) platform::SettingsStore::DeleteSection(m.Key);
  }
  void TearDown() override {
    dlg.reset();
    CanvasTest::TearDown();
  }
  // A w x h document of `bits` (24, 32, 8 grey); indexed turns 8 bits into an indexed
  // image with a palette of colours, and bits 4 makes a 4-bit indexed one.
  void MakeDocument(int32_t w, int32_t h, int32_t bits, bool indexed = false) {
    if (bits == 4) {
      ASSERT_TRUE(canvas->CreateNewImage(w, h, 4, 0, 72, "doc"));
      Redraw();
    } else {
      Load(w, h, bits);
    }
    if (indexed) {
      MakeIndexed(*canvas->Cimg);
      Redraw();
    }
    before = Bytes();
    beforePalette = canvas->Cimg->Palette();
  }
  void Open(const std::string& key) {
    dlg = std::make_unique<RecordingFrmAdjust>(*canvas, key, services);
    auto ticks = std::make_unique<FakeTicks>(30);
    Ticks = ticks.get();
    dlg->UseTiming(std::move(ticks), clock);
    ASSERT_TRUE(dlg->Load());
    dlg->show();
    QApplication::setActiveWindow(dlg.get());
  }
  // The document as the preview shows it.
  std::vector<uint8_t> Bytes() const { return PreviewedBytes(*canvas->Cimg, dlg.get()); }
  int32_t Steps() const { return canvas->History().HistoryTop(); }
  void Tick(int n) {
    for (int i = 0; i < n; ++i) Ticks->Fire();
  }
  void ClickReset() { AltCancel(*dlg); }
  std::vector<int32_t> LastArgs() const { return dlg->Calls.empty() ? std::vector<int32_t>{} : dlg->Calls.back().Args; }

  FakeClock clock;
  FakeTicks* Ticks = nullptr;
  FakeAdjustServices services;
  std::unique_ptr<RecordingFrmAdjust> dlg;
  std::vector<uint8_t> before;
  ColorPalette beforePalette;
};

}  // namespace test
