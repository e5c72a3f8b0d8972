#include "multi_use_fixture.h"

#include <QWheelEvent>

#include "dialogs/dialog_test_support.h"

namespace test {
namespace {

using IndexPage = MultiUseTest;

// A 24-bit document of w x h whose pixels take `colours` distinct values.
void Paint(CImage& img, int32_t colours) {
  for (int32_t y = 0; y < img.Height(); ++y)
    for (int32_t x = 0; x < img.Width(); ++x) {
      const int32_t i = (y * img.Width() + x) % colours;
      uint8_t* p = img.Pointer() + int64_t(y) * img.Stride() + x * 3;
      p[0] = uint8_t(i), p[1] = uint8_t(i >> 8), p[2] = uint8_t(i * 7);
    }
}

TEST_F(IndexPage, OpensOnTheExactPaletteOrTheStoredOne) {
  Store("IndexModeSetting", "Palette", "3");
  Load(20, 20, 24);
  Paint(*canvas->Cimg, 37);
  Open("ChangeToIndexMode");
  EXPECT_EQ(ui().CmbPalette->ListIndex(), 0);
  EXPECT_EQ(ui().TxtColorAmount->Text(), "37");
  EXPECT_FALSE(ui().TxtColorAmount->Enabled());
  EXPECT_EQ(dlg->CurrentPalette().size(), 37u);
  Cancel();

  Store("IndexModeSetting", "Palette", "0");
  Load(20, 20, 24);
  Paint(*canvas->Cimg, 300);
  Open("ChangeToIndexMode");
  EXPECT_EQ(ui().CmbPalette->ListIndex(), 2);
  EXPECT_FALSE(ui().CmbPalette->ItemInfo(0)->Enabled);
  // Web: 216, 217 with the transparent entry.
  ui().CmbPalette->SetListIndex(3);
  EXPECT_EQ(ui().TxtColorAmount->Text(), "216");
  ui().ChkUseOpacity->click();
  EXPECT_EQ(ui().TxtColorAmount->Text(), "217");
  ASSERT_EQ(dlg->CurrentPalette().size(), 217u);
  EXPECT_EQ(dlg->CurrentPalette().back() >> 24, 0u);
}

TEST_F(IndexPage, ForcedColoursRaiseTheCount) {
  Load(20, 20, 24);
  Paint(*canvas->Cimg, 300);
  Open("ChangeToIndexMode");
  ui().CmbPalette->SetListIndex(6);
  TypeInto(ui().TxtColorAmount, "5");
  ui().CmbForce->SetListIndex(3);
  EXPECT_EQ(ui().TxtColorAmount->Text(), "8");
  ui().ChkUseOpacity->click();
  EXPECT_EQ(ui().TxtColorAmount->Text(), "9");
  ASSERT_EQ(dlg->CurrentPalette().size(), 9u);
  EXPECT_EQ(dlg->CurrentPalette()[0], 0xFFFFFFFFu);

  TypeInto(ui().TxtColorAmount, "16");
  ui().CmbForce->SetListIndex(2);
  const std::vector<uint32_t>& octree = dlg->OctreePalette();
  ASSERT_EQ(octree.size(), 256u);
  const std::vector<uint32_t>& pal = dlg->CurrentPalette();
  ASSERT_EQ(pal.size(), 16u);
  EXPECT_EQ(pal[0], 0xFF000000u);
  EXPECT_EQ(pal[1], 0xFFFFFFFFu);
  EXPECT_TRUE(std::equal(pal.begin() + 2, pal.end() - 1, octree.begin()));

  // Switching the dither on shows 32, off empties and disables the amount.
  ui().CmbDither->SetListIndex(2);
  EXPECT_EQ(ui().TxtDitherAmount->Text(), "32");
  EXPECT_TRUE(ui().TxtDitherAmount->Enabled());
  ui().CmbDither->SetListIndex(0);
  EXPECT_EQ(ui().TxtDitherAmount->Text(), "");
  EXPECT_FALSE(ui().TxtDitherAmount->Enabled());
}

TEST_F(IndexPage, ForcedSetLargerThanTheExactPalette) {
  Load(4, 4, 24);
  Paint(*canvas->Cimg, 3);
  Open("ChangeToIndexMode");
  ui().CmbForce->SetListIndex(3);
  EXPECT_EQ(dlg->CurrentPalette().size(), 8u);
  Ok();
  EXPECT_EQ(canvas->Cimg->PixelFormat(), PixelFormat8bppIndexed);
  EXPECT_EQ(canvas->Cimg->Palette().Count, 8u);
}

TEST_F(IndexPage, PreviewWaitsThenShowsTheIndexedImageAndCancelKeepsTheDocument) {
  Load(24, 16, 24);
  Paint(*canvas->Cimg, 300);
  const std::vector<uint8_t> before = Bytes();
  Open("ChangeToIndexMode");
  ui().CmbPalette->SetListIndex(4);
  TypeInto(ui().TxtColorAmount, "8");
  // The preview waits for a quiet spell, then is made off the window's thread.
  EXPECT_TRUE(dlg->PreviewPending());
  ASSERT_TRUE(dialog_test::WaitFor([&] { return !dlg->PreviewPending() && !dlg->PreviewRunning(); }));
  CImagePtr expected = dlg->IndexSource()->GetIndexedImage(dlg->CurrentPalette(), dlg->DitherChoice(),
                                                           dlg->PreserveExactColors(), dlg->UseOpacity(),
                                                           dlg->DitherAmountValue());
  ASSERT_TRUE(expected);
  const view::CanvasGeometry& g = canvas->Geometry();
  for (auto [x, y] : {std::pair{0, 0}, std::pair{5, 3}, std::pair{23, 15}}) {
    const uint8_t index = expected->Pointer()[y * expected->Stride() + x];
    const uint32_t argb = expected->Palette().Entries[index];
    EXPECT_EQ(Buffer(g.PlacementX + x, g.PlacementY + y), argb & 0xFFFFFF) << x << "," << y;
  }
  // Typing again while one is waiting: the last controls win, here made at once.
  TypeInto(ui().TxtColorAmount, "27");
  dlg->RunPendingPreview();
  EXPECT_EQ(dlg->CurrentPalette().size(), 27u);
  // Unchecking the preview shows the document at once.
  ui().ChkPreview->click();
  EXPECT_FALSE(dlg->PreviewPending());
  const uint8_t* p = canvas->Cimg->Pointer();
  EXPECT_EQ(Buffer(g.PlacementX, g.PlacementY), uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16);
  Cancel();
  EXPECT_EQ(Bytes(), before);
  EXPECT_EQ(canvas->Cimg->PixelFormat(), PixelFormat24bppRGB);
}

TEST_F(IndexPage, OkComputesFromTheFinalControls) {
  Load(24, 16, 24);
  Paint(*canvas->Cimg, 300);
  Open("ChangeToIndexMode");
  ui().CmbPalette->SetListIndex(4);
  TypeInto(ui().TxtColorAmount, "27");
  // The preview is still waiting when OK comes.
  CImagePtr expected = dlg->IndexSource()->GetIndexedImage(dlg->CurrentPalette(), 0, false, false, 32);
  const int32_t steps = Steps();
  Ok();
  EXPECT_EQ(Steps(), steps + 1);
  ASSERT_EQ(canvas->Cimg->PixelFormat(), PixelFormat8bppIndexed);
  EXPECT_EQ(canvas->Cimg->Palette().Count, 27u);
  EXPECT_TRUE(std::equal(expected->Pointer(), expected->Pointer() + expected->Stride() * 16, canvas->Cimg->Pointer()));
  EXPECT_EQ(Setting("IndexModeSetting", "Palette"), "4");
}

// Colours far enough apart that no nearest-colour search can mistake one for another.
uint32_t Spaced(uint32_t i) { return (i % 8) * 32 << 16 | ((i / 8) % 8) * 32 << 8 | (i / 64) * 32; }

TEST_F(IndexPage, IndexedDocumentsGoThroughOneTrueColourCopy) {
  // An 8-bit indexed document of 40 colours, and the same pixels as a 4-bit one of 12.
  for (const int32_t bits : {8, 4}) {
    SCOPED_TRACE(bits);
    const int32_t colours = bits == 4 ? 12 : 40;
    Load(10, 6, 8);
    CImage& grey = *canvas->Cimg;
    ColorPalette pal{};
    pal.Count = 256;
    for (uint32_t i = 0; i < 256; ++i) pal.Entries[i] = 0xFF000000u | Spaced(i);
    for (int32_t y = 0; y < 6; ++y)
      for (int32_t x = 0; x < 10; ++x) grey.Pointer()[y * grey.Stride() + x] = uint8_t((y * 10 + x) % colours);
    grey.SetPalette(pal);
    grey.SetPixelFormat(PixelFormat8bppIndexed);
    if (bits == 4) {
      CImagePtr four = CImage::New();
      ASSERT_TRUE(four->CreateNewImage(10, 6, 4, 0));
      for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 10; ++x) {
          const uint8_t i = grey.Pointer()[y * grey.Stride() + x];
          uint8_t& b = four->Pointer()[y * four->Stride() + x / 2];
          b = uint8_t(x % 2 ? (b & 0xF0) | i : (b & 0x0F) | (i << 4));
        }
      pal.Count = 16;
      four->SetPalette(pal);
      four->SetPixelFormat(PixelFormat4bppIndexed);
      canvas->Cimg = four;
    }
    Redraw();
    const int32_t steps = Steps();
    Open("ChangeToIndexMode");
    EXPECT_EQ(ui().CmbPalette->ListIndex(), 0);
    EXPECT_EQ(dlg->ExactColorCount(), colours);
    // The exact palette maps every pixel back to its own colour.
    Ok();
    const CImage& out = *canvas->Cimg;
    ASSERT_EQ(out.PixelFormat(), PixelFormat8bppIndexed);
    ASSERT_EQ(out.Palette().Count, uint32_t(colours));
    for (int32_t y = 0; y < 6; ++y)
      for (int32_t x = 0; x < 10; ++x)
        ASSERT_EQ(out.Palette().Entries[out.Pointer()[y * out.Stride() + x]] & 0xFFFFFF,
                  Spaced(uint32_t((y * 10 + x) % colours)));
    if (bits == 8) {
      EXPECT_EQ(Steps(), steps + 1);
      canvas->Undo();
      EXPECT_EQ(canvas->Cimg->Palette().Count, 256u);
    }
  }
}

// The index a plain search of the palette gives a pixel without dithering: the first
// searched entry of the pixel's very colour when there is one; otherwise each channel
// taken to the nearest of the sixteen levels 0, 17, ..., 255, then the entry at the least
// squared distance, the first of equals. With the transparent entry (the last) it takes
// no part in the search and takes every pixel less than half opaque; without it, a pixel
// not fully opaque is first laid over white.
uint8_t PlainNearest(const std::vector<uint32_t>& pal, bool useOpacity, int32_t r, int32_t g, int32_t b,
                     int32_t a) {
  if (useOpacity && a < 127) return uint8_t(pal.size() - 1);
  if (!useOpacity && a != 255) {
    r = r * a / 255 + 255 - a;
    g = g * a / 255 + 255 - a;
    b = b * a / 255 + 255 - a;
  }
  const size_t searched = useOpacity ? pal.size() - 1 : pal.size();
  for (size_t i = 0; i < searched; ++i)
    if ((pal[i] & 0xFFFFFF) == uint32_t(r << 16 | g << 8 | b)) return uint8_t(i);
  const int32_t lr = (r + 8) / 17 * 17, lg = (g + 8) / 17 * 17, lb = (b + 8) / 17 * 17;
  size_t best = 0;
  int64_t bestDistance = INT64_MAX;
  for (size_t i = 0; i < searched; ++i) {
    const int32_t dr = int32_t(pal[i] >> 16 & 255) - lr, dg = int32_t(pal[i] >> 8 & 255) - lg,
                  db = int32_t(pal[i] & 255) - lb;
    const int64_t d = int64_t(dr) * dr + int64_t(dg) * dg + int64_t(db) * db;
    if (d < bestDistance) bestDistance = d, best = i;
  }
  return uint8_t(best);
}

TEST_F(IndexPage, UnditheredMappingIsThePlainNearestColourSearch) {
  struct Case {
    const char* name;
    int32_t row;
    const char* count;  // typed when the row takes a count
    int32_t force;
    bool opacity;
  };
  const Case cases[] = {
      {"windows system", 2, nullptr, 0, false}, {"mac system", 1, nullptr, 0, false},
      {"web, transparent", 3, nullptr, 0, true}, {"uniform 27", 4, "27", 0, false},
      {"uniform 64, transparent", 4, "64", 0, true}, {"octree 16, black and white", 6, "16", 2, false},
      {"popularity 40, transparent", 7, "40", 4, true},
  };
  for (const int32_t bits : {24, 32}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(bits) + " bits");
      // Every byte from a generator, alpha too: all opacities, over white or transparent.
      constexpr int32_t w = 61, h = 47;
      Load(w, h, bits);
      CImage& doc = *canvas->Cimg;
      uint32_t seed = 2024;
      const int32_t bpp = bits / 8;
      for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w * bpp; ++x) {
          seed = seed * 1664525u + 1013904223u;
          doc.Pointer()[y * doc.Stride() + x] = uint8_t(seed >> 24);
        }
      Redraw();
      Open("ChangeToIndexMode");
      ui().CmbPalette->SetListIndex(c.row);
      if (c.count) TypeInto(ui().TxtColorAmount, c.count);
      if (c.force) ui().CmbForce->SetListIndex(c.force);
      if (c.opacity) ui().ChkUseOpacity->click();
      ASSERT_EQ(dlg->UseOpacity(), c.opacity);
      ASSERT_EQ(dlg->DitherChoice(), 0);
      const std::vector<uint32_t> pal = dlg->CurrentPalette();
      ASSERT_GE(pal.size(), 2u);

