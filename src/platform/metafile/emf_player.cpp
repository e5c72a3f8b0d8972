/*
 * Plays an enhanced metafile onto a device context by walking its records and turning them into
 * state changes or calls on a GdiPlayer. PlayEmf has ReadEmfHeader check the header, takes the
 * frame's size from EmfHimetricSize, builds the transform from the recording device's pixels to
 * the destination, and then hands record after record to EmfRecords::Play. A record is seen
 * through Rec, a bounds-checked view of the caller's bytes. Records build on one another: objects
 * go into a numbered table, selecting one changes the player's state, and later drawing uses that
 * state, so file order must be kept.
 */
#include "platform/metafile/emf_player.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/io/byte_cursor.h"
#include "platform/metafile/dib_image.h"
#include "platform/metafile/gdi_player.h"
#include "platform/metafile/object_table.h"
#include "platform/metafile/palette_edit.h"
#include "platform/metafile/picture_limits.h"
#include "platform/metafile/record_text.h"
#include "platform/screen.h"

namespace platform::metafile {

namespace {

namespace Emr {
// Type numbers as they stand in the file, so they cannot be renumbered. The list is not in numeric
// order throughout: look through its last lines before adding a type.
constexpr uint32_t Header = 1, PolyBezier = 2, Polygon = 3, Polyline = 4, PolyBezierTo = 5, PolylineTo = 6,
                   PolyPolyline = 7, PolyPolygon = 8, SetWindowExtEx = 9, SetWindowOrgEx = 10,
                   SetViewportExtEx = 11, SetViewportOrgEx = 12, Eof = 14, SetPixelV = 15, SetMapMode = 17,
                   SetBkMode = 18, SetPolyFillMode = 19, SetRop2 = 20, SetStretchBltMode = 21, SetTextAlign = 22,
                   SetTextColor = 24, SetBkColor = 25, OffsetClipRgn = 26, MoveToEx = 27, ExcludeClipRect = 29,
                   IntersectClipRect = 30, ScaleViewportExtEx = 31, ScaleWindowExtEx = 32, SaveDc = 33,
                   RestoreDc = 34, SetWorldTransform = 35, ModifyWorldTransform = 36, SelectObject = 37,
                   CreatePen = 38, CreateBrushIndirect = 39, DeleteObject = 40, AngleArc = 41, Ellipse = 42,
                   Rectangle = 43, RoundRect = 44, Arc = 45, Chord = 46, Pie = 47, SelectPalette = 48,
                   CreatePalette = 49, LineTo = 54, ArcTo = 55, PolyDraw = 56, SetArcDirection = 57,
                   BeginPath = 59, EndPath = 60, CloseFigure = 61, FillPath = 62, StrokeAndFillPath = 63,
                   StrokePath = 64, SelectClipPath = 67, AbortPath = 68, FillRgn = 71, FrameRgn = 72,
                   InvertRgn = 73, PaintRgn = 74, ExtSelectClipRgn = 75, BitBlt = 76, StretchBlt = 77,
                   SetDiBitsToDevice = 80, StretchDiBits = 81, ExtCreateFontIndirectW = 82, ExtTextOutA = 83,
                   ExtTextOutW = 84, PolyBezier16 = 85, Polygon16 = 86, Polyline16 = 87, PolyBezierTo16 = 88,
                   PolylineTo16 = 89, PolyPolyline16 = 90, PolyPolygon16 = 91, PolyDraw16 = 92,
                   CreateMonoBrush = 93, CreateDibPatternBrushPt = 94, ExtCreatePen = 95, PolyTextOutA = 96,
                   PolyTextOutW = 97, SmallTextOut = 108, AlphaBlend = 114, TransparentBlt = 116,
                   GradientFill = 118, SetTextJustification = 120, SetPaletteEntries = 50, ResizePalette = 51,
                   RealizePalette = 52, ExtFloodFill = 53, MaskBlt = 78, PlgBlt = 79,
                   SetBrushOrgEx = 13, SetMetaRgn = 28, SetMiterLimit = 58, FlattenPath = 65, WidenPath = 66,
                   SetLayout = 115;
}  // namespace Emr

// Set in an object index that names a stock object instead of a slot of the object table.
constexpr uint32_t kStockBit = 0x80000000u;
// The raster operation given to Blit for SetDiBitsToDevice, where none is read from the record.
constexpr uint32_t kSrcCopy = 0x00CC0020;

// One record: fields at offsets from its start, read past its end as 0.
struct Rec {
  // Points into the caller's bytes and owns nothing, so the file data must outlive the view.
  const uint8_t* P = nullptr;
  // In PlayEmf this is the record's own size, already checked against the file; in ReadEmfHeader
  // it is the size of the whole data.
  size_t N = 0;
  // Takes 64 bits so that callers can add up products of 32-bit counts without wrapping before the
  // comparison.
  bool Has(uint64_t n) const { return n <= N; }
  // A field that is only partly inside also reads as 0: with N = 30, U(28) needs 32 bytes and
  // gives 0.
  uint32_t U(size_t off) const { return off + 4 <= N ? ByteCursor::LoadU32(P + off) : 0; }
  int32_t I(size_t off) const { return int32_t(U(off)); }
  uint16_t U16(size_t off) const { return off + 2 <= N ? ByteCursor::LoadU16(P + off) : 0; }
  // Copies the bits rather than converting the number. The result can be NaN or infinite, so a
  // caller that needs a finite value must test for it.
  float F(size_t off) const {
    const uint32_t v = U(off);
    float f;
    std::memcpy(&f, &v, 4);
    return f;
  }
  QPointF Point(size_t off) const { return QPointF(I(off), I(off + 4)); }
  // The casts to int16_t restore the sign: 0xFFFE becomes -2, not 65534.
  QPointF Point16(size_t off) const { return QPointF(int16_t(U16(off)), int16_t(U16(off + 2))); }
  // Two corners, so the width is right minus left with nothing added; reversed corners give a
  // negative size.
  QRectF Box(size_t off) const { return QRectF(Point(off), Point(off + 8)); }
  // The range [off, off + n) when it lies in the record.
  const uint8_t* At(uint64_t off, uint64_t n) const { return off <= N && n <= N - off ? P + off : nullptr; }
};

// Reads a region block at off: a header that begins with its own size and has the rectangle count
// at byte 8, followed by rectangles of 16 bytes. A block that leaves the record or has an
// impossible header size gives an empty region.
Region ReadRegionData(const Rec& r, size_t off, uint32_t size) {
  const uint8_t* d = r.At(off, size);
  if (!d || size < 32) return Region();
  const uint32_t headerSize = ByteCursor::LoadU32(d), count = ByteCursor::LoadU32(d + 8);
  if (headerSize < 32 || headerSize > size) return Region();
  // The count in the header is only an upper wish; the loop stops at what the block can hold. With
  // size 64, a header of 32 and a count of 5, two rectangles are read.
  const uint64_t most = (size - headerSize) / 16;
  std::vector<Rect> rects;
  for (uint64_t i = 0; i < count && i < most; ++i) {
    const uint8_t* q = d + headerSize + 16 * i;
    rects.push_back(Rect{int32_t(ByteCursor::LoadU32(q)), int32_t(ByteCursor::LoadU32(q + 4)),
                         int32_t(ByteCursor::LoadU32(q + 8)), int32_t(ByteCursor::LoadU32(q + 12))});
  }
  return Region::FromRects(rects);
}

// Six floats in the order QTransform's affine constructor takes them. Missing fields would read as
// 0 and give a matrix that collapses the picture, so callers check the record's length first.
QTransform ReadXform(const Rec& r, size_t off) {
  return QTransform(r.F(off), r.F(off + 4), r.F(off + 8), r.F(off + 12), r.F(off + 16), r.F(off + 20));
}

// Builds a stock object from its id, with kStockBit already removed. The font ids share one
// default LogFont, and ids without a case, such as 9 or 15, give the empty alternative, which
// callers find to be neither pen, brush, font nor palette.
GdiObject StockObject(uint32_t id) {
  auto brush = [](COLORREF c, uint32_t style = BrushStyle::Solid) {
    LogBrush b;
    b.Style = style;
    b.Color = c;
    return b;
  };
  auto pen = [](COLORREF c, uint32_t style = PenStyle::Solid) {
    LogPen p;
    p.Style = style;
    p.Color = c;
    return p;
  };
  switch (id) {
    case 0: return brush(0xFFFFFF);
    case 1: return brush(0xC0C0C0);
    case 2: return brush(0x808080);
    case 3: return brush(0x404040);
    case 4: return brush(0x000000);
    case 5: return brush(0, BrushStyle::Null);
    case 6: return pen(0xFFFFFF);
    case 7: return pen(0x000000);
    case 8: return pen(0, PenStyle::Null);
    case 10: case 11: case 12: case 13: case 14: case 16: case 17: return LogFont();
    case 18: return brush(0xFFFFFF);
    case 19: return pen(0x000000);
    default: return std::monostate();
  }
}

// Carries what outlasts a single record: the player with its drawing state and the table of
// created objects. One instance must therefore serve a whole metafile.
class EmfRecords {
 public:
  EmfRecords(Surface& surface, const QTransform& outer, uint32_t handles)
      : player_(surface, outer), objects_(handles) {}
  // Lets PlayEmf set the device's resolution in the mapping before the first record is played.
  GdiPlayer& Player() { return player_; }
  void Play(uint32_t type, const Rec& r);

