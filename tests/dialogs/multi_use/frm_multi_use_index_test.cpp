#include "multi_use_fixture.h"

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

}  // namespace
}  // namespace test
