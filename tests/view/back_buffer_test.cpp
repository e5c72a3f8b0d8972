// The composition of the back buffer: checkerboard, alpha, formats.
#include <cstring>

#include "canvas_fixture.h"
#include "image/cimage.h"
#include "view/surface_widget.h"

namespace {

class BackBuffer : public test::CanvasTest {
 protected:
  // A 32-bit document of one colour and alpha.
  void LoadSolid32(int32_t w, int32_t h, uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
    ASSERT_TRUE(canvas->CreateNewImage(w, h, 32, 0, 72, "doc"));
    CImage& img = *canvas->Cimg;
    for (int32_t y = 0; y < h; ++y) {
      uint8_t* p = img.Pointer() + y * img.Stride();
      for (int32_t x = 0; x < w; ++x, p += 4) {
        p[0] = b;
        p[1] = g;
        p[2] = r;
        p[3] = a;
      }
    }
    Redraw();
  }
};

TEST_F(BackBuffer, AlphaBlendsOverTheCheckerboardCells) {
  // 16 x 16 at 100 %, centred at (242, 192): cells of 8 from the image's corner.
  LoadSolid32(16, 16, 0, 0, 255, 128);
  const int32_t x0 = canvas->Geometry().PlacementX, y0 = canvas->Geometry().PlacementY;
  ASSERT_EQ(x0, 242);
  // White cell: 255 + (-32640 / 256 -> -127) = 128. Gray cell: 192 + (-24576 / 256) = 96
  // and 192 + (8064 / 256 -> 31) = 223.
  EXPECT_EQ(Buffer(x0, y0), Bgr(255, 128, 128));
  EXPECT_EQ(Buffer(x0 + 8, y0), Bgr(223, 96, 96));
  EXPECT_EQ(Buffer(x0, y0 + 8), Bgr(223, 96, 96));
  EXPECT_EQ(Buffer(x0 + 15, y0 + 15), Bgr(255, 128, 128));
  EXPECT_EQ(Buffer(x0 - 1, y0), Bgr(192, 192, 192));  // the background, not a cell

  LoadSolid32(16, 16, 10, 20, 30, 0);
  EXPECT_EQ(Buffer(x0, y0), Bgr(255, 255, 255));
  EXPECT_EQ(Buffer(x0 + 8, y0), Bgr(192, 192, 192));
  LoadSolid32(16, 16, 10, 20, 30, 255);
  EXPECT_EQ(Buffer(x0 + 8, y0), Bgr(30, 20, 10));
}

TEST_F(BackBuffer, CellSizeZeroIsPlainWhite) {
  AppSettings::CheckBoardSize = 0;
  AppSettings::CheckBoardFirstColor = platform::Rgb(10, 20, 30);
  AppSettings::CheckBoardSecondColor = platform::Rgb(40, 50, 60);
  LoadSolid32(16, 16, 0, 0, 0, 0);
  const int32_t x0 = canvas->Geometry().PlacementX, y0 = canvas->Geometry().PlacementY;
  for (int32_t d : {0, 8, 15}) EXPECT_EQ(Buffer(x0 + d, y0 + d), Bgr(255, 255, 255));
}

TEST_F(BackBuffer, CheckerboardIsAnchoredToTheViewNotTheImage) {
  LoadSolid32(100, 100, 0, 0, 0, 0);
  canvas->SetZoomFactor(2, 20);
  canvas->SetHoriVertPos(400, 400, false);
  const uint32_t before = Buffer(3, 3), cell = Buffer(9, 3);
  EXPECT_EQ(before, Bgr(255, 255, 255));
  EXPECT_EQ(cell, Bgr(192, 192, 192));
  // Scrolling by a pixel moves the image, not the cells.
  canvas->SetHoriVertPos(401, 400, false);
  EXPECT_EQ(Buffer(3, 3), before);
  EXPECT_EQ(Buffer(9, 3), cell);

  // An opaque column moves with the image.
  CImage& img = *canvas->Cimg;
  for (int32_t y = 0; y < 100; ++y) img.Pointer()[y * img.Stride() + 20 * 4 + 3] = 255;  // column 20: black
  canvas->SetHoriVertPos(400, 400, false);
  EXPECT_EQ(Buffer(0, 0), Bgr(0, 0, 0));  // column 20 spans content 400..419
  EXPECT_EQ(Buffer(19, 0), Bgr(0, 0, 0));
  canvas->SetHoriVertPos(401, 400, false);
  EXPECT_EQ(Buffer(18, 0), Bgr(0, 0, 0));
  EXPECT_NE(Buffer(19, 0), Bgr(0, 0, 0));
}

TEST_F(BackBuffer, RowReuseFollowsTheCheckerboardBandEvenWhenColoursShareBlue) {
  // Both cell colours have the same blue byte: a row at a band edge must still show
  // its own band under a translucent pixel.
  AppSettings::CheckBoardFirstColor = platform::Rgb(255, 0, 0);
  AppSettings::CheckBoardSecondColor = platform::Rgb(0, 255, 0);
  LoadSolid32(40, 40, 0, 0, 0, 0);
  canvas->SetZoomFactor(2, 3);  // source row 2 covers view rows 6, 7 and 8; the band changes at 8
  const int32_t x0 = canvas->Geometry().PlacementX, y0 = canvas->Geometry().PlacementY;
  EXPECT_EQ(Buffer(x0, y0 + 7), Bgr(255, 0, 0));
  EXPECT_EQ(Buffer(x0, y0 + 8), Bgr(0, 255, 0));
  EXPECT_EQ(Buffer(x0, y0 + 9), Bgr(0, 255, 0));
}

TEST_F(BackBuffer, FormatsTakeTheirOwnPaths) {
  // 8-bit grey: the bytes are levels whatever the palette says.
  Load(20, 20, 8);
  ColorPalette p = canvas->Cimg->Palette();
  for (uint32_t i = 0; i < 256; ++i) p.Entries[i] = 0xFF0000FFu;  // all blue
  canvas->Cimg->SetPalette(p);
  Redraw();
  const int32_t x0 = canvas->Geometry().PlacementX, y0 = canvas->Geometry().PlacementY;
  EXPECT_EQ(Buffer(x0 + 3, y0 + 2), Bgr(17, 17, 17));
  EXPECT_EQ(Buffer(x0 - 1, y0), Bgr(192, 192, 192));

  // 1-bit: never a checkerboard (the cell colours would show under nothing).
  AppSettings::CheckBoardFirstColor = platform::Rgb(1, 2, 3);
  ASSERT_TRUE(canvas->CreateNewImage(16, 16, 1, 0, 72, "mono"));
  Redraw();
  EXPECT_EQ(Buffer(x0 + 2, y0 + 2), Bgr(0, 0, 0));

  // An unknown format draws nothing but the background.
  canvas->Cimg->SetPixelFormat(PixelFormat16bppRGB555);
  Redraw();
  EXPECT_EQ(Buffer(x0 + 2, y0 + 2), Bgr(192, 192, 192));
}

TEST_F(BackBuffer, IndexedImagesSamplePixelCentresTheOwnCopyLeftEdges) {
  // Three pixels at 150 %: four view columns. The drawing of indexed images takes the
  // pixel under each view pixel's centre, the own copy the one under its left edge,
  // so view column 1 shows pixel 1 in one and pixel 0 in the other.
  const uint32_t colours[3] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u};  // blue, green, red
  for (const int bits : {8, 24}) {
    ASSERT_TRUE(canvas->CreateNewImage(3, 2, bits, 0, 72, "doc"));
    CImage& img = *canvas->Cimg;
    if (bits == 8) {
      ColorPalette p;
      p.Count = 3;
      for (int i = 0; i < 3; ++i) p.Entries[i] = colours[i];
      img.SetPalette(p);
      img.SetPixelFormat(PixelFormat8bppIndexed);
    }
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x) {
        uint8_t* px = img.Pointer() + y * img.Stride() + x * (bits / 8);
        if (bits == 8) {
          px[0] = uint8_t(x);
        } else {
          px[0] = uint8_t(colours[x]);
          px[1] = uint8_t(colours[x] >> 8);
          px[2] = uint8_t(colours[x] >> 16);
        }
      }
    }
    canvas->SetZoomFactor(2, 1.5);
    const int32_t x0 = canvas->Geometry().PlacementX, y0 = canvas->Geometry().PlacementY;
    ASSERT_EQ(canvas->Geometry().VisibleWidth, 4);
    const uint32_t expected = bits == 8 ? colours[1] : colours[0];
    EXPECT_EQ(Buffer(x0 + 1, y0), expected & 0xFFFFFF) << bits;
    EXPECT_EQ(Buffer(x0 + 3, y0), colours[2] & 0xFFFFFF) << bits;
  }
}

