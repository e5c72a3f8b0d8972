#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/dc.h"
#include "platform/dib_section.h"
#include "platform/metafile/dib_image.h"
#include "platform/metafile/gdi_player.h"
#include "platform/metafile/mapping.h"
#include "platform/metafile/object_table.h"
#include "platform/metafile/picture_limits.h"
#include "platform/metafile/record_text.h"
#include "platform/metafile/surface.h"

using namespace platform;
using namespace platform::metafile;

namespace {

struct Target {
  std::unique_ptr<DibSection> Section;
  Dc Context;
  Target(int32_t w, int32_t h, int bits, uint8_t fill) {
    Section = DibSection::Create(w, h, bits);
    std::memset(Section->Bits(), fill, size_t(Section->ByteSize()));
    Context.Select(Section.get());
  }
  const uint8_t* Pixel(int32_t x, int32_t y) const {
    return Section->Bits() + int64_t(y) * Section->Stride() + x * (Section->BitCount() / 8);
  }
};

QImage Solid(int w, int h, uint32_t argb) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(argb);
  return img;
}

}  // namespace

TEST(MetafileSurface, ThreeOperandRasterOperations) {
  // Destination 0x0F0F0F (blue, green, red bytes), source 0x333333, pattern 0x550055.
  struct Case {
    uint32_t rop;
    uint32_t expected;  // 0x00RRGGBB
  };
  const Case cases[] = {
      {0xCC, 0x333333},  // source copy
      {0xEE, 0x3F3F3F},  // source or destination
      {0x88, 0x030303},  // source and destination
      {0x66, 0x3C3C3C},  // source xor destination
      {0xF0, 0x550055},  // pattern copy
      {0x55, 0xF0F0F0},  // destination inverted
      {0x00, 0x000000},
      {0xFF, 0xFFFFFF},
      {0x5A, 0x5A0F5A},  // pattern xor destination
      {0xB8, 0x470347},  // a generic code: destination where the source is set, else pattern
  };
  const QImage src = Solid(2, 2, 0xFF333333);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rop);
    Target t(4, 4, 24, 0x0F);
    Surface s(&t.Context, DrawingBudget(0));
    PatternSource p;
    p.Rgb = 0x550055;
    s.Blit(1, 1, 2, 2, &src, 0, 0, 2, 2, c.rop, p);
    s.Finish();
    const uint8_t* px = t.Pixel(1, 1);
    EXPECT_EQ((uint32_t(px[2]) << 16) | (uint32_t(px[1]) << 8) | px[0], c.expected);
    EXPECT_EQ(t.Pixel(0, 0)[0], 0x0F);  // outside the block
    EXPECT_EQ(t.Pixel(3, 3)[0], 0x0F);
  }
}

TEST(MetafileSurface, CoverageSetsAlphaZeroOnlyWhereDrawn) {
  // White drawn on white still counts as drawn.
  Target t(6, 3, 32, 255);
  Surface s(&t.Context, DrawingBudget(0));
  QPainterPath path;
  path.addRect(QRectF(1, 0, 2, 3));
  s.Fill(path, QBrush(Qt::white), Rop2::CopyPen);
  s.Finish();
  for (int x = 0; x < 6; ++x) {
    SCOPED_TRACE(x);
    EXPECT_EQ(t.Pixel(x, 1)[3], (x == 1 || x == 2) ? 0 : 255);
    EXPECT_EQ(t.Pixel(x, 1)[0], 255);
  }
}

TEST(MetafileSurface, MirroredStretchAndClip) {
  Target t(4, 1, 24, 0);
  QImage src(2, 1, QImage::Format_ARGB32);
  src.setPixel(0, 0, 0xFF0000FF);  // blue
  src.setPixel(1, 0, 0xFFFF0000);  // red
  Surface s(&t.Context, DrawingBudget(0));
  const Region clip(Rect{0, 0, 3, 1});
  s.SetClip(&clip);
  // A negative destination width mirrors: red first, then blue, each stretched twice.
  s.Blit(4, 0, -4, 1, &src, 0, 0, 2, 1, 0xCC, PatternSource());
  s.Finish();
  EXPECT_EQ(t.Pixel(0, 0)[2], 255);
  EXPECT_EQ(t.Pixel(1, 0)[2], 255);
  EXPECT_EQ(t.Pixel(2, 0)[0], 255);
  EXPECT_EQ(t.Pixel(3, 0)[0], 0);  // clipped away
}

