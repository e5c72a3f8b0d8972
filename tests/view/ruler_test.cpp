// Rulers: tick spacing per zoom band, numbers, pointer markers and the origin drag.
#include <cstring>
#include <vector>

#include <QTimer>

#include "canvas_fixture.h"
#include "controls/messages/message_layer.h"
#include "image/utility_drawing.h"
#include "platform/not_mode_drawing.h"
#include "view/ruler_ticks.h"
#include "view/surface_widget.h"

namespace {

using view::TickKind;

class Ruler : public test::CanvasTest {
 protected:
  // How far down the tick at ruler x reaches from the base line: 16 long, 5 medium,
  // 3 short, 0 none (read from the horizontal ruler's pixels, above any number).
  int TickLength(int32_t x) {
    const platform::DibSection* s = canvas->HoriRuler()->Section();
    int n = 0;
    for (int32_t y = 15; y >= 0; --y) {
      const uint8_t* p = s->Bits() + y * s->Stride() + x * 3;
      if (p[0] != 0 || p[1] != 0 || p[2] != 0) break;
      ++n;
    }
    return n;
  }
  int VerticalTickLength(int32_t y) {
    const platform::DibSection* s = canvas->VertRuler()->Section();
    const uint8_t* row = s->Bits() + y * s->Stride();
    int n = 0;
    for (int32_t x = 15; x >= 0; --x, ++n) {
      if (row[x * 3] != 0) break;
    }
    return n;
  }
  std::vector<uint8_t> Bytes(const platform::DibSection* s) const {
    return std::vector<uint8_t>(s->Bits(), s->Bits() + s->ByteSize());
  }
};

TEST(RulerTicks, BandsAndTables) {
  StartUp::InitZoomLevels();
  EXPECT_EQ(view::ZoomBand(1), 0);
  EXPECT_EQ(view::ZoomBand(1.99), 0);
  EXPECT_EQ(view::ZoomBand(20), 10);
  EXPECT_EQ(view::ZoomBand(0.05), -9);
  EXPECT_EQ(view::ZoomBand(0.04), -10);
  EXPECT_EQ(view::ZoomBand(0.001), -10);
  const view::RulerTickTables t = view::InitRulerTickTables();
  EXPECT_EQ(t.MajorTickSpacing[10], 50);
  EXPECT_EQ(t.MediumTickSpacing[10], 10);
  EXPECT_EQ(t.MinorTickSpacing[10], 5);
  EXPECT_EQ(t.MediumTickSpacing[13], 10);  // band 3: medium equals long
  EXPECT_EQ(t.MediumTickSpacing[20], view::kNoMediumTicks);
  for (size_t i = 0; i < 21; ++i) {
    // The tick loop visits multiples of the short spacing only.
    EXPECT_EQ(t.MajorTickSpacing[i] % t.MinorTickSpacing[i], 0) << i;
    if (t.MediumTickSpacing[i] != view::kNoMediumTicks) {
      EXPECT_EQ(t.MediumTickSpacing[i] % t.MinorTickSpacing[i], 0);
    }
  }
}

TEST(RulerTicks, TicksMatchAVisitOfEveryPixel) {
  // The loop over the short spacing gives what a walk over every image pixel gives.
  struct Case {
    double start;
    int64_t first;
    double z;
    int32_t length;
    int32_t major, medium, minor;
  };
  for (const Case c : {Case{200, 0, 1, 500, 50, 10, 5}, Case{-7, 33, 0.0276, 900, 2000, 1000, 500},
                       Case{13, -41, 3, 500, 20, 10, 2}, Case{600, 5, 20, 500, 2, view::kNoMediumTicks, 1}}) {
    std::vector<view::RulerTick> walk;
    auto visit = [&](double x, int64_t n) {
      if (n % c.minor != 0) return;
      view::RulerTick t;
      t.X = x;
      t.Number = int32_t(n);
      t.Kind = n % c.major == 0 ? TickKind::Long
                                : (c.medium != view::kNoMediumTicks && n % c.medium == 0 ? TickKind::Medium
                                                                                         : TickKind::Short);
      walk.push_back(t);
    };
    std::vector<view::RulerTick> left;
    for (int64_t k = 1; c.start - k * c.z >= 0; ++k) {
      const size_t before = walk.size();
      visit(c.start - k * c.z, c.first - k);
      if (walk.size() > before) {
        left.insert(left.begin(), walk.back());
        walk.pop_back();
      }
    }
    std::vector<view::RulerTick> expected = left;
    walk.clear();
    for (int64_t k = 0; c.start + k * c.z <= c.length; ++k) visit(c.start + k * c.z, c.first + k);
    if (c.start > c.length && c.start >= 0) visit(c.start, c.first);
    expected.insert(expected.end(), walk.begin(), walk.end());
    const std::vector<view::RulerTick> got =
        view::RulerTicks(c.start, c.first, c.z, c.length, c.major, c.medium, c.minor);
    ASSERT_EQ(got.size(), expected.size()) << c.z;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].Number, expected[i].Number);
      EXPECT_DOUBLE_EQ(got[i].X, expected[i].X);
      EXPECT_EQ(got[i].Kind, expected[i].Kind);
    }
  }
}

