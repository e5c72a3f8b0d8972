#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QRawFont>
#include <QFont>
#include <cstdlib>
#include <string>
#include <vector>

#include "format_test_support.h"
#include "formats/emf_parser.h"
#include "formats/wmf_parser.h"
#include "image/cimage.h"
#include "metafile_builders.h"

using namespace formats_test;

// Each record kind drawn alone on a small picture, checked at pixels worked out by
// hand from the record's meaning; untouched pixels stay transparent white.
namespace {

constexpr uint8_t kClear = 0;  // alpha of a pixel nothing drew

Bytes LoadEmfRgba(const std::vector<Bytes>& records, CImage& img, int size = 100) {
  const std::string path = WriteTemp(MakeEmf(size, size, records), "record.emf");
  EXPECT_TRUE(EmfParser().LoadPictureFromFile(path, img));
  return ImageRgba(img);
}

uint32_t Float(float f) {
  uint32_t v;
  std::memcpy(&v, &f, 4);
  return v;
}

// A bitmap record: its fixed fields from offset 8 (fixedSize bytes in all), then the
// info block and bits of each bitmap, their offsets and sizes written at the given
// field offsets (offBmi, cbBmi, offBits, cbBits).
Bytes BitmapRecord(uint32_t type, size_t fixedSize, std::vector<uint32_t> fields,
                   const std::vector<std::pair<size_t, DibBytes>>& bitmaps) {
  fields.resize((fixedSize - 8) / 4, 0);
  Bytes tail;
  for (const auto& [at, dib] : bitmaps) {
    const size_t i = (at - 8) / 4;
    fields[i] = uint32_t(fixedSize + tail.size());
    fields[i + 1] = uint32_t(dib.Info.size());
    tail.insert(tail.end(), dib.Info.begin(), dib.Info.end());
    fields[i + 2] = uint32_t(fixedSize + tail.size());
    fields[i + 3] = uint32_t(dib.Bits.size());
    tail.insert(tail.end(), dib.Bits.begin(), dib.Bits.end());
  }
  const std::vector<uint32_t> words = Words32(tail);
  fields.insert(fields.end(), words.begin(), words.end());
  return EmfRecord(type, fields);
}

std::vector<uint32_t> Identity() { return {Float(1), 0, 0, Float(1), 0, 0}; }

void Append(std::vector<uint32_t>& to, const std::vector<uint32_t>& more) { to.insert(to.end(), more.begin(), more.end()); }

}  // namespace

TEST(MetafileRecords, GradientRectanglesAndTriangles) {
  // Vertices: x, y, red | green << 16, blue | alpha << 16 (16-bit channels).
  auto vertex = [](int32_t x, int32_t y, uint16_t r, uint16_t g, uint16_t b) {
    return std::vector<uint32_t>{uint32_t(x), uint32_t(y), uint32_t(r) | uint32_t(g) << 16, b};
  };
  auto gradient = [&](uint32_t mode, const std::vector<std::vector<uint32_t>>& vertices,
                      const std::vector<uint32_t>& items) {
    std::vector<uint32_t> f = {0, 0, 100, 100, uint32_t(vertices.size()),
                               uint32_t(items.size() / (mode == 2 ? 3 : 2)), mode};
    for (const auto& v : vertices) Append(f, v);
    Append(f, items);
    return EmfRecord(118, f);
  };
  CImage img;
  const Bytes rgba = LoadEmfRgba(
      {gradient(0, {vertex(10, 10, 0xFF00, 0, 0), vertex(74, 30, 0, 0, 0xFF00)}, {0, 1}),
       gradient(1, {vertex(10, 40, 0, 0xFF00, 0), vertex(30, 60, 0xFF00, 0xFF00, 0xFF00)}, {0, 1}),
       gradient(2, {vertex(50, 50, 0xFF00, 0, 0), vertex(90, 50, 0, 0xFF00, 0), vertex(50, 90, 0, 0, 0xFF00)},
                {0, 1, 2})},
      img);
  ExpectProbes(rgba, img, {
      // Left to right over 64 pixels: the first colour at the left edge, half way at
      // pixel 32 (0xFF00 / 2 = 0x7F80 -> 127), 63/64 of the way at the last pixel.
      {10, 20, 255, 0, 0, 255},
      {42, 20, 127, 0, 127, 255},
      {73, 20, 3, 0, 251, 255},
      {74, 20, 255, 255, 255, kClear},
      {40, 9, 255, 255, 255, kClear},
      // Top to bottom over 20 rows, green to white.
      {20, 40, 0, 255, 0, 255},
      {20, 50, 127, 255, 127, 255},
      // A triangle: its corner, the middle of an edge, a point weighed 1/2, 1/4, 1/4,
      // and a point beyond its long edge.
      {50, 50, 255, 0, 0, 255},
      {70, 50, 127, 127, 0, 255},
      {60, 60, 127, 63, 63, 255},
      {80, 80, 255, 255, 255, kClear},
  });
}