TEST(MetafileSurface, XorPenTwiceRestoresTheBytes) {
  Target t(10, 10, 24, 0);
  for (int64_t i = 0; i < t.Section->ByteSize(); ++i) t.Section->Bits()[i] = uint8_t(i * 7);
  const std::vector<uint8_t> before(t.Section->Bits(), t.Section->Bits() + t.Section->ByteSize());
  Surface s(&t.Context, DrawingBudget(0));
  GdiPlayer player(s, QTransform());
  player.State().Rop2 = 7;
  player.State().Pen.Color = 0x00FF8040;
  for (int k = 0; k < 2; ++k) {
    player.MoveTo(QPointF(1, 1));
    player.LineTo(QPointF(8, 6));
    player.Ellipse(QRectF(2, 2, 6, 7));
  }
  s.Finish();
  EXPECT_EQ(std::vector<uint8_t>(t.Section->Bits(), t.Section->Bits() + t.Section->ByteSize()), before);
}

TEST(MetafileMapping, ExtentsScalesAndTransforms) {
  Mapping m;
  m.SetMode(MapMode::Anisotropic);
  ASSERT_TRUE(m.SetWindowExt(100, 200));
  ASSERT_TRUE(m.SetViewportExt(50, -50));
  m.WindowOrgX = 10;
  m.ViewportOrgY = 60;
  EXPECT_EQ(m.LogicalToDevice().map(QPointF(110, 200)), QPointF(50, 10));
  // Zero extents and zero scale factors are refused and change nothing.
  EXPECT_FALSE(m.SetWindowExt(0, 5));
  EXPECT_FALSE(m.ScaleViewportExt(1, 0, 1, 1));
  EXPECT_FALSE(m.ScaleWindowExt(0, 1, 1, 1));
  EXPECT_EQ(m.WindowExtX, 100);
  // Isotropic: the smaller scale on both axes, signs kept.
  m.SetMode(MapMode::Isotropic);
  EXPECT_EQ(m.LogicalToDevice().map(QPointF(110, 200)), QPointF(25, 10));
  // Fixed modes count y upwards: a tenth of a millimetre at 96 dpi.
  m.SetMode(MapMode::LoMetric);
  EXPECT_NEAR(m.Page().map(QPointF(254, 254)).x(), 96 + m.ViewportOrgX - m.WindowOrgX * 96 / 254.0, 1e-9);
  EXPECT_LT(m.Page().m22(), 0);
  // World transforms must be finite and invertible.
  EXPECT_FALSE(m.SetWorld(QTransform(1, 0, 0, 0, 0, 0)));
  EXPECT_FALSE(m.SetWorld(QTransform(NAN, 0, 0, 1, 0, 0)));
  EXPECT_TRUE(m.SetWorld(QTransform(0, 1, -1, 0, 5, 0)));
  EXPECT_FALSE(m.SetMode(9));
}

TEST(MetafileObjects, LowestFreeSlotAndBounds) {
  ObjectTable t(3);
  EXPECT_EQ(t.AddLowestFree(LogPen()), 0);
  EXPECT_EQ(t.AddLowestFree(LogBrush()), 1);
  EXPECT_EQ(t.AddLowestFree(LogFont()), 2);
  EXPECT_EQ(t.AddLowestFree(LogPen()), -1);  // full
  t.Delete(1);
  EXPECT_EQ(t.Get(1), nullptr);
  EXPECT_EQ(t.AddLowestFree(LogPalette()), 1);
  EXPECT_TRUE(std::holds_alternative<LogPalette>(*t.Get(1)));
  EXPECT_FALSE(t.Put(3, LogPen()));
  EXPECT_EQ(t.Get(70000), nullptr);
  t.Delete(70000);  // ignored
  ObjectTable big(65535);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(big.AddLowestFree(LogPen()), i);
}

