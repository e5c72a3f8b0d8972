// A preview run on the pixels the view shows: the screen gets exactly what a run on the
// whole document would show it, the document is left alone, and where the view cannot
// be sampled the run takes the whole document.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include <QImage>
#include <QPushButton>
#include <QScrollBar>

#include "adjust/ui/curves_dialog.h"
#include "adjust/ui/frm_adjust.h"
#include "adjust/ui/live_preview.h"
#include "controls/text_box.h"
#include "image/selection/cselection.h"
#include "controls/xp_combox.h"
#include "support/when_shown.h"
#include "support/window/real_window.h"
#include "view/canvas_fixture.h"

namespace test {
namespace {

std::vector<uint8_t> BufferBytes(const Canvas& c) {
  const platform::DibSection* s = c.BackBufferBitmap();
  return std::vector<uint8_t>(s->Bits(), s->Bits() + size_t(s->Stride()) * size_t(s->Height()));
}

std::vector<uint8_t> ImageBytes(const CImage& img) {
  return std::vector<uint8_t>(img.Pointer(), img.Pointer() + size_t(img.Stride()) * size_t(img.Height()));
}

// A map of its own per channel, so that a mix-up of channels or pixels shows.
bool Toned(CImage& img) {
  CImage::ToneTable r, g, b;
  for (size_t i = 0; i < 256; ++i) {
    r[i] = uint8_t(255 - i);
    g[i] = uint8_t(i / 2 + 40);
    b[i] = uint8_t((i * 7) & 0xFF);
  }
  return img.Curve(r, g, b);
}

class ScreenPreviewTest : public CanvasTest {
 public:
  // What the view shows after a whole run, and what it shows after a run on the screen
  // alone, at the present zoom and scroll; the document must come out of the second as
  // it went in.
  void Compare(const char* what) {
    const std::vector<uint8_t> original = ImageBytes(*canvas->Cimg);
    std::vector<uint8_t> whole, screen;
    {
      adjust_ui::LivePreview preview;
      ASSERT_TRUE(preview.Open(*canvas, false));
      preview.Run(Toned, true);
      whole = BufferBytes(*canvas);
      EXPECT_FALSE(preview.ShownOnScreenOnly());
    }
    ASSERT_EQ(ImageBytes(*canvas->Cimg), original) << what;
    {
      adjust_ui::LivePreview preview;
      ASSERT_TRUE(preview.Open(*canvas, false));
      preview.RunOnScreen(Toned);
      screen = BufferBytes(*canvas);
      EXPECT_TRUE(preview.ShownOnScreenOnly()) << what;
      EXPECT_EQ(ImageBytes(*canvas->Cimg), original) << what;
      // A second run reuses the sample: still the same screen.
      preview.RunOnScreen(Toned);
      EXPECT_EQ(BufferBytes(*canvas), screen) << what;
    }
    EXPECT_EQ(screen, whole) << what;
    EXPECT_NE(screen, BufferBytes(*canvas)) << what << ": the closing shows the document as it was";
  }
};

TEST_F(ScreenPreviewTest, TheScreenShowsWhatAWholeRunShowsAtEveryZoomAndScroll) {
  struct Case {
    int32_t W, H, Bits;
    double Zoom;
    double ScrollX, ScrollY;  // fractions of the range, or negative to leave it
  };
  // Smaller and larger than the view, reduced (with columns skipped), 1:1 (with the
  // straight row copy) and enlarged (every column repeated), scrolled to the middle
  // and to the far end, for grey, 24 and 32 bits (over the checkerboard).
  const Case cases[] = {
      {317, 211, 24, 1.0, -1, -1},   {1203, 907, 24, 0.29, -1, -1}, {1203, 907, 24, 1.0, 0.5, 0.5},
      {1203, 907, 24, 1.0, 1.0, 1.0}, {641, 479, 24, 2.5, 0.3, 0.7}, {641, 479, 24, 0.67, -1, -1},
      {1203, 907, 32, 0.29, -1, -1}, {641, 479, 32, 3.0, 0.5, 0.2}, {1203, 907, 8, 0.5, -1, -1},
      {641, 479, 8, 1.0, 0.9, 0.1},
  };
  for (const Case& c : cases) {
    Load(c.W, c.H, c.Bits, 200);
    if (c.Bits == 8) canvas->Cimg->SetPixelFormat(PixelFormat8bppGray);
    canvas->SetZoomFactor(2, c.Zoom);
    // Offsets in view pixels, held to the scroll range by the view.
    if (c.ScrollX >= 0) canvas->SetHoriVertPos(c.ScrollX * c.W * c.Zoom, c.ScrollY * c.H * c.Zoom, false);
    Redraw();
    const std::string what = std::to_string(c.W) + "x" + std::to_string(c.H) + "x" + std::to_string(c.Bits) + " at " +
                             std::to_string(c.Zoom);
    Compare(what.c_str());
  }
}

// The view rebuilt for another reason while the screen alone holds the run: it shows the
// run on the pixels it shows now, never the document as it was.
TEST_F(ScreenPreviewTest, AViewShowingOtherPixelsShowsTheRunOnThem) {
  struct Case {
    const char* What;
    int32_t Bits;
    std::function<void(Canvas&)> Change;
  };
  const Case cases[] = {
      {"scrolled", 24, [](Canvas& c) { c.SetHoriVertPos(c.Geometry().ScrollX + 37, c.Geometry().ScrollY + 211, false); }},
      {"zoomed in", 24, [](Canvas& c) { c.SetZoomFactor(2, 1.7); }},
      {"zoomed out", 32, [](Canvas& c) { c.SetZoomFactor(2, 0.33); }},
      {"made smaller", 24, [](Canvas& c) { c.resize(ViewW - 120, ViewH - 90); }},
      {"made larger", 8, [](Canvas& c) { c.resize(ViewW + 200, ViewH + 150); }},
  };
  for (const Case& c : cases) {
    Load(1203, 907, c.Bits, 200);
    if (c.Bits == 8) canvas->Cimg->SetPixelFormat(PixelFormat8bppGray);
    canvas->resize(ViewW + 34, ViewH + 34);
    canvas->SetZoomFactor(2, 0.8);
    Redraw();
    const std::vector<uint8_t> original = ImageBytes(*canvas->Cimg);
    const view::NearestMap at = canvas->VisibleImageMap();
    std::vector<uint8_t> screen;
    {
      adjust_ui::LivePreview preview;
      ASSERT_TRUE(preview.Open(*canvas, false));
      preview.RunOnScreen(Toned);
      c.Change(*canvas);
      screen = BufferBytes(*canvas);
      EXPECT_TRUE(preview.ShownOnScreenOnly()) << c.What;
      EXPECT_EQ(ImageBytes(*canvas->Cimg), original) << c.What;
    }
    const view::NearestMap now = canvas->VisibleImageMap();
    ASSERT_TRUE(now.Cols != at.Cols || now.Rows != at.Rows) << c.What << ": the view shows other pixels";
    adjust_ui::LivePreview preview;
    ASSERT_TRUE(preview.Open(*canvas, false));
    preview.Run(Toned, true);
    EXPECT_EQ(screen, BufferBytes(*canvas)) << c.What;
  }
}

// After the dialog lets go, a rebuild draws the document again (the preview is gone).
TEST_F(ScreenPreviewTest, ARebuildAfterTheCloseOrWithThePreviewOffShowsTheDocument) {
  Load(1203, 907, 24);
  canvas->SetZoomFactor(2, 0.5);
  Redraw();
  const std::vector<uint8_t> atFirst = BufferBytes(*canvas);
  const double x = canvas->Geometry().ScrollX, y = canvas->Geometry().ScrollY;
  {
    adjust_ui::LivePreview preview;
    ASSERT_TRUE(preview.Open(*canvas, false));
    preview.RunOnScreen(Toned);
    preview.ShowOriginal();
    canvas->SetHoriVertPos(x + 50, y + 40, false);
    canvas->SetHoriVertPos(x, y, false);
    EXPECT_EQ(BufferBytes(*canvas), atFirst) << "the preview turned off";
    preview.RunOnScreen(Toned);
    ASSERT_NE(BufferBytes(*canvas), atFirst);
  }
  canvas->SetHoriVertPos(x + 50, y + 40, false);
  canvas->SetHoriVertPos(x, y, false);
  EXPECT_EQ(BufferBytes(*canvas), atFirst) << "the preview closed";
}

// A whole run before (a run the screen could not take) leaves the document as it was
// once the screen alone holds the run, for the other windows that read it.
TEST_F(ScreenPreviewTest, TheDocumentIsAsItWasWhileTheScreenAloneHoldsTheRun) {
  Load(641, 479, 24);
  const std::vector<uint8_t> original = ImageBytes(*canvas->Cimg);
  adjust_ui::LivePreview preview;
  ASSERT_TRUE(preview.Open(*canvas, false));
  preview.Run(Toned, true);
  ASSERT_NE(ImageBytes(*canvas->Cimg), original);
  preview.RunOnScreen(Toned);
  ASSERT_TRUE(preview.ShownOnScreenOnly());
  EXPECT_EQ(ImageBytes(*canvas->Cimg), original);
  // Turned off and on again: still so.
  preview.ShowOriginal();
  preview.RunOnScreen(Toned);
  EXPECT_EQ(ImageBytes(*canvas->Cimg), original);
}

TEST_F(ScreenPreviewTest, ASelectionOrAPaletteImageTakesTheWholeDocument) {
  Load(300, 200, 24);
  int32_t left = 10, top = 10, right = 100, bottom = 80;
  canvas->Selection->AddRectangle(left, top, right, bottom);
  canvas->UpdateSelection();
  const std::vector<uint8_t> original = ImageBytes(*canvas->Cimg);
  {
    adjust_ui::LivePreview preview;
    ASSERT_TRUE(preview.Open(*canvas, false));
    preview.RunOnScreen(Toned);
    EXPECT_FALSE(preview.ShownOnScreenOnly());
    EXPECT_NE(ImageBytes(*canvas->Cimg), original) << "the document holds the run";
  }
  EXPECT_EQ(ImageBytes(*canvas->Cimg), original);

  Load(300, 200, 8);
  canvas->Cimg->SetPixelFormat(PixelFormat8bppIndexed);
  Redraw();
  adjust_ui::LivePreview preview;
  ASSERT_TRUE(preview.Open(*canvas, false));
  preview.RunOnScreen(Toned);
  EXPECT_FALSE(preview.ShownOnScreenOnly());
}

TEST_F(ScreenPreviewTest, TheStatusStripShowsTheRunsTime) {
  Load(300, 200, 24);
  canvas->DrawTextToPic("");
  adjust_ui::LivePreview preview;
  ASSERT_TRUE(preview.Open(*canvas, false));
  preview.RunOnScreen(Toned);
  ASSERT_TRUE(preview.ShownOnScreenOnly());
  EXPECT_EQ(canvas->StatusText().rfind("曲线: ", 0), 0u) << canvas->StatusText();
}

// In the program's window: a document larger than the view in place of the one opened,
// patterned, shown reduced.
::Canvas& OpenLarge(test::RealWindow& w, double zoom) {
  ::Canvas& view = w.Open(w.Copy("formats/bmp/rgb24.bmp"));
  EXPECT_TRUE(view.CreateNewImage(2400, 1800, 24, 0, 72, "large"));
  CImage& img = *view.Cimg;
  for (int32_t y = 0; y < img.Height(); ++y)
    for (int32_t x = 0; x < img.Stride(); ++x) img.Pointer()[int64_t(y) * img.Stride() + x] = uint8_t(x * 7 + y * 3);
  view.SetZoomFactor(2, zoom);
  view.UpdateBufferImage();
  view.UpdateGraphics();
  return view;
}

// Through the program's window: the curves dialog, opened from its menu over a document
// larger than the view, previews on the screen's pixels with the document untouched,
// and OK leaves the document, and the view, as a run on the whole document leaves them.
TEST(ScreenPreviewInTheWindow, CurvesFromTheMenuPreviewOnTheScreenAndCommitTheWholeRun) {
  test::RealWindow w;
  ::Canvas& view = OpenLarge(w, 0.29);
  const std::vector<uint8_t> original = ImageBytes(*view.Cimg);
  std::vector<uint8_t> shown;
  bool sampled = false, untouched = false;
  test::WhenShown<adjust_ui::CurvesDialog>([&](adjust_ui::CurvesDialog& dlg) {
    dlg.CmbPreSet()->SetListIndex(3);
    sampled = dlg.Preview().ShownOnScreenOnly();
    untouched = ImageBytes(*view.Cimg) == original;
    shown = BufferBytes(view);
    dlg.CmdOk()->click();
  });
  ASSERT_TRUE(w.Trigger("Adjust", 4));
  EXPECT_TRUE(sampled);
  EXPECT_TRUE(untouched);
  EXPECT_NE(ImageBytes(*view.Cimg), original);
  EXPECT_EQ(BufferBytes(view), shown) << "the committed document shows as the preview did";
  view.Undo();
  EXPECT_EQ(ImageBytes(*view.Cimg), original);
}

// The main window resized and the view scrolled while the curves dialog previews: the
// screen shows each time what the committed document shows at the same place, the
// document untouched until OK.
TEST(ScreenPreviewInTheWindow, CurvesKeepTheirPreviewThroughAResizeAndAScroll) {
  test::RealWindow w;
  ::Canvas& view = OpenLarge(w, 0.5);
  const std::vector<uint8_t> original = ImageBytes(*view.Cimg);
  const std::vector<uint8_t> before = BufferBytes(view);
  struct Place {
    double X = 0, Y = 0;
    std::vector<uint8_t> Shown;
  } resized, scrolled;
  bool untouched = false, sampled = false;
  test::WhenShown<adjust_ui::CurvesDialog>([&](adjust_ui::CurvesDialog& dlg) {
    dlg.CmbPreSet()->SetListIndex(3);
    w.Window().resize(1100, 760);
    test::RealWindow::Settle();
    resized = {view.Geometry().ScrollX, view.Geometry().ScrollY, BufferBytes(view)};
    QScrollBar* bar = view.HoriScroll();
    bar->setValue(bar->value() + bar->pageStep());
    view.VertScroll()->setValue(view.VertScroll()->value() - 60);
    test::RealWindow::Settle();
    scrolled = {view.Geometry().ScrollX, view.Geometry().ScrollY, BufferBytes(view)};
    sampled = dlg.Preview().ShownOnScreenOnly();
    untouched = ImageBytes(*view.Cimg) == original;
    dlg.CmdOk()->click();
  });
  ASSERT_TRUE(w.Trigger("Adjust", 4));
  EXPECT_TRUE(sampled);
  EXPECT_TRUE(untouched);
  EXPECT_NE(resized.Shown.size(), before.size()) << "the view took the window's new size";
  EXPECT_NE(scrolled.X, resized.X);
  EXPECT_NE(scrolled.Y, resized.Y);
  ASSERT_NE(ImageBytes(*view.Cimg), original);
  EXPECT_EQ(BufferBytes(view), scrolled.Shown) << "after the scroll";
  view.SetHoriVertPos(resized.X, resized.Y, false);
  EXPECT_EQ(BufferBytes(view), resized.Shown) << "after the resize";
}

// Cancel after a resize and a scroll: the document as it was, and the view shows it at
// every place from then on.
TEST(ScreenPreviewInTheWindow, CurvesCancelledAfterAResizeAndAScrollShowTheDocument) {
  test::RealWindow w;
  ::Canvas& view = OpenLarge(w, 0.5);
  const std::vector<uint8_t> original = ImageBytes(*view.Cimg);
  const std::vector<uint8_t> before = BufferBytes(view);
  const double x = view.Geometry().ScrollX, y = view.Geometry().ScrollY;
  bool previewed = false;
  test::WhenShown<adjust_ui::CurvesDialog>([&](adjust_ui::CurvesDialog& dlg) {
    dlg.CmbPreSet()->SetListIndex(3);
    w.Window().resize(1100, 760);
    test::RealWindow::Settle();
    view.VertScroll()->setValue(view.VertScroll()->value() + 80);
    previewed = dlg.Preview().ShownOnScreenOnly();
    dlg.CmdCancel()->click();
  });
  ASSERT_TRUE(w.Trigger("Adjust", 4));
  EXPECT_TRUE(previewed);
  EXPECT_EQ(ImageBytes(*view.Cimg), original);
  EXPECT_FALSE(view.GetUndoState());
  w.Window().resize(1280, 900);
  test::RealWindow::Settle();
  view.SetHoriVertPos(x, y, false);
  EXPECT_EQ(BufferBytes(view), before);
}

// Through the program's window: the shadows and highlights, whose pixels read the means
// around them, preview on the screen's pixels too (each with the mean of the document
// pixel it shows), for a new amount and a new radius; what the screen showed is what the
// committed document shows, and the document is what the command gives on it.
TEST(ScreenPreviewInTheWindow, ShadowsAndHighlightsPreviewOnTheScreenWithTheDocumentsMeans) {
  test::RealWindow w;
  ::Canvas& view = OpenLarge(w, 0.29);
  const std::vector<uint8_t> original = ImageBytes(*view.Cimg);
  const CImagePtr expected = view.Cimg->CloneImage();
  ASSERT_TRUE(expected);
  std::vector<uint8_t> amountShown, radiusShown;
  bool sampled = false, untouched = false;
  test::WhenShown<adjust_ui::FrmAdjust>([&](adjust_ui::FrmAdjust& dlg) {
    const auto type = [&](int32_t box, const char* text) {
      dlg.TxtHighLow(box)->SetText(text);
      dlg.Debounce()->Flush();
    };
    type(0, "70");
    amountShown = BufferBytes(view);
    type(6, "12");
    radiusShown = BufferBytes(view);
    sampled = dlg.Preview().ShownOnScreenOnly();
    untouched = ImageBytes(*view.Cimg) == original;
    dlg.CmdOk()->click();
  });
  ASSERT_TRUE(w.Trigger("Adjust", 23));
  EXPECT_TRUE(sampled);
  EXPECT_TRUE(untouched);
  EXPECT_NE(amountShown, radiusShown) << "the radius changed what the screen shows";
  EXPECT_EQ(BufferBytes(view), radiusShown) << "the committed document shows as the preview did";
  CSelection everything;
  ASSERT_TRUE(everything.CreateNewSelection(expected->Width(), expected->Height()));
  expected->SetSelection(&everything);
  ASSERT_TRUE(expected->ShadowHighlight(70, 50, 90, 0, 50, 100, 12, 100, 100, 100));
  EXPECT_EQ(ImageBytes(*view.Cimg), ImageBytes(*expected));
  expected->DisposeResource();
}

// What the drawing surface paints, and what its picture (the view's last screen) shows
// when drawn by Qt's own conversion of its 24-bit rows.
QImage Painted(::Canvas& view) { return view.PicCanvas()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

QImage ScreenPicture(::Canvas& view) {
  platform::DibSection& s = *view.PicCanvas()->Section();
  return QImage(s.Bits(), s.Width(), s.Height(), s.Stride(), QImage::Format_BGR888).convertToFormat(QImage::Format_RGB32);
}

// The painted surface during a preview is the picture of the previewed pixels, each new
// value painted over the last (never a stale copy), and OK paints the same screen from
// the committed document; at a reduced zoom and at 100 %, where each row is one block.
TEST(ScreenPreviewInTheWindow, ThePaintedSurfaceShowsEachPreviewAndTheCommittedDocument) {
  for (const double zoom : {0.29, 1.0}) {
    test::RealWindow w;
    ::Canvas& view = OpenLarge(w, zoom);
    const QImage before = Painted(view);
    ASSERT_EQ(before, ScreenPicture(view)) << zoom;
    QImage first, second, third;
    test::WhenShown<adjust_ui::CurvesDialog>([&](adjust_ui::CurvesDialog& dlg) {
      dlg.CmbPreSet()->SetListIndex(3);
      ASSERT_TRUE(dlg.Preview().ShownOnScreenOnly());
      first = Painted(view);
      EXPECT_EQ(first, ScreenPicture(view)) << zoom;
      // Only a part asked for: that part is the new picture, the rest the last one's.
      dlg.CmbPreSet()->SetListIndex(9);
      const QRect part(40, 30, 200, 120);
      QImage partly(part.size(), QImage::Format_RGB32);
      view.PicCanvas()->render(&partly, QPoint(), QRegion(part));
      const QImage now = ScreenPicture(view);
      EXPECT_EQ(partly, now.copy(part)) << zoom;
      second = Painted(view);
      EXPECT_EQ(second, now) << zoom;
      dlg.CmbPreSet()->SetListIndex(3);
      third = Painted(view);
      dlg.CmdOk()->click();
    });
    ASSERT_TRUE(w.Trigger("Adjust", 4));
    EXPECT_NE(first, before) << zoom;
    EXPECT_NE(second, first) << zoom;
    EXPECT_EQ(third, first) << zoom;
    EXPECT_EQ(Painted(view), first) << zoom << ": the committed document paints as its preview did";
  }
}

}  // namespace
}  // namespace test