TEST(MetafileRecords, FloodFillsStopAtTheBorderOrTakeTheSurface) {
  const Bytes blackPen = EmfRecord(38, {2, 0, 0, 0, 0x000000});
  auto brush = [](uint32_t rgb) { return EmfRecord(39, {1, 0, rgb, 0}); };
  const std::vector<Bytes> frame = {blackPen, EmfRecord(37, {2}), EmfRecord(37, {0x80000005}),
                                    EmfRecord(43, {10, 10, 50, 40})};
  // The frame covers x 10..49, y 10..39. Inside, a fill bounded by black; then the
  // white outside taken as a surface, which stops at the frame as well.
  std::vector<Bytes> records = frame;
  records.push_back(brush(0x0000FF));  // red (COLORREF: blue in the high byte)
  records.push_back(EmfRecord(37, {1}));
  records.push_back(EmfRecord(53, {30, 25, 0x000000, 0}));
  records.push_back(EmfRecord(40, {1}));
  records.push_back(brush(0x00FF00));
  records.push_back(EmfRecord(37, {1}));
  records.push_back(EmfRecord(53, {5, 5, 0xFFFFFF, 1}));
  CImage img;
  const Bytes rgba = LoadEmfRgba(records, img, 60);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x) {
      const uint8_t* q = RgbaAt(rgba, img, x, y);
      const bool border = (x == 10 || x == 49) ? (y >= 10 && y <= 39) : (y == 10 || y == 39) && x >= 10 && x <= 49;
      const bool inside = x > 10 && x < 49 && y > 10 && y < 39;
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      if (border) EXPECT_EQ((std::vector<int>{q[0], q[1], q[2], q[3]}), (std::vector<int>{0, 0, 0, 255}));
      else if (inside) EXPECT_EQ((std::vector<int>{q[0], q[1], q[2], q[3]}), (std::vector<int>{255, 0, 0, 255}));
      else EXPECT_EQ((std::vector<int>{q[0], q[1], q[2], q[3]}), (std::vector<int>{0, 255, 0, 255}));
      if (testing::Test::HasFailure()) return;
    }
  // A fill started on the border colour does nothing.
  records = frame;
  records.push_back(brush(0x0000FF));
  records.push_back(EmfRecord(37, {1}));
  records.push_back(EmfRecord(53, {10, 20, 0x000000, 0}));
  const Bytes none = LoadEmfRgba(records, img, 60);
  ExpectProbes(none, img, {{30, 25, 255, 255, 255, kClear}, {10, 20, 0, 0, 0, 255}});
}

