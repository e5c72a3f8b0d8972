/*
 * Parses a 16-bit Windows metafile held in memory and turns its records into drawing calls, or
 * works out how large the picture would be. Playing checks the header, sets up the coordinate
 * mapping, then walks the records in file order, handing each to one interpreter that updates the
 * player's drawing state or asks it to draw on a surface. Pens, brushes, fonts, palettes and
 * regions live in numbered slots that later records refer to, so records must be handled strictly
 * in order. Measuring looks for a leading bitmap record or a window extent first, and otherwise
 * plays the whole picture on a surface without a device context.
 */
#include "platform/metafile/wmf_player.h"

#include <algorithm>
#include <cmath>
#include <functional>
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

namespace Fn {
// For block transfers the high byte of the number is the count of parameter words when no bitmap
// follows: 9 for BitBlt (0x0922), 11 for StretchBlt (0x0B23). Bitmap depends on this.
constexpr uint16_t Eof = 0x0000, SaveDc = 0x001E, RealizePalette = 0x0035, SetPalEntries = 0x0037,
                   CreatePalette = 0x00F7, SetBkMode = 0x0102, SetMapMode = 0x0103, SetRop2 = 0x0104,
                   SetPolyFillMode = 0x0106, SetStretchBltMode = 0x0107, RestoreDc = 0x0127,
                   InvertRegion = 0x012A, PaintRegion = 0x012B, SelectClipRegion = 0x012C, SelectObject = 0x012D,
                   SetTextAlign = 0x012E, DibCreatePatternBrush = 0x0142, DeleteObject = 0x01F0,
                   CreatePatternBrush = 0x01F9, SetBkColor = 0x0201, SetTextColor = 0x0209,
                   SetWindowOrg = 0x020B, SetWindowExt = 0x020C, SetViewportOrg = 0x020D,
                   SetViewportExt = 0x020E, OffsetWindowOrg = 0x020F, OffsetViewportOrg = 0x0211,
                   LineTo = 0x0213, MoveTo = 0x0214, OffsetClipRgn = 0x0220, FillRegion = 0x0228,
                   SelectPalette = 0x0234, CreatePenIndirect = 0x02FA, CreateFontIndirect = 0x02FB,
                   CreateBrushIndirect = 0x02FC, Polygon = 0x0324, Polyline = 0x0325, ScaleWindowExt = 0x0410,
                   ScaleViewportExt = 0x0412, ExcludeClipRect = 0x0415, IntersectClipRect = 0x0416,
                   Ellipse = 0x0418, Rectangle = 0x041B, SetPixel = 0x041F, FrameRegion = 0x0429,
                   TextOut = 0x0521, PolyPolygon = 0x0538, Escape = 0x0626, RoundRect = 0x061C, PatBlt = 0x061D,
                   CreateRegion = 0x06FF, Arc = 0x0817, Pie = 0x081A, Chord = 0x0830, BitBlt = 0x0922,
                   DibBitBlt = 0x0940, ExtTextOut = 0x0A32, StretchBlt = 0x0B23, DibStretchBlt = 0x0B41,
                   SetDibToDev = 0x0D33, StretchDib = 0x0F43, SetRelAbs = 0x0105, SetTextCharExtra = 0x0108,
                   SetTextJustification = 0x020A, SetMapperFlags = 0x0231, SetLayout = 0x0149,
                   ResizePalette = 0x0139, AnimatePalette = 0x0436, FloodFill = 0x0419, ExtFloodFill = 0x0548;
}  // namespace Fn

constexpr uint32_t kSrcCopy = 0x00CC0020;

// The parameters of one record: 16-bit words, read past the end as 0.
struct Params {
  // Borrowed from the metafile's bytes, so a Params is good only while that buffer lives.
  const uint8_t* P = nullptr;
  size_t Words = 0;
  bool Has(uint64_t n) const { return n <= Words; }
  // Words are little-endian: bytes 34 12 read as 0x1234. Since a missing word reads as 0, a
  // handler for which zeros would mean a wrong drawing must call Has first.
  uint16_t U(size_t i) const { return i < Words ? uint16_t(P[2 * i] | (P[2 * i + 1] << 8)) : 0; }
  int16_t S(size_t i) const { return int16_t(U(i)); }
  // Low word first: words 0x0020, 0x00CC give 0x00CC0020.
  uint32_t U32(size_t i) const { return uint32_t(U(i)) | (uint32_t(U(i + 1)) << 16); }
  QPointF Point(size_t i) const { return QPointF(S(i), S(i + 1)); }  // x, y
  // A start past the end is clamped to the end, where BytesFrom gives 0, so the pair describes an
  // empty range instead of one outside the record.
  const uint8_t* Bytes(size_t word) const { return P + 2 * std::min(word, Words); }
  size_t BytesFrom(size_t word) const { return 2 * (Words - std::min(word, Words)); }
};