      CImagePtr mapped = dlg->IndexSource()->GetIndexedImage(pal, 0, false, c.opacity, 32);
      ASSERT_TRUE(mapped);
      dlg->RunPendingPreview();
      const view::CanvasGeometry& g = canvas->Geometry();
      int32_t wrong = 0, wrongOnView = 0, seenOnView = 0;
      for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
          const uint8_t* p = doc.Pointer() + y * doc.Stride() + x * bpp;
          const uint8_t want = PlainNearest(pal, c.opacity, p[2], p[1], p[0], bpp == 4 ? p[3] : 255);
          if (mapped->Pointer()[y * mapped->Stride() + x] != want && ++wrong <= 3)
            ADD_FAILURE() << "pixel " << x << "," << y << " index " << int(mapped->Pointer()[y * mapped->Stride() + x])
                          << " instead of " << int(want);
          // The view shows the entry's colour wherever it is opaque.
          if (pal[want] >> 24 != 255) continue;
          ++seenOnView;
          if (Buffer(g.PlacementX + x, g.PlacementY + y) != (pal[want] & 0xFFFFFF)) ++wrongOnView;
        }
      EXPECT_EQ(wrong, 0);
      EXPECT_GT(seenOnView, w * h / 3);
      EXPECT_EQ(wrongOnView, 0);
      Cancel();
      EXPECT_TRUE(ViewShowsDocument()) << "the preview is left on the view";
    }
  }
}