TEST(MetafileRecords, TransparentMaskAndParallelogramBlits) {
  const uint32_t red = 0xFF0000, key = 0x00FF00, blue = 0x0000FF, white = 0xFFFFFF;
  // A transparent blit stretches 4 x 1 pixels to 8 x 2 at (10, 10); the key colour
  // (green, COLORREF 0x00FF00) leaves the target as it was.
  std::vector<uint32_t> f = {0, 0, 0, 0, 10, 10, 8, 2, 0x00FF00, 0, 0};
  Append(f, Identity());
  f.resize(25, 0);
  f[23] = 4;  // cxSrc, at offset 100
  f[24] = 1;
  const Bytes transparent = BitmapRecord(116, 108, f, {{84, Dib24(4, 1, {red, key, blue, key})}});
  // A mask blit of 2 x 2 at (30, 10): the mask's set pixels copy the source, the others
  // keep the destination (the background operation 0xAA).
  std::vector<uint32_t> m = {0, 0, 0, 0, 30, 10, 2, 2, 0xAACC0020, 0, 0};
  Append(m, Identity());
  const Bytes mask = BitmapRecord(78, 128, m, {{84, Dib24(2, 2, {red, blue, blue, red})}, {112, Dib1(2, 2, {1, 0, 0, 1})}});
  // A parallelogram blit: the 2 x 2 source doubled and mirrored left to right, its
  // upper-left corner going to (54, 30), upper-right to (50, 30), lower-left to (54, 34).
  std::vector<uint32_t> p = {0, 0, 0, 0, 54, 30, 50, 30, 54, 34, 0, 0, 2, 2};
  Append(p, Identity());
  const Bytes plg = BitmapRecord(79, 140, p, {{96, Dib24(2, 2, {red, blue, white, key})}});
  CImage img;
  const Bytes rgba = LoadEmfRgba({transparent, mask, plg}, img, 60);
  ExpectProbes(rgba, img, {
      {10, 10, 255, 0, 0, 255}, {11, 11, 255, 0, 0, 255},
      {12, 10, 255, 255, 255, kClear}, {13, 11, 255, 255, 255, kClear},
      {14, 10, 0, 0, 255, 255}, {15, 11, 0, 0, 255, 255},
      {16, 10, 255, 255, 255, kClear}, {17, 11, 255, 255, 255, kClear},
      {18, 10, 255, 255, 255, kClear},
      {30, 10, 255, 0, 0, 255}, {31, 10, 255, 255, 255, kClear},
      {30, 11, 255, 255, 255, kClear}, {31, 11, 255, 0, 0, 255},
      // Source (0, 0) red lands at x 52..53, (1, 0) blue at 50..51; the second row below.
      {53, 30, 255, 0, 0, 255}, {52, 31, 255, 0, 0, 255},
      {51, 30, 0, 0, 255, 255}, {50, 31, 0, 0, 255, 255},
      {53, 32, 255, 255, 255, 255}, {50, 33, 0, 255, 0, 255},
      {54, 30, 255, 255, 255, kClear}, {49, 30, 255, 255, 255, kClear},
  });
}

namespace {

// ExtTextOutW of `units` (characters, or glyph numbers with option 0x10) at (10, 10)
// with 12-unit advances, in the named face at 20 pixels, dark red.
Bytes TextFile(const std::u16string& face, const std::vector<uint16_t>& units, bool glyphs) {
  std::vector<uint32_t> font = {1, uint32_t(-20), 0, 0, 0, 400, 0x01000000u, 0};
  Bytes name(64, 0);
  for (size_t i = 0; i < face.size() && i < 31; ++i) PutU16(name, 2 * i, face[i]);
  Append(font, Words32(name));
  const uint32_t n = uint32_t(units.size());
  std::vector<uint32_t> text = {0, 0, 0, 0, 1, Float(1), Float(1), 10, 10, n, 76, glyphs ? 0x10u : 0u, 0, 0, 0, 0, 0};
  Bytes chars(2 * units.size());
  for (size_t i = 0; i < units.size(); ++i) PutU16(chars, 2 * i, units[i]);
  const std::vector<uint32_t> charWords = Words32(chars);
  text[16] = uint32_t(76 + 4 * charWords.size());  // offDx
  Append(text, charWords);
  for (uint32_t i = 0; i < n; ++i) text.push_back(12);
  return MakeEmf(80, 40, {EmfRecord(82, font), EmfRecord(37, {1}), EmfRecord(18, {1}), EmfRecord(24, {0x000080}),
                          EmfRecord(84, text)});
}

}  // namespace