// A packed bitmap (info block and bits back to back) split into its parts.
bool SplitPackedDib(const uint8_t* p, size_t n, uint32_t usage, DibBlock& out) {
  // The info block's length is not stored anywhere; it is the header plus any colour masks plus
  // the colour table, and the pixel bits begin right after it.
  ByteCursor c(p, n);
  const uint32_t headerSize = c.U32();
  if (!c.Ok()) return false;
  uint64_t info;
  // The 12-byte header has its bit count at byte 10 and a table of 3-byte colours without a count:
  // 4 bits give 16 colours, so 12 + 48 = 60 bytes. Above 8 bits there is no table.
  if (headerSize == 12) {
    c.Seek(10);
    const uint32_t bits = c.U16();
    info = 12 + (bits <= 8 ? 3ull << bits : 0);
  } else {
    // Lengths outside the known range are refused before they serve as an offset.
    if (headerSize < 40 || headerSize > 124) return false;
    c.Seek(14);
    const uint32_t bits = c.U16();
    const uint32_t compression = c.U32();
    c.Seek(32);
    const uint32_t used = c.U32();
    if (!c.Ok()) return false;
    // Up to 8 bits, a colour count of 0 or one too large for the depth means a full table: 4 bits
    // with a count of 0 give 16 entries. Deeper bitmaps may still carry a table, taken as at most
    // 256 entries.
    uint64_t entries = bits <= 8 ? (used == 0 || used > (1u << bits) ? (1u << bits) : used) : std::min<uint32_t>(used, 256);
    // Only the 40-byte header is followed by separate channel masks, three (12 bytes) or four (16
    // bytes) by compression; longer headers contain them. With usage 1 the table holds 2-byte
    // palette indices instead of 4-byte colours. A plain 4-bit bitmap thus has 40 + 16 * 4 = 104
    // bytes of info.
    info = headerSize + (headerSize == 40 && compression == 3 ? 12 : headerSize == 40 && compression == 6 ? 16 : 0) +
           entries * (usage == 1 ? 2 : 4);
  }
  // Keeps the subtraction for BitsSize from wrapping around. An info block that fills the data
  // exactly passes, with no bits left.
  if (info > n) return false;
  // The block points into the caller's bytes and copies nothing, so it must be decoded while they
  // are still there.
  out.Info = p;
  out.InfoSize = size_t(info);
  out.Bits = p + info;
  out.BitsSize = n - size_t(info);
  out.Usage = usage;
  return true;
}

// The name ends at a zero byte, after 32 bytes or at the end of the record, whichever comes first,
// so it need not be terminated.
std::string FaceName(const uint8_t* p, size_t n, uint8_t charSet) {
  size_t len = 0;
  while (len < n && len < 32 && p[len]) ++len;
  // Bytes from 0x80 up are where code pages differ. The switch to 134 is made just for names that
  // have such bytes and a character set of 0 or 1; a plain ASCII name keeps its own set.
  bool high = false;
  for (size_t i = 0; i < len; ++i) high |= p[i] >= 0x80;
  // Face names are in the recording system's code page; Chinese ones in GBK.
  return DecodeAnsiText(p, len, high && (charSet == 0 || charSet == 1) ? 134 : charSet).toStdString();
}

// Gives an empty region for a record too short for its fixed part, so the caller still has an
// object to put in a slot.
Region ReadRegion(const Params& r) {
  // nextInChain, objectType, objectCount (2 words), regionSize, scanCount, maxScan, bounds (4)
  if (!r.Has(11)) return Region();
  const uint32_t scans = r.U(6);
  size_t at = 11;
  std::vector<Rect> rects;
  // A scan is a count, a top, a bottom, that many x coordinates, and the count again. One span has
  // count 2 and takes 3 + 2 + 1 = 6 words.
  for (uint32_t s = 0; s < scans && r.Has(at + 3); ++s) {
    const uint32_t count = r.U(at);
    const int32_t top = r.S(at + 1), bottom = r.S(at + 2);
    // A scan cut off by the end of the record is dropped whole; the scans before it are kept.
    if (!r.Has(uint64_t(at) + 3 + count + 1)) break;
    // Coordinates go in left, right pairs, each making one rectangle of the band. An odd last
    // coordinate has no partner and is passed over.
    for (uint32_t k = 0; k + 1 < count; k += 2) rects.push_back(Rect{r.S(at + 3 + k), top, r.S(at + 4 + k), bottom});
    at += 3 + count + 1;
  }
  return Region::FromRects(rects);
}

// Interprets records one at a time. What a record leaves behind stays in the player's state, the
// object table and the selected palette's slot, so one instance serves exactly one pass over a
// file.
class WmfRecords {
 public:
  WmfRecords(Surface& surface, uint32_t objects) : player_(surface, QTransform()), objects_(objects) {}
  GdiPlayer& Player() { return player_; }
  void Play(uint16_t fn, const Params& r);

 private:
  // Creating records do not name their slot; the file's later indices assume the lowest free one,
  // so objects must be added in file order.
  void Add(GdiObject o) { objects_.AddLowestFree(std::move(o)); }
  void Select(uint32_t index);
  template <class T>
  const T* Object(uint32_t index) const {
    const GdiObject* o = objects_.Get(index);
    return o ? std::get_if<T>(o) : nullptr;
  }
  void Bitmap(const Params& r, uint16_t fn);
  // A monochrome bitmap's black and white as the text and background colours.
  void Recolour(QImage& image) const;
  // The entries of the selected palette changed or resized.
  void PaletteRecord(uint16_t fn, const Params& r);
  COLORREF Color(uint32_t value) const { return player_.RecordColor(value); }
  QString Text(const uint8_t* p, size_t n) const {
    return DecodeAnsiText(p, n, player_.State().Font.CharSet);
  }

  // Mutable because const helpers such as Recolour and Text read its state through it.
  mutable GdiPlayer player_;
  ObjectTable objects_;
  // -1 until a palette has been selected. The slot may since have been deleted, so PaletteRecord
  // looks it up again each time.
  int32_t selectedPalette_ = -1;  // its slot, for the records that change it
};