// A 512 x 512 picture of all 256 greys (and no other colour) opens on its exact palette,
// and OK gives every pixel its own grey back.
TEST_F(IndexPage, ExactPaletteOfAllGreysKeepsEveryGrey) {
  Load(512, 512, 24);
  CImage& doc = *canvas->Cimg;
  const auto grey = [](int32_t x, int32_t y) { return uint8_t((x * 7 + y * 13) & 255); };
  for (int32_t y = 0; y < 512; ++y)
    for (int32_t x = 0; x < 512; ++x) std::fill_n(doc.Pointer() + y * doc.Stride() + x * 3, 3, grey(x, y));
  Redraw();
  Open("ChangeToIndexMode");
  ASSERT_EQ(ui().CmbPalette->ListIndex(), 0);
  EXPECT_EQ(ui().TxtColorAmount->Text(), "256");
  Ok();
  const CImage& out = *canvas->Cimg;
  ASSERT_EQ(out.Palette().Count, 256u);
  int32_t wrong = 0;
  for (int32_t y = 0; y < 512; ++y)
    for (int32_t x = 0; x < 512; ++x) {
      const uint32_t c = out.Palette().Entries[out.Pointer()[y * out.Stride() + x]] & 0xFFFFFF;
      if (c != grey(x, y) * 0x010101u && ++wrong <= 3) ADD_FAILURE() << x << "," << y << ": " << std::hex << c;
    }
  EXPECT_EQ(wrong, 0);
}