TEST(MetafileRecords, GlyphNumberTextInTheNamedFaceOrAsBoxes) {
  ASSERT_NE(qobject_cast<QGuiApplication*>(QCoreApplication::instance()), nullptr);
  QFont face(QStringLiteral("DejaVu Sans"));
  face.setPixelSize(20);
  const QRawFont raw = QRawFont::fromFont(face);
  if (raw.familyName() != QStringLiteral("DejaVu Sans")) GTEST_SKIP() << "DejaVu Sans is not installed";
  const QList<quint32> numbers = raw.glyphIndexesForString(QStringLiteral("Hi!"));
  ASSERT_EQ(numbers.size(), 3);
  const std::vector<uint16_t> glyphs(numbers.begin(), numbers.end());

  // The same glyphs by number and by character: the same pixels.
  CImage byChar, byGlyph;
  ASSERT_TRUE(EmfParser().LoadPictureFromFile(WriteTemp(TextFile(u"DejaVu Sans", {'H', 'i', '!'}, false), "c.emf"), byChar));
  ASSERT_TRUE(EmfParser().LoadPictureFromFile(WriteTemp(TextFile(u"DejaVu Sans", glyphs, true), "g.emf"), byGlyph));
  const Bytes a = ImageRgba(byChar), b = ImageRgba(byGlyph);
  int drawn = 0;
  for (size_t i = 3; i < a.size(); i += 4) drawn += a[i] != 0;
  EXPECT_GT(drawn, 40);
  EXPECT_EQ(a, b);

  // A face that is not installed: one empty box a glyph, inside its 12-unit advance,
  // drawn in the text colour above the baseline and hollow in the middle.
  CImage boxes;
  ASSERT_TRUE(EmfParser().LoadPictureFromFile(WriteTemp(TextFile(u"No Such Face", glyphs, true), "x.emf"), boxes));
  const Bytes c = ImageRgba(boxes);
  for (int k = 0; k < 3; ++k) {
    int column = 0;
    for (int y = 0; y < boxes.Height(); ++y)
      for (int x = 10 + 12 * k; x < 22 + 12 * k; ++x) {
        const uint8_t* q = RgbaAt(c, boxes, x, y);
        if (q[3] == 0) continue;
        EXPECT_EQ((std::vector<int>{q[0], q[1], q[2]}), (std::vector<int>{128, 0, 0}));
        ++column;
      }
    EXPECT_GT(column, 20) << "box " << k;
    int left = 99, right = -1, top = 99, bottom = -1;
    for (int y = 0; y < boxes.Height(); ++y)
      for (int x = 10 + 12 * k; x < 22 + 12 * k; ++x)
        if (RgbaAt(c, boxes, x, y)[3]) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                                       bottom = std::max(bottom, y);
    EXPECT_EQ(RgbaAt(c, boxes, (left + right) / 2, (top + bottom) / 2)[3], 0) << "box " << k << " is hollow";
  }
  for (int y = 0; y < boxes.Height(); ++y)
    for (int x = 46; x < boxes.Width(); ++x) ASSERT_EQ(RgbaAt(c, boxes, x, y)[3], 0);
}

TEST(MetafileRecords, WindowsFloodFillsAndDeviceBitmaps) {
  // One unit a pixel: a null-brush black frame over x 10..49, y 10..39, filled red
  // inside by the plain flood fill, then the outside taken as a white surface in blue.
  const WmfRecords frame = {{0x020B, {0, 0}}, {0x020C, {60, 60}}, {0x02FA, {0, 0, 0, 0, 0}}, {0x012D, {0}},
                            {0x02FC, {1, 0, 0, 0}}, {0x012D, {1}}, {0x041B, {40, 50, 10, 10}}};
  WmfRecords records = frame;
  records.push_back({0x02FC, {0, 0x00FF, 0, 0}});
  records.push_back({0x012D, {2}});
  records.push_back({0x0419, {0, 0, 25, 30}});
  records.push_back({0x02FC, {0, 0, 0x00FF, 0}});
  records.push_back({0x012D, {3}});
  records.push_back({0x0548, {1, 0xFFFF, 0x00FF, 5, 5}});
  // A monochrome device bitmap of 8 x 1 (bits 1010 0000) blitted at (2, 50): 0 takes the
  // text colour (green), 1 the background colour (white).
  records.push_back({0x0209, {0xFF00, 0}});
  records.push_back({0x0922, {0x0020, 0x00CC, 0, 0, 1, 8, 50, 2, /*bitmap*/ 0, 8, 1, 2, 0x0101, 0x00A0}});
  CImage img;
  ASSERT_TRUE(WmfParser().LoadPictureFromFile(WriteTemp(MakePlaceableWmf(60, 60, 96, records), "fill.wmf"), img));
  ASSERT_EQ(img.Width(), 60);
  const Bytes rgba = ImageRgba(img);
  ExpectProbes(rgba, img, {
      {30, 25, 255, 0, 0, 255}, {11, 11, 255, 0, 0, 255}, {48, 38, 255, 0, 0, 255},
      {10, 25, 0, 0, 0, 255}, {49, 25, 0, 0, 0, 255}, {30, 10, 0, 0, 0, 255}, {30, 39, 0, 0, 0, 255},
      {5, 5, 0, 0, 255, 255}, {55, 45, 0, 0, 255, 255}, {30, 45, 0, 0, 255, 255},
      {2, 50, 255, 255, 255, 255}, {3, 50, 0, 255, 0, 255}, {4, 50, 255, 255, 255, 255},
      {5, 50, 0, 255, 0, 255}, {9, 50, 0, 255, 0, 255}, {2, 51, 0, 0, 255, 255},
  });
}