// The image must have 32-bit pixels, as rows are written as uint32_t. Colours are repacked as
// opaque 0xFFRRGGBB: red 255 with no green or blue becomes 0xFFFF0000.
void WmfRecords::Recolour(QImage& image) const {
  const DcState& s = player_.State();
  const uint32_t text = 0xFF000000u | (uint32_t(RedOf(s.TextColor)) << 16) | (uint32_t(GreenOf(s.TextColor)) << 8) |
                        BlueOf(s.TextColor);
  const uint32_t back = 0xFF000000u | (uint32_t(RedOf(s.BkColor)) << 16) | (uint32_t(GreenOf(s.BkColor)) << 8) |
                        BlueOf(s.BkColor);
  for (int y = 0; y < image.height(); ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
    // Alpha is masked off before the test, since an opaque black pixel is 0xFF000000 and would
    // otherwise count as set.
    for (int x = 0; x < image.width(); ++x) row[x] = (row[x] & 0xFFFFFF) ? back : text;
  }
}

// Works on a changed copy, then stores it in two places: the slot, for later selections, and the
// drawing state, which holds its own copy. Updating just one would let them drift apart.
void WmfRecords::PaletteRecord(uint16_t fn, const Params& r) {
  if (selectedPalette_ < 0) return;
  const LogPalette* old = Object<LogPalette>(uint32_t(selectedPalette_));
  if (!old) return;
  // Entries start at word 2 and take 4 bytes each. A 10-word record holds (10 - 2) * 2 / 4 = 4 of
  // them, and a larger count in word 1 is cut to that.
  const uint32_t held = uint32_t(r.BytesFrom(2) / 4);
  const LogPalette changed =
      fn == Fn::ResizePalette ? Resized(*old, r.U(0)) : WithEntries(*old, r.U(0), r.Bytes(2), std::min<uint32_t>(r.U(1), held));
  objects_.Put(uint32_t(selectedPalette_), changed);
  player_.State().Palette = changed;
}

// Pens, brushes and fonts are copied into the state, so deleting or reusing the slot later does
// not change what is selected. A region becomes the clip. An unknown index, or a palette here,
// changes nothing.
void WmfRecords::Select(uint32_t index) {
  const GdiObject* o = objects_.Get(index);
  if (!o) return;
  DcState& s = player_.State();
  if (const LogPen* p = std::get_if<LogPen>(o)) s.Pen = *p;
  else if (const LogBrush* b = std::get_if<LogBrush>(o)) s.Brush = *b;
  else if (const LogFont* f = std::get_if<LogFont>(o)) s.Font = *f;
  else if (const RegionObject* g = std::get_if<RegionObject>(o)) player_.SelectClip(&g->Area, int32_t(RegionCombine::Copy));
}

void WmfRecords::Bitmap(const Params& r, uint16_t fn) {
  // A bitmap is present unless the record has exactly the word count in its function number: a
  // DibBitBlt (0x0940) of 9 words has none.
  const bool withBitmap = r.Words != size_t(fn >> 8);
  // Decodes the device-independent bitmap that starts at the given word and runs to the record's
  // end. The selected palette is passed for bitmaps whose table holds palette indices. An empty
  // result makes the caller draw nothing.
  auto decode = [&](size_t word, uint32_t usage) -> std::optional<DecodedDib> {
    DibBlock block;
    if (!SplitPackedDib(r.Bytes(word), r.BytesFrom(word), usage, block)) return std::nullopt;
    DecodedDib d = DecodeDib(block, &player_.State().Palette);
    if (d.Image.isNull()) return std::nullopt;
    return d;
  };
  // Source rows of bitmaps set "to the device" count from the bottom for bottom-up bitmaps.
  auto fromBottom = [](const DecodedDib& d, int32_t y, int32_t h) { return d.BottomUp ? d.Image.height() - y - h : y; };
  // The older records carry a device-dependent bitmap; a monochrome one takes the
  // text colour for 0 and the background colour for 1, as on a colour device.
  auto device = [&](size_t word) -> std::optional<DecodedDib> {
    // The rows begin 10 bytes in, right after the five header words. The high byte of the fifth
    // word is the bits per pixel, which tells a monochrome bitmap for Recolour.
    DecodedDib d = DecodeBitmap16(r.Bytes(word), r.BytesFrom(word), 10, &player_.State().Palette);
    if (d.Image.isNull()) return std::nullopt;
    if (r.Has(word + 5) && (r.U(word + 4) >> 8) == 1) Recolour(d.Image);
    return d;
  };
  switch (fn) {
    case Fn::DibBitBlt:
    case Fn::BitBlt: {
      const uint32_t rop = r.U32(0);
      if (withBitmap) {
        if (!r.Has(8)) return;
        // Source and target share one extent here, so the same w and h are passed for both.
        const int32_t sy = r.S(2), sx = r.S(3), h = r.S(4), w = r.S(5), y = r.S(6), x = r.S(7);
        if (auto d = fn == Fn::DibBitBlt ? decode(8, 0) : device(8)) player_.Blit(QRectF(x, y, w, h), &*d, sx, sy, w, h, rop);
      } else {
        if (!r.Has(9)) return;
        // Without a bitmap there is an unused word after the source position, which moves the
        // target rectangle one word on: the height is word 5, not word 4.
        const int32_t h = r.S(5), w = r.S(6), y = r.S(7), x = r.S(8);
        player_.Blit(QRectF(x, y, w, h), nullptr, 0, 0, 0, 0, rop);
      }
      return;
    }
    case Fn::DibStretchBlt:
    case Fn::StretchBlt: {
      const uint32_t rop = r.U32(0);
      if (withBitmap) {
        if (!r.Has(10)) return;
        // The source's extents come before its position, and both before the target rectangle; as
        // elsewhere, vertical values precede horizontal ones.
        const int32_t sh = r.S(2), sw = r.S(3), sy = r.S(4), sx = r.S(5);
        const int32_t h = r.S(6), w = r.S(7), y = r.S(8), x = r.S(9);
        if (auto d = fn == Fn::DibStretchBlt ? decode(10, 0) : device(10))
          player_.Blit(QRectF(x, y, w, h), &*d, sx, sy, sw, sh, rop);
      } else {
        if (!r.Has(11)) return;
        const int32_t h = r.S(7), w = r.S(8), y = r.S(9), x = r.S(10);
        player_.Blit(QRectF(x, y, w, h), nullptr, 0, 0, 0, 0, rop);
      }
      return;
    }
    case Fn::StretchDib: {
      if (!r.Has(11)) return;
      // The colour usage word after the operation shifts the rest by one compared with
      // DibStretchBlt, so the bitmap starts at word 11 instead of 10.
      const uint32_t rop = r.U32(0), usage = r.U(2);
      const int32_t sh = r.S(3), sw = r.S(4), sy = r.S(5), sx = r.S(6);
      const int32_t h = r.S(7), w = r.S(8), y = r.S(9), x = r.S(10);
      if (auto d = decode(11, usage)) player_.Blit(QRectF(x, y, w, h), &*d, sx, fromBottom(*d, sy, sh), sw, sh, rop);
      return;
    }
    case Fn::SetDibToDev: {
      if (!r.Has(9)) return;
      const uint32_t usage = r.U(0);
      const int32_t sy = r.S(3), sx = r.S(4), h = r.S(5), w = r.S(6), y = r.S(7), x = r.S(8);
      if (auto d = decode(9, usage)) player_.Blit(QRectF(x, y, w, h), &*d, sx, fromBottom(*d, sy, h), w, h, kSrcCopy);
      return;
    }
    default: return;
  }
}

