/*
 * Puts metafile bytes on the Qt clipboard under a MIME type, has CImage load them and inspects the
 * resulting size and pixels. Alpha tells drawn pixels from untouched background, 255 against 0.
 * Enhanced and Windows metafiles take the same route and differ only in type and fixture.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>

#include "image/cimage.h"
#include "platform/clipboard.h"

namespace {

// A file that can't be opened gives an empty array, not an error.
QByteArray FixtureBytes(const char* name) {
  QFile f(QString(TL_FIXTURES_DIR) + "/formats/" + name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The clipboard takes ownership of the QMimeData, so it is not deleted here; each call replaces
// the former offer.
void Offer(const char* type, const QByteArray& bytes) {
  auto* data = new QMimeData;
  data->setData(type, bytes);
  QGuiApplication::clipboard()->setMimeData(data);
}

}  // namespace

TEST(MetafileClipboard, PastedEnhancedMetafileIsTransparentExceptItsLine) {
  const QByteArray emf = FixtureBytes("emf/line.emf");
  ASSERT_FALSE(emf.isEmpty());
  Offer("image/x-emf", emf);
  ASSERT_TRUE(platform::Clipboard::HoldsPicture());
  CImage img;
  ASSERT_TRUE(img.LoadPictureFromClipBoard());
  ASSERT_EQ(img.Width(), 100);
  ASSERT_EQ(img.Height(), 50);
  EXPECT_EQ(img.PixelFormat(), PixelFormat32bppARGB);
  int opaque = 0;
  for (int32_t y = 0; y < 50; ++y)
    for (int32_t x = 0; x < 100; ++x) {
      // Rows are Stride bytes apart and a pixel is four bytes with alpha last, so p[3] decides
      // whether it was drawn.
      const uint8_t* p = img.Pointer() + y * img.Stride() + 4 * x;
      if (p[3] == 255) {
        ++opaque;
        EXPECT_EQ(y, 25);
        EXPECT_EQ(p[0] + p[1] + p[2], 0);  // black
      } else {
        EXPECT_EQ(p[3], 0);
      }
    }
  EXPECT_EQ(opaque, 80);
}

TEST(MetafileClipboard, WindowsMetafilesPlaceableAndPlain) {
  Offer("image/x-wmf", FixtureBytes("wmf/line_placeable.wmf"));
  CImage img;
  ASSERT_TRUE(img.LoadPictureFromClipBoard());
  EXPECT_EQ(img.Width(), 96);
  // Column 0 of row 48 is on the line, while the top left corner is still background.
  EXPECT_EQ(img.Pointer()[48 * img.Stride() + 3], 255);
  EXPECT_EQ(img.Pointer()[3], 0);
  // A plain file has its size from its records: the window of 200 x 100.
  Offer("image/x-wmf", FixtureBytes("wmf/window_plain.wmf"));
  // The same image is loaded again, so its new size must replace the former width of 96.
  ASSERT_TRUE(img.LoadPictureFromClipBoard());
  EXPECT_EQ(img.Width(), 200);
  EXPECT_EQ(img.Height(), 100);
  EXPECT_EQ(img.Pointer()[25 * img.Stride() + 4 * 50 + 3], 255);
  EXPECT_EQ(img.Pointer()[75 * img.Stride() + 4 * 150 + 3], 0);
  // Bytes that are no metafile give no picture.
  Offer("image/x-wmf", QByteArray("not a metafile at all"));
  EXPECT_FALSE(img.LoadPictureFromClipBoard());
}
