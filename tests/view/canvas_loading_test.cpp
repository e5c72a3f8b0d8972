// How documents enter a view and leave it; the status strip's loading read-out.
#include <climits>
#include <cstring>

#include <QTimer>

#include "canvas_fixture.h"
#include "formats/image_format.h"
#include "formats/image_save_options.h"
#include "image/cimage.h"
#include "platform/picture.h"
#include "support/test_environment.h"
#include "view/image_sources.h"
#include "view/surface_widget.h"

namespace {

using test::CanvasTest;

// Drives a view through the ways a document can enter it: file, new image, copy of another view,
// clipboard, picture object and packed bitmap, and through DisposeAll, which empties it. SaveBmp
// and PackedDib build input on disk and in memory. A load that succeeds is expected to set up
// image, selection and ants together and clear the change flag, which ExpectFreshDocument checks;
// one that fails returns false and leaves no image. The fixture's canvas outlives the locals of a
// test, so a host or time source held there is detached before the test ends.
std::string SaveBmp(const std::string& name, int32_t w, int32_t h) {
  CImagePtr img = CImage::New();
  EXPECT_TRUE(img->CreateNewImage(w, h, 24, platform::Rgb(10, 200, 30)));
  const std::string path = test::TempDir() + "/" + name;
  EXPECT_TRUE(img->SavePictureToFile(path, ImageFormatBmp, ImageSaveOptions{}));
  return path;
}

// The first three checks are fatal because later ones dereference these pointers. ASSERT returns
// only from this helper, so the caller goes on after a failure here.
void ExpectFreshDocument(const Canvas& c, int32_t w, int32_t h) {
  ASSERT_TRUE(c.Cimg);
  ASSERT_TRUE(c.Selection);
  ASSERT_TRUE(c.MarchingAnt);
  EXPECT_EQ(c.CanvasWidth(), w);
  EXPECT_EQ(c.CanvasHeight(), h);
  EXPECT_TRUE(c.Selection->UseDefaultSetting());
  // The image must refer to the view's own selection object; replacing one without the other would
  // fail here.
  EXPECT_EQ(c.Cimg->Selection(), c.Selection.get());
  EXPECT_FALSE(c.TimAnt()->isActive());
  EXPECT_FALSE(c.ImageChanged());
}

// A packed bitmap: header, `colors` table entries, then `rows` rows of `stride` bytes
// whose first byte is the row's number.
std::vector<uint8_t> PackedDib(int32_t w, int32_t h, int16_t bits, uint32_t used, uint32_t colors, int64_t stride,
                               int32_t rows, uint32_t compression = 0, uint32_t headerSize = 40) {
  // The header takes 40 bytes whatever headerSize claims: 4 x 3 at 8 bits with 16 colours gives 40
  // + 64 + 12 = 116 bytes. Sizes are taken as passed, so a block can contradict its own header.
  std::vector<uint8_t> b(size_t(40 + 4 * colors + stride * rows), 0);
  auto put = [&](size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
  put(0, headerSize);
  put(4, uint32_t(w));
  // A negative height keeps its two's complement bits: -2 is stored as 0xFFFFFFFE, which marks a
  // top-down bitmap.
  put(8, uint32_t(h));
  b[12] = 1;
  std::memcpy(&b[14], &bits, 2);
  put(16, compression);
  // The count the header claims is separate from the entries present; 256 claimed with 16 present
  // gives a table that runs past the block.
  put(32, used);
  // The colour bytes are derived differently, so that swapped channels show: entry 2 is red 6,
  // green 2, blue 253.
  for (uint32_t i = 0; i < colors; ++i) put(40 + 4 * i, 0x11000000u | (i * 3) << 16 | i << 8 | (255 - i));
  // With a stride of 0 the block ends right after the table, and a row mark would land past it.
  if (stride > 0) {
    for (int32_t r = 0; r < rows; ++r) b[size_t(40 + 4 * colors + stride * r)] = uint8_t(r + 1);
  }
  return b;
}

TEST_F(CanvasTest, CanvasLoadsAFileAndReportsTheTime) {
  test::RecordingHost host;
  canvas->SetHost(&host);
  const std::string path = SaveBmp("loaded.bmp", 60, 40);
  // 1000.4 ms at the start (rounded to 1000), 1012.7 ms at the end: 12 whole ms.
  std::vector<int64_t> times = {10004000, 10127000};
  size_t next = 0;
  // The last time is repeated if the canvas asks more than twice, so the index can't run past the
  // list. The lambda refers to locals and must be removed before they go.
  canvas->SetTimeStampSource([&] { return times[std::min(next++, times.size() - 1)]; });
  int32_t index = 0;
  ASSERT_TRUE(canvas->LoadPictureFromFile(path, index));
  ExpectFreshDocument(*canvas, 60, 40);
  EXPECT_EQ(canvas->StatusText(), "打开图像:12ms");
  EXPECT_EQ(Buffer(canvas->Geometry().PlacementX, canvas->Geometry().PlacementY), Bgr(10, 200, 30));
  // The selection read-out shows no selection.
  ASSERT_GE(host.Labels.size(), 2u);
  EXPECT_EQ(host.Labels[0].Text, "W:");
  EXPECT_EQ(host.Labels[1].Text, "H:");

  // A new image leaves the strip as it was; a file no reader takes empties the view.
  canvas->SetTimeStampSource(nullptr);
  ASSERT_TRUE(canvas->CreateNewImage(8, 8, 24, 0, 96, "新图像"));
  EXPECT_EQ(canvas->StatusText(), "打开图像:12ms");
  EXPECT_FLOAT_EQ(canvas->Cimg->Resolution(), 96);
  EXPECT_EQ(canvas->Cimg->FileName(), "新图像");
  const std::string junk = test::TempDir() + "/junk.bmp";
  FILE* f = fopen(junk.c_str(), "wb");
  fputs("not a picture", f);
  fclose(f);
  EXPECT_FALSE(canvas->LoadPictureFromFile(junk, index));
  EXPECT_FALSE(canvas->Cimg);
  EXPECT_FALSE(canvas->Selection);
  EXPECT_EQ(canvas->StatusText(), "打开图像:12ms");
  canvas->SetHost(nullptr);
}

TEST_F(CanvasTest, CanvasDisposeAllEmptiesAndANewDocumentOfTheSameSizeShows) {
  Load(50, 50, 24);
  canvas->Cimg->FlipVertical();  // one recorded step
  // One step shows as two snapshots, so the empty list expected below is a real change.
  ASSERT_EQ(canvas->History().ImageSnapshots().size(), 2u);
  // Set away from the value DisposeAll restores; otherwise the check for true below would prove
  // nothing.
  canvas->SetNeedWriteToHistory(false);
  canvas->DisposeAll();
  canvas->DisposeAll();  // twice is harmless
  EXPECT_FALSE(canvas->Cimg);
  EXPECT_TRUE(canvas->History().ImageSnapshots().empty());
  EXPECT_EQ(canvas->History().HistoryTop(), 0);
  EXPECT_FALSE(canvas->ImageChanged());
  EXPECT_TRUE(canvas->NeedWriteToHistory());
  EXPECT_EQ(canvas->BackBufferBitmap(), nullptr);
  // The same size again: the back buffer is rebuilt, not skipped.
  Load(50, 50, 24);
  ASSERT_NE(canvas->BackBufferBitmap(), nullptr);
  EXPECT_EQ(Buffer(canvas->Geometry().PlacementX + 3, canvas->Geometry().PlacementY + 4), PatternBgr(3, 4));
  // Without an image the view is plain gray.
  canvas->Cimg.reset();
  Redraw();
  EXPECT_EQ(Buffer(canvas->Geometry().PlacementX + 3, canvas->Geometry().PlacementY + 4), Bgr(192, 192, 192));
}

TEST_F(CanvasTest, CanvasDuplicateCopiesImageAndSelection) {
  Load(40, 30, 24);
  canvas->Cimg->SetFileName("/pics/a.bmp");
  Canvas copy;
  copy.resize(534, 434);
  ASSERT_TRUE(copy.CopyFormCanvas(*canvas));
  EXPECT_EQ(copy.Cimg->FileName(), "/pics/a.bmp副本");
  EXPECT_TRUE(copy.Selection->UseDefaultSetting());
  EXPECT_FALSE(copy.TimAnt()->isActive());
  EXPECT_NE(copy.Cimg.get(), canvas->Cimg.get());
  EXPECT_EQ(std::memcmp(copy.Cimg->Pointer(), canvas->Cimg->Pointer(), size_t(canvas->Cimg->Stride()) * 30), 0);

  // A moved selection comes along with its offset, and the ants run for it.
  CSelection& sel = *canvas->Selection;
  // Marks columns 5 to 14 of row 5 straight in the mask; column 9 is looked up in the copy later.
  // The raw write says nothing about a selection being present, so the next line does.
  std::memset(sel.Pointer() + 5 * sel.Stride() + 5, 255, 10);
  sel.SetUseDefaultSetting(false);
  sel.SetLeft(3);
  sel.SetTop(2);
  Canvas second;
  ASSERT_TRUE(second.CopyFormCanvas(*canvas));
  EXPECT_FALSE(second.Selection->UseDefaultSetting());
  EXPECT_EQ(second.Selection->Left(), 3);
  EXPECT_EQ(second.Selection->Top(), 2);
  EXPECT_EQ(second.Selection->Pointer()[5 * sel.Stride() + 9], 255);
  EXPECT_TRUE(second.TimAnt()->isActive());
  EXPECT_TRUE(second.MarchingAnt->Visible());
  EXPECT_EQ(second.Cimg->Selection(), second.Selection.get());
  EXPECT_TRUE(second.History().ImageSnapshots().empty());
  EXPECT_FALSE(second.ImageChanged());

  // Nothing to copy: no document and a false result.
  Canvas empty, third;
  EXPECT_FALSE(third.CopyFormCanvas(empty));
  EXPECT_FALSE(third.Cimg);
}

TEST_F(CanvasTest, CanvasClipboardNeedsAReader) {
  // The reader is a global hook. It is cleared here for the case without a reader, and again at
  // the end so that later tests don't inherit the one set below.
  view::LoadImageFromClipboard = nullptr;
  EXPECT_FALSE(canvas->LoadPictureFromClipBoard());
  EXPECT_FALSE(canvas->Cimg);
  view::LoadImageFromClipboard = [](CImage& img) { return img.CreateNewImage(9, 7, 24, 0); };
  EXPECT_TRUE(canvas->LoadPictureFromClipBoard());
  ExpectFreshDocument(*canvas, 9, 7);
  view::LoadImageFromClipboard = nullptr;
}

// A picture object becomes a new document: a bitmap at its depth, with its pixels;
// no picture empties the view. The status strip is not touched.
TEST_F(CanvasTest, CanvasTakesAPictureObject) {
  Load(20, 20, 24);
  canvas->Cimg->FlipVertical();  // one recorded step
  ASSERT_FALSE(canvas->History().ImageSnapshots().empty());
  // Set so that the false flag in ExpectFreshDocument proves a reset.
  canvas->SetImageChanged(true);
  const std::string status = canvas->StatusText();
  std::unique_ptr<platform::DibSection> bits = platform::DibSection::Create(5, 3, 24);
  ASSERT_TRUE(bits);
  std::memset(bits->Bits(), 77, size_t(bits->Stride()) * 3);
  // Ownership of the bitmap is handed on here, so bits must not be used afterwards.
  const std::shared_ptr<StdPicture> picture = StdPicture::FromBitmap(std::move(bits));
  ASSERT_TRUE(canvas->LoadPictureFormStdPicture(picture.get()));
  ExpectFreshDocument(*canvas, 5, 3);
  EXPECT_EQ(canvas->Cimg->PixelFormat(), PixelFormat24bppRGB);
  EXPECT_EQ(canvas->Cimg->Pointer()[0], 77);
  EXPECT_TRUE(canvas->History().ImageSnapshots().empty());
  EXPECT_EQ(canvas->StatusText(), status);

  EXPECT_FALSE(canvas->LoadPictureFormStdPicture(nullptr));
  EXPECT_FALSE(canvas->Cimg);
  EXPECT_FALSE(canvas->Selection);
}

TEST_F(CanvasTest, CanvasWorkingModeIsSharedByAllViews) {
  Canvas other;
  canvas->SetWorkingMode(11);
  EXPECT_EQ(other.WorkingMode(), 11);
  other.SetWorkingMode(3);
  EXPECT_EQ(canvas->WorkingMode(), 3);
}

TEST_F(CanvasTest, CanvasPackedBitmapsAreReadAsTheHeaderSays) {
  {
    // 8 bits, 16 colours used: 16 entries, pixels 40 + 64 bytes in, an indexed image;
    // a positive height stores the bottom row first.
    const platform::GlobalMemory dib(PackedDib(4, 3, 8, 16, 16, 4, 3));
    ASSERT_TRUE(canvas->LoadPictureFromDib(dib));
    EXPECT_EQ(dib.LockCount(), 0);
    ExpectFreshDocument(*canvas, 4, 3);
    EXPECT_EQ(canvas->Cimg->PixelFormat(), PixelFormat8bppIndexed);
    EXPECT_EQ(canvas->Cimg->Palette().Count, 16u);
    EXPECT_EQ(canvas->Cimg->Palette().Entries[2], 0x11000000u | 6u << 16 | 2u << 8 | 253u);
    EXPECT_EQ(canvas->Cimg->Pointer()[0], 3);  // source row 2 on top
    EXPECT_EQ(canvas->Cimg->Pointer()[2 * canvas->Cimg->Stride()], 1);
  }
  {
    // A negative height: top-down, copied as it stands.
    const platform::GlobalMemory dib(PackedDib(5, -2, 24, 0, 0, 16, 2));
    ASSERT_TRUE(canvas->LoadPictureFromDib(dib));
    EXPECT_EQ(canvas->Cimg->PixelFormat(), PixelFormat24bppRGB);
    EXPECT_EQ(canvas->CanvasHeight(), 2);
    EXPECT_EQ(canvas->Cimg->Pointer()[0], 1);
    // Five 24-bit pixels take 15 bytes, padded to 16, so offset 16 is the start of the second row.
    EXPECT_EQ(canvas->Cimg->Pointer()[16], 2);
  }
  {
    // 1 bit with no count: two entries.
    const platform::GlobalMemory dib(PackedDib(8, 1, 1, 0, 2, 4, 1));
    ASSERT_TRUE(canvas->LoadPictureFromDib(dib));
    EXPECT_EQ(canvas->Cimg->PixelFormat(), PixelFormat1bppIndexed);
    EXPECT_EQ(canvas->Cimg->Palette().Count, 2u);
  }
  {
    // The grey ramp keeps a grey image.
    std::vector<uint8_t> bytes = PackedDib(4, 1, 8, 0, 256, 4, 1);
    // The used count is 0, which at 8 bits means the full 256 entries. Giving entry i equal red,
    // green and blue of i turns the expected format from indexed to gray.
    for (uint32_t i = 0; i < 256; ++i) {
      const uint32_t grey = i << 16 | i << 8 | i;
      std::memcpy(&bytes[40 + 4 * i], &grey, 4);
    }
    ASSERT_TRUE(canvas->LoadPictureFromDib(platform::GlobalMemory(bytes)));
    EXPECT_EQ(canvas->Cimg->PixelFormat(), PixelFormat8bppGray);
  }
}

TEST_F(CanvasTest, CanvasPackedBitmapsThatCannotBeReadLeaveAnEmptyView) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // The full block is 40 + 3 * 12 = 76 bytes; one byte less leaves the last row incomplete.
  std::vector<uint8_t> shortRows = PackedDib(4, 3, 24, 0, 0, 12, 3);
  shortRows.resize(shortRows.size() - 1);
  // In the 300-colour case the entries are really there, so it is the count that must be refused.
  // The lowest height can't be negated in 32 bits, and a row of the huge size has 0x7FFFFFF * 24
  // bits, more than a signed 32-bit value holds. The partial header is one byte short of 40.
  const Case cases[] = {
      {"more colours than 8 bits address", PackedDib(4, 1, 8, 300, 300, 4, 1)},
      {"rows past the block", shortRows},
      {"colour table past the block", PackedDib(4, 1, 8, 256, 16, 4, 1)},
      {"lowest height", PackedDib(4, INT32_MIN, 24, 0, 0, 12, 0)},
      {"bit fields", PackedDib(4, 1, 32, 0, 0, 16, 1, 3)},
      {"run lengths", PackedDib(4, 1, 8, 0, 256, 4, 1, 1)},
      {"another header", PackedDib(4, 1, 24, 0, 0, 12, 1, 0, 108)},
      {"16 bits", PackedDib(4, 1, 16, 0, 0, 8, 1)},
      {"no width", PackedDib(0, 1, 24, 0, 0, 0, 1)},
      {"a header only in part", std::vector<uint8_t>(39, 0)},
      {"a huge size", PackedDib(0x7FFFFFF, 0x7FFFFFF, 24, 0, 0, 0, 0)},
  };
  for (const Case& c : cases) {
    // A document is loaded anew for each case, so a missing image afterwards shows that the failed
    // load emptied the view.
    Load(10, 10, 24);
    const platform::GlobalMemory dib(c.bytes);
    EXPECT_FALSE(canvas->LoadPictureFromDib(dib)) << c.what;
    EXPECT_FALSE(canvas->Cimg) << c.what;
    // The lock has to be given back on the failing paths as well.
    EXPECT_EQ(dib.LockCount(), 0) << c.what;
  }
}

}  // namespace