// Arguments are mostly stored last first, so y comes before x: MoveTo has y in word 0 and x in
// word 1. Point lists and the ExtTextOut rectangle are in x, y order. Shape records check their
// length first, as missing words read as 0 and would draw a shape at the origin.
void WmfRecords::Play(uint16_t fn, const Params& r) {
  // References to the live state, so assignments below take effect for the next drawing record.
  DcState& s = player_.State();
  Mapping& m = s.Map;
  switch (fn) {
    case Fn::SaveDc: player_.SaveDc(); break;
    case Fn::RestoreDc: player_.RestoreDc(r.S(0)); break;
    case Fn::SetBkColor: s.BkColor = Color(r.U32(0)); break;
    case Fn::SetTextColor: s.TextColor = Color(r.U32(0)); break;
    case Fn::SetBkMode:
      // A value outside the valid ones is ignored and the former mode stays, here as for the
      // raster operation and the polygon fill mode.
      if (r.U(0) == 1 || r.U(0) == 2) s.BkMode = r.U(0);
      break;
    case Fn::SetMapMode: m.SetMode(r.U(0)); break;
    case Fn::SetRop2:
      if (r.U(0) >= 1 && r.U(0) <= 16) s.Rop2 = r.U(0);
      break;
    case Fn::SetPolyFillMode:
      if (r.U(0) == 1 || r.U(0) == 2) s.PolyFillMode = r.U(0);
      break;
    case Fn::SetStretchBltMode: s.StretchMode = r.U(0); break;
    case Fn::SetTextAlign: s.TextAlign = r.U(0); break;
    case Fn::SetWindowOrg:
      m.WindowOrgX = r.S(1);
      m.WindowOrgY = r.S(0);
      break;
    case Fn::SetWindowExt: m.SetWindowExt(r.S(1), r.S(0)); break;
    case Fn::SetViewportOrg:
      m.ViewportOrgX = r.S(1);
      m.ViewportOrgY = r.S(0);
      break;
    case Fn::SetViewportExt: m.SetViewportExt(r.S(1), r.S(0)); break;
    case Fn::OffsetWindowOrg:
      m.WindowOrgX += r.S(1);
      m.WindowOrgY += r.S(0);
      break;
    case Fn::OffsetViewportOrg:
      m.ViewportOrgX += r.S(1);
      m.ViewportOrgY += r.S(0);
      break;
    case Fn::ScaleWindowExt: m.ScaleWindowExt(r.S(3), r.S(2), r.S(1), r.S(0)); break;
    case Fn::ScaleViewportExt: m.ScaleViewportExt(r.S(3), r.S(2), r.S(1), r.S(0)); break;
    case Fn::MoveTo: player_.MoveTo(QPointF(r.S(1), r.S(0))); break;
    case Fn::LineTo: player_.LineTo(QPointF(r.S(1), r.S(0))); break;
    case Fn::ExcludeClipRect: player_.ExcludeClip(QRectF(QPointF(r.S(3), r.S(2)), QPointF(r.S(1), r.S(0)))); break;
    case Fn::IntersectClipRect:
      player_.IntersectClip(QRectF(QPointF(r.S(3), r.S(2)), QPointF(r.S(1), r.S(0))));
      break;
    case Fn::OffsetClipRgn: player_.OffsetClip(r.S(1), r.S(0)); break;
    case Fn::Rectangle:
      if (r.Has(4)) player_.Rectangle(QRectF(QPointF(r.S(3), r.S(2)), QPointF(r.S(1), r.S(0))));
      break;
    case Fn::Ellipse:
      if (r.Has(4)) player_.Ellipse(QRectF(QPointF(r.S(3), r.S(2)), QPointF(r.S(1), r.S(0))));
      break;
    case Fn::RoundRect:
      if (r.Has(6)) player_.RoundRect(QRectF(QPointF(r.S(5), r.S(4)), QPointF(r.S(3), r.S(2))), r.S(1), r.S(0));
      break;
    case Fn::Arc:
    case Fn::Pie:
    case Fn::Chord: {
      if (!r.Has(8)) break;
      const ArcKind kind = fn == Fn::Arc ? ArcKind::Arc : fn == Fn::Pie ? ArcKind::Pie : ArcKind::Chord;
      // Words 7 to 4 are the bounding box, 3 and 2 the point that sets the start of the arc, 1 and
      // 0 the one that sets its end.
      player_.ArcShape(kind, QRectF(QPointF(r.S(7), r.S(6)), QPointF(r.S(5), r.S(4))), QPointF(r.S(3), r.S(2)),
                       QPointF(r.S(1), r.S(0)));
      break;
    }
    case Fn::SetPixel:
      if (r.Has(4)) player_.SetPixel(QPointF(r.S(3), r.S(2)), Color(r.U32(0)));
      break;
    case Fn::Polygon:
    case Fn::Polyline: {
      const uint32_t n = r.U(0);
      // Checked before the vector is allocated, so its size is bounded by the record's real
      // length. A triangle needs 1 + 2 * 3 = 7 words.
      if (!r.Has(1 + 2 * uint64_t(n))) break;
      std::vector<QPointF> pts(n);
      for (uint32_t i = 0; i < n; ++i) pts[i] = r.Point(1 + 2 * size_t(i));
      if (fn == Fn::Polygon) player_.Polygons({pts});
      else player_.Polyline(pts);
      break;
    }
    case Fn::PolyPolygon: {
      const uint32_t k = r.U(0);
      // All the counts come first, then all the points in one run. Polygons of 3 and 4 points need
      // 1 + 2 + 2 * 7 = 17 words, with the points from word 3. Both lengths are checked before any
      // polygon is resized.
      if (!r.Has(1 + uint64_t(k))) break;
      uint64_t total = 0;
      for (uint32_t i = 0; i < k; ++i) total += r.U(1 + i);
      if (!r.Has(1 + uint64_t(k) + 2 * total)) break;
      std::vector<std::vector<QPointF>> polys(k);
      size_t at = 1 + k;
      for (uint32_t i = 0; i < k; ++i) {
        polys[i].resize(r.U(1 + i));
        for (QPointF& p : polys[i]) {
          p = r.Point(at);
          at += 2;
        }
      }
      player_.Polygons(polys);
      break;
    }
    case Fn::TextOut: {
      const uint32_t len = r.U(0);
      // Text is padded to whole words, and the position follows it: 5 bytes take 3 words, so y is
      // word 4 and x is word 5.
      const size_t words = (len + 1) / 2;
      if (!r.Has(1 + words + 2)) break;
      player_.Text(QPointF(r.S(2 + words), r.S(1 + words)), Text(r.Bytes(1), len), {}, 0, std::nullopt);
      break;
    }
    case Fn::ExtTextOut: {
      if (!r.Has(4)) break;
      const QPointF at(r.S(1), r.S(0));
      const uint32_t len = r.U(2), opts = r.U(3);
      size_t word = 4;
      std::optional<QRectF> rect;
      // The rectangle is stored just when an option asks for it; it then takes words 4 to 7 and
      // pushes the text to word 8.
      if ((opts & (TextOption::Opaque | TextOption::Clipped)) && r.Has(8)) {
        rect = QRectF(QPointF(r.S(4), r.S(5)), QPointF(r.S(6), r.S(7)));
        word = 8;
      }
      const size_t words = (len + 1) / 2;
      if (!r.Has(word + words)) break;
      std::vector<double> dx;
      // Advances are optional. They are used when the record has one for each byte of the text;
      // otherwise dx stays empty.
      if (r.Has(word + words + len)) {
        dx.resize(len);
        for (uint32_t i = 0; i < len; ++i) dx[i] = r.S(word + words + i);
      }
      QString text = Text(r.Bytes(word), len);
      // Advances are per byte; double-byte characters take the sum of their two.
      if (!dx.empty() && size_t(text.size()) != dx.size()) {
        // With character set 134, the bytes B0 A1 41 and advances 6, 6, 7 decode to two
        // characters, whose advances become 12 and 7.
        std::vector<double> merged;
        size_t b = 0;
        const uint8_t* bytes = r.Bytes(word);
        for (qsizetype i = 0; i < text.size() && b < len; ++i) {
          // The four double-byte character sets; in them a byte from 0x81 up is taken as the first
          // of a pair, if another byte follows.
          const bool wide = s.Font.CharSet == 134 || s.Font.CharSet == 136 || s.Font.CharSet == 128 ||
                            s.Font.CharSet == 129;
          const size_t take = wide && bytes[b] >= 0x81 && b + 1 < len ? 2 : 1;
          double sum = 0;
          for (size_t k = 0; k < take; ++k) sum += dx[b + k];
          merged.push_back(sum);
          b += take;
        }
        dx = merged;
      }
      player_.Text(at, text, dx, opts, rect);
      break;
    }
    case Fn::PatBlt: {
      if (!r.Has(6)) break;
      player_.Blit(QRectF(r.S(5), r.S(4), r.S(3), r.S(2)), nullptr, 0, 0, 0, 0, r.U32(0));
      break;
    }
    case Fn::DibBitBlt:
    case Fn::BitBlt:
    case Fn::DibStretchBlt:
    case Fn::StretchBlt:
    case Fn::StretchDib:
    case Fn::SetDibToDev: Bitmap(r, fn); break;
    case Fn::SelectObject: Select(r.U(0)); break;
    case Fn::SelectPalette:
      if (const LogPalette* p = Object<LogPalette>(r.U(0))) {
        // The state gets a copy for drawing, while the slot number is kept so that PaletteRecord
        // can find the object to change.
        s.Palette = *p;
        selectedPalette_ = r.U(0);
      }
      break;
    case Fn::SetPalEntries:
    case Fn::AnimatePalette:
    case Fn::ResizePalette: PaletteRecord(fn, r); break;
    case Fn::RealizePalette:  // the target holds true colours: nothing to map
    case Fn::SetRelAbs:       // reserved: it changes nothing
    case Fn::SetMapperFlags:  // fonts are matched by name here, not by aspect
      break;
    case Fn::SetTextCharExtra: s.CharExtra = r.S(0); break;
    case Fn::SetLayout: s.Layout = r.U(0); break;
    case Fn::SetTextJustification:
      // A negative count becomes 0, and with no breaks the extra width is dropped too, so a stale
      // value cannot affect later text.
      s.BreakCount = std::max<int32_t>(0, r.S(0));
      s.BreakExtra = s.BreakCount ? r.S(1) : 0;
      break;
    case Fn::FloodFill:
      // The last argument picks the kind of fill: false spreads up to the given border colour,
      // true over joined pixels of that colour. ExtFloodFill stores this choice in word 0, which
      // moves its other words on by one.
      if (r.Has(4)) player_.FloodFill(QPointF(r.S(3), r.S(2)), Color(r.U32(0)), false);
      break;
    case Fn::ExtFloodFill:
      if (r.Has(5)) player_.FloodFill(QPointF(r.S(4), r.S(3)), Color(r.U32(1)), r.U(0) == 1);
      break;
    case Fn::DeleteObject: objects_.Delete(r.U(0)); break;
    case Fn::SelectClipRegion: {
      const RegionObject* g = Object<RegionObject>(r.U(0));
      // An index without a region passes null to the player, unlike SelectObject, which leaves the
      // clip alone in that case.
      player_.SelectClip(g ? &g->Area : nullptr, int32_t(RegionCombine::Copy));
      break;
    }
    case Fn::FillRegion:
      if (const RegionObject* g = Object<RegionObject>(r.U(0)))
        if (const LogBrush* b = Object<LogBrush>(r.U(1))) player_.FillRegion(g->Area, *b);
      break;
    case Fn::FrameRegion:
      if (const RegionObject* g = Object<RegionObject>(r.U(0)))
        if (const LogBrush* b = Object<LogBrush>(r.U(1))) player_.FrameRegion(g->Area, *b, r.S(3), r.S(2));
      break;
    case Fn::InvertRegion:
      if (const RegionObject* g = Object<RegionObject>(r.U(0))) player_.InvertRegion(g->Area);
      break;
    case Fn::PaintRegion:
      if (const RegionObject* g = Object<RegionObject>(r.U(0))) player_.PaintRegion(g->Area);
      break;
    // Every creating record takes a slot, even one we cannot use, so later indices hold.
    case Fn::CreatePenIndirect: {
      LogPen p;
      p.Style = r.U(0);
      // The width is a point of which just x is used; its y in word 2 is skipped, which puts the
      // colour at word 3.
      p.Width = r.S(1);
      p.Color = Color(r.U32(3));
      Add(p);
      break;
    }
    case Fn::CreateBrushIndirect: {
      LogBrush b;
      b.Style = r.U(0);
      b.Color = Color(r.U32(1));
      b.Hatch = r.U(3);
      // This record has no room for a bitmap, so a pattern style could not be drawn and falls back
      // to a solid brush of the given colour.
      if (b.Style == BrushStyle::Pattern || b.Style > BrushStyle::DibPatternPt) b.Style = BrushStyle::Solid;
      Add(b);
      break;
    }
    case Fn::CreateFontIndirect: {
      LogFont f;
      f.Height = r.S(0);
      f.Width = r.S(1);
      f.Escapement = r.S(2);
      f.Weight = r.S(4);
      // Five 16-bit fields are followed by eight single-byte ones in words 5 to 8, then the face
      // name from word 9. The bytes are read only after the length check; a shorter record keeps
      // the defaults.
      const uint8_t* b = r.Bytes(5);
      if (r.Has(9)) {
        f.Italic = b[0] != 0;
        f.Underline = b[1] != 0;
        f.StrikeOut = b[2] != 0;
        f.CharSet = b[3];
        f.Face = FaceName(r.Bytes(9), r.BytesFrom(9), f.CharSet);
      }
      Add(f);
      break;
    }
    case Fn::CreatePalette: {
      auto entries = std::make_shared<std::vector<COLORREF>>();
      const uint32_t n = r.U(1);
      // Word 1 is the count and each entry takes two words from word 2 on: red, green, blue and a
      // flag byte that is not used. A list cut short yields the entries that are complete.
      for (uint32_t i = 0; i < n && r.Has(2 + 2 * uint64_t(i) + 2); ++i) {
        const uint8_t* e = r.Bytes(2 + 2 * size_t(i));
        entries->push_back(platform::Rgb(e[0], e[1], e[2]));
      }
      Add(LogPalette{entries});
      break;
    }
    case Fn::CreateRegion: Add(RegionObject{ReadRegion(r)}); break;
    case Fn::DibCreatePatternBrush: {
      LogBrush b;
      b.Style = BrushStyle::DibPattern;
      DibBlock block;
      // Word 0 is the brush style and word 1 the colour usage, which is ignored for the plain
      // pattern style: its table is then read as real colours.
      if (SplitPackedDib(r.Bytes(2), r.BytesFrom(2), r.U(0) == BrushStyle::Pattern ? 0 : r.U(1), block)) {
        DecodedDib d = DecodeDib(block, &s.Palette);
        b.Pattern = d.Image;
      }
      // A pattern that cannot be decoded becomes solid black, so the object still takes its slot.
      if (b.Pattern.isNull()) b.Style = BrushStyle::Solid, b.Color = 0;
      Add(b);
      break;
    }
    case Fn::CreatePatternBrush: {
      // A device-dependent bitmap's header, 18 reserved bytes, then its rows.
      LogBrush b;
      b.Style = BrushStyle::Pattern;
      // The rows start at byte 28: the 10-byte header plus the 18 reserved bytes.
      const DecodedDib d = DecodeBitmap16(r.Bytes(0), r.BytesFrom(0), 28, &s.Palette);
      b.Pattern = d.Image;
      // The high byte of word 4 is the bits per pixel. The brush is marked monochrome here instead
      // of being recoloured, as the text and background colours may change before it is used.
      b.Mono = r.Has(5) && (r.U(4) >> 8) == 1;
      if (b.Pattern.isNull()) b.Style = BrushStyle::Solid, b.Color = 0;
      Add(b);
      break;
    }
    case Fn::Escape:  // never run: escapes once carried callbacks
    default: break;
  }
}