 private:
  // Finds an object by the index in a record; null for index 0. A stock object is built into
  // stock_, so the pointer holds only until the next stock lookup. For example, 0x80000005 becomes
  // id 5, the null brush.
  const GdiObject* Object(uint32_t index) {
    if (index & kStockBit) {
      stock_ = StockObject(index & ~kStockBit);
      return &stock_;
    }
    return index == 0 ? nullptr : objects_.Get(index);
  }
  void Select(uint32_t index);
  std::optional<DecodedDib> Dib(const Rec& r, size_t offBmiAt, uint32_t usage);
  std::vector<QPointF> Points(const Rec& r, size_t countAt, bool small);
  std::vector<std::vector<QPointF>> PolyPoints(const Rec& r, bool small);
  void Bitmaps(uint32_t type, const Rec& r);
  void TextRecord(uint32_t type, const Rec& r);
  void OneText(const Rec& r, size_t at, bool wide, bool advanced);
  static std::vector<uint32_t> GlyphNumbers(const uint8_t* p, uint32_t n, bool narrow);
  void GradientRecord(const Rec& r);
  void PaletteRecord(uint32_t type, const Rec& r);
  // A colour of a record: an index into the selected palette where it names one.
  COLORREF Color(uint32_t value) const { return player_.RecordColor(value); }