TEST_F(Ruler, SpacingFollowsTheZoomBand) {
  Load(2000, 2000, 24);
  canvas->SetZoomFactor(2, 1);  // scrolled to the middle; put it back to the corner
  canvas->SetHoriVertPos(0, 0, false);
  EXPECT_EQ(TickLength(0), 16);
  EXPECT_EQ(TickLength(5), 3);
  EXPECT_EQ(TickLength(10), 5);
  EXPECT_EQ(TickLength(7), 0);
  EXPECT_EQ(TickLength(50), 16);
  EXPECT_EQ(VerticalTickLength(50), 16);
  EXPECT_EQ(VerticalTickLength(40), 5);

  canvas->SetZoomFactor(2, 20);
  canvas->SetHoriVertPos(0, 0, false);
  EXPECT_EQ(TickLength(0), 16);
  EXPECT_EQ(TickLength(20), 3);  // every image pixel
  EXPECT_EQ(TickLength(40), 16);  // every second one numbered

  canvas->SetZoomFactor(2, 0.05);  // 100 pixels wide, from view x 200
  EXPECT_EQ(TickLength(200), 16);
  EXPECT_EQ(TickLength(205), 3);   // 100 image pixels
  EXPECT_EQ(TickLength(225), 5);   // 500
  EXPECT_EQ(TickLength(250), 16);  // 1000
}

TEST_F(Ruler, NumbersCountFromTheImageEdgeBothWays) {
  Load(100, 100, 24);  // at 100 %, the image's left edge at view x 200
  EXPECT_EQ(TickLength(200), 16);
  EXPECT_EQ(TickLength(150), 16);  // -50, shown as 50
  EXPECT_EQ(TickLength(205), 3);
  // The numbers stand right of their ticks: something is written after 200 and 150.
  auto inked = [&](int32_t x0, int32_t x1) {
    const platform::DibSection* s = canvas->HoriRuler()->Section();
    int n = 0;
    for (int32_t y = 1; y < 11; ++y)
      for (int32_t x = x0; x < x1; ++x) n += s->Bits()[y * s->Stride() + x * 3] < 128;
    return n;
  };
  EXPECT_GT(inked(201, 215), 0);
  EXPECT_GT(inked(151, 165), 0);
  EXPECT_EQ(inked(170, 195), 0);  // no number between the long ticks
}

