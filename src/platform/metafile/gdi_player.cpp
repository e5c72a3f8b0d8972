/*
 * Plays drawing records onto a Surface. Logical coordinates go through ToDevice, are clamped and
 * usually rounded to device pixels, and reach the surface as paths, blocks or regions, with pen,
 * brush and raster operation taken from state_. Lines and shapes mostly pass through Draw, which
 * adds them to path_ while a path bracket is open and paints them at once otherwise; BeginPath
 * opens the bracket, and the stroke, fill and clip calls end it and use up path_. SaveDc and
 * RestoreDc copy state_ as a whole, clips included. Code that changes a clip has to call
 * ClipChanged afterwards, or the surface goes on using the old one.
 */
#include "platform/metafile/gdi_player.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QRawFont>
#include <QRegion>

#include "platform/metafile/picture_limits.h"
#include "platform/metafile/record_text.h"

namespace platform::metafile {

namespace {

// Device coordinates stay well inside what the rasteriser's fixed-point maths holds.
constexpr double kFar = 1 << 24;
// SaveDc ignores calls beyond this depth, so a long run of saves cannot grow memory without end.
constexpr size_t kMostSavedStates = 65536;

// NaN and both infinities become 0. std::clamp would hand a NaN straight through, and the later
// casts to int32_t would then be undefined; values within kFar fit an int32_t.
double Clamp(double v) { return std::isfinite(v) ? std::clamp(v, -kFar, kFar) : 0; }
// Mapped points land on whole device pixels, as the platform's mapping rounds them.
QPointF ClampPoint(QPointF p) { return QPointF(std::round(Clamp(p.x())), std::round(Clamp(p.y()))); }

// Moves the elements in place, so curves stay curves and only their control points are limited.
// Unlike ClampPoint it does not round, which keeps rotated shapes and glyph outlines smooth.
QPainterPath ClampPath(QPainterPath p) {
  for (int i = 0; i < p.elementCount(); ++i) {
    const QPainterPath::Element e = p.elementAt(i);
    p.setElementPositionAt(i, Clamp(e.x), Clamp(e.y));
  }
  return p;
}

QColor ColorOf(COLORREF c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
// Packs the channels as 0xRRGGBB, the order of QImage's 32-bit pixels: red 0x12, green 0x34 and
// blue 0x56 give 0x123456. The alpha byte is left 0 and callers add it where they need it.
uint32_t RgbOf(COLORREF c) { return (uint32_t(RedOf(c)) << 16) | (uint32_t(GreenOf(c)) << 8) | BlueOf(c); }

// The area scale of the mapping's linear part; a negative value means that the mapping mirrors.
double Determinant(const QTransform& t) { return t.m11() * t.m22() - t.m12() * t.m21(); }

// Rows of the 8 x 8 hatch patterns, the leftmost pixel in the top bit.
const uint8_t kHatches[6][8] = {
    {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00},  // horizontal
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // forward diagonal
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // backward diagonal
    {0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08, 0x08},  // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // diagonal cross
};

// Fonts need a QGuiApplication, so Text draws no glyphs when the process runs without one.
bool HasGui() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

}  // namespace

GdiPlayer::GdiPlayer(Surface& surface, const QTransform& recordingToTarget)
    : surface_(surface), outer_(recordingToTarget) {}

// QTransform applies the left factor of a product first: logical units go to the recording's
// device, then through outer_ to the target, and the mirroring comes last. On a surface 100 wide,
// a mirrored x of 10 ends at 90.
QTransform GdiPlayer::ToDevice() const {
  const QTransform t = state_.Map.LogicalToDevice() * outer_;
  // A right-to-left layout mirrors the device's x axis about its width.
  if ((state_.Layout & Layout::RightToLeft) && surface_.Width() > 0)
    return t * QTransform(-1, 0, 0, 1, surface_.Width(), 0);
  return t;
}

// A high byte of 1 marks an index into the selected palette, held in the low 16 bits. 0x01000002
// picks entry 2 when the palette has at least three entries; without a palette, or with an index
// past its end, the low 24 bits are taken as the colour itself.
COLORREF GdiPlayer::RecordColor(uint32_t value) const {
  const std::shared_ptr<const std::vector<COLORREF>>& entries = state_.Palette.Entries;
  if ((value >> 24) == 1 && entries && (value & 0xFFFF) < entries->size()) return (*entries)[value & 0xFFFF];
  return COLORREF(value & 0xFFFFFF);
}

// The copy shares its clip regions with the live state. That works because clip changes put a new
// Region in place and do not edit the shared one.
void GdiPlayer::SaveDc() {
  if (saved_.size() < kMostSavedStates) saved_.push_back(state_);
}

// A negative number counts back from the newest save and a positive one names a level from 1 up.
// With three saves, -1 and 3 both restore the newest, -3 and 1 the oldest. Zero and levels that do
// not exist change nothing.
void GdiPlayer::RestoreDc(int32_t which) {
  size_t keep;
  if (which < 0) {
    // Widened before the sign change, because the lowest int32_t has no positive counterpart in 32
    // bits.
    const uint64_t back = uint64_t(-int64_t(which));
    if (back > saved_.size()) return;
    keep = saved_.size() - size_t(back);
  } else if (which > 0) {
    if (uint64_t(which) > saved_.size()) return;
    keep = size_t(which) - 1;
  } else {
    return;
  }
  // The state is copied out before resize destroys it. The restored level goes away together with
  // the ones above it, so the same level cannot be restored twice.
  state_ = saved_[keep];
  saved_.resize(keep);
  ClipChanged();
}

// Gives the surface the clip that holds now: the intersection of Clip and MetaClip, whichever one
// of them is set, or null when neither is.
void GdiPlayer::ClipChanged() {
  if (!state_.MetaClip) {
    surface_.SetClip(state_.Clip.get());
    return;
  }
  if (!state_.Clip) {
    surface_.SetClip(state_.MetaClip.get());
    return;
  }
  Region both;
  both.Combine(*state_.Clip, *state_.MetaClip, RegionCombine::And);
  // The surface receives only a raw pointer, so the combined region is kept in a member and
  // outlives this call.
  effectiveClip_ = std::make_shared<const Region>(std::move(both));
  surface_.SetClip(effectiveClip_.get());
}

// Folds the current clip into MetaClip and clears Clip. The visible area stays the same, but a
// later SelectClip can only replace Clip, so drawing remains inside the meta region until
// RestoreDc brings back an earlier state. Without a Clip there is nothing to fold in.
void GdiPlayer::SetMetaRegion() {
  if (!state_.Clip) return;
  if (state_.MetaClip) {
    Region both;
    both.Combine(*state_.Clip, *state_.MetaClip, RegionCombine::And);
    state_.MetaClip = std::make_shared<const Region>(std::move(both));
  } else {
    state_.MetaClip = state_.Clip;
  }
  state_.Clip.reset();
  ClipChanged();
}

// Replaces the curves of path_ by line segments. path_ already holds device coordinates, so the
// curves are split at device resolution and no mapping is applied here.
void GdiPlayer::FlattenPath() {
  QPainterPath flat;
  for (const QPolygonF& poly : path_.toSubpathPolygons()) {
    if (poly.isEmpty()) continue;
    flat.moveTo(poly.first());
    for (qsizetype i = 1; i < poly.size(); ++i) flat.lineTo(poly[i]);
  }
  path_ = flat;
}

// Replaces path_ with the outline that stroking it with the selected pen would cover, so that a
// later fill or clip works on the line's own area. A null pen leaves the path as it was.
void GdiPlayer::WidenPath() {
  const QPen pen = DevicePen();
  if (pen.style() == Qt::NoPen) return;
  QPainterPathStroker stroker(pen);
  // Thin pens carry width 0 from DevicePen; their outline is taken one pixel wide.
  stroker.setWidth(std::max(1.0, pen.widthF()));
  // simplified() merges the places where the outline crosses itself; under the odd-even rule those
  // would turn into holes.
  path_ = ClampPath(stroker.createStroke(path_).simplified());
}

Qt::FillRule GdiPlayer::FillRule() const { return state_.PolyFillMode == 2 ? Qt::WindingFill : Qt::OddEvenFill; }

// Builds the painter's pen in device pixels from the selected logical pen and the current mapping.
// It is worked out anew for each use, so a change of mapping after the pen was selected changes
// the line width too.
QPen GdiPlayer::DevicePen() const {
  const LogPen& p = state_.Pen;
  const uint32_t style = p.Style & PenStyle::StyleMask;
  if (style == PenStyle::Null) return QPen(Qt::NoPen);
  // The square root of the area scale serves as one width for all directions. Scales of 2 across
  // and 8 down give sqrt(16) = 4, so a pen of width 3 becomes 12 pixels.
  const double scale = std::sqrt(std::fabs(Determinant(ToDevice())));
  const double width = std::min(std::fabs(double(p.Width)) * scale, 1e4);
  const bool geometric = (p.Style & PenStyle::TypeMask) == PenStyle::Geometric;
  QPen pen(ColorOf(p.Color));
  const bool thin = width < 1.5;
  if (thin) {
    // One device pixel, end points left out as the platform's lines do.
    pen.setWidth(0);
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::FlatCap);
  } else {
    pen.setWidthF(width);
    const uint32_t cap = p.Style & PenStyle::EndCapMask, join = p.Style & PenStyle::JoinMask;
    pen.setCapStyle(cap == PenStyle::CapSquare ? Qt::SquareCap : cap == PenStyle::CapFlat ? Qt::FlatCap : Qt::RoundCap);
    pen.setJoinStyle(join == PenStyle::JoinBevel ? Qt::BevelJoin : join == PenStyle::JoinMiter ? Qt::MiterJoin
                                                                                               : Qt::RoundJoin);
    // Ours is the miter's length over the line's width; the painter's counts half widths.
    pen.setMiterLimit(std::clamp(state_.MiterLimit, 1.0, 1e3) / 2);
  }
  // Dashes: thin pens in pixels, geometric ones in pen widths; wide simple pens are solid.
  QList<qreal> dashes;
  if (thin) {
    switch (style) {
      case PenStyle::Dash: dashes = {18, 6}; break;
      case PenStyle::Dot: dashes = {3, 3}; break;
      case PenStyle::DashDot: dashes = {9, 6, 3, 6}; break;
      case PenStyle::DashDotDot: dashes = {9, 3, 3, 3, 3, 3}; break;
      case PenStyle::Alternate: dashes = {1, 1}; break;
      default: break;
    }
  } else if (geometric) {
    // These runs count in pen widths, as setDashPattern expects: for a pen 4 pixels wide, {3, 1}
    // draws 12 pixels and skips 4.
    switch (style) {
      case PenStyle::Dash: dashes = {3, 1}; break;
      case PenStyle::Dot: dashes = {1, 1}; break;
      case PenStyle::DashDot: dashes = {3, 1, 1, 1}; break;
      case PenStyle::DashDotDot: dashes = {3, 1, 1, 1, 1, 1}; break;
      default: break;
    }
  }
  if (style == PenStyle::UserStyle && !p.UserDashes.empty()) {
    dashes.clear();
    const double unit = thin ? 1 : width;
    // Lengths are scaled to pixels and then divided by the unit the painter counts in. A length of
    // 10 at scale 2 with a pen 4 pixels wide gives 10 * 2 / 4 = 5 widths, or 20 pixels. The lower
    // bound keeps a zero length from producing an empty run.
    for (uint32_t d : p.UserDashes) dashes.push_back(std::max(0.01, std::min(1e4, d * scale / unit)));
    if (dashes.size() % 2) dashes.append(dashes);  // an odd list swaps drawn and skipped runs each pass
  }
  if (!dashes.isEmpty()) pen.setDashPattern(dashes);
  return pen;
}

// Anchors the tile at the brush origin. Only outer_ maps that origin, so the records' own window
// and world mapping does not move patterns.
QBrush GdiPlayer::AtOrigin(QBrush tiled) const {
  const QPointF origin = ClampPoint(outer_.map(state_.BrushOrigin));
  if (!origin.isNull()) tiled.setTransform(QTransform::fromTranslate(origin.x(), origin.y()));
  return tiled;
}

// Hatches and bitmap patterns become texture brushes. A hatch number above 5, a pattern without an
// image and any style not listed fall back to the plain brush colour.
QBrush GdiPlayer::DeviceBrush(const LogBrush& b) const {
  switch (b.Style) {
    case BrushStyle::Null: return QBrush(Qt::NoBrush);
    case BrushStyle::Hatched: {
      if (b.Hatch > 5) return QBrush(ColorOf(b.Color));
      QImage tile(8, 8, QImage::Format_ARGB32);
      const uint32_t fore = 0xFF000000u | RgbOf(b.Color);
      // In transparent background mode the pixels between the hatch lines get alpha 0; in opaque
      // mode they take the background colour.
      const uint32_t back = state_.BkMode == BkMode::Opaque ? 0xFF000000u | RgbOf(state_.BkColor) : 0;
      for (int y = 0; y < 8; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(tile.scanLine(y));
        // The mask starts at the top bit for x = 0, so a row of 0x81 sets columns 0 and 7.
        for (int x = 0; x < 8; ++x) row[x] = (kHatches[b.Hatch][y] & (0x80 >> x)) ? fore : back;
      }
      return AtOrigin(QBrush(tile));
    }
    case BrushStyle::Pattern:
    case BrushStyle::DibPattern:
    case BrushStyle::DibPatternPt: {
      if (b.Pattern.isNull()) return QBrush(ColorOf(b.Color));
      QImage tile = b.Pattern.convertToFormat(QImage::Format_ARGB32);
      const uint32_t text = 0xFF000000u | RgbOf(state_.TextColor), back = 0xFF000000u | RgbOf(state_.BkColor);
      // Mono patterns are coloured here, from the text and background colours of the moment, so a
      // colour set after the brush was selected still counts. Colour patterns are made fully
      // opaque, whatever alpha they held. scanLine() detaches the tile, which leaves the brush's
      // own image unchanged.
      for (int y = 0; y < tile.height(); ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(tile.scanLine(y));
        for (int x = 0; x < tile.width(); ++x) {
          if (b.Mono) row[x] = (row[x] & 0xFFFFFF) ? back : text;  // set bits take the background
          else row[x] |= 0xFF000000u;
        }
      }
      return AtOrigin(QBrush(tile));
    }
    default: return QBrush(ColorOf(b.Color));
  }
}

// Recasts the selected brush in the form the block operations take: no pattern, a tile or one flat
// colour. textureImage() does not include the shift set by AtOrigin, so the origin travels
// separately as whole pixels.
PatternSource GdiPlayer::Pattern() const {
  PatternSource p;
  const QBrush b = DeviceBrush(state_.Brush);
  if (b.style() == Qt::NoBrush) p.None = true;
  else if (b.style() == Qt::TexturePattern) p.Tile = b.textureImage().convertToFormat(QImage::Format_ARGB32);
  else p.Rgb = b.color().rgb() & 0xFFFFFF;
  const QPointF origin = ClampPoint(outer_.map(state_.BrushOrigin));
  p.OriginX = int32_t(origin.x());
  p.OriginY = int32_t(origin.y());
  return p;
}

// Fails when the mapping rotates or shears, leaving out untouched; the caller then maps the shape
// as a path. Otherwise out has its corners in order even under a mirroring map: with x going to
// 100 - x, a box from 10 to 30 comes out as 70 to 90.
bool GdiPlayer::DeviceBox(const QRectF& box, QRectF& out) const {
  const QTransform t = ToDevice();
  if (t.m12() != 0 || t.m21() != 0) return false;
  const QPointF a = ClampPoint(t.map(box.topLeft())), b = ClampPoint(t.map(box.bottomRight()));
  // Whole device pixels, as the platform rounds mapped points.
  const double l = std::round(std::min(a.x(), b.x())), r = std::round(std::max(a.x(), b.x()));
  const double tp = std::round(std::min(a.y(), b.y())), bt = std::round(std::max(a.y(), b.y()));
  out = QRectF(l, tp, r - l, bt - tp);
  return true;
}

// Expects device coordinates. Inside a path bracket the fill flag is ignored, since the call that
// ends the bracket decides about filling. Outside it the fill goes first, so that the outline lies
// on top.
void GdiPlayer::Draw(const QPainterPath& devicePath, bool fill) {
  if (inPath_) {
    path_.addPath(devicePath);
    return;
  }
  if (fill) {
    QPainterPath f = devicePath;
    f.setFillRule(FillRule());
    surface_.Fill(f, DeviceBrush(state_.Brush), state_.Rop2);
  }
  const QPen pen = DevicePen();
  if (pen.style() == Qt::NoPen) return;
  if (!pen.dashPattern().isEmpty() && state_.BkMode == BkMode::Opaque) {
    // The gaps of a dashed line take the background colour.
    QPen gaps = pen;
    // Setting a solid style drops the dash pattern, so this first stroke covers the whole line and
    // the second lays the dashes over it.
    gaps.setStyle(Qt::SolidLine);
    gaps.setColor(ColorOf(state_.BkColor));
    surface_.Stroke(devicePath, gaps, state_.Rop2);
  }
  surface_.Stroke(devicePath, pen, state_.Rop2);
}

// The position is kept in logical units, so a later change of mapping also changes where the next
// line starts on the device.
void GdiPlayer::MoveTo(QPointF p) {
  state_.Position = p;
  if (inPath_) path_.moveTo(ClampPoint(ToDevice().map(p)));
}

void GdiPlayer::LineTo(QPointF p) {
  const QTransform t = ToDevice();
  const QPointF from = ClampPoint(t.map(state_.Position)), to = ClampPoint(t.map(p));
  state_.Position = p;
  if (inPath_) {
    // A new subpath starts only if the path does not already end at this point, for instance after
    // a change of mapping. When it does, the figure continues and keeps its joins. The exact
    // comparison works on points that ClampPoint has rounded to whole pixels.
    if (path_.elementCount() == 0 || path_.currentPosition() != from) path_.moveTo(from);
    path_.lineTo(to);
    return;
  }
  QPainterPath line(from);
  line.lineTo(to);
  Draw(line, false);
}

// The points form one path, so joins and dashes run on across the corners. The current position is
// neither used nor changed.
void GdiPlayer::Polyline(const std::vector<QPointF>& points) {
  if (points.size() < 2) return;
  const QTransform t = ToDevice();
  QPainterPath path(ClampPoint(t.map(points[0])));
  for (size_t i = 1; i < points.size(); ++i) path.lineTo(ClampPoint(t.map(points[i])));
  Draw(path, false);
}

void GdiPlayer::PolylineTo(const std::vector<QPointF>& points) {
  if (points.empty()) return;
  std::vector<QPointF> all;
  all.reserve(points.size() + 1);
  all.push_back(state_.Position);
  all.insert(all.end(), points.begin(), points.end());
  // Inside a bracket LineTo extends the open figure, where Polyline would begin a new subpath.
  if (inPath_) {
    for (const QPointF& p : points) LineTo(p);
    return;
  }
  Polyline(all);
  // Polyline leaves the position alone, so it is moved to the last point here.
  state_.Position = points.back();
}

// The polygons share one path, so the fill rule works across them: a square inside another leaves
// a hole under the odd-even rule. Polygons with fewer than two points are skipped.
void GdiPlayer::Polygons(const std::vector<std::vector<QPointF>>& polygons) {
  const QTransform t = ToDevice();
  QPainterPath path;
  for (const std::vector<QPointF>& poly : polygons) {
    if (poly.size() < 2) continue;
    path.moveTo(ClampPoint(t.map(poly[0])));
    for (size_t i = 1; i < poly.size(); ++i) path.lineTo(ClampPoint(t.map(poly[i])));
    path.closeSubpath();
  }
  if (!path.isEmpty()) Draw(path, true);
}

void GdiPlayer::Polylines(const std::vector<std::vector<QPointF>>& lines) {
  const QTransform t = ToDevice();
  QPainterPath path;
  for (const std::vector<QPointF>& line : lines) {
    if (line.size() < 2) continue;
    path.moveTo(ClampPoint(t.map(line[0])));
    for (size_t i = 1; i < line.size(); ++i) path.lineTo(ClampPoint(t.map(line[i])));
  }
  if (!path.isEmpty()) Draw(path, false);
}

// Each curve takes three points: two control points and an end. With fromCurrent the first curve
// starts at the current position, which then moves to the last end point; otherwise points[0] is
// the start and the position stays.
void GdiPlayer::PolyBezier(const std::vector<QPointF>& points, bool fromCurrent) {
  const QTransform t = ToDevice();
  size_t i = 0;
  QPointF start = state_.Position;
  if (!fromCurrent) {
    if (points.empty()) return;
    start = points[0];
    i = 1;
  }
  QPainterPath path(ClampPoint(t.map(start)));
  // One or two points left at the end are ignored. Eight points with fromCurrent give two curves,
  // and the position becomes points[5].
  for (; i + 3 <= points.size(); i += 3)
    path.cubicTo(ClampPoint(t.map(points[i])), ClampPoint(t.map(points[i + 1])), ClampPoint(t.map(points[i + 2])));
  if (fromCurrent && i > 0) state_.Position = points[i - 1];
  // If the open path ends exactly where these curves begin, they continue its figure; otherwise
  // Draw adds them as a subpath of their own.
  if (inPath_ && fromCurrent && path_.elementCount() > 0 && path_.currentPosition() == path.elementAt(0)) {
    path_.connectPath(path);
    return;
  }
  Draw(path, false);
}

// The low bit of a type closes the figure and the next two bits give its kind, so 3 is a line that
// also closes. The shorter of the two lists sets the number of steps.
void GdiPlayer::PolyDraw(const std::vector<QPointF>& points, const std::vector<uint8_t>& types) {
  constexpr uint8_t kClose = 1, kLineTo = 2, kBezierTo = 4, kMoveTo = 6;
  const QTransform t = ToDevice();
  QPainterPath path(ClampPoint(t.map(state_.Position)));
  for (size_t i = 0; i < points.size() && i < types.size(); ++i) {
    const uint8_t kind = types[i] & 6;
    const QPointF p = ClampPoint(t.map(points[i]));
    if (kind == kMoveTo) {
      path.moveTo(p);
    } else if (kind == kLineTo) {
      path.lineTo(p);
    } else if (kind == kBezierTo && i + 2 < points.size()) {
      // A curve uses up three entries. After the jump, the closing bit and the new position come
      // from the third.
      path.cubicTo(p, ClampPoint(t.map(points[i + 1])), ClampPoint(t.map(points[i + 2])));
      i += 2;
    }
    // The jump over a curve's points can pass the end of a shorter type list, hence the limit on
    // the index.
    if (types[std::min(i, types.size() - 1)] & kClose) path.closeSubpath();
    state_.Position = points[std::min(i, points.size() - 1)];
  }
  Draw(path, false);
}

void GdiPlayer::Rectangle(QRectF box) {
  QRectF d;
  QPainterPath path;
  if (DeviceBox(box, d)) {
    // Right and bottom edges are left out.
    if (d.width() < 1 || d.height() < 1) return;
    // Edges mapped to 10 and 20 give a rectangle from 10 to 19, so the outline stays inside the
    // box.
    path.addRect(QRectF(d.left(), d.top(), d.width() - 1, d.height() - 1));
  } else {
    // Under rotation or shear the rectangle is mapped corner by corner as a path, without the
    // one-pixel reduction.
    path = ClampPath(ToDevice().map([&] {
      QPainterPath p;
      p.addRect(box);
      return p;
    }()));
  }
  Draw(path, true);
}

void GdiPlayer::RoundRect(QRectF box, double cornerWidth, double cornerHeight) {
  const QTransform t = ToDevice();
  QRectF d;
  QPainterPath path;
  if (DeviceBox(box, d)) {
    if (d.width() < 1 || d.height() < 1) return;
    // The corner size is the full width of the corner's ellipse, so the radius is half of it, and
    // at most half the box. A corner width of 20 at scale 2 gives a radius of 20 pixels, or 15 in
    // a box 30 wide.
    const double rx = std::min(std::fabs(cornerWidth * t.m11()) / 2, d.width() / 2);
    const double ry = std::min(std::fabs(cornerHeight * t.m22()) / 2, d.height() / 2);
    path.addRoundedRect(QRectF(d.left(), d.top(), d.width() - 1, d.height() - 1), rx, ry);
  } else {
    QPainterPath p;
    // A box with swapped corners has negative extents; normalized() puts them in order first.
    p.addRoundedRect(box.normalized(), std::fabs(cornerWidth) / 2, std::fabs(cornerHeight) / 2);
    path = ClampPath(t.map(p));
  }
  Draw(path, true);
}

void GdiPlayer::Ellipse(QRectF box) {
  QRectF d;
  QPainterPath path;
  if (DeviceBox(box, d)) {
    if (d.width() < 1 || d.height() < 1) return;
    path.addEllipse(QRectF(d.left(), d.top(), d.width() - 1, d.height() - 1));
  } else {
    QPainterPath p;
    p.addEllipse(box.normalized());
    path = ClampPath(ToDevice().map(p));
  }
  Draw(path, true);
}

// Draws the four arc kinds in one of two spaces. When the mapping is aligned, box and points are
// taken to the device first, for whole-pixel edges; otherwise the shape is built in logical units
// and mapped at the end. r, s, e and the uses of Position all have to follow the same choice.
void GdiPlayer::ArcShape(ArcKind kind, QRectF box, QPointF start, QPointF end) {
  const QTransform t = ToDevice();
  QRectF r;
  QPointF s = start, e = end;
  bool clockwise = state_.ClockwiseArcs;
  const bool aligned = DeviceBox(box, r);
  if (aligned) {
    r = QRectF(r.left(), r.top(), std::max(0.0, r.width() - 1), std::max(0.0, r.height() - 1));
    s = t.map(start);
    e = t.map(end);
  } else {
    r = box.normalized();
    // A mirroring map reverses the direction of turning, so the flag is flipped beforehand to keep
    // the arc's direction on the device.
    if (Determinant(t) < 0) clockwise = !clockwise;
  }
  const QPointF c = r.center();
  // The tiny minimum keeps angleOf from dividing by zero when the box is flat.
  const double rx = std::max(r.width() / 2, 1e-9), ry = std::max(r.height() / 2, 1e-9);
  // Gives the angle as the painter counts it: degrees anticlockwise from three o'clock, with y
  // negated because it grows downwards. Dividing by the radii allows for the ellipse's shape, and
  // the point need not lie on the curve: with rx 20 and ry 10, a point 20 right and 10 up gives
  // 45.
  auto angleOf = [&](QPointF p) { return std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx) * 180 / M_PI; };
  const double a1 = angleOf(s), a2 = angleOf(e);
  // The loops force the sign that the direction demands. From 90 to 0 the difference is -90, which
  // stays for a clockwise arc and becomes 270 for the other way. Equal angles give a full turn.
  double sweep = a2 - a1;
  if (clockwise) {
    while (sweep >= 0) sweep -= 360;
  } else {
    while (sweep <= 0) sweep += 360;
  }
  QPainterPath path;
  switch (kind) {
    case ArcKind::Arc:
      path.arcMoveTo(r, a1);
      path.arcTo(r, a1, sweep);
      break;
    case ArcKind::ArcTo: {
      QPainterPath probe;
      // The probe only finds the point where the arc starts, so that the line from the current
      // position can lead there.
      probe.arcMoveTo(r, a1);
      path.moveTo(aligned ? t.map(state_.Position) : state_.Position);
      path.lineTo(probe.currentPosition());
      path.arcTo(r, a1, sweep);
      const QPointF last = path.currentPosition();
      // The position is stored in logical units, so an end point computed on the device is mapped
      // back.
      state_.Position = aligned ? t.inverted().map(last) : last;
      break;
    }
    case ArcKind::Chord:
      path.arcMoveTo(r, a1);
      path.arcTo(r, a1, sweep);
      path.closeSubpath();
      break;
    case ArcKind::Pie:
      // arcTo adds the line from the centre to the arc's start by itself, and closing the subpath
      // adds the second radius.
      path.moveTo(c);
      path.arcTo(r, a1, sweep);
      path.closeSubpath();
      break;
  }
  path = ClampPath(aligned ? path : t.map(path));
  const bool filled = kind == ArcKind::Chord || kind == ArcKind::Pie;
  // ArcTo continues the figure that is open in the path; the other kinds go through Draw as
  // separate subpaths.
  if (inPath_ && kind == ArcKind::ArcTo && path_.elementCount() > 0) {
    path_.connectPath(path);
    return;
  }
  Draw(path, filled);
}