// Stops at the end record, at a record whose size cannot be right, or when visit returns false.
// Records before a damaged one have been visited by then, so a truncated file still yields what it
// holds.
bool WalkRecords(const uint8_t* data, size_t size, const WmfHeader& h,
                 const std::function<bool(uint16_t, const Params&)>& visit) {
  uint64_t pos = h.RecordsAt;
  while (pos + 6 <= size) {
    // The size counts words and includes the 6-byte record header: 7 means 14 bytes, 4 of the
    // words being parameters. It is widened to 64 bits so that doubling it cannot overflow.
    const uint64_t words = ByteCursor::LoadU32(data + pos);
    const uint16_t fn = ByteCursor::LoadU16(data + pos + 4);
    // Fewer than 3 words could not cover the record's own header, and a size of 0 would keep the
    // loop in place for ever.
    if (words < 3 || words * 2 > size - pos) break;
    if (fn == Fn::Eof) break;
    const Params params{data + pos + 6, size_t(words - 3)};
    if (!visit(fn, params)) break;
    pos += words * 2;
  }
  return true;
}

}  // namespace

uint16_t PlaceableChecksum(const uint8_t* header22) {
  uint16_t sum = 0;
  // Covers the first ten words, 20 bytes; the stored checksum is the word right after them.
  for (int i = 0; i < 10; ++i) sum ^= ByteCursor::LoadU16(header22 + 2 * i);
  return sum;
}