TEST_F(Ruler, OriginDragMovesTheZero) {
  Load(100, 100, 24);
  QWidget* box = canvas->ImgMark();
  // View (230, 190) is image (30, 40); the corner box sees it 17 pixels further on.
  test::Press(box, QPoint(8, 8));
  EXPECT_TRUE(canvas->MouseIsDown);
  test::Drag(box, QPoint(247, 207));
  test::Release(box, QPoint(247, 207));
  EXPECT_FALSE(canvas->MouseIsDown);
  EXPECT_EQ(canvas->RulerOriginX(), 30);
  EXPECT_EQ(canvas->RulerOriginY(), 40);
  EXPECT_EQ(TickLength(230), 16);  // 0 at column 30
  EXPECT_EQ(TickLength(280), 16);  // 50 at column 80
  EXPECT_EQ(TickLength(200), 5);   // column 0 is -30 now
  EXPECT_EQ(VerticalTickLength(190), 16);
  EXPECT_EQ(VerticalTickLength(240), 16);
  // The guides are gone from the view.
  const std::vector<uint8_t> drawn = Bytes(canvas->BackBufferBitmap());
  Redraw();
  EXPECT_EQ(drawn, Bytes(canvas->BackBufferBitmap()));

  // A drop outside the view leaves the origin.
  test::Press(box, QPoint(8, 8));
  test::Drag(box, QPoint(600, 100));
  test::Release(box, QPoint(600, 100));
  EXPECT_EQ(canvas->RulerOriginX(), 30);
  EXPECT_EQ(canvas->RulerOriginY(), 40);
  // Loading another document puts it back.
  int32_t index = 0;
  canvas->LoadPictureFromFile("/nonexistent.bmp", index);
  EXPECT_EQ(canvas->RulerOriginX(), 0);
}

TEST_F(Ruler, OriginDragRestsTheAnts) {
  Load(100, 100, 24);
  canvas->TimAnt()->start();
  test::Press(canvas->ImgMark(), QPoint(8, 8));
  EXPECT_FALSE(canvas->TimAnt()->isActive());
  test::Release(canvas->ImgMark(), QPoint(100, 100));
  EXPECT_TRUE(canvas->TimAnt()->isActive());
  canvas->TimAnt()->stop();
}

TEST_F(Ruler, PointerMarkersInvertAndRestore) {
  Load(100, 100, 24);
  const std::vector<uint8_t> clean = Bytes(canvas->HoriRuler()->Section());
  // x 147 is image column -53: no tick, no number.
  canvas->DrawRulerPointerMarks(147, 60);
  EXPECT_EQ(canvas->RulerMarkX(), 147);
  EXPECT_EQ(canvas->RulerMarkY(), 60);
  // A dotted line: every other pixel of rows 0 to 15 inverted.
  const platform::DibSection* s = canvas->HoriRuler()->Section();
  const int32_t at = 147 * 3;
  EXPECT_EQ(s->Bits()[0 * s->Stride() + at], 0);
  EXPECT_EQ(s->Bits()[1 * s->Stride() + at], 255);
  EXPECT_EQ(s->Bits()[14 * s->Stride() + at], 0);
  EXPECT_EQ(s->Bits()[15 * s->Stride() + at], 255);
  canvas->DrawRulerPointerMarks(148, 61);
  canvas->DrawRulerPointerMarks(120, 62);
  EXPECT_EQ(canvas->RulerMarkX(), 120);
  canvas->EraseRulerPointerMarks();
  EXPECT_EQ(canvas->RulerMarkX(), -100);
  EXPECT_EQ(clean, Bytes(canvas->HoriRuler()->Section()));
  // A redraw forgets the marker, so the next move shows exactly one.
  canvas->DrawRulerPointerMarks(147, 60);
  canvas->DrawRulers(true, true);
  EXPECT_EQ(canvas->RulerMarkX(), -100);
  EXPECT_EQ(clean, Bytes(canvas->HoriRuler()->Section()));
  canvas->DrawRulerPointerMarks(147, 60);
  const std::vector<uint8_t> marked = Bytes(canvas->HoriRuler()->Section());
  int changed = 0;
  for (size_t i = 0; i < marked.size(); ++i) changed += marked[i] != clean[i];
  EXPECT_EQ(changed, 8 * 3);
}