void GdiPlayer::AngleArc(QPointF centre, double radius, double startDegrees, double sweepDegrees) {
  // Angles that are not finite are refused first, because clamp would let a NaN pass. The sweep is
  // then held to ten turns either way, which bounds the length of the path.
  if (!std::isfinite(startDegrees) || !std::isfinite(sweepDegrees)) return;
  sweepDegrees = std::clamp(sweepDegrees, -3600.0, 3600.0);
  const QRectF r(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
  QPainterPath path(state_.Position);
  QPainterPath probe;
  probe.arcMoveTo(r, startDegrees);
  path.lineTo(probe.currentPosition());
  path.arcTo(r, startDegrees, sweepDegrees);
  // Read before the mapping, so the position stays in logical units.
  state_.Position = path.currentPosition();
  const QPainterPath device = ClampPath(ToDevice().map(path));
  if (inPath_) {
    path_.connectPath(device);
    return;
  }
  Draw(device, false);
}

void GdiPlayer::SetPixel(QPointF p, COLORREF color) {
  const QPointF d = ClampPoint(ToDevice().map(p));
  PatternSource pattern;
  pattern.Rgb = RgbOf(color);
  // A one-pixel block without a source: operation 0xF0 yields the pattern alone, so the colour
  // travels as the pattern and the current brush and Rop2 have no effect.
  surface_.Blit(int32_t(std::floor(d.x())), int32_t(std::floor(d.y())), 1, 1, nullptr, 0, 0, 0, 0, 0xF0, pattern);
}

// Adds the glyphs' outlines to out, along a baseline at y = 0 starting from x = 0, and returns the
// total advance. Glyphs without a usable font become boxes; those too narrow for a box add no
// outline but still take up their width.
double GdiPlayer::GlyphRun(const std::vector<uint32_t>& indices, const std::vector<double>& dx, const QFont& font,
                           double unitX, QPainterPath& out) const {
  const QRawFont raw = QRawFont::fromFont(font);
  const QString wanted = QString::fromStdString(state_.Font.Face);
  // Glyph numbers have a meaning only within their own font. If the font that was found has
  // another family name, its glyphs would be the wrong characters, so boxes are drawn.
  const bool installed = raw.isValid() && raw.familyName().compare(wanted, Qt::CaseInsensitive) == 0;
  QList<quint32> numbers;
  for (uint32_t g : indices) numbers.push_back(g);
  const QList<QPointF> natural = installed ? raw.advancesForGlyphIndexes(numbers) : QList<QPointF>();
  const QFontMetricsF metrics(font);
  const double boxHeight = metrics.ascent() * 0.7, line = std::max(1.0, std::round(metrics.ascent() / 12));
  double advance = 0;
  for (size_t i = 0; i < indices.size(); ++i) {
    double step = 0;
    // The record's own spacing wins, then the font's advance, then an average width.
    if (i < dx.size()) step = dx[i] * unitX;
    else if (installed && qsizetype(i) < natural.size()) step = natural[qsizetype(i)].x();
    else step = metrics.averageCharWidth();
    if (installed) {
      out.addPath(raw.pathForGlyph(indices[i]).translated(advance, 0));
    } else if (step > 2 * line) {
      // An empty box from the baseline up, inset from the advance on both sides.
      const double inset = std::max(1.0, std::round(step / 8));
      // An advance of 16 gives an inset of 2 and a box 12 wide. The width never falls below two
      // bars, so the side bars do not overlap.
      const QRectF outer(advance + inset, -boxHeight, std::max(2 * line, step - 2 * inset), boxHeight);
      // Four bars, so that the winding fill of text leaves the middle open.
      out.addRect(QRectF(outer.left(), outer.top(), outer.width(), line));
      out.addRect(QRectF(outer.left(), outer.bottom() - line, outer.width(), line));
      out.addRect(QRectF(outer.left(), outer.top() + line, line, outer.height() - 2 * line));
      out.addRect(QRectF(outer.right() - line, outer.top() + line, line, outer.height() - 2 * line));
    }
    advance += step;
  }
  return advance;
}

// Paints the opaque rectangle, narrows the clip if asked, builds the outlines around the origin,
// then places them and fills them or adds them to path_. The narrowed clip lasts for this call
// only, so every return after it has to put oldClip back and call ClipChanged.
void GdiPlayer::Text(QPointF reference, const QString& text, const std::vector<double>& dx, uint32_t options,
                     const std::optional<QRectF>& rect, bool advancedGraphics, const std::vector<uint32_t>* glyphIndices) {
  const QTransform t = ToDevice();
  const bool updateCp = (state_.TextAlign & TextAlign::UpdateCp) != 0;
  if (updateCp) reference = state_.Position;

  const std::shared_ptr<const Region> oldClip = state_.Clip;
  if (rect && (options & TextOption::Opaque)) {
    const QTransform keep = t;
    QPainterPath box;
    QRectF d;
    if (DeviceBox(*rect, d)) box.addRect(d);
    else box = ClampPath(keep.map([&] {
      QPainterPath p;
      p.addRect(*rect);
      return p;
    }()));
    if (!inPath_) surface_.Fill(box, QBrush(ColorOf(state_.BkColor)), Rop2::CopyPen);
  }
  if (rect && (options & TextOption::Clipped)) {
    IntersectClip(*rect);
  }
  const bool byGlyph = glyphIndices != nullptr;
  // Tested after the opaque rectangle has been painted, so an empty string can still serve to fill
  // a background.
  if ((byGlyph ? glyphIndices->empty() : text.isEmpty()) || !HasGui()) {
    if (rect && (options & TextOption::Clipped)) {
      state_.Clip = oldClip;
      ClipChanged();
    }
    return;
  }

  // Glyphs are laid out at the size they take on the device (or in logical units for
  // the advanced graphics mode, whose text follows the world transform).
  const double xs = std::hypot(t.m11(), t.m12()), ys = std::hypot(t.m21(), t.m22());
  const double unitX = advancedGraphics ? 1 : xs, unitY = advancedGraphics ? 1 : ys;
  const QFont font = FontFor(state_.Font, state_.Font.Height * unitY, std::fabs(double(state_.Font.Width)) * unitX);
  // Outlines are made for every glyph before any is drawn: their making is paid first.
  const double count = byGlyph ? double(glyphIndices->size()) : double(text.size());
  // The cost grows with the number of glyphs and their pixel size. If the surface refuses the
  // charge, no text is drawn and the position stays; a measuring run is not charged.
  if (!surface_.Measuring() && !surface_.Charge(kCallWork + kGlyphWork * count * font.pixelSize())) {
    if (rect && (options & TextOption::Clipped)) {
      state_.Clip = oldClip;
      ClipChanged();
    }
    return;
  }
  const QFontMetricsF metrics(font);
  QPainterPath glyphs;
  double advance = 0;
  // Extra space the records asked for: after every character, and over the breaks.
  const double extra = state_.CharExtra * unitX;
  int32_t breaksLeft = state_.BreakCount;
  double breakExtraLeft = state_.BreakExtra * unitX;
  // Hands out the break space evenly and stops after BreakCount spaces: 12 units over 3 breaks add
  // 4 to each of the first three spaces and nothing to a fourth.
  auto spacing = [&](QChar c) {
    double add = extra;
    if (c == QChar(' ') && breaksLeft > 0) {
      const double share = breakExtraLeft / breaksLeft;
      add += share;
      breakExtraLeft -= share;
      --breaksLeft;
    }
    return add;
  };
  if (byGlyph) {
    advance = GlyphRun(*glyphIndices, dx, font, unitX, glyphs);
  } else if (dx.empty() && extra == 0 && state_.BreakCount == 0) {
    // Laying out the whole string at once keeps the font's kerning and shaping, so this way is
    // taken whenever no spacing of its own was requested.
    glyphs.addText(0, 0, font, text);
    advance = metrics.horizontalAdvance(text);
  } else {
    // Widths from the record replace the font's advance. Character and break extra count only if
    // the record brings no widths at all.
    for (qsizetype i = 0; i < text.size(); ++i) {
      glyphs.addText(advance, 0, font, QString(text[i]));
      if (size_t(i) < dx.size()) advance += dx[size_t(i)] * unitX;
      else advance += metrics.horizontalAdvance(text[i]) + (dx.empty() ? spacing(text[i]) : 0);
    }
  }
  double offX = 0, offY = 0;
  uint32_t h = state_.TextAlign & TextAlign::HorizontalMask;
  const uint32_t v = state_.TextAlign & TextAlign::VerticalMask;
  // Mirrored, text runs from its reference point the other way.
  if (state_.Layout & Layout::RightToLeft) h = h == TextAlign::Right ? 0 : h == 0 ? TextAlign::Right : h;
  if (h == TextAlign::Center) offX = -advance / 2;
  else if (h == TextAlign::Right) offX = -advance;
  // The outlines have their baseline at 0 and y grows downwards. With an ascent of 12 and a
  // descent of 3, bottom alignment moves the text up by 3 and top alignment moves it down by 12.
  if (v == TextAlign::Baseline) offY = 0;
  else if (v == TextAlign::Bottom) offY = -metrics.descent();
  else offY = metrics.ascent();
  // The escapement is in tenths of a degree, anticlockwise. With y pointing down, rotate() turns
  // clockwise, hence the minus sign below: 900 makes text run upwards.
  const double degrees = state_.Font.Escapement / 10.0;
  QTransform place;
  // The alignment shift comes before the rotation, so text turns about its reference point.
  // Advanced mode then sends the outlines through the full mapping; the other mode maps only the
  // reference point, so the glyphs are neither sheared nor mirrored.
  if (advancedGraphics) {
    place = QTransform().translate(offX, offY) * QTransform().rotate(-degrees) *
            QTransform().translate(reference.x(), reference.y()) * t;
  } else {
    const QPointF d = t.map(reference);
    place = QTransform().translate(offX, offY) * QTransform().rotate(-degrees) * QTransform().translate(d.x(), d.y());
  }
  const QPainterPath device = ClampPath(place.map(glyphs));
  if (inPath_) {
    path_.addPath(device);
  } else {
    // Opaque mode paints a box behind the text, unless the opaque rectangle has already done so.
    // This box goes through the same placement as the glyphs and turns with them.
    if (state_.BkMode == BkMode::Opaque && !(rect && (options & TextOption::Opaque))) {
      QPainterPath box;
      box.addRect(QRectF(0, -metrics.ascent(), advance, metrics.ascent() + metrics.descent()));
      surface_.Fill(ClampPath(place.map(box)), QBrush(ColorOf(state_.BkColor)), Rop2::CopyPen);
    }
    QPainterPath filled = device;
    // Neighbouring glyphs may overlap; the winding rule keeps the overlap filled, where odd-even
    // would open it.
    filled.setFillRule(Qt::WindingFill);
    surface_.Fill(filled, QBrush(ColorOf(state_.TextColor)), Rop2::CopyPen);
  }
  if (updateCp && h != TextAlign::Center) {
    // Brings the advance back to logical units: 120 pixels at scale 2 move the position by 60.
    // Centred text does not move it.
    const double logical = advance / (unitX > 0 ? unitX : 1);
    state_.Position.rx() += (h == TextAlign::Right ? -logical : logical) * (t.m11() < 0 ? -1 : 1);
  }
  if (rect && (options & TextOption::Clipped)) {
    state_.Clip = oldClip;
    ClipChanged();
  }
}

namespace {

// A logical destination rectangle on whole device pixels (negative extents mirror).
DeviceBlock BlockOf(const QTransform& t, const QRectF& dest) {
  // Both corners are rounded and the size is their difference, so adjoining blocks meet without
  // gap or overlap: if they share an edge at 10.4, one ends at 10 and the other begins there.
  const QPointF a = ClampPoint(t.map(dest.topLeft())), b = ClampPoint(t.map(dest.bottomRight()));
  DeviceBlock d;
  d.X = int32_t(std::lround(a.x()));
  d.Y = int32_t(std::lround(a.y()));
  d.W = int32_t(std::lround(b.x())) - d.X;
  d.H = int32_t(std::lround(b.y())) - d.Y;
  return d;
}

const QImage* ImageOf(const DecodedDib* dib) { return dib && !dib->Image.isNull() ? &dib->Image : nullptr; }

}  // namespace

DeviceBlock GdiPlayer::Block(const QRectF& dest) const {
  DeviceBlock d = BlockOf(ToDevice(), dest);
  // A mirrored layout may keep bitmaps the right way round.
  const uint32_t keep = Layout::RightToLeft | Layout::BitmapOrientationPreserved;
  if ((state_.Layout & keep) == keep && d.W < 0) {
    // Turns a mirrored block round over the same pixels: X 100 with W -30 becomes X 70 with W 30.
    d.X += d.W;
    d.W = -d.W;
  }
  return d;
}

void GdiPlayer::Blit(QRectF dest, const DecodedDib* dib, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                     uint32_t rop) {
  // Bits 16 to 23 of the operation code select one of 256 ways to combine source, pattern and
  // destination: 0x00CC0020 yields 0xCC. A missing bitmap is passed on as a null source.
  const DeviceBlock d = Block(dest);
  surface_.Blit(d.X, d.Y, d.W, d.H, ImageOf(dib), sx, sy, sw, sh, (rop >> 16) & 0xFF, Pattern());
}

void GdiPlayer::AlphaBlend(QRectF dest, const DecodedDib& dib, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                           uint32_t blendFunction) {
  if (dib.Image.isNull()) return;
  const DeviceBlock d = Block(dest);
  // Bits 16 to 23 hold the constant alpha and bit 24 asks for the bitmap's own alpha, which is
  // used only if it has one. 0x01800000 means a constant of 128 together with per-pixel alpha.
  const uint8_t constant = uint8_t(blendFunction >> 16);
  const bool perPixel = ((blendFunction >> 24) & 1) && dib.HasAlpha;
  surface_.AlphaBlend(d.X, d.Y, d.W, d.H, dib.Image, sx, sy, sw, sh, constant, perPixel);
}

void GdiPlayer::TransparentBlit(QRectF dest, const DecodedDib& dib, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                                COLORREF key) {
  if (dib.Image.isNull()) return;
  const DeviceBlock d = Block(dest);
  surface_.TransparentBlit(d.X, d.Y, d.W, d.H, dib.Image, sx, sy, sw, sh, RgbOf(key));
}

void GdiPlayer::MaskBlit(QRectF dest, const DecodedDib* dib, int32_t sx, int32_t sy, const DecodedDib* mask,
                         int32_t mx, int32_t my, uint32_t rop4) {
  // The source block has the destination's logical size.
  const DeviceBlock d = Block(dest);
  // The code carries two operations, in bits 16 to 23 and 24 to 31, and both go to the surface
  // with the mask. The extents are clamped before the cast so that they fit an int32_t.
  const int32_t sw = int32_t(std::clamp(dest.width(), -kFar, kFar)), sh = int32_t(std::clamp(dest.height(), -kFar, kFar));
  surface_.MaskBlit(d.X, d.Y, d.W, d.H, ImageOf(dib), sx, sy, sw, sh, ImageOf(mask), mx, my, (rop4 >> 16) & 0xFF,
                    (rop4 >> 24) & 0xFF, Pattern());
}

void GdiPlayer::ParallelogramBlit(const QPointF corners[3], const DecodedDib& dib, int32_t sx, int32_t sy, int32_t sw,
                                  int32_t sh, const DecodedDib* mask, int32_t mx, int32_t my) {
  // The divisions below need a source block with a width and a height.
  if (dib.Image.isNull() || sw == 0 || sh == 0) return;
  const QTransform t = ToDevice();
  const QPointF a = ClampPoint(t.map(corners[0])), b = ClampPoint(t.map(corners[1])), c = ClampPoint(t.map(corners[2]));
  // The affine map taking the source block's corners (sx, sy), (sx + sw, sy) and
  // (sx, sy + sh) to a, b and c.
  const double ux = (b.x() - a.x()) / sw, uy = (b.y() - a.y()) / sw;
  const double vx = (c.x() - a.x()) / sh, vy = (c.y() - a.y()) / sh;
  // The offset cancels the source origin, so (sx, sy) lands on a. With a.x 100, ux 2, vx 0 and sx
  // 5 the offset is 90, and 5 * 2 + 90 gives 100 again.
  const QTransform map(ux, uy, vx, vy, a.x() - ux * sx - vx * sy, a.y() - uy * sx - vy * sy);
  surface_.ParallelogramBlit(map, dib.Image, sx, sy, sw, sh, ImageOf(mask), mx, my);
}

// Items index into vertices: two corners for a rectangle, three for a triangle in mode 2. An item
// with an index out of range is skipped and the rest are still drawn.
void GdiPlayer::GradientFill(const std::vector<GradientVertex>& vertices,
                             const std::vector<std::array<uint32_t, 3>>& items, uint32_t mode) {
  if (mode > 2) return;
  const QTransform t = ToDevice();
  auto device = [&](uint32_t i) {
    const GradientVertex& v = vertices[i];
    Surface::Vertex d;
    d.At = ClampPoint(t.map(v.At));
    d.R = v.R;
    d.G = v.G;
    d.B = v.B;
    return d;
  };
  for (const std::array<uint32_t, 3>& item : items) {
    // Checked for each item, so a long list ends as soon as the surface reports itself spent.
    if (surface_.Spent()) return;
    const size_t corners = mode == 2 ? 3 : 2;
    bool ok = true;
    for (size_t k = 0; k < corners; ++k) ok &= item[k] < vertices.size();
    if (!ok) continue;
    if (mode == 2) surface_.GradientTriangle(device(item[0]), device(item[1]), device(item[2]));
    else surface_.GradientRect(device(item[0]), device(item[1]), mode == 1);
  }
}

void GdiPlayer::FloodFill(QPointF at, COLORREF color, bool surface) {
  const QPointF d = ClampPoint(ToDevice().map(at));
  surface_.FloodFill(int32_t(d.x()), int32_t(d.y()), RgbOf(color), surface, Pattern());
}

// Without a clip the starting area is the whole surface, so Diff leaves the surface less r. A
// measuring run uses a very large square instead of the surface's size.
void GdiPlayer::CombineClip(const Region& r, RegionCombine mode) {
  // Without a clip everything is inside it.
  Region clip = state_.Clip ? *state_.Clip
                            : Region(surface_.Measuring() ? Rect{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30}
                                                          : Rect{0, 0, surface_.Width(), surface_.Height()});
  if (mode == RegionCombine::Copy) clip = r;
  else clip.Combine(clip, r, mode);
  // A new Region is stored because saved states may still share the old one.
  state_.Clip = std::make_shared<const Region>(std::move(clip));
  ClipChanged();
}

// mapRect gives the upright bounding box, so under rotation the clip is larger than the mapped
// rectangle itself.
void GdiPlayer::IntersectClip(QRectF r) {
  const QTransform t = ToDevice();
  const QRectF d = t.mapRect(r);
  const Rect rect{int32_t(std::lround(Clamp(d.left()))), int32_t(std::lround(Clamp(d.top()))),
                  int32_t(std::lround(Clamp(d.right()))), int32_t(std::lround(Clamp(d.bottom())))};
  CombineClip(Region(rect), RegionCombine::And);
}

void GdiPlayer::ExcludeClip(QRectF r) {
  const QRectF d = ToDevice().mapRect(r);
  const Rect rect{int32_t(std::lround(Clamp(d.left()))), int32_t(std::lround(Clamp(d.top()))),
                  int32_t(std::lround(Clamp(d.right()))), int32_t(std::lround(Clamp(d.bottom())))};
  CombineClip(Region(rect), RegionCombine::Diff);
}

// Clip regions come in the recording's device units, so only outer_ applies and the logical
// mapping does not.
Region GdiPlayer::ToTarget(const Region& recording) const {
  std::vector<Rect> rects;
  for (const Rect& r : recording.Rects()) {
    const QRectF d = outer_.mapRect(QRectF(r.Left, r.Top, double(r.Right) - r.Left, double(r.Bottom) - r.Top));
    rects.push_back(Rect{int32_t(std::lround(Clamp(d.left()))), int32_t(std::lround(Clamp(d.top()))),
                         int32_t(std::lround(Clamp(d.right()))), int32_t(std::lround(Clamp(d.bottom())))});
  }
  return Region::FromRects(rects);
}

// The range check comes before the cast to RegionCombine. A null region removes the clip in Copy
// mode and does nothing in the others; MetaClip stays in force either way.
void GdiPlayer::SelectClip(const Region* region, int32_t mode) {
  if (mode < 1 || mode > 5) return;
  if (!region) {
    if (mode == int32_t(RegionCombine::Copy)) {
      state_.Clip.reset();
      ClipChanged();
    }
    return;
  }
  CombineClip(ToTarget(*region), RegionCombine(mode));
}

void GdiPlayer::OffsetClip(double dx, double dy) {
  if (!state_.Clip) return;
  const QTransform t = ToDevice();
  Region moved = *state_.Clip;
  // An offset is a distance, so the mapping's translation is left out. The shift is made on a
  // copy, because saved states may share the region.
  moved.Offset(int32_t(std::lround(Clamp(dx * t.m11()))), int32_t(std::lround(Clamp(dy * t.m22()))));
  state_.Clip = std::make_shared<const Region>(std::move(moved));
  ClipChanged();
}

namespace {

// A logical region as a device path: each rectangle mapped.
QPainterPath RegionPath(const Region& region, const QTransform& t) {
  QPainterPath path;
  for (const Rect& r : region.Rects()) {
    QPainterPath p;
    p.addRect(QRectF(r.Left, r.Top, double(r.Right) - r.Left, double(r.Bottom) - r.Top));
    path.addPath(t.map(p));
  }
  // With the winding rule, rectangles that overlap after mapping stay filled. The region's
  // coordinates are logical here, so the whole mapping applies to them.
  path.setFillRule(Qt::WindingFill);
  return ClampPath(path);
}

}  // namespace

// When this returns false, callers have to return without drawing. The charge grows with the
// number of rectangles, and measuring runs are not charged.
bool GdiPlayer::ChargeRegion(const Region& region) {
  // Each rectangle becomes part of a path before anything is drawn.
  return surface_.Measuring() || surface_.Charge(kCallWork * double(region.Rects().size()));
}

// Region drawing goes straight to the surface, so it paints even while a path bracket is open and
// adds nothing to path_.
void GdiPlayer::FillRegion(const Region& region, const LogBrush& brush) {
  if (!ChargeRegion(region)) return;
  surface_.Fill(RegionPath(region, ToDevice()), DeviceBrush(brush), state_.Rop2);
}

void GdiPlayer::PaintRegion(const Region& region) { FillRegion(region, state_.Brush); }

void GdiPlayer::InvertRegion(const Region& region) {
  if (!ChargeRegion(region)) return;
  // Raster operation 6 inverts what is already there, so the brush colour does not matter and Rop2
  // is not consulted.
  surface_.Fill(RegionPath(region, ToDevice()), QBrush(Qt::black), 6);
}

void GdiPlayer::FrameRegion(const Region& region, const LogBrush& brush, double w, double h) {
  if (!ChargeRegion(region)) return;
  const QTransform t = ToDevice();
  const int32_t fw = std::max(1, int32_t(std::lround(std::min(1e6, std::fabs(w * t.m11()))))),
                fh = std::max(1, int32_t(std::lround(std::min(1e6, std::fabs(h * t.m22())))));
  // The frame is the part of the region that a shift by the frame's size leaves.
  Region inner = region;
  // Intersecting the region with itself shifted four ways removes a border on each side. With
  // shifts of 5, a square from 0 to 100 leaves 5 to 95, and the difference below is the frame.
  const int32_t shifts[4][2] = {{fw, 0}, {-fw, 0}, {0, fh}, {0, -fh}};
  for (const auto& s : shifts) {
    Region moved = region;
    moved.Offset(s[0], s[1]);
    inner.Combine(inner, moved, RegionCombine::And);
  }
  Region frame;
  frame.Combine(region, inner, RegionCombine::Diff);
  surface_.Fill(RegionPath(frame, t), DeviceBrush(brush), state_.Rop2);
}

// Starts afresh: a path left from an earlier bracket is thrown away.
void GdiPlayer::BeginPath() {
  path_ = QPainterPath();
  inPath_ = true;
}

void GdiPlayer::AbortPath() {
  path_ = QPainterPath();
  inPath_ = false;
}

void GdiPlayer::CloseFigure() {
  if (inPath_) path_.closeSubpath();
}

void GdiPlayer::StrokePath() {
  // Cleared before Draw, which would otherwise append path_ to itself and stroke nothing.
  inPath_ = false;
  Draw(path_, false);
  path_ = QPainterPath();
}

void GdiPlayer::FillPath() {
  inPath_ = false;
  QPainterPath f = path_;
  f.setFillRule(FillRule());
  // Goes to the surface directly, since Draw would stroke the outline as well.
  surface_.Fill(f, DeviceBrush(state_.Brush), state_.Rop2);
  path_ = QPainterPath();
}

void GdiPlayer::StrokeAndFillPath() {
  inPath_ = false;
  Draw(path_, true);
  path_ = QPainterPath();
}

// Turns the collected path into a region of whole-pixel rectangles and combines it with the clip.
// The path is used up even when the mode is out of range or the run only measures.
void GdiPlayer::SelectClipPath(int32_t mode) {
  inPath_ = false;
  QPainterPath area = path_;
  path_ = QPainterPath();
  if (mode < 1 || mode > 5 || surface_.Measuring()) return;
  // Only the part on the surface matters; far-off points would make the region huge.
  area.setFillRule(FillRule());
  QPainterPath page;
  // The page reaches one pixel past the surface on each side.
  page.addRect(QRectF(-1, -1, surface_.Width() + 2.0, surface_.Height() + 2.0));
  area = area.intersected(page);
  const QRegion q(area.toFillPolygon().toPolygon(), FillRule());
  std::vector<Rect> rects;
  // QRect's right() and bottom() name the last pixel inside, while Rect's edges lie just past it:
  // x 10 with width 5 has right() 14 and becomes Right 15.
  for (const QRect& r : q) rects.push_back(Rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
  CombineClip(Region::FromRects(rects), RegionCombine(mode));
  path_ = QPainterPath();
}

}  // namespace platform::metafile