// The 64 KB file of 2,900 full-page arcs that once took seconds: drawn within the
// budget. A file whose records ask for more than its size allows stops where the
// budget runs out, so the rectangle recorded last never comes; padded with a comment
// to a larger size, the same records are drawn to the end.
TEST(MetafileRecords, DrawingStopsAtTheBudgetOfTheFilesSize) {
  CImage img;
  ASSERT_LT(ReadBytes(Fixture("budget/arcs_2900.wmf")).size(), 65536u);
  ASSERT_TRUE(WmfParser().LoadPictureFromFile(Fixture("budget/arcs_2900.wmf"), img));
  ASSERT_EQ(img.Width(), 2000);
  // The circle touches the left edge at its middle row, and its middle is empty.
  ExpectProbes(ImageRgba(img), img, {{0, 1000, 0, 0, 0, 255}, {1000, 1000, 255, 255, 255, kClear}});

  // Ten full-page pattern blits in white, then a black-framed rectangle.
  auto blits = [&](size_t paddingWords) {
    WmfRecords r = {{0x020B, {0, 0}}, {0x020C, {2000, 2000}}};
    for (int i = 0; i < 10; ++i) r.push_back({0x061D, {0x0021, 0x00F0, 2000, 2000, 0, 0}});
    if (paddingWords) {
      std::vector<uint16_t> comment(paddingWords, 0);
      comment[0] = 0x000F;
      comment[1] = uint16_t(2 * (paddingWords - 2));
      r.push_back({0x0626, comment});
    }
    r.push_back({0x041B, {1100, 1100, 900, 900}});
    return MakePlaceableWmf(2000, 2000, 96, r);
  };
  for (const auto& [padding, drawn] : {std::pair<size_t, bool>{0, false}, {60000, true}}) {
    SCOPED_TRACE(padding);
    ASSERT_TRUE(WmfParser().LoadPictureFromFile(WriteTemp(blits(padding), "blits.wmf"), img));
    const uint8_t frame = drawn ? 0 : 255;
    ExpectProbes(ImageRgba(img), img, {{10, 10, 255, 255, 255, 255}, {900, 1000, frame, frame, frame, 255}});
  }
}

// Records that draw nothing themselves but change what later records draw.
TEST(MetafileRecords, LayoutPaletteAndMetaRegionChangeLaterDrawing) {
  const Bytes nullPen = EmfRecord(37, {0x80000008});
  auto redBrush = [](uint32_t colour) { return std::vector<Bytes>{EmfRecord(39, {1, 0, colour, 0}), EmfRecord(37, {1})}; };
  struct Case {
    const char* name;
    std::vector<Bytes> records;
    std::vector<ColourProbe> probes;
  };
  std::vector<Case> cases;
  {
    // A right-to-left layout: the rectangle at x 0..10 lands at the right edge.
    std::vector<Bytes> r = {EmfRecord(115, {1}), nullPen};
    for (const Bytes& b : redBrush(0x0000FF)) r.push_back(b);
    r.push_back(EmfRecord(43, {0, 0, 10, 10}));
    cases.push_back({"layout", r, {{55, 5, 255, 0, 0, 255}, {4, 5, 255, 255, 255, kClear}}});
  }
  {
    // A brush of palette entry 1, whose colour a later record changes to green.
    std::vector<Bytes> r = {EmfRecord(49, {3, 0x0300 | (2u << 16), 0x00FF0000, 0x000000FF}), EmfRecord(48, {3}),
                            EmfRecord(50, {3, 1, 1, 0x0000FF00}), nullPen};
    for (const Bytes& b : redBrush(0x01000001)) r.push_back(b);
    r.push_back(EmfRecord(43, {20, 20, 40, 40}));
    cases.push_back({"palette", r, {{30, 30, 0, 255, 0, 255}}});
  }
  {
    // The clip made the meta region bounds every later clip, even a cleared one.
    std::vector<Bytes> r = {EmfRecord(30, {0, 0, 20, 60}), EmfRecord(28, {}), EmfRecord(75, {0, 5}), nullPen};
    for (const Bytes& b : redBrush(0x0000FF)) r.push_back(b);
    r.push_back(EmfRecord(43, {0, 40, 60, 60}));
    cases.push_back({"meta region", r, {{10, 50, 255, 0, 0, 255}, {30, 50, 255, 255, 255, kClear}}});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CImage img;
    const Bytes rgba = LoadEmfRgba(c.records, img, 60);
    ExpectProbes(rgba, img, c.probes);
  }
}