TEST_F(Ruler, PointerLeaveErasesTheMarkersAndResetsTheReadOuts) {
  test::RecordingHost host;
  host.Page = ICanvasHost::kInfoPage;
  canvas->SetHost(&host);
  AppSettings::SelectedModeOne = 0;  // grey: one label
  AppSettings::SelectedModeTwo = 4;  // CMYK: four
  Load(100, 100, 24);
  const std::vector<uint8_t> clean = Bytes(canvas->VertRuler()->Section());
  test::SendMouse(canvas->PicCanvas(), QEvent::MouseMove, QPoint(40, 60), Qt::NoButton, Qt::NoButton);
  EXPECT_TRUE(canvas->MouseInside());
  canvas->DrawRulerPointerMarks(147, 63);
  host.Labels.clear();
  platform::SendMessage(platform::HandleOf(canvas->PicCanvas()), platform::WM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(canvas->MouseInside());
  EXPECT_EQ(canvas->RulerMarkY(), -100);
  EXPECT_EQ(clean, Bytes(canvas->VertRuler()->Section()));
  using L = ICanvasHost::InfoLabel;
  std::vector<std::pair<L, std::string>> got;
  for (const auto& l : host.Labels) got.push_back({l.Which, std::to_string(l.Index) + l.Text});
  const std::vector<std::pair<L, std::string>> expected = {
      {L::ColorModeOne, "0K:     "}, {L::ColorModeTwo, "0C:     "}, {L::ColorModeTwo, "1M:     "},
      {L::ColorModeTwo, "2Y:     "}, {L::ColorModeTwo, "3K:     "}, {L::PositionX, "0X:     "},
      {L::PositionY, "0Y:     "}};
  EXPECT_EQ(got, expected);
  canvas->SetHost(nullptr);
}

TEST(RulerMarkerLines, InvertingTwiceRestoresEveryByte) {
  const platform::Pen dotted = Utility::CreateLinePen(1).value();
  const platform::Pen dashed = Utility::CreateLinePen(0).value();
  const platform::Pen solid = Utility::CreateLinePen(2).value();
  for (const int bits : {8, 24, 32}) {
    auto section = platform::DibSection::Create(40, 30, bits);
    for (int64_t i = 0; i < section->ByteSize(); ++i) section->Bits()[i] = uint8_t(i * 7);
    platform::Dc dc;
    dc.Select(section.get());
    const std::vector<uint8_t> before(section->Bits(), section->Bits() + section->ByteSize());
    for (int pass = 0; pass < 2; ++pass) {
      for (const platform::Pen* pen : {&dotted, &dashed, &solid}) {
        platform::InvertingPen p(dc, *pen);
        p.MoveTo(-5, 3);
        p.LineTo(45, 17);  // runs off both sides
        p.LineTo(20, 29);
        p.LineTo(20, 0);
      }
    }
    EXPECT_EQ(before, std::vector<uint8_t>(section->Bits(), section->Bits() + section->ByteSize())) << bits;
  }
}

TEST(RulerMarkerLines, EndPointsAndDashes) {
  auto section = platform::DibSection::Create(20, 4, 24);
  platform::Dc dc;
  dc.Select(section.get());
  auto inverted = [&](int x, int y) { return section->Bits()[y * section->Stride() + x * 3] == 255; };
  // Solid: the end point is not drawn; connected segments touch their joint once.
  platform::InvertLine(dc, Utility::CreateLinePen(2).value(), 0, 0, 5, 0);
  for (int x = 0; x < 5; ++x) EXPECT_TRUE(inverted(x, 0)) << x;
  EXPECT_FALSE(inverted(5, 0));
  // The rubber-band pen skips four and draws four, starting with the skip.
  platform::InvertLine(dc, Utility::CreateLinePen(0).value(), 0, 1, 16, 1);
  for (int x = 0; x < 16; ++x) EXPECT_EQ(inverted(x, 1), (x / 4) % 2 == 1) << x;
  // Single dots.
  platform::InvertingPen p(dc, Utility::CreateLinePen(1).value());
  p.MoveTo(0, 2);
  p.LineTo(5, 2);
  p.LineTo(9, 2);  // the pattern runs on over the joint
  for (int x = 0; x < 10; ++x) EXPECT_EQ(inverted(x, 2), x % 2 == 0) << x;
}

}  // namespace