bool ReadWmfHeader(const uint8_t* data, size_t size, WmfHeader& h) {
  h = WmfHeader();
  size_t at = 0;
  // Both the key and the checksum must match. Otherwise the standard header is looked for at the
  // very start of the data.
  if (size >= kPlaceableSize && ByteCursor::LoadU32(data) == kPlaceableKey &&
      ByteCursor::LoadU16(data + 20) == PlaceableChecksum(data)) {
    h.Placeable = true;
    ByteCursor c(data, size);
    // Skips the 4-byte key and a 2-byte handle to reach the bounds.
    c.Seek(6);
    h.Left = c.I16();
    h.Top = c.I16();
    h.Right = c.I16();
    h.Bottom = c.I16();
    h.UnitsPerInch = c.U16();
    at = kPlaceableSize;
  }
  if (size < at + kWmfHeaderSize) return false;
  const uint16_t type = ByteCursor::LoadU16(data + at), headerWords = ByteCursor::LoadU16(data + at + 2);
  const uint16_t version = ByteCursor::LoadU16(data + at + 4);
  // Type 0 or 1 is accepted with version 0x0300; version 0x0100 passes only behind a placeable
  // header, where the key and checksum have already identified the file.
  if (type > 1 || (version != 0x0300 && !(h.Placeable && version == 0x0100))) return false;
  h.Objects = ByteCursor::LoadU16(data + at + 10);
  // A header that claims to be longer is skipped in full, while a claim that is too small cannot
  // make the records start inside it. The result may lie past the end of the data, and WalkRecords
  // then visits nothing.
  h.RecordsAt = at + std::max<size_t>(kWmfHeaderSize, size_t(headerWords) * 2);
  return true;
}

