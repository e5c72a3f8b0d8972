#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QApplication>
#include <QPushButton>

#include "platform/settings_store.h"
#include "stub_adjust_dialog.h"
#include "view/canvas_fixture.h"

namespace test {

// A view with a document and the stand-in dialog over it, opened and shown.
class AdjustDialogTest : public CanvasTest {
 public:
  void SetUp() override {
    CanvasTest::SetUp();
    platform::SettingsStore::DeleteSection("StubAdjust");
  }
  void TearDown() override {
    dlg.reset();
    CanvasTest::TearDown();
  }
  // A w x h document: 24 or 32 bits with the pattern, or (bits 8) an indexed one whose
  // palette is made of colours.
  void MakeDocument(int32_t w, int32_t h, int32_t bits) {
    Load(w, h, bits);
    if (bits == 8) {
      MakeIndexed(*canvas->Cimg);
      Redraw();
    }
    before = Bytes();
    beforePalette = canvas->Cimg->Palette();
  }
  void Open(bool paletteOnly = false, bool runAtOpening = false) {
    dlg = std::make_unique<StubAdjustDialog>(*canvas, clock, paletteOnly, runAtOpening);
    ASSERT_TRUE(dlg->Load());
    dlg->show();
    dlg->activateWindow();
    QApplication::setActiveWindow(dlg.get());
  }
  std::vector<uint8_t> Bytes() const { return PixelBytes(*canvas->Cimg); }
  static bool SamePalette(const ColorPalette& a, const ColorPalette& b) {
    return a.Count == b.Count && std::equal(a.Entries, a.Entries + a.Count, b.Entries);
  }
  int32_t Steps() const { return canvas->History().HistoryTop(); }
  // Ticks until the countdown runs (at most n).
  void Tick(int n) {
    for (int i = 0; i < n; ++i) dlg->Ticks->Fire();
  }
  // The back-buffer pixel showing image pixel (x, y) at the view's present zoom of 1.
  uint32_t Shown(int32_t x, int32_t y) const {
    const view::CanvasGeometry& g = canvas->Geometry();
    return Buffer(g.PlacementX + x, g.PlacementY + y);
  }

  FakeClock clock;
  std::unique_ptr<StubAdjustDialog> dlg;
  std::vector<uint8_t> before;
  ColorPalette beforePalette;
};

}  // namespace test