TEST_F(BackBuffer, AnotherPictureIsShownInPlaceOfTheDocument) {
  Load(20, 20, 24);
  CImagePtr other = CImage::New();
  ASSERT_TRUE(other->CreateNewImage(20, 20, 24, platform::Rgb(9, 8, 7)));
  canvas->UpdateBufferImageFromImage(other.get(), nullptr);
  const int32_t x0 = canvas->Geometry().PlacementX, y0 = canvas->Geometry().PlacementY;
  EXPECT_EQ(Buffer(x0 + 5, y0 + 5), Bgr(9, 8, 7));
  EXPECT_EQ(Buffer(0, 0), Bgr(192, 192, 192));
  // The imaging library's bitmap path, with a transparent picture: the checkerboard
  // is laid whatever the picture's format.
  CImagePtr clear = CImage::New();
  ASSERT_TRUE(clear->CreateNewImage(20, 20, 32, 0));
  canvas->UpdateBufferImageFromImage(nullptr, clear->Image());
  EXPECT_EQ(Buffer(x0, y0), Bgr(255, 255, 255));
  EXPECT_EQ(Buffer(x0 + 8, y0), Bgr(192, 192, 192));
  // The document comes back with the next redraw.
  Redraw();
  EXPECT_EQ(Buffer(x0 + 5, y0 + 5), PatternBgr(5, 5));
}

TEST_F(BackBuffer, ScreenKeepsWhatTheClipLeavesOut) {
  Load(100, 100, 24);
  canvas->SetScreenClip(platform::Region(platform::Rect{0, 0, 250, 400}));
  canvas->Cimg->FillSolidColor(0);
  Redraw();
  const platform::DibSection* screen = canvas->PicCanvas()->Section();
  auto at = [screen](int x, int y) {
    const uint8_t* p = screen->Bits() + y * screen->Stride() + x * 3;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
  };
  EXPECT_EQ(at(210, 160), 0u);                       // inside the clip: the new picture
  EXPECT_EQ(at(260, 160), PatternBgr(60, 10));       // outside: the old one
  canvas->SetScreenClip(std::nullopt);
  canvas->UpdateGraphics();
  EXPECT_EQ(at(260, 160), 0u);
}

}  // namespace