// Plays the file into dc or, with a null dc, just measures it. True means the header was readable,
// not that each record was drawn.
bool PlayWmf(const uint8_t* data, size_t size, Dc* dc, const WmfStart& start, QRectF* bounds) {
  WmfHeader h;
  if (!data || !ReadWmfHeader(data, size, h)) return false;
  Surface surface(dc, DrawingBudget(size));
  WmfRecords records(surface, h.Objects);
  Mapping& m = records.Player().State().Map;
  // Pixels per millimetre: 96 dots per inch give 96 / 25.4, about 3.78. Set before the mode,
  // because the metric modes scale by it.
  m.PixelsPerMmX = Screen::LogicalDpiX() / 25.4;
  m.PixelsPerMmY = Screen::LogicalDpiY() / 25.4;
  // The mode goes before the extents, as GDI heeds extents only in its scaled modes. The file's
  // own records may change all of this later.
  m.SetMode(start.MapMode);
  m.WindowOrgX = start.Window.x();
  m.WindowOrgY = start.Window.y();
  m.SetWindowExt(start.Window.width(), start.Window.height());
  m.ViewportOrgX = start.Viewport.x();
  m.ViewportOrgY = start.Viewport.y();
  m.SetViewportExt(start.Viewport.width(), start.Viewport.height());
  WalkRecords(data, size, h, [&](uint16_t fn, const Params& p) {
    records.Play(fn, p);
    // Stops the walk once the drawing budget is used up; what was drawn until then is still
    // finished and kept.
    return !surface.Spent();
  });
  surface.Finish();
  if (bounds) *bounds = surface.Bounds();
  return true;
}

