#pragma once
#include <cstdint>

#include <QImage>

#include "platform/colors.h"
#include "platform/dib_section.h"
#include "platform/font.h"
#include "platform/geometry.h"

namespace platform {

// A memory device context: drawing calls over the bitmap section selected into it.
// Rectangles are right- and bottom-exclusive and clipped to the bitmap. On 32-bit
// sections drawing writes the alpha byte 0; block copies copy all four bytes.
class Dc {
 public:
  Dc() = default;
  Dc(const Dc&) = delete;
  Dc& operator=(const Dc&) = delete;

  // Selects a section and returns the one that was selected before (or null).
  DibSection* Select(DibSection* section);
  DibSection* Section() const { return section_; }

  COLORREF TextColor() const { return textColor_; }
  COLORREF BkColor() const { return bkColor_; }
  COLORREF SetTextColor(COLORREF c);  // returns the old colour
  COLORREF SetBkColor(COLORREF c);    // returns the old colour
  // The font text calls draw with (null: the default font); returns the one it replaces.
  FontHandle SelectFont(FontHandle font);
  FontHandle SelectedFont() const { return font_; }

  // Solid fill with one colour: 24-bit B,G,R; 32-bit B,G,R with alpha 0; 16-bit
  // X1R5G5B5; palette sections the nearest colour-table entry.
  bool FillRect(const Rect& r, COLORREF color);

  // Source copy of a w x h block from (sx, sy) of src to (x, y) here. The areas may
  // overlap when both are the same section. Between formats colours go through the
  // source's colour table and into the nearest entry of a palette destination.
  static bool BitBlt(Dc& dst, int32_t x, int32_t y, int32_t w, int32_t h,
                     const Dc& src, int32_t sx, int32_t sy);

  // The section's bytes as a QImage for painting with QPainter, for the formats it
  // can paint on (8-bit as grey, 16, 24, 32); a null image otherwise.
  QImage PaintView() const;
  // Rows [firstRow, endRow) of that view as an image of their own, firstRow on top.
  QImage PaintView(int32_t firstRow, int32_t endRow) const;

 private:
  DibSection* section_ = nullptr;
  COLORREF textColor_ = 0x000000;
  COLORREF bkColor_ = 0xFFFFFF;
  FontHandle font_ = nullptr;
};

// The colour of one pixel of a section as COLORREF, through the colour table for
// palette sections. Coordinates must lie on the section.
COLORREF ReadPixelColor(const DibSection& s, int32_t x, int32_t y);

}  // namespace platform
