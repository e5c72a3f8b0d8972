#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QApplication>
#include <QKeyEvent>

#include "platform/settings_store.h"
#include "stub_adjust_dialog.h"
#include "view/canvas_fixture.h"

namespace test {

// A clock that moves on by Step at every reading: a timed run lasts Step milliseconds.
class SteppingClock : public adjust_ui::MillisecondClock {
 public:
  uint32_t Now() const override { return now += Step; }
  uint32_t Step = 0;
  mutable uint32_t now = 1000;
};

// A view with a document and one of the two dialogs over it, timed by hand.
template <class Dialog>
class CurvesLevelsTest : public CanvasTest {
 public:
  void SetUp() override {
    CanvasTest::SetUp();
    platform::SettingsStore::DeleteSection("Curve");
    platform::SettingsStore::DeleteSection("Level");
    platform::SettingsStore::DeleteSection("AutoOption");
  }
  void TearDown() override {
    dlg.reset();
    CanvasTest::TearDown();
  }
  // bits 8 makes a grey image; indexed turns it into an indexed one with a colour palette.
  void MakeDocument(int32_t w, int32_t h, int32_t bits, bool indexed = false) {
    Load(w, h, bits);
    if (indexed) {
      MakeIndexed(*canvas->Cimg);
      Redraw();
    }
    before = Bytes();
    beforePalette = canvas->Cimg->Palette();
  }
  void Open() {
    dlg = std::make_unique<Dialog>(*canvas);
    auto ticks = std::make_unique<FakeTicks>(20);
    Ticks = ticks.get();
    dlg->UseTiming(std::move(ticks), clock);
    ASSERT_TRUE(dlg->Load());
    dlg->show();
    QApplication::setActiveWindow(dlg.get());
  }
  // The document as the preview shows it.
  std::vector<uint8_t> Bytes() const { return PreviewedBytes(*canvas->Cimg, dlg.get()); }
  static bool SamePalette(const ColorPalette& a, const ColorPalette& b) {
    return a.Count == b.Count && std::equal(a.Entries, a.Entries + a.Count, b.Entries);
  }
  int32_t Steps() const { return canvas->History().HistoryTop(); }
  void Tick(int n) {
    for (int i = 0; i < n; ++i) Ticks->Fire();
  }
  void AltKey(int key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::AltModifier);
    QApplication::sendEvent(dlg->CmdOk(), &down);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QApplication::sendEvent(dlg->CmdOk(), &up);
  }
  // The original bytes mapped through three tables (red, green, blue; grey by green),
  // as the whole image without a selection is mapped.
  std::vector<uint8_t> Expected(const std::array<ToneTable, 3>& t) const {
    const CImage& img = *canvas->Cimg;
    std::vector<uint8_t> out = before;
    const bool grey = img.PixelFormat() == PixelFormat8bppGray;
    const int32_t bpp = grey ? 1 : 3;
    for (int32_t y = 0; y < img.Height(); ++y)
      for (int32_t x = 0; x < img.Width(); ++x) {
        uint8_t* p = out.data() + int64_t(y) * img.Stride() + x * bpp;
        if (grey) {
          p[0] = t[1][p[0]];
        } else {
          p[0] = t[2][p[0]];
          p[1] = t[1][p[1]];
          p[2] = t[0][p[2]];
        }
      }
    return out;
  }

  SteppingClock clock;
  FakeTicks* Ticks = nullptr;
  std::unique_ptr<Dialog> dlg;
  std::vector<uint8_t> before;
  ColorPalette beforePalette;
};

}  // namespace test
