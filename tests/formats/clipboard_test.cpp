/*
 * Moves pictures through the clipboard and through StdPicture objects and compares the bytes on
 * either side. Copy tests let CImage write a packed bitmap and read the block back, while paste
 * tests build a block or MIME data by hand, place it on the clipboard and load it. The clipboard
 * is one shared resource, so helpers open it, do one thing and close it again, and an image cannot
 * copy or paste while a test holds it open. The remaining tests load drawings, icons, bitmaps and
 * encoded files without a paste.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <cstring>

#include "image/cimage.h"
#include "image/selection/cselection.h"
#include "formats/utility_codecs.h"
#include "image/utility_pixel.h"
#include "platform/clipboard.h"
#include "platform/picture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Bitmap headers are little-endian, so the value is put together byte by byte, whatever the byte
// order of the machine. The caller must make sure that at + 3 lies inside the block.
uint32_t U32(const Bytes& b, size_t at) {
  return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) | (uint32_t(b[at + 3]) << 24);
}
void Put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// The fill runs over the stride and not the width, so padding bytes hold a pattern too and whole
// rows can be compared with memcmp. Here x counts bytes: at 24 bits, pixel 3 starts at x = 9.
CImagePtr Make(int32_t w, int32_t h, int bits) {
  CImagePtr img = CImage::New();
  EXPECT_TRUE(img->CreateNewImage(w, h, bits, 0));
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < img->Stride(); ++x) img->Pointer()[int64_t(y) * img->Stride() + x] = uint8_t(x * 5 + y * 17);
  return img;
}

// Without a bitmap on the clipboard the result is an empty vector. Callers should check the size
// before indexing, as U32 does no range check.
Bytes ClipboardDibBlock() {
  EXPECT_TRUE(platform::Clipboard::Open());
  std::optional<platform::Clipboard::Dib> dib = platform::Clipboard::GetDib();
  platform::Clipboard::Close();
  return dib ? dib->Block : Bytes();
}

// The clipboard is emptied before the block is set, so no format from an earlier test remains to
// be pasted instead.
void PutDib(const Bytes& block) {
  ASSERT_TRUE(platform::Clipboard::Open());
  platform::Clipboard::Empty();
  platform::Clipboard::SetDib(block);
  platform::Clipboard::Close();
}

// A packed bitmap with a 40-byte header.
Bytes Header(int32_t w, int32_t h, int bits, uint32_t colours = 0, uint32_t compression = 0) {
  // Fields that are not set stay 0, among them the image size at 20. Offset 12 is the plane count,
  // 14 the bit depth, 16 the compression and 32 the number of palette entries. The caller appends
  // palette and rows.
  Bytes b(40, 0);
  Put32(b, 0, 40);
  Put32(b, 4, uint32_t(w));
  Put32(b, 8, uint32_t(h));
  b[12] = 1;
  b[14] = uint8_t(bits);
  Put32(b, 16, compression);
  Put32(b, 32, colours);
  return b;
}

// The right and bottom edges are inclusive: columns 10 to 19 make 10 pixels. The mask has to be
// filled before UpdateSelectionRegion, which has to see the finished mask.
void SelectRect(CImage& img, CSelection& sel, int32_t l, int32_t t, int32_t r, int32_t b, uint8_t value) {
  ASSERT_TRUE(sel.CreateNewSelection(img.Width(), img.Height()));
  for (int32_t y = t; y <= b; ++y) std::memset(sel.Pointer() + int64_t(y) * sel.Stride() + l, value, size_t(r - l + 1));
  sel.SetUseDefaultSetting(false);
  sel.UpdateSelectionRegion();
  img.SetSelection(&sel);
}

}  // namespace

TEST(ClipboardCopy, WholeImageGoesOutBottomRowFirst) {
  CImagePtr img = Make(7, 5, 24);
  img->CopyToClipBoard();
  const Bytes b = ClipboardDibBlock();
  // Seven pixels take 21 bytes, padded to 24, so the block has 40 + 24 * 5 = 160 bytes.
  ASSERT_EQ(b.size(), 40u + size_t(img->Stride()) * 5);
  EXPECT_EQ(U32(b, 0), 40u);
  EXPECT_EQ(U32(b, 4), 7u);
  EXPECT_EQ(U32(b, 8), 5u);
  EXPECT_EQ(b[14], 24);
  EXPECT_EQ(U32(b, 16), 0u);
  // The first row behind the header is image row 4, the bottom one.
  EXPECT_EQ(0, std::memcmp(b.data() + 40, img->Pointer() + 4 * img->Stride(), size_t(img->Stride())));
  // Other programs see the same picture.
  const QImage shown = QGuiApplication::clipboard()->image();
  ASSERT_EQ(shown.width(), 7);
  // Pixel (3, 2) starts 3 * 3 bytes into row 2. Bytes are stored blue, green, red, hence the
  // reversed indices for qRgb.
  const uint8_t* p = img->Pointer() + 2 * img->Stride() + 3 * 3;
  EXPECT_EQ(shown.pixel(3, 2), qRgb(p[2], p[1], p[0]));
  ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat("image/bmp"));
  const QByteArray bmp = QGuiApplication::clipboard()->mimeData()->data("image/bmp");
  // The image/bmp form is the same block with a 14-byte file header in front.
  EXPECT_EQ(bmp.size(), qsizetype(b.size() + 14));
  // Both images are converted to one format first, since QImage also compares formats.
  EXPECT_TRUE(QImage::fromData(bmp, "BMP").convertToFormat(QImage::Format_RGB32) == shown.convertToFormat(QImage::Format_RGB32));
}

TEST(ClipboardCopy, SelectedPartIsThirtyTwoBitWithTheMaskAsAlpha) {
  // The value 128 shows that the mask is copied as it is and that colours are not scaled by it,
  // because the colour bytes are compared unchanged below.
  for (uint8_t value : {uint8_t(255), uint8_t(128)}) {
    CImagePtr img = Make(40, 40, 24);
    CSelection sel;
    SelectRect(*img, sel, 10, 10, 19, 29, value);
    img->CopyToClipBoard();
    const Bytes b = ClipboardDibBlock();
    // The block covers the selection and not the whole image: 10 columns of 4 bytes and 20 rows
    // make 800 bytes behind the header.
    ASSERT_EQ(b.size(), 40u + 10 * 4 * 20);
    EXPECT_EQ(U32(b, 4), 10u);
    EXPECT_EQ(U32(b, 8), 20u);
    EXPECT_EQ(b[14], 32);
    for (size_t i = 40; i < b.size(); i += 4) ASSERT_EQ(b[i + 3], value);
    // Block row 0 is image row 29, starting at column 10.
    const uint8_t* src = img->Pointer() + 29 * img->Stride() + 30;
    EXPECT_EQ(Bytes(b.begin() + 40, b.begin() + 43), Bytes(src, src + 3));
    // The selection is declared after the image and so is destroyed first; it is detached here
    // while both still exist.
    img->SetSelection(nullptr);
  }
}

TEST(ClipboardCopy, PaletteImagesCarryTheirTableAndItsTrueLength) {
  CImagePtr grey = Make(5, 3, 8);
  grey->CopyToClipBoard();
  Bytes b = ClipboardDibBlock();
  EXPECT_EQ(U32(b, 32), 256u);
  // Five pixels pad to 8 bytes, so the total is 40 + 1024 + 24 = 1088.
  EXPECT_EQ(b.size(), 40u + 1024 + size_t(grey->Stride()) * 3);
  // No palette was set, so the table is the grey ramp: entry 77 is 0x4D in each colour, with alpha
  // 255.
  EXPECT_EQ(U32(b, 40 + 4 * 77), 0xFF4D4D4Du);

  CImagePtr mono = Make(13, 4, 1);
  mono->CopyToClipBoard();
  b = ClipboardDibBlock();
  EXPECT_EQ(U32(b, 32), 2u);
  // Two entries fill bytes 40 to 47. The second is white, and the rows start at 48.
  EXPECT_EQ(U32(b, 44), 0xFFFFFFFFu);
  EXPECT_EQ(0, std::memcmp(b.data() + 48, mono->Pointer() + 3 * mono->Stride(), size_t(mono->Stride())));

  // 64 colours: readers must find the rows right behind the 64 entries.
  CImagePtr indexed = Make(9, 6, 8);
  ColorPalette pal;
  pal.Count = 64;
  for (uint32_t i = 0; i < 64; ++i) pal.Entries[i] = Utility::PackColor(255, uint8_t(i * 4), uint8_t(255 - i), 7);
  indexed->SetPalette(pal);
  indexed->SetPixelFormat(PixelFormat8bppIndexed);
  // Nine of the 12 bytes in a row are overwritten. The other three keep the pattern from Make, so
  // the final memcmp also needs the padding to survive the trip.
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 9; ++x) indexed->Pointer()[y * indexed->Stride() + x] = uint8_t((x + y * 9) % 64);
  indexed->CopyToClipBoard();
  b = ClipboardDibBlock();
  EXPECT_EQ(U32(b, 32), 64u);
  // The table takes 64 * 4 = 256 bytes and not 1024, and the rows add 12 * 6 = 72, which makes
  // 368.
  EXPECT_EQ(b.size(), 40u + 256 + size_t(indexed->Stride()) * 6);
  CImage back;
  ASSERT_TRUE(back.LoadPictureFromClipBoard());
  EXPECT_EQ(back.PixelFormat(), PixelFormat8bppIndexed);
  EXPECT_EQ(back.Palette().Count, 64u);
  EXPECT_EQ(back.Palette().Entries[10], pal.Entries[10]);
  EXPECT_EQ(0, std::memcmp(back.Pointer(), indexed->Pointer(), size_t(indexed->Stride()) * 6));
}

TEST(ClipboardCopy, SixteenBitImagesWriteTheirRows) {
  CImagePtr img = Make(6, 4, 16);
  img->CopyToClipBoard();
  const Bytes b = ClipboardDibBlock();
  // The exact size leaves no room for colour masks between header and rows: 40 + 12 * 4 = 88.
  ASSERT_EQ(b.size(), 40u + size_t(img->Stride()) * 4);
  EXPECT_EQ(b[14], 16);
  CImage back;
  ASSERT_TRUE(back.LoadPictureFromClipBoard());
  EXPECT_EQ(back.PixelFormat(), PixelFormat16bppRGB555);
  EXPECT_EQ(0, std::memcmp(back.Pointer(), img->Pointer(), size_t(img->Stride()) * 4));
}

TEST(ClipboardPaste, PaletteBlocksBecomeIndexedOrGrey) {
  // 8 bits with 16 colours, other programs' zero fourth bytes.
  Bytes b = Header(3, 2, 8, 16);
  // Entries are stored blue, green, red, unused. Entry 15 is 15, 30, 45, 0 and must load as red
  // 45, green 30, blue 15 with alpha 255, so the zero fourth byte is not taken as alpha.
  for (int i = 0; i < 16; ++i) b.insert(b.end(), {uint8_t(i), uint8_t(2 * i), uint8_t(3 * i), 0});
  // Three pixels plus one padding byte per row. The row 0, 1, 15 comes first and so ends up at the
  // bottom.
  b.insert(b.end(), {0, 1, 15, 0, 2, 3, 4, 0});
  PutDib(b);
  CImage img;
  ASSERT_TRUE(img.LoadPictureFromClipBoard());
  EXPECT_EQ(img.PixelFormat(), PixelFormat8bppIndexed);
  EXPECT_EQ(img.Palette().Count, 16u);
  EXPECT_EQ(img.Palette().Entries[15], Utility::PackColor(255, 45, 30, 15));
  EXPECT_EQ(img.Pointer()[0], 2);  // last block row is the top row
  EXPECT_EQ(img.Pointer()[img.Stride() + 2], 15);

  // A colour count of 0 at 8 bits stands for the full 256 entries, so the rows are expected behind
  // 1024 bytes of table.
  Bytes g = Header(2, 2, 8, 0);
  // Entry i is grey level i, which is what makes the result a grey image and not an indexed one.
  for (int i = 0; i < 256; ++i) g.insert(g.end(), {uint8_t(i), uint8_t(i), uint8_t(i), 0});
  // Two rows of two pixels, each padded to 4 bytes.
  g.resize(g.size() + 8, 9);
  PutDib(g);
  ASSERT_TRUE(img.LoadPictureFromClipBoard());
  EXPECT_EQ(img.PixelFormat(), PixelFormat8bppGray);
}

TEST(ClipboardPaste, NegativeHeightGivesTheSameUprightImage) {
  CImagePtr src = Make(5, 4, 32);
  src->CopyToClipBoard();
  Bytes up = ClipboardDibBlock();
  Bytes down = up;
  // The cast stores -4 as 0xFFFFFFFC, which marks the rows as running top to bottom.
  Put32(down, 8, uint32_t(-4));
  const size_t stride = 20;
  // Row i is taken from row 3 - i, so the reversed rows and the negative height cancel out and
  // both blocks describe one picture.
  for (int i = 0; i < 4; ++i) std::memcpy(down.data() + 40 + stride * i, up.data() + 40 + stride * (3 - i), stride);
  PutDib(down);
  CImage img;
  ASSERT_TRUE(img.LoadPictureFromClipBoard());
  EXPECT_EQ(img.Height(), 4);
  EXPECT_EQ(0, std::memcmp(img.Pointer(), src->Pointer(), stride * 4));
}

TEST(ClipboardPaste, ThirtyTwoBitBlocksKeepTheirAlphaEvenWhenZero) {
  Bytes b = Header(2, 1, 32);
  // A loader that took an all-zero alpha channel for a missing one would turn these pixels opaque;
  // the zeros must arrive as they are.
  b.insert(b.end(), {10, 20, 30, 0, 40, 50, 60, 0});
  PutDib(b);
  CImage img;
  ASSERT_TRUE(img.LoadPictureFromClipBoard());
  EXPECT_EQ(img.PixelFormat(), PixelFormat32bppARGB);
  EXPECT_EQ(Bytes(img.Pointer(), img.Pointer() + 8), (Bytes{10, 20, 30, 0, 40, 50, 60, 0}));
}

TEST(ClipboardPaste, LongHeadersAndBitFieldsOfOtherPrograms) {
  // A 124-byte header with masks: the rows start behind the whole header.
  Bytes v5(124, 0);
  Put32(v5, 0, 124);
  Put32(v5, 4, 2);
  Put32(v5, 8, 1);
  v5[12] = 1;
  v5[14] = 32;
  // Compression 3 means that the masks say where the channels lie. In this long header they sit at
  // 40, 44, 48 and 52 for red, green, blue and alpha, inside its 124 bytes.
  Put32(v5, 16, 3);
  Put32(v5, 40, 0x00FF0000);
  Put32(v5, 44, 0x0000FF00);
  Put32(v5, 48, 0x000000FF);
  Put32(v5, 52, 0xFF000000);
  for (uint8_t v : {1, 2, 3, 200, 4, 5, 6, 100}) v5.push_back(v);
  PutDib(v5);
  CImage img;
  ASSERT_TRUE(img.LoadPictureFromClipBoard());
  EXPECT_EQ(Bytes(img.Pointer(), img.Pointer() + 8), (Bytes{1, 2, 3, 200, 4, 5, 6, 100}));

  // 16-bit 565 with its masks behind a 40-byte header becomes 24-bit colour.
  Bytes r565 = Header(1, 1, 16, 0, 3);
  // Three masks of 4 bytes stand between header and pixel, so the pixel starts at 52. A loader
  // that skipped them would read the red mask as pixel data.
  r565.insert(r565.end(), {0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0});
  // 0xF800 has all five red bits set, which widen to 255. The two zero bytes pad the row to 4.
  r565.insert(r565.end(), {0x00, 0xF8, 0, 0});  // pure red
  PutDib(r565);
  ASSERT_TRUE(img.LoadPictureFromClipBoard());
  EXPECT_EQ(img.PixelFormat(), PixelFormat24bppRGB);
  EXPECT_EQ(Bytes(img.Pointer(), img.Pointer() + 3), (Bytes{0, 0, 255}));

  // A BMP file another program offers: its file header is checked and taken off.
  QByteArray file("BM");
  Bytes body = Header(1, 1, 24);
  body.insert(body.end(), {7, 8, 9, 0});
  // The body is 40 header bytes plus one padded row of 4, so the file has 14 + 44 = 58 bytes and
  // its size fits in the first byte of the field. The 54 further on is the pixel offset, 14 + 40.
  const uint32_t size = uint32_t(14 + body.size());
  const uint8_t rest[12] = {uint8_t(size), 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0};
  file.append(reinterpret_cast<const char*>(rest), 12);
  file.append(reinterpret_cast<const char*>(body.data()), qsizetype(body.size()));
  auto* data = new QMimeData;
  data->setData("image/bmp", file);
  // The clipboard takes ownership of the QMimeData, so the test must not delete it.
  QGuiApplication::clipboard()->setMimeData(data);
  ASSERT_TRUE(img.LoadPictureFromClipBoard());
  EXPECT_EQ(Bytes(img.Pointer(), img.Pointer() + 3), (Bytes{7, 8, 9}));
}

TEST(ClipboardPaste, HostileHeadersAreRefusedBeforeAnyAllocation) {
  CImagePtr keep = Make(3, 3, 24);
  struct Case {
    const char* what;
    Bytes block;
  };
  // The rows would need 60000 * 60000 * 4 = 14.4 billion bytes, more than 32 bits can count, while
  // the block has 200.
  Bytes huge = Header(60000, 60000, 32);
  huge.resize(200, 0);
  // A row of 30 bytes pads to 32, so ten rows need 320 bytes and the block holds nine rows.
  Bytes shortRows = Header(10, 10, 24);
  shortRows.resize(40 + 32 * 9, 0);
  // The count is far above the 256 entries that 8-bit pixels can address. The block has room for
  // 256 entries and both rows, so the count is what fails.
  Bytes manyColours = Header(2, 2, 8, 100000);
  manyColours.resize(40 + 1024 + 8, 0);
  // Palette and rows have ample room, which leaves the run-length compression as the reason to
  // refuse.
  Bytes rle = Header(2, 2, 8, 2, 1);
  rle.resize(40 + 8 + 16, 0);
  Bytes oddBits = Header(2, 2, 7);
  oddBits.resize(100, 0);
  // Three bytes do not even complete the header size field.
  Bytes tiny = {40, 0, 0};
  for (const Case& c : {Case{"huge", huge}, Case{"short rows", shortRows}, Case{"colours", manyColours},
                        Case{"rle", rle}, Case{"bits", oddBits}, Case{"tiny", tiny}}) {
    PutDib(c.block);
    // One image is used for the whole loop, so a failed load that altered it would show up in the
    // width check.
    EXPECT_FALSE(keep->LoadPictureFromClipBoard()) << c.what;
    EXPECT_EQ(keep->Width(), 3) << c.what;  // the old picture stays
  }
}

TEST(ClipboardPaste, OtherProgramsPicturesComeInOpaqueUnlessTaggedAsOurs) {
  QImage picture(2, 1, QImage::Format_ARGB32);
  picture.setPixel(0, 0, qRgba(255, 0, 0, 0));
  picture.setPixel(1, 0, qRgba(0, 0, 255, 128));
  for (const char* text : {"", "Dravn TessaLine"}) {
    auto* data = new QMimeData;
    data->setImageData(picture);
    if (*text) data->setText(text);
    QGuiApplication::clipboard()->setMimeData(data);
    ASSERT_TRUE(platform::Clipboard::HoldsPicture());
    CImage img;
    ASSERT_TRUE(img.LoadPictureFromClipBoard()) << text;
    EXPECT_EQ(img.PixelFormat(), PixelFormat32bppARGB);
    // Red stays 255 although the pixel has alpha 0, so colours are not multiplied by alpha on the
    // way in.
    EXPECT_EQ(img.Pointer()[2], 255);  // red
    // Bytes 3 and 7 are the alpha of the two pixels. With the tag, 0 and 128 are kept; without it
    // both become 255.
    const bool ours = *text != 0;
    EXPECT_EQ(img.Pointer()[3], ours ? 0 : 255) << text;
    EXPECT_EQ(img.Pointer()[7], ours ? 128 : 255) << text;
  }
  QGuiApplication::clipboard()->setText("just text");
  EXPECT_FALSE(platform::Clipboard::HoldsPicture());
  CImage none;
  EXPECT_FALSE(none.LoadPictureFromClipBoard());
}

// The buffer writes straight into the local byte array and has to be open before the image is
// saved. A failed save is reported and the bytes are still returned.
QByteArray FileBytes(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, format));
  return bytes;
}

// Another program's PNG keeps the transparency it has, also when it offers a plain bitmap
// beside it; a PNG without alpha comes in opaque as any plain bitmap does.
TEST(ClipboardPaste, OtherProgramsPngKeepsItsAlpha) {
  QImage rgba(2, 1, QImage::Format_ARGB32);
  rgba.setPixel(0, 0, qRgba(0, 0, 0, 0));
  rgba.setPixel(1, 0, qRgba(0, 0, 255, 128));
  QImage keyed(2, 1, QImage::Format_Indexed8);  // a palette PNG with a transparency chunk
  // The transparency sits in the colour table: index 0 is clear, index 1 is opaque blue.
  keyed.setColorTable({qRgba(0, 0, 0, 0), qRgba(0, 0, 255, 255)});
  keyed.setPixel(0, 0, 0);
  keyed.setPixel(1, 0, 1);
  QImage opaque(2, 1, QImage::Format_RGB32);
  opaque.fill(qRgb(0, 0, 255));
  struct Case {
    const char* what;
    QImage png;
    bool bitmapBeside;
    uint8_t alpha0, alpha1;
  };
  const Case cases[] = {
      {"PNG with alpha", rgba, false, 0, 128},
      {"PNG with alpha and a bitmap", rgba, true, 0, 128},
      {"palette PNG with a transparent entry and a bitmap", keyed, true, 0, 255},
      {"PNG without alpha", opaque, false, 255, 255},
  };
  for (const Case& c : cases) {
    auto* data = new QMimeData;
    data->setData("image/png", FileBytes(c.png, "PNG"));
    // The RGB888 copy has no alpha, so if the loader preferred the bitmap, the clear pixel would
    // come in opaque.
    if (c.bitmapBeside) data->setData("image/bmp", FileBytes(c.png.convertToFormat(QImage::Format_RGB888), "BMP"));
    QGuiApplication::clipboard()->setMimeData(data);
    ASSERT_TRUE(platform::Clipboard::HoldsPicture()) << c.what;
    CImage img;
    ASSERT_TRUE(img.LoadPictureFromClipBoard()) << c.what;
    ASSERT_EQ(img.PixelFormat(), PixelFormat32bppARGB) << c.what;
    ASSERT_EQ(img.Width(), 2) << c.what;
    EXPECT_EQ(img.Pointer()[3], c.alpha0) << c.what;
    EXPECT_EQ(img.Pointer()[7], c.alpha1) << c.what;
    // Byte 4 is the blue of the second pixel. Premultiplied by alpha 128 it would be about 128.
    EXPECT_EQ(img.Pointer()[4], 255) << c.what << ": blue, not premultiplied";
  }
}

TEST(ClipboardPaste, BusyClipboardIsLeftAlone) {
  CImagePtr img = Make(4, 4, 24);
  EXPECT_TRUE(img->CopyToClipBoard());
  // The test holds the clipboard itself, so the Open inside copy and paste has to fail until
  // Close.
  ASSERT_TRUE(platform::Clipboard::Open());
  CImagePtr other = Make(2, 2, 24);
  EXPECT_FALSE(other->CopyToClipBoard());  // cannot open: nothing changes
  CImage pasted;
  EXPECT_FALSE(pasted.LoadPictureFromClipBoard());
  platform::Clipboard::Close();
  ASSERT_TRUE(pasted.LoadPictureFromClipBoard());
  // Width 4 proves that the first image is still there; the refused copy was 2 wide.
  EXPECT_EQ(pasted.Width(), 4);
}

TEST(PictureObject, DrawnPicturesAreTransparentWhereNothingWasDrawn) {
  // A metafile that draws one black line.
  const int32_t hm = platform::PixelsToHimetric(10, true);
  std::shared_ptr<StdPicture> line = StdPicture::FromDrawing(
      StdPicture::EnhMetafile, hm, platform::PixelsToHimetric(6, false),
      [](platform::Dc& dc, int32_t x, int32_t y, int32_t w, int32_t) { dc.FillRect({x, y + 2, x + w, y + 3}, 0); });
  CImage img;
  ASSERT_TRUE(img.LoadPictureFromStdPicture(line.get()));
  ASSERT_EQ(img.Width(), 10);
  ASSERT_EQ(img.Height(), 6);
  EXPECT_EQ(img.PixelFormat(), PixelFormat32bppARGB);
  for (int32_t y = 0; y < 6; ++y) {
    // Column 5 is sampled in every row. The rectangle covers y + 2 up to but not including y + 3,
    // so row 2 is opaque black and the others have alpha 0, which tells drawn black from untouched
    // ground.
    const uint8_t* px = img.Pointer() + y * img.Stride() + 4 * 5;
    if (y == 2) EXPECT_EQ(Bytes(px, px + 4), (Bytes{0, 0, 0, 255}));
    else EXPECT_EQ(px[3], 0) << y;
  }
  // An icon blends by its alpha; its transparent pixels stay transparent.
  std::unique_ptr<platform::DibSection> icon = platform::DibSection::Create(2, 1, 32);
  // The first pixel is opaque red and the second is all zero. The second comes out as white with
  // alpha 0, so its colour bytes are not preserved.
  const uint8_t pixels[8] = {0, 0, 255, 255, 0, 0, 0, 0};
  std::memcpy(icon->Bits(), pixels, 8);
  std::shared_ptr<StdPicture> ico = StdPicture::FromIcon(std::move(icon));
  ASSERT_TRUE(img.LoadPictureFromStdPicture(ico.get()));
  EXPECT_EQ(Bytes(img.Pointer(), img.Pointer() + 8), (Bytes{0, 0, 255, 255, 255, 255, 255, 0}));
  EXPECT_FALSE(img.LoadPictureFromStdPicture(nullptr));
}

TEST(PictureObject, BitmapsKeepTheirDepthAndPalette) {
  std::unique_ptr<platform::DibSection> bits8 = platform::DibSection::Create(3, 2, 8);
  platform::RgbQuad table[256];
  // The quad order is blue, green, red: entry 9 is 9, 9, 246 and must load as red 246, green 9,
  // blue 9 with alpha 255.
  for (int i = 0; i < 256; ++i) table[i] = {uint8_t(i), uint8_t(i), uint8_t(255 - i), 0};
  bits8->SetColorTable(0, 256, table);
  bits8->Bits()[1] = 9;
  std::shared_ptr<StdPicture> p8 = StdPicture::FromBitmap(std::move(bits8));
  CImage img;
  ASSERT_TRUE(img.LoadPictureFromStdPicture(p8.get()));
  EXPECT_EQ(img.PixelFormat(), PixelFormat8bppIndexed);
  EXPECT_EQ(img.Palette().Count, 256u);
  EXPECT_EQ(img.Palette().Flags, 1u);
  EXPECT_EQ(img.Palette().Entries[9], Utility::PackColor(255, 246, 9, 9));
  EXPECT_EQ(img.Pointer()[1], 9);

  std::unique_ptr<platform::DibSection> bits16 = platform::DibSection::Create(2, 1, 16);
  // The bytes form 0x7C00, the five red bits of a 555 pixel. Unlike a 16-bit block pasted from the
  // clipboard, a 16-bit picture becomes 24-bit.
  bits16->Bits()[0] = 0x00, bits16->Bits()[1] = 0x7C;  // red
  std::shared_ptr<StdPicture> p16 = StdPicture::FromBitmap(std::move(bits16));
  ASSERT_TRUE(img.LoadPictureFromStdPicture(p16.get()));
  EXPECT_EQ(img.PixelFormat(), PixelFormat24bppRGB);
  EXPECT_EQ(Bytes(img.Pointer(), img.Pointer() + 3), (Bytes{0, 0, 255}));
}

TEST(PictureObject, PicturesFromFileBytes) {
  CImagePtr src = Make(21, 13, 24);
  int32_t q = 95;
  // JPEG is lossy, so the decoded pixels are compared with each other further down and not with
  // the source.
  const Bytes jpeg = Utility::EncodeJpegToBytes(*src, q);
  std::shared_ptr<StdPicture> p = Utility::PictureFromBytes(jpeg);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->Type(), StdPicture::Bitmap);
  EXPECT_EQ(p->BitsPerPixel(), 24);
  CImage img;
  ASSERT_TRUE(img.LoadPictureFromStdPicture(p.get()));
  EXPECT_EQ(img.Width(), 21);
  EXPECT_EQ(img.Height(), 13);
  // The caller provides the full size, 4 bytes for each of the 21 * 13 pixels.
  Bytes argb(21 * 13 * 4, 0);
  Utility::GetBitmapBits(*p, argb);
  EXPECT_EQ(Bytes(argb.begin(), argb.begin() + 3), Bytes(img.Pointer(), img.Pointer() + 3));
  EXPECT_EQ(argb[3], 255);

  // A BMP file, through the packed-bitmap reader.
  src->CopyToClipBoard();
  Bytes block = ClipboardDibBlock();
  // The size field is left 0 and the file is still accepted. The pixel offset is 54, as a 24-bit
  // block has no palette.
  Bytes bmp = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0};
  bmp.insert(bmp.end(), block.begin(), block.end());
  CImagePtr fromBmp = Utility::GdipImageFromBytes(bmp);
  ASSERT_TRUE(fromBmp);
  EXPECT_EQ(0, std::memcmp(fromBmp->Pointer(), src->Pointer(), size_t(src->Stride()) * 13));

  EXPECT_FALSE(Utility::PictureFromBytes(Bytes{1, 2, 3, 4, 5}));
  EXPECT_FALSE(Utility::PictureFromBytes(Bytes{}));
  // These are the first bytes of a JPEG with nothing behind them, so recognising the signature is
  // not enough.
  EXPECT_FALSE(Utility::GdipImageFromBytes(Bytes{0xFF, 0xD8, 0xFF}));
}