TEST(MetafileDib, DecodesAndRefusesAtTheDoor) {
  // 2 x 2, 8 bits, two colours, rows bottom-up, padded to 4 bytes.
  std::vector<uint8_t> info(40 + 8, 0), bits = {1, 0, 0, 0, 0, 1, 0, 0};
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&info[at], &v, 4); };
  put32(0, 40);
  put32(4, 2);
  put32(8, 2);
  info[12] = 1;
  info[14] = 8;
  put32(32, 2);
  info[40] = 255;  // entry 0: blue
  info[46] = 255;  // entry 1: red
  DibBlock block{info.data(), info.size(), bits.data(), bits.size(), 0};
  DecodedDib d = DecodeDib(block, nullptr);
  ASSERT_FALSE(d.Image.isNull());
  EXPECT_TRUE(d.BottomUp);
  EXPECT_EQ(d.Image.pixel(0, 0), 0xFF0000FFu);  // top row is the file's second row: 0, 1
  EXPECT_EQ(d.Image.pixel(1, 0), 0xFFFF0000u);
  EXPECT_EQ(d.Image.pixel(0, 1), 0xFFFF0000u);
  // Rows missing from the bits, a size past the pixel cap, an unknown depth.
  block.BitsSize = 7;
  EXPECT_TRUE(DecodeDib(block, nullptr).Image.isNull());
  block.BitsSize = 8;
  put32(4, 0x10000);
  put32(8, 0x10000);
  EXPECT_TRUE(DecodeDib(block, nullptr).Image.isNull());
  put32(4, 2);
  put32(8, 2);
  info[14] = 7;
  EXPECT_TRUE(DecodeDib(block, nullptr).Image.isNull());
  // Run-length data: a run of three of entry 1, end of line, end of bitmap.
  info[14] = 8;
  put32(16, 1);
  put32(4, 3);
  put32(8, 1);
  const std::vector<uint8_t> rle = {3, 1, 0, 0, 0, 1};
  block.Bits = rle.data();
  block.BitsSize = rle.size();
  d = DecodeDib(block, nullptr);
  ASSERT_FALSE(d.Image.isNull());
  for (int x = 0; x < 3; ++x) EXPECT_EQ(d.Image.pixel(x, 0), 0xFFFF0000u);
  // A huge picture from a few run-length bytes is refused before it is made.
  put32(4, 20000);
  put32(8, 20000);
  EXPECT_TRUE(DecodeDib(block, nullptr).Image.isNull());
}

TEST(MetafileText, CodePagesOfTheFontsCharacterSet) {
  const std::string gbk = "\xD6\xD0\xCE\xC4";  // 中文 in GBK
  EXPECT_EQ(DecodeAnsiText(reinterpret_cast<const uint8_t*>(gbk.data()), gbk.size(), 134), QString::fromUtf8("中文"));
  const std::string western = "caf\xE9";
  EXPECT_EQ(DecodeAnsiText(reinterpret_cast<const uint8_t*>(western.data()), western.size(), 0), QString::fromUtf8("café"));
  // A cut-off double-byte character does not stop the rest.
  const std::string cut = "A\xD6";
  EXPECT_EQ(DecodeAnsiText(reinterpret_cast<const uint8_t*>(cut.data()), cut.size(), 134), QString("A?"));
  const uint8_t wide[] = {'H', 0, 'i', 0, 0, 0, 'x', 0};
  EXPECT_EQ(DecodeWideText(wide, 4), QString("Hi"));
  LogFont song;
  song.Face = "宋体";
  EXPECT_EQ(FontFor(song, -16, 0).family(), QString("AR PL UMing CN"));
  EXPECT_EQ(FontFor(song, -16, 0).pixelSize(), 16);
}
