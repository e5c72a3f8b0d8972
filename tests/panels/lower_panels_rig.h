#pragma once
// A stand-in for the main window under the lower side panel: the side panel with its
// lower area and tab strip, one document view, and the calls the pages make of the
// window recorded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QPixmap>
#include <QWidget>

#include "controls/cool_tabs.h"
#include "image/cimage.h"
#include "panels/histogram/histogram_panel.h"
#include "panels/info/info_panel.h"
#include "panels/navigator/navigator_panel.h"
#include "panels/side_panel/lower_panel_host.h"
#include "panels/side_panel/lower_panels.h"
#include "settings/app_settings.h"
#include "support/recording_message_box.h"
#include "view/canvas.h"
#include "view/zoom_levels.h"

namespace test {

class LowerPanelsHost : public panels::LowerPanelHost {
 public:
  LowerPanelsHost() {
    window.resize(1000, 700);
    panel = new QWidget(&window);
    panel->setGeometry(790, 31, 210, 669);
    area = new QWidget(panel);
    area->setGeometry(1, 160, 208, 500);
    tabs = new controls::CoolTabs(area);
    tabs->SetTabAmount(3);
    tabs->resize(208, 18);
    canvas = new Canvas(&window);
    canvas->setGeometry(0, 0, 534, 434);
    window.show();
  }

  Canvas* ActiveView() const override { return active; }
  std::vector<Canvas*> OpenViews() const override { return active ? std::vector<Canvas*>{active} : std::vector<Canvas*>{}; }
  COLORREF PenColor() const override { return pen; }
  QPixmap Picture(const std::string& name) const override {
    // Zoom buttons of a known size; the other pictures are missing.
    if (name.rfind("PanZoom", 0) != 0) return QPixmap();
    QPixmap p(22, 17);
    p.fill(Qt::gray);
    return p;
  }
  void SetPanelWidth(int width) override {
    panelWidth = width;
    widths.push_back(width);
  }
  void SetLowerAreaTop(int top) override { lowerTop = top; }
  bool& ShowStatistics() override { return showStatistics; }
  bool& UseOriginalColor() override { return useOriginalColor; }

  QWidget window;
  QWidget* panel = nullptr;
  QWidget* area = nullptr;
  controls::CoolTabs* tabs = nullptr;
  Canvas* canvas = nullptr;
  Canvas* active = nullptr;  // null: no document
  COLORREF pen = 0x0000FF;
  int panelWidth = 210, lowerTop = 160;
  std::vector<int> widths;
  bool showStatistics = true, useOriginalColor = false;
};

// The three pages over the stand-in, with the default settings and the zoom steps.
class LowerPanelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartUp::InitZoomLevels();
    AppSettings::ResetToDefaults();
    MessageBoxes().Clear();
    host = std::make_unique<LowerPanelsHost>();
    pages = new panels::LowerPanels(host->area, host->tabs, host->panel, *host);
  }
  void TearDown() override {
    host.reset();
    AppSettings::ResetToDefaults();
  }

  panels::NavigatorPanel& Nav() const { return pages->Navigator(); }
  panels::HistogramPanel& Hist() const { return pages->Histogram(); }
  panels::InfoPanel& Info() const { return pages->Info(); }

  // A w x h document at `bits` filled by fill(x, y) -> 0xRRGGBB (the low byte for 8 bits),
  // active and shown at its best position.
  template <class Fill>
  CImage& Open(int32_t w, int32_t h, int32_t bits, Fill fill) {
    Canvas& v = *host->canvas;
    EXPECT_TRUE(v.CreateNewImage(w, h, bits, 0, 72, "doc"));
    CImage& img = *v.Cimg;
    const int bpp = bits / 8;
    for (int32_t y = 0; y < h; ++y) {
      uint8_t* row = img.Pointer() + int64_t(y) * img.Stride();
      for (int32_t x = 0; x < w; ++x) {
        const uint32_t c = fill(x, y);
        if (bits == 8) {
          row[x] = uint8_t(c);
          continue;
        }
        if (bits < 8) continue;
        row[x * bpp] = uint8_t(c);
        row[x * bpp + 1] = uint8_t(c >> 8);
        row[x * bpp + 2] = uint8_t(c >> 16);
        if (bpp == 4) row[x * bpp + 3] = 255;
      }
    }
    v.UpdateBufferImage();
    v.UpdateGraphics();
    host->active = &v;
    return img;
  }
  CImage& Open(int32_t w, int32_t h, int32_t bits = 24) {
    return Open(w, h, bits, [](int32_t x, int32_t y) { return uint32_t(x & 0xFF) | uint32_t(y & 0xFF) << 8; });
  }

  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& r : MessageBoxes().Shown) texts.push_back(r.Prompt);
    return texts;
  }

  std::unique_ptr<LowerPanelsHost> host;
  panels::LowerPanels* pages = nullptr;
};

}  // namespace test