  GdiPlayer player_;
  ObjectTable objects_;
  // Storage that lets Object return a pointer for stock objects just as it does for table entries.
  GdiObject stock_;
};

// The kind of object found decides which part of the state it replaces. The value is assigned into
// the state, so later changes to the table slot do not reach it. Palettes are passed over here
// because SelectPalette has its own case in Play.
void EmfRecords::Select(uint32_t index) {
  const GdiObject* o = Object(index);
  if (!o) return;
  DcState& s = player_.State();
  if (const LogPen* p = std::get_if<LogPen>(o)) s.Pen = *p;
  else if (const LogBrush* b = std::get_if<LogBrush>(o)) s.Brush = *b;
  else if (const LogFont* f = std::get_if<LogFont>(o)) s.Font = *f;
}

// Decodes the bitmap described by four consecutive fields at offBmiAt: offset and size of the info
// block, then offset and size of the pixels, with offsets counted from the record's start. Gives
// nothing when a block lies outside the record, the info is empty or decoding fails.
std::optional<DecodedDib> EmfRecords::Dib(const Rec& r, size_t offBmiAt, uint32_t usage) {
  const uint32_t offBmi = r.U(offBmiAt), cbBmi = r.U(offBmiAt + 4), offBits = r.U(offBmiAt + 8),
                 cbBits = r.U(offBmiAt + 12);
  DibBlock block;
  block.Info = r.At(offBmi, cbBmi);
  block.Bits = r.At(offBits, cbBits);
  if (!block.Info || cbBmi == 0 || !block.Bits) return std::nullopt;
  block.InfoSize = cbBmi;
  block.BitsSize = cbBits;
  block.Usage = usage;
  // The palette handed over is the one selected when this record plays. A pattern brush is thus
  // decoded at its creation, and selecting another palette later does not change its image.
  DecodedDib d = DecodeDib(block, &player_.State().Palette);
  if (d.Image.isNull()) return std::nullopt;
  return d;
}

// Reads a count at countAt and the points right behind it, as 16-bit pairs when small is set. With
// countAt 24, three small points need 28 + 12 = 40 bytes and lie at 28, 32 and 36.
std::vector<QPointF> EmfRecords::Points(const Rec& r, size_t countAt, bool small) {
  const uint32_t n = r.U(countAt);
  const uint64_t size = small ? 4 : 8;
  // Checked before the vector is sized, so a huge count in a short record cannot cause a huge
  // allocation. A record that falls short yields no points rather than the first few.
  if (!r.Has(countAt + 4 + uint64_t(n) * size)) return {};
  std::vector<QPointF> pts(n);
  for (uint32_t i = 0; i < n; ++i) {
    const size_t at = countAt + 4 + size_t(i * size);
    pts[i] = small ? r.Point16(at) : r.Point(at);
  }
  return pts;
}

// Reads several figures: their number at 24, the total of points at 28, the count for each figure
// from 32, then the points in one run. With small points and counts 3 and 4, the counts take 32 to
// 39, the first figure starts at 40 and the second at 52.
std::vector<std::vector<QPointF>> EmfRecords::PolyPoints(const Rec& r, bool small) {
  const uint32_t polys = r.U(24), total = r.U(28);
  const uint64_t size = small ? 4 : 8;
  if (!r.Has(32 + 4 * uint64_t(polys) + uint64_t(total) * size)) return {};
  uint64_t sum = 0;
  for (uint32_t i = 0; i < polys; ++i) sum += r.U(32 + 4 * size_t(i));
  // The length check above covers only total points, so the separate counts must not add up to
  // more. The sum is 64-bit and cannot wrap to a small value. Counts that add up to less are
  // accepted, and the surplus points are left unread.
  if (sum > total) return {};
  std::vector<std::vector<QPointF>> out(polys);
  // Runs on across figures without a reset, as the points of one follow directly on those of the
  // one before.
  size_t at = 32 + 4 * size_t(polys);
  for (uint32_t i = 0; i < polys; ++i) {
    out[i].resize(r.U(32 + 4 * size_t(i)));
    for (QPointF& p : out[i]) {
      p = small ? r.Point16(at) : r.Point(at);
      at += size_t(size);
    }
  }
  return out;
}

// Pulls the geometry from fixed offsets, decodes the bitmaps a record carries and passes both to
// the player. The Has test at the top of each case covers the fixed part only; Dib checks the
// variable blocks by itself.
void EmfRecords::Bitmaps(uint32_t type, const Rec& r) {
  switch (type) {
    case Emr::BitBlt:
    case Emr::StretchBlt:
    case Emr::AlphaBlend:
    case Emr::TransparentBlt: {
      // The other three types have a source width and height at 100 and 104, which BitBlt lacks.
      const size_t fixed = type == Emr::BitBlt ? 100 : 108;
      if (!r.Has(fixed)) return;
      // Position and size, not two corners as in Rec::Box.
      const QRectF dest(r.I(24), r.I(28), r.I(32), r.I(36));
      const uint32_t rop = r.U(40);  // the blend function, or the key colour
      const int32_t sx = r.I(44), sy = r.I(48);
      // BitBlt takes its source size from the destination: a 200 by 50 target reads 200 by 50 from
      // the source.
      const int32_t sw = type == Emr::BitBlt ? r.I(32) : r.I(100), sh = type == Emr::BitBlt ? r.I(36) : r.I(104);
      // Field 88 is the size of the info block; zero means that the record carries no bitmap.
      std::optional<DecodedDib> d = r.U(88) ? Dib(r, 84, r.U(80)) : std::nullopt;
      // Blending and colour keying are skipped without a source. The plain blit goes ahead with
      // null, because some raster operations need only the brush or the destination.
      if (type == Emr::AlphaBlend) {
        if (d) player_.AlphaBlend(dest, *d, sx, sy, sw, sh, rop);
      } else if (type == Emr::TransparentBlt) {
        if (d) player_.TransparentBlit(dest, *d, sx, sy, sw, sh, Color(rop));
      } else {
        player_.Blit(dest, d ? &*d : nullptr, sx, sy, sw, sh, rop);
      }
      return;
    }
    case Emr::MaskBlt: {
      if (!r.Has(128)) return;
      const QRectF dest(r.I(24), r.I(28), r.I(32), r.I(36));
      std::optional<DecodedDib> d = r.U(88) ? Dib(r, 84, r.U(80)) : std::nullopt;
      // The mask has its own group of four fields at 112, laid out like the source's at 84, and
      // may be absent.
      std::optional<DecodedDib> mask = r.U(116) ? Dib(r, 112, r.U(108)) : std::nullopt;
      player_.MaskBlit(dest, d ? &*d : nullptr, r.I(44), r.I(48), mask ? &*mask : nullptr, r.I(100), r.I(104), r.U(40));
      return;
    }
    case Emr::PlgBlt: {
      if (!r.Has(140)) return;
      // Three corners take the place of a rectangle, which moves the later fields: the source's
      // bitmap fields start at 96 and the mask's at 124.
      const QPointF corners[3] = {r.Point(24), r.Point(32), r.Point(40)};
      std::optional<DecodedDib> d = r.U(100) ? Dib(r, 96, r.U(92)) : std::nullopt;
      std::optional<DecodedDib> mask = r.U(128) ? Dib(r, 124, r.U(120)) : std::nullopt;
      if (d)
        player_.ParallelogramBlit(corners, *d, r.I(48), r.I(52), r.I(56), r.I(60), mask ? &*mask : nullptr, r.I(112),
                                  r.I(116));
      return;
    }
    case Emr::StretchDiBits: {
      if (!r.Has(80)) return;
      // Needs no separate test for a missing bitmap, as Dib returns nothing when the info size is
      // zero.
      std::optional<DecodedDib> d = Dib(r, 48, r.U(64));
      const uint32_t rop = r.U(68);
      // The destination's position and size are not adjacent here: the size comes after the raster
      // operation, at 72.
      const QRectF dest(r.I(24), r.I(28), r.I(72), r.I(76));
      const int32_t sx = r.I(32), sy = r.I(36), sw = r.I(40), sh = r.I(44);
      if (!d) {
        player_.Blit(dest, nullptr, 0, 0, 0, 0, rop);
        return;
      }
      // Rows of a bottom-up bitmap are counted from its bottom.
      const int32_t top = d->BottomUp ? int32_t(int64_t(d->Image.height()) - sy - sh) : sy;
      player_.Blit(dest, &*d, sx, top, sw, sh, rop);
      return;
    }
    case Emr::SetDiBitsToDevice: {
      if (!r.Has(76)) return;
      std::optional<DecodedDib> d = Dib(r, 48, r.U(64));
      if (!d) return;
      const int32_t sx = r.I(32), sy = r.I(36), sw = r.I(40), sh = r.I(44);
      // Turns a row counted from the bottom into one counted from the top: with height 100, sy 10
      // and sh 30 the source starts at row 60. The subtraction is done in 64 bits so extreme
      // fields cannot overflow it.
      const int32_t top = d->BottomUp ? int32_t(int64_t(d->Image.height()) - sy - sh) : sy;
      // With no separate destination size read, the source's width and height serve for both.
      player_.Blit(QRectF(r.I(24), r.I(28), sw, sh), &*d, sx, top, sw, sh, kSrcCopy);
      return;
    }
    default: return;
  }
}

// Handles three layouts: the compact SmallTextOut, the PolyTextOut types with a list of items, and
// the ExtTextOut types with a single item. The field at 24 is tested in the same way for all
// three.
void EmfRecords::TextRecord(uint32_t type, const Rec& r) {
  const DcState& s = player_.State();
  if (type == Emr::SmallTextOut) {
    if (!r.Has(36)) return;
    const uint32_t n = r.U(16), opts = r.U(20);
    const bool advanced = r.U(24) == 2;
    size_t at = 36;
    std::optional<QRectF> rect;
    // Unless this option is set, a 16-byte rectangle sits at 36 and pushes the characters to 52.
    if (!(opts & 0x100)) {
      if (!r.Has(52)) return;
      rect = r.Box(36);
      at = 52;
    }
    // This option stores one byte per character or glyph instead of two, whereas the other text
    // records take the width from their type.
    const bool narrow = opts & 0x200;
    const uint8_t* t = r.At(at, uint64_t(n) * (narrow ? 1 : 2));
    if (!t) return;
    // The string then holds glyph numbers, so it must not be decoded as characters. Text gets an
    // empty string and the numbers through its last argument.
    if (opts & TextOption::GlyphIndex) {
      const std::vector<uint32_t> glyphs = GlyphNumbers(t, n, narrow);
      player_.Text(r.Point(8), QString(), {}, opts, rect, advanced, &glyphs);
      return;
    }
    const QString text = narrow ? DecodeAnsiText(t, n, s.Font.CharSet) : DecodeWideText(t, n);
    player_.Text(r.Point(8), text, {}, opts, rect, advanced);
    return;
  }
  if (type == Emr::PolyTextOutA || type == Emr::PolyTextOutW) {
    const uint32_t strings = r.U(36);
    // Items are 40 bytes each from offset 40. The first one that does not fit ends the loop, after
    // those before it have been drawn.
    for (uint64_t i = 0; i < strings && r.Has(40 + 40 * (i + 1)); ++i)
      OneText(r, 40 + 40 * size_t(i), type == Emr::PolyTextOutW, r.U(24) == 2);
    return;
  }
  // The single item starts at 36 and has the same 40-byte form as the list items, hence 76.
  if (r.Has(76)) OneText(r, 36, type == Emr::ExtTextOutW, r.U(24) == 2);
}

// Widens glyph numbers to 32 bits. It checks no bounds: callers must already have found n bytes,
// or 2n when not narrow, within the record.
std::vector<uint32_t> EmfRecords::GlyphNumbers(const uint8_t* p, uint32_t n, bool narrow) {
  std::vector<uint32_t> glyphs(n);
  for (uint32_t i = 0; i < n; ++i) glyphs[i] = narrow ? p[i] : ByteCursor::LoadU16(p + 2 * size_t(i));
  return glyphs;
}

// One text item: reference, count, string offset, options, rectangle and advances, at
// `at` in the record (offsets count from the record's start).
void EmfRecords::OneText(const Rec& r, size_t at, bool wide, bool advanced) {
  const DcState& s = player_.State();
  const QPointF reference = r.Point(at);
  const uint32_t n = r.U(at + 8), offString = r.U(at + 12), opts = r.U(at + 16), offDx = r.U(at + 36);
  // Passed on whatever the options say, unlike SmallTextOut, where the rectangle can be missing.
  const std::optional<QRectF> rect = r.Box(at + 20);
  const uint8_t* t = r.At(offString, uint64_t(n) * (wide ? 2 : 1));
  // An empty string whose offset lies in the record gets past this test, so its rectangle and
  // options still reach Text.
  if (!t) return;
  std::vector<double> dx;
  // With Pdy the advances come as pairs of 4-byte values, and only the first of each pair is used:
  // three characters take 24 bytes, read at 0, 8 and 16.
  const uint32_t step = (opts & TextOption::Pdy) ? 8 : 4;
  // Advances that are absent or do not fit leave dx empty, and the text is still drawn.
  if (const uint8_t* d = offDx ? r.At(offDx, uint64_t(n) * step) : nullptr) {
    dx.resize(n);
    for (uint32_t i = 0; i < n; ++i) dx[i] = int32_t(ByteCursor::LoadU32(d + size_t(i) * step));
  }
  if (opts & TextOption::GlyphIndex) {
    const std::vector<uint32_t> glyphs = GlyphNumbers(t, n, !wide);
    player_.Text(reference, QString(), dx, opts, rect, advanced, &glyphs);
    return;
  }
  const QString text = wide ? DecodeWideText(t, n) : DecodeAnsiText(t, n, s.Font.CharSet);
  player_.Text(reference, text, dx, opts, rect, advanced);
}

// Reads vertices of 16 bytes from 36, then items of three vertex numbers in mode 2 or two in the
// other modes. Four vertices and two items in mode 2 need 36 + 64 + 24 = 124 bytes.
void EmfRecords::GradientRecord(const Rec& r) {
  if (!r.Has(36)) return;
  const uint32_t nVertices = r.U(24), nItems = r.U(28), mode = r.U(32);
  const uint64_t itemSize = mode == 2 ? 12 : 8;
  // Both counts are tested against the record's length before either vector is allocated.
  if (mode > 2 || !r.Has(36 + 16 * uint64_t(nVertices) + itemSize * nItems)) return;
  std::vector<GdiPlayer::GradientVertex> vertices(nVertices);
  for (uint32_t i = 0; i < nVertices; ++i) {
    const size_t at = 36 + 16 * size_t(i);
    vertices[i].At = r.Point(at);
    // Channels stay at 16 bits here; the last two bytes of each vertex are not read.
    vertices[i].R = r.U16(at + 8);
    vertices[i].G = r.U16(at + 10);
    vertices[i].B = r.U16(at + 12);
  }
  std::vector<std::array<uint32_t, 3>> items(nItems);
  const size_t base = 36 + 16 * size_t(nVertices);
  for (uint32_t i = 0; i < nItems; ++i) {
    const size_t at = base + size_t(itemSize) * i;
    // The unused third number is set to 0, so both item forms fit one array type.
    items[i] = {r.U(at), r.U(at + 4), mode == 2 ? r.U(at + 8) : 0};
  }
  player_.GradientFill(vertices, items, mode);
}

// Replaces a palette in the object table with a resized or edited one. The handle is looked up in
// the table directly, so stock indices are not resolved, and a slot holding another kind of object
// is left alone.
void EmfRecords::PaletteRecord(uint32_t type, const Rec& r) {
  if (type == Emr::RealizePalette) return;  // the target holds true colours: nothing to map
  const GdiObject* o = objects_.Get(r.U(8));
  const LogPalette* old = o ? std::get_if<LogPalette>(o) : nullptr;
  if (!old) return;
  // Entries really present behind the 20-byte fixed part. A record of 36 bytes holds four, so a
  // claimed count of 10 is cut to 4.
  const uint32_t held = r.N > 20 ? uint32_t((r.N - 20) / 4) : 0;
  const LogPalette changed = type == Emr::ResizePalette ? Resized(*old, r.U(12))
                                                        : WithEntries(*old, r.U(12), r.P + 20, std::min(r.U(16), held));
  // Compares the shared pointers, not the colours: the state shares its table with the object it
  // was selected from. This must come before Put, which replaces the object that old points to.
  const bool selected = player_.State().Palette.Entries == old->Entries;
  objects_.Put(r.U(8), changed);
  // The state keeps the former table unless it is assigned again, so a selected palette has to be
  // updated in both places.
  if (selected) player_.State().Palette = changed;
}

// Carries out one record. Many cases rely on missing fields reading as 0; those that need their
// whole fixed part test Has first and otherwise leave state and picture untouched.
void EmfRecords::Play(uint32_t type, const Rec& r) {
  DcState& s = player_.State();
  Mapping& m = s.Map;
  switch (type) {
    case Emr::SetWindowExtEx: m.SetWindowExt(r.I(8), r.I(12)); break;
    case Emr::SetWindowOrgEx:
      m.WindowOrgX = r.I(8);
      m.WindowOrgY = r.I(12);
      break;
    case Emr::SetViewportExtEx: m.SetViewportExt(r.I(8), r.I(12)); break;
    case Emr::SetViewportOrgEx:
      m.ViewportOrgX = r.I(8);
      m.ViewportOrgY = r.I(12);
      break;
    case Emr::ScaleViewportExtEx: m.ScaleViewportExt(r.I(8), r.I(12), r.I(16), r.I(20)); break;
    case Emr::ScaleWindowExtEx: m.ScaleWindowExt(r.I(8), r.I(12), r.I(16), r.I(20)); break;
    case Emr::SetMapMode: m.SetMode(r.I(8)); break;
    case Emr::SetWorldTransform:
      if (r.Has(32)) m.SetWorld(ReadXform(r, 8));
      break;
    case Emr::ModifyWorldTransform: {
      if (!r.Has(36)) break;
      const QTransform x = ReadXform(r, 8);
      // In Qt the left factor applies first. With x doubling and World shifting by 10, the point 5
      // becomes 20 in case 2 (doubled, then shifted) and 30 in case 3 (shifted, then doubled).
      switch (r.U(32)) {
        case 1: m.World = QTransform(); break;
        case 2: m.SetWorld(x * m.World); break;
        case 3: m.SetWorld(m.World * x); break;
        case 4: m.SetWorld(x); break;
        default: break;
      }
      break;
    }
    case Emr::SetBkMode:
      // Other values leave the current mode in place, as with the fill mode and Rop2 below.
      if (r.U(8) == 1 || r.U(8) == 2) s.BkMode = int32_t(r.U(8));
      break;
    case Emr::SetPolyFillMode:
      if (r.U(8) == 1 || r.U(8) == 2) s.PolyFillMode = int32_t(r.U(8));
      break;
    case Emr::SetRop2:
      if (r.U(8) >= 1 && r.U(8) <= 16) s.Rop2 = int32_t(r.U(8));
      break;
    case Emr::SetStretchBltMode: s.StretchMode = int32_t(r.U(8)); break;
    case Emr::SetTextAlign: s.TextAlign = r.U(8); break;
    // Resolved now against the selected palette; the state holds the resulting colour.
    case Emr::SetTextColor: s.TextColor = Color(r.U(8)); break;
    case Emr::SetBkColor: s.BkColor = Color(r.U(8)); break;
    case Emr::SetArcDirection: s.ClockwiseArcs = r.U(8) == 2; break;
    case Emr::SaveDc: player_.SaveDc(); break;
    case Emr::RestoreDc: player_.RestoreDc(r.I(8)); break;
    case Emr::MoveToEx: player_.MoveTo(r.Point(8)); break;
    case Emr::LineTo: player_.LineTo(r.Point(8)); break;
    case Emr::ExcludeClipRect: player_.ExcludeClip(r.Box(8)); break;
    case Emr::IntersectClipRect: player_.IntersectClip(r.Box(8)); break;
    case Emr::OffsetClipRgn: player_.OffsetClip(r.I(8), r.I(12)); break;
    case Emr::ExtSelectClipRgn: {
      const uint32_t size = r.U(8);
      const int32_t mode = r.I(12);
      // No region data is not the same as an empty region: the first passes null, while an
      // unreadable block passes a pointer to an empty Region.
      if (size == 0) {
        player_.SelectClip(nullptr, mode);
      } else {
        const Region g = ReadRegionData(r, 16, size);
        player_.SelectClip(&g, mode);
      }
      break;
    }
    case Emr::SelectClipPath: player_.SelectClipPath(r.I(8)); break;
    case Emr::Rectangle: player_.Rectangle(r.Box(8)); break;
    case Emr::Ellipse: player_.Ellipse(r.Box(8)); break;
    case Emr::RoundRect: player_.RoundRect(r.Box(8), r.I(24), r.I(28)); break;
    case Emr::Arc:
    case Emr::Chord:
    case Emr::Pie:
    case Emr::ArcTo: {
      const ArcKind kind = type == Emr::Arc     ? ArcKind::Arc
                           : type == Emr::Chord ? ArcKind::Chord
                           : type == Emr::Pie   ? ArcKind::Pie
                                                : ArcKind::ArcTo;
      if (r.Has(40)) player_.ArcShape(kind, r.Box(8), r.Point(24), r.Point(32));
      break;
    }
    case Emr::AngleArc:
      // The radius is an unsigned field, capped at 16777216 to keep the arc's coordinates bounded.
      if (r.Has(28)) player_.AngleArc(r.Point(8), std::min<double>(r.U(16), 1 << 24), r.F(20), r.F(24));
      break;
    case Emr::SetPixelV: player_.SetPixel(r.Point(8), Color(r.U(16))); break;
    case Emr::Polygon:
    // A single polygon goes through the same call as PolyPolygon, as a list of one figure.
    case Emr::Polygon16: player_.Polygons({Points(r, 24, type == Emr::Polygon16)}); break;
    case Emr::Polyline:
    case Emr::Polyline16: player_.Polyline(Points(r, 24, type == Emr::Polyline16)); break;
    case Emr::PolylineTo:
    case Emr::PolylineTo16: player_.PolylineTo(Points(r, 24, type == Emr::PolylineTo16)); break;
    case Emr::PolyBezier:
    case Emr::PolyBezier16: player_.PolyBezier(Points(r, 24, type == Emr::PolyBezier16), false); break;
    case Emr::PolyBezierTo:
    case Emr::PolyBezierTo16: player_.PolyBezier(Points(r, 24, type == Emr::PolyBezierTo16), true); break;
    case Emr::PolyPolygon:
    case Emr::PolyPolygon16: player_.Polygons(PolyPoints(r, type == Emr::PolyPolygon16)); break;
    case Emr::PolyPolyline:
    case Emr::PolyPolyline16: player_.Polylines(PolyPoints(r, type == Emr::PolyPolyline16)); break;
    case Emr::PolyDraw:
    case Emr::PolyDraw16: {
      const bool small = type == Emr::PolyDraw16;
      std::vector<QPointF> pts = Points(r, 24, small);
      // One type byte per point follows the points: five 16-bit points end at 28 + 20 = 48, so
      // their types are bytes 48 to 52.
      const uint8_t* types = r.At(28 + pts.size() * (small ? 4 : 8), pts.size());
      if (types) player_.PolyDraw(pts, std::vector<uint8_t>(types, types + pts.size()));
      break;
    }
    // The two forms cannot be confused: the whole number 10 read as a float is a tiny fraction far
    // below 1, so it fails the first test and is taken by the second.
    case Emr::SetMiterLimit:
      // Written as a float by most, as a whole number by some.
      if (std::isfinite(r.F(8)) && r.F(8) >= 1 && r.F(8) < 1e6) s.MiterLimit = r.F(8);
      else if (r.U(8) >= 1 && r.U(8) < 1000000) s.MiterLimit = r.U(8);
      break;
    case Emr::FlattenPath: player_.FlattenPath(); break;
    case Emr::WidenPath: player_.WidenPath(); break;
    case Emr::SetMetaRgn: player_.SetMetaRegion(); break;
    case Emr::SetLayout: s.Layout = r.U(8); break;
    case Emr::SetBrushOrgEx: s.BrushOrigin = r.Point(8); break;
    case Emr::BeginPath: player_.BeginPath(); break;
    case Emr::EndPath: player_.EndPath(); break;
    case Emr::CloseFigure: player_.CloseFigure(); break;
    case Emr::AbortPath: player_.AbortPath(); break;
    case Emr::FillPath: player_.FillPath(); break;
    case Emr::StrokePath: player_.StrokePath(); break;
    case Emr::StrokeAndFillPath: player_.StrokeAndFillPath(); break;
    case Emr::FillRgn: {
      // Looked up through Object, so stock brushes work too, and the brush selected in the state
      // stays as it was.
      const GdiObject* o = Object(r.U(28));
      const LogBrush* b = o ? std::get_if<LogBrush>(o) : nullptr;
      if (b) player_.FillRegion(ReadRegionData(r, 32, r.U(24)), *b);
      break;
    }
    case Emr::FrameRgn: {
      const GdiObject* o = Object(r.U(28));
      const LogBrush* b = o ? std::get_if<LogBrush>(o) : nullptr;
      // The frame's width and height at 32 and 36 push the region data to 40; FillRgn has it at
      // 32, and the two records without a brush have it at 28.
      if (b) player_.FrameRegion(ReadRegionData(r, 40, r.U(24)), *b, r.I(32), r.I(36));
      break;
    }
    case Emr::InvertRgn: player_.InvertRegion(ReadRegionData(r, 28, r.U(24))); break;
    case Emr::PaintRgn: player_.PaintRegion(ReadRegionData(r, 28, r.U(24))); break;
    case Emr::BitBlt:
    case Emr::StretchBlt:
    case Emr::AlphaBlend:
    case Emr::StretchDiBits:
    case Emr::SetDiBitsToDevice: Bitmaps(type, r); break;
    case Emr::TransparentBlt:
    case Emr::MaskBlt:
    case Emr::PlgBlt: Bitmaps(type, r); break;
    case Emr::ExtTextOutA:
    case Emr::ExtTextOutW:
    case Emr::PolyTextOutA:
    case Emr::PolyTextOutW:
    case Emr::SmallTextOut: TextRecord(type, r); break;
    case Emr::SetTextJustification:
      s.BreakExtra = r.I(8);
      // A count of zero or less switches justification off, and the extra is cleared with it so
      // that no stale value remains.
      s.BreakCount = r.I(12) > 0 ? r.I(12) : 0;
      if (s.BreakCount == 0) s.BreakExtra = 0;
      break;
    case Emr::GradientFill: GradientRecord(r); break;
    case Emr::ExtFloodFill:
      if (r.Has(20)) player_.FloodFill(r.Point(8), Color(r.U(16)), r.U(20) == 1);
      break;
    case Emr::SetPaletteEntries:
    case Emr::ResizePalette:
    case Emr::RealizePalette: PaletteRecord(type, r); break;
    case Emr::SelectObject: Select(r.U(8)); break;
    case Emr::SelectPalette: {
      const GdiObject* o = Object(r.U(8));
      // Shares the table's entries rather than copying them; PaletteRecord relies on this to tell
      // whether a palette is selected.
      if (const LogPalette* p = o ? std::get_if<LogPalette>(o) : nullptr) s.Palette = *p;
      break;
    }
    case Emr::DeleteObject: objects_.Delete(r.U(8)); break;
    case Emr::CreatePen: {
      if (!r.Has(28)) break;
      LogPen p;
      p.Style = r.U(12);
      p.Width = r.I(16);
      // The width takes a pair of fields, of which only the first is used, so the colour follows
      // at 24.
      p.Color = Color(r.U(24));
      objects_.Put(r.U(8), p);
      break;
    }
    case Emr::ExtCreatePen: {
      if (!r.Has(52)) break;
      LogPen p;
      p.Style = r.U(28);
      // Capped while still unsigned: 0x80000000 becomes 16777216 instead of turning negative in
      // the cast.
      p.Width = int32_t(std::min<uint32_t>(r.U(32), 1 << 24));
      p.Color = Color(r.U(40));
      // A pen with a null brush draws nothing, so its line style is swapped for Null while the
      // other bits stay: 0x10200 becomes 0x10205.
      if (r.U(36) == BrushStyle::Null) p.Style = (p.Style & ~PenStyle::StyleMask) | PenStyle::Null;
      const uint32_t entries = r.U(48);
      // Dashes are taken only if the full list lies in the record; of a longer list the first 64
      // are kept.
      if ((p.Style & PenStyle::StyleMask) == PenStyle::UserStyle && r.Has(52 + 4 * uint64_t(entries)))
        for (uint32_t i = 0; i < entries && i < 64; ++i) p.UserDashes.push_back(r.U(52 + 4 * size_t(i)));
      objects_.Put(r.U(8), p);
      break;
    }
    case Emr::CreateBrushIndirect: {
      if (!r.Has(24)) break;
      LogBrush b;
      b.Style = r.U(12);
      b.Color = Color(r.U(16));
      b.Hatch = r.U(20);
      // Only null and hatched brushes keep their style here; anything else is painted solid in the
      // record's colour.
      if (b.Style != BrushStyle::Null && b.Style != BrushStyle::Hatched) b.Style = BrushStyle::Solid;
      objects_.Put(r.U(8), b);
      break;
    }
    case Emr::CreateDibPatternBrushPt:
    case Emr::CreateMonoBrush: {
      if (!r.Has(32)) break;
      LogBrush b;
      b.Style = BrushStyle::DibPatternPt;
      if (std::optional<DecodedDib> d = Dib(r, 16, r.U(12))) b.Pattern = d->Image;
      b.Mono = type == Emr::CreateMonoBrush;
      // An unreadable pattern becomes solid black, so the handle still names a brush when a later
      // record selects it.
      if (b.Pattern.isNull()) b.Style = BrushStyle::Solid, b.Color = 0;
      objects_.Put(r.U(8), b);
      break;
    }
    case Emr::ExtCreateFontIndirectW: {
      // Also protects the direct byte reads at 32 to 35 and keeps N - 40 below from wrapping.
      if (!r.Has(40)) break;
      LogFont f;
      f.Height = r.I(12);
      f.Width = r.I(16);
      f.Escapement = r.I(20);
      f.Weight = r.I(28);
      f.Italic = r.P[32] != 0;
      f.Underline = r.P[33] != 0;
      f.StrikeOut = r.P[34] != 0;
      f.CharSet = r.P[35];
      // The face name has at most 32 two-byte units and may be cut short by the record's end: a
      // record of 60 bytes gives 10.
      const size_t chars = std::min<size_t>(32, (r.N - 40) / 2);
      f.Face = DecodeWideText(r.P + 40, chars).toStdString();
      objects_.Put(r.U(8), f);
      break;
    }
    case Emr::CreatePalette: {
      if (!r.Has(16)) break;
      auto entries = std::make_shared<std::vector<COLORREF>>();
      const uint32_t n = r.U16(14);
      // Stops at the last entry that fits, so a short record gives a shorter palette instead of
      // none.
      for (uint32_t i = 0; i < n && r.Has(16 + 4 * uint64_t(i) + 4); ++i) {
        const uint8_t* e = r.P + 16 + 4 * size_t(i);
        // The fourth byte of an entry is not used.
        entries->push_back(platform::Rgb(e[0], e[1], e[2]));
      }
      objects_.Put(r.U(8), LogPalette{entries});
      break;
    }
    // Drawn by no display either: comments (and the records they carry, which another
    // player reads), colour management (the target is plain RGB), the font mapper's
    // hints, colour adjustment (used only by halftone stretching), printer escapes and
    // the embedded drawing commands of a 3-D library, whose content the format leaves
    // undescribed.
    default: break;
  }
}

}  // namespace

// Clears h, then fills it from the header; the fields are meaningful only when this returns true.
// The 88 bytes demanded cover the fields read without a further size test.
bool ReadEmfHeader(const uint8_t* data, size_t size, EmfHeader& h) {
  h = EmfHeader();
  if (!data || size < 88) return false;
  const Rec r{data, size};
  if (r.U(0) != Emr::Header || r.U(40) != kEmfSignature) return false;
  h.HeaderSize = r.U(4);
  if (h.HeaderSize < 88 || h.HeaderSize > size) return false;
  h.Bounds = Rect{r.I(8), r.I(12), r.I(16), r.I(20)};
  h.Frame = Rect{r.I(24), r.I(28), r.I(32), r.I(36)};
  h.Handles = r.U16(56);
  h.DeviceWidth = r.I(72);
  h.DeviceHeight = r.I(76);
  h.DeviceWidthMm = r.I(80);
  h.DeviceHeightMm = r.I(84);
  // The micrometre size, where the header carries it, is the more exact one.
  if (h.HeaderSize >= 108 && r.I(100) > 0 && r.I(104) > 0) {
    // A field of 508350 gives 508.35 mm; dividing by a double keeps the fraction.
    h.DeviceWidthMm = r.I(100) / 1000.0;
    h.DeviceHeightMm = r.I(104) / 1000.0;
  }
  if (h.DeviceWidth <= 0 || h.DeviceHeight <= 0 || h.DeviceWidthMm <= 0 || h.DeviceHeightMm <= 0) {
    // A header without a device: the screen stands in for it.
    h.DeviceWidth = Screen::WidthPixels();
    h.DeviceHeight = Screen::HeightPixels();
    // Pixels to millimetres by way of inches: 1920 pixels at 96 per inch are 508 mm. The four
    // values are replaced together, so that size and resolution agree.
    h.DeviceWidthMm = h.DeviceWidth * 25.4 / Screen::LogicalDpiX();
    h.DeviceHeightMm = h.DeviceHeight * 25.4 / Screen::LogicalDpiY();
  }
  return true;
}

// Subtracts in 64 bits, since opposite 32-bit edges can differ by more than an int32_t holds. An
// empty or reversed frame is refused, and PlayEmf then draws nothing.
bool EmfHimetricSize(const EmfHeader& h, int32_t& width, int32_t& height) {
  const int64_t w = int64_t(h.Frame.Right) - h.Frame.Left, hh = int64_t(h.Frame.Bottom) - h.Frame.Top;
  if (w <= 0 || hh <= 0 || w > 0x7FFFFFFF || hh > 0x7FFFFFFF) return false;
  width = int32_t(w);
  height = int32_t(hh);
  return true;
}

// False means that nothing was played, because of the header, the frame or the scale. Once playing
// starts the result is true, even if a malformed record or a spent budget ends it early.
bool PlayEmf(const uint8_t* data, size_t size, Dc& dc, const Rect& dest) {
  EmfHeader h;
  int32_t fw, fh;
  if (!ReadEmfHeader(data, size, h) || !EmfHimetricSize(h, fw, fh)) return false;
  // The frame in the recording device's pixels, placed on the destination.
  const double pxPerHimX = h.DeviceWidth / (h.DeviceWidthMm * 100), pxPerHimY = h.DeviceHeight / (h.DeviceHeightMm * 100);
  // Example: 1000 pixels over 250 mm are 0.04 pixels per frame unit. A frame with left 500 and
  // width 5000 starts at pixel 20 and is 200 wide. On a destination from 100 to 500 the scale is 2
  // and the offset 100 - 40 = 60, so pixel 20 lands on 100 and pixel 220 on 500.
  const double fl = h.Frame.Left * pxPerHimX, ft = h.Frame.Top * pxPerHimY;
  const double sx = (double(dest.Right) - dest.Left) / (fw * pxPerHimX);
  const double sy = (double(dest.Bottom) - dest.Top) / (fh * pxPerHimY);
  // An empty destination gives scale 0 and is refused. One with Right below Left gives a negative
  // scale, which is kept and mirrors the picture.
  if (!std::isfinite(sx) || !std::isfinite(sy) || sx == 0 || sy == 0) return false;
  const QTransform outer(sx, 0, 0, sy, dest.Left - fl * sx, dest.Top - ft * sy);

  // The drawing budget follows from the file's size; once it is spent, the loop below stops.
  Surface surface(&dc, DrawingBudget(size));
  EmfRecords records(surface, outer, h.Handles);
  Mapping& m = records.Player().State().Map;
  // Set before the first record, since the mapping records work on this same Mapping.
  m.PixelsPerMmX = h.DeviceWidth / h.DeviceWidthMm;
  m.PixelsPerMmY = h.DeviceHeight / h.DeviceHeightMm;
  uint64_t pos = h.HeaderSize;
  // Type and size take 8 bytes, which must be there before either is read.
  while (pos + 8 <= size && !surface.Spent()) {
    const uint32_t type = ByteCursor::LoadU32(data + pos), n = ByteCursor::LoadU32(data + pos + 4);
    // A size below 8 cannot hold the record's own head, and a size of 0 would keep pos in place
    // forever. As pos never passes size, the subtraction cannot wrap.
    if (n < 8 || n > size - pos || type == Emr::Eof) break;
    records.Play(type, Rec{data + pos, n});
    pos += n;
  }
  // Reached however the loop ended, so what was drawn before an early stop is finished too.
  surface.Finish();
  return true;
}

}  // namespace platform::metafile
