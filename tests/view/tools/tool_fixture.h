#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <QTimer>

#include "image/cimage.h"
#include "image/pixel_format.h"
#include "settings/app_settings.h"
#include "view/canvas_fixture.h"
#include "view/tools/tool_choice.h"
#include "view/tools/tool_dispatch.h"

namespace test {

// The main window stand-in, with the tool box and colour calls recorded too.
struct ToolHost : RecordingHost {
  std::vector<int32_t> ToolClicks, ZoomModes;
  std::vector<std::pair<int32_t, int32_t>> KeyUps;
  int ForeColorDraws = 0;
  void ToolButton_Click(int32_t id) override { ToolClicks.push_back(id); }
  void ZoomMode_Click(int32_t mode) override { ZoomModes.push_back(mode); }
  void DrawForeColor() override { ++ForeColorDraws; }
  void Form_KeyUp(int32_t key, int32_t shift) override { KeyUps.push_back({key, shift}); }
};

// A view with a document, the tools' waits recorded instead of slept.
class ToolTest : public CanvasTest {
 public:
  void SetUp() override {
    CanvasTest::SetUp();
    canvas->SetHost(&host);
    view::CurrentWorkingMode = 3;
    view::CurrentSelectionTool = 1;
    view::CurrentCombineMode = 0;
    view::ToolRows = {};
    // Hard edges, so masks compare pixel for pixel.
    AppSettings::RectFeatherRadius = AppSettings::EllipseFeatherRadius = AppSettings::PolyFeatherRadius =
        AppSettings::LassoFeatherRadius = AppSettings::MagicWandFeatherRadius = 0;
    canvas->Tools().State().Sleep = [this](int32_t ms) { Waits.push_back(ms); };
  }
  void TearDown() override {
    canvas->SetHost(nullptr);
    view::CurrentWorkingMode = 0;
    CanvasTest::TearDown();
  }

  // View coordinates of the top-left corner of image pixel (x, y), and of its middle.
  int32_t VX(double x) const { return canvas->ImageToScreenX(x); }
  int32_t VY(double y) const { return canvas->ImageToScreenY(y); }

  // A left-button drag through view points, as the Part-shaped handlers get it.
  void DragPath(const std::vector<std::pair<int32_t, int32_t>>& pts, bool release = true) {
    canvas->MouseDown(1, 0, pts[0].first, pts[0].second);
    for (size_t i = 1; i < pts.size(); ++i) canvas->MouseMove(1, 0, pts[i].first, pts[i].second);
    if (release) canvas->MouseUp(1, 0, pts.back().first, pts.back().second);
  }
  void Click(int32_t x, int32_t y) {
    canvas->MouseDown(1, 0, x, y);
    canvas->MouseUp(1, 0, x, y);
  }

  // The selection mask byte at image (x, y) (offset included); 0 without a selection.
  uint8_t Mask(int32_t x, int32_t y) const {
    const CSelection& s = *canvas->Selection;
    if (s.UseDefaultSetting()) return 0;
    const int32_t mx = x - s.Left(), my = y - s.Top();
    if (mx < 0 || my < 0 || mx >= s.Width() || my >= s.Height()) return 0;
    return s.Pointer()[int64_t(my) * s.Stride() + mx];
  }
  // The selected pixels (byte > 127) as rows of '#' and '.'.
  std::string MaskPicture() const {
    std::string out;
    for (int32_t y = 0; y < canvas->CanvasHeight(); ++y) {
      for (int32_t x = 0; x < canvas->CanvasWidth(); ++x) out += Mask(x, y) > 127 ? '#' : '.';
      out += '\n';
    }
    return out;
  }
  // Expected picture: the half-open box x0..x1-1, y0..y1-1 selected.
  std::string BoxPicture(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
    std::string out;
    for (int32_t y = 0; y < canvas->CanvasHeight(); ++y) {
      for (int32_t x = 0; x < canvas->CanvasWidth(); ++x) out += (x >= x0 && x < x1 && y >= y0 && y < y1) ? '#' : '.';
      out += '\n';
    }
    return out;
  }
  std::vector<uint8_t> BufferBytes() const {
    const platform::DibSection* s = canvas->BackBufferBitmap();
    return std::vector<uint8_t>(s->Bits(), s->Bits() + s->ByteSize());
  }
  std::vector<uint8_t> ImageBytes() const {
    const CImage& img = *canvas->Cimg;
    return std::vector<uint8_t>(img.Pointer(), img.Pointer() + int64_t(img.Stride()) * img.Height());
  }
  int32_t Steps() const { return canvas->History().HistoryPosition(); }
  view::tools::GestureState& State() { return canvas->Tools().State(); }
  // Every pixel of the 24-bit document one colour (B, G, R).
  void Flat(uint8_t b, uint8_t g, uint8_t r) {
    CImage& img = *canvas->Cimg;
    for (int32_t y = 0; y < img.Height(); ++y)
      for (int32_t x = 0; x < img.Width(); ++x) Paint(x, y, b, g, r);
  }
  void Paint(int32_t x, int32_t y, uint8_t b, uint8_t g, uint8_t r) {
    CImage& img = *canvas->Cimg;
    uint8_t* p = img.Pointer() + int64_t(y) * img.Stride() + x * 3;
    p[0] = b;
    p[1] = g;
    p[2] = r;
  }

  ToolHost host;
  std::vector<int32_t> Waits;
};

}  // namespace test