// A wheel notch on a box's edit window, as the window system sends it.
void WheelNotch(controls::TextBox* box, bool away) {
  QWidget* edit = box->EditWindow();
  QWheelEvent e(QPointF(3, 3), QPointF(edit->mapToGlobal(QPoint(3, 3))), QPoint(), QPoint(0, away ? 120 : -120),
                Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(edit, &e);
}

TEST_F(IndexPage, TypingAndTheWheelGoOnWhileATwelveMegapixelPreviewIsMade) {
  Load(4000, 3000, 24);
  Open("ChangeToIndexMode");
  ui().CmbPalette->SetListIndex(4);
  ui().CmbDither->SetListIndex(2);  // diffusion, the slowest, with its amount box
  TypeInto(ui().TxtColorAmount, "64");
  // The quiet spell ends and a preview is being made off the window's thread.
  ASSERT_TRUE(dialog_test::WaitFor([&] { return dlg->PreviewRunning(); }, 30000));
  const int32_t made = dlg->PreviewsMade();

  // Twenty keys and notches, each taken at once: the box changes, the quiet spell starts
  // again, and the preview being made is neither waited for nor made again meanwhile.
  // (Its result comes back through the event loop, which does not run in between.)
  QLineEdit* count = ui().TxtColorAmount->EditWindow();
  for (int32_t i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    if (i % 2 == 0) Key(count, Qt::Key_Backspace, QString());
    else Type(count, "4");
    EXPECT_EQ(ui().TxtColorAmount->Text(), i % 2 == 0 ? "6" : "64");
    EXPECT_TRUE(dlg->PreviewPending());
    EXPECT_TRUE(dlg->PreviewRunning());
    EXPECT_EQ(dlg->PreviewsMade(), made);

    WheelNotch(ui().TxtDitherAmount, true);
    EXPECT_EQ(ui().TxtDitherAmount->Text(), std::to_string(33 + i));
    EXPECT_TRUE(dlg->PreviewPending());
    EXPECT_TRUE(dlg->PreviewRunning());
    EXPECT_EQ(dlg->PreviewsMade(), made);
  }
  // Once the typing stops, one preview more, of the last controls.
  ASSERT_TRUE(dialog_test::WaitFor([&] { return !dlg->PreviewPending() && !dlg->PreviewRunning(); }, 60000));
  EXPECT_EQ(dlg->PreviewsMade(), made + 1);
  EXPECT_EQ(dlg->CurrentPalette().size(), 64u);
  EXPECT_EQ(dlg->DitherAmountValue(), 42);
}

}  // namespace
}  // namespace test