namespace {

// Tries the cheap answers first, a leading bitmap record and then the first window extent, and
// plays the file only when neither is there. start receives the mapping with which the picture
// fills the reported size.
bool MeasurePlainWmf(const uint8_t* data, size_t size, int32_t& width, int32_t& height, WmfStart& start) {
  WmfHeader h;
  if (!data || !ReadWmfHeader(data, size, h)) return false;
  start = WmfStart();
  std::optional<uint16_t> first;
  std::optional<QPointF> windowExt;
  WalkRecords(data, size, h, [&](uint16_t fn, const Params& p) {
    if (!first) {
      first = fn;
      // A leading bitmap record settles the size by itself, so the search ends at once.
      if (fn == Fn::DibBitBlt || fn == Fn::DibStretchBlt) return false;
    }
    if (fn == Fn::SetWindowExt && p.Has(2)) {
      windowExt = QPointF(p.S(1), p.S(0));
      return false;
    }
    return true;
  });
  // The bitmap record our writer puts first: its height and width follow the header.
  if (first == Fn::DibBitBlt && h.RecordsAt == kWmfHeaderSize && size >= 36) {
    // Byte 32 is the 18-byte header, the 6-byte record header and four parameter words; there lies
    // the height, with the width in the next word, as Bitmap reads them.
    height = ByteCursor::LoadU16(data + 32);
    width = ByteCursor::LoadU16(data + 34);
    return width > 0 && height > 0;
  }
  if (first == Fn::DibStretchBlt && size >= h.RecordsAt + 6 + 20) {
    const uint8_t* p = data + h.RecordsAt + 6;
    // Words 6 and 7 are the target's height and width, at bytes 12 and 14. A mirrored bitmap has
    // negative extents, hence the absolute values.
    height = std::abs(int16_t(ByteCursor::LoadU16(p + 12)));
    width = std::abs(int16_t(ByteCursor::LoadU16(p + 14)));
    return width > 0 && height > 0;
  }
  if (windowExt) {
    width = int32_t(std::fabs(windowExt->x()));
    height = int32_t(std::fabs(windowExt->y()));
    if (width == 0 || height == 0) return false;
    // A later switch to a scaled mode keeps one unit a pixel.
    start.Window = QRectF(0, 0, width, height);
    // Equal window and viewport extents make one logical unit one pixel: an extent of 300 by 200
    // gives a picture of 300 by 200 pixels.
    start.Viewport = QRectF(0, 0, width, height);
    return true;
  }
  QRectF bounds;
  // The null device context makes the surface collect bounds without drawing, under the default
  // mapping in start.
  PlayWmf(data, size, nullptr, start, &bounds);
  if (bounds.isEmpty()) return false;
  // Rounds outward so that partly covered edge pixels count: x from 10.5 to 50.1 becomes 10 to 51,
  // a width of 41.
  const QRect whole = bounds.toAlignedRect();
  width = whole.width();
  height = whole.height();
  // Moves the drawing so that its top left corner lands on pixel 0, 0: bounds starting at 10, 20
  // give a viewport origin of -10, -20.
  start.Viewport = QRectF(-whole.left(), -whole.top(), 1, 1);
  return width > 0 && height > 0;
}

}  // namespace

// Also refuses a size that PictureFits does not accept for a file this long. The outputs may have
// been written even when the result is false.
bool PlainWmfSize(const uint8_t* data, size_t size, int32_t& width, int32_t& height, WmfStart& start) {
  return MeasurePlainWmf(data, size, width, height, start) && PictureFits(width, height, size);
}

}  // namespace platform::metafile