// The painter's rasteriser sorts the edges crossing each row, at a cost that grows
// with their square: one polygon of 15,000 full-height edges (60 KB) would take
// minutes, so it is charged for that and not drawn, while a line of 2,000 glyphs (more
// edges still, but spread along the row, each glyph filled on its own) is drawn to its end.
TEST(MetafileRecords, EdgesCrossingEveryRowAreChargedByTheirSquare) {
  const uint32_t n = 15000;
  std::vector<uint32_t> zigzag = {0, 0, 2000, 2000, n};
  for (uint32_t i = 0; i < n; i += 2)
    zigzag.push_back((i * 2000 / n) | ((i % 2 ? 1999u : 0u) << 16)),
        zigzag.push_back(((i + 1) * 2000 / n) | (((i + 1) % 2 ? 1999u : 0u) << 16));
  const std::vector<Bytes> records = {EmfRecord(39, {1, 0, 0x0000FF, 0}), EmfRecord(37, {1}), EmfRecord(86, zigzag)};
  CImage img;
  const std::string path = WriteTemp(MakeEmf(2000, 2000, records), "zigzag.emf");
  ASSERT_LT(ReadBytes(path).size(), 65536u);
  ASSERT_TRUE(EmfParser().LoadPictureFromFile(path, img));
  const Bytes rgba = ImageRgba(img);
  ExpectProbes(rgba, img, {{1000, 1000, 255, 255, 255, kClear}, {10, 1990, 255, 255, 255, kClear}});

  const std::u16string face = u"DejaVu Sans";
  std::vector<uint16_t> line(2000, 'H');
  Bytes file = TextFile(face, line, false);
  // Advances of 16 units, wider than the glyph: 10 + 16 * 2000 = 32010 of a 32100 picture.
  PutU32(file, 32, uint32_t((32100 * 2540 + 48) / 96));
  for (size_t i = 0; i < line.size(); ++i) PutU32(file, file.size() - 20 - 4 * line.size() + 4 * i, 16);
  ASSERT_TRUE(EmfParser().LoadPictureFromFile(WriteTemp(file, "line.emf"), img));
  ASSERT_EQ(img.Width(), 32100);
  const Bytes text = ImageRgba(img);
  int lastDrawn = -1;
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x)
      if (RgbaAt(text, img, x, y)[3]) lastDrawn = std::max(lastDrawn, x);
  EXPECT_GT(lastDrawn, 31990);
}

// One-pixel lines step along their longer axis to the pixel nearest the ideal line and
// leave their last pixel out; a dotted pen draws three pixels and skips three; a clip
// with a hole keeps the line out of it.
TEST(MetafileRecords, ThinLinesPixelByPixel) {
  CImage img;
  const Bytes rgba = LoadEmfRgba({EmfRecord(27, {10, 10}), EmfRecord(54, {16, 12}), EmfRecord(18, {1}),
                                  EmfRecord(38, {2, 2, 0, 0, 0x0000FF}), EmfRecord(37, {2}), EmfRecord(27, {10, 20}),
                                  EmfRecord(54, {22, 20}), EmfRecord(37, {0x80000007}), EmfRecord(29, {30, 0, 33, 40}),
                                  EmfRecord(27, {25, 30}), EmfRecord(54, {38, 30})},
                                 img, 40);
  for (int x = 25; x < 38; ++x) {
    const bool hole = x >= 30 && x < 33;
    EXPECT_EQ(RgbaAt(rgba, img, x, 30)[3], hole ? 0 : 255) << x;
  }
  const int black[][2] = {{10, 10}, {11, 10}, {12, 11}, {13, 11}, {14, 11}, {15, 12}};
  std::vector<ColourProbe> probes;
  for (const auto& p : black) probes.push_back({p[0], p[1], 0, 0, 0, 255});
  for (const auto& p : {std::pair{16, 12}, {11, 11}, {12, 10}, {15, 11}}) probes.push_back({p.first, p.second, 255, 255, 255, kClear});
  for (int x = 10; x < 22; ++x) probes.push_back({x, 20, 255, 255, 255, uint8_t((x - 10) % 6 < 3 ? 255 : kClear)});
  for (ColourProbe& p : probes)
    if (p.y == 20 && p.a) p.r = 255, p.g = p.b = 0;  // the dotted pen is red
  ExpectProbes(rgba, img, probes);
}
