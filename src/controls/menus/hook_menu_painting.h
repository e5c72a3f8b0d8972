#pragma once
#include <cstdint>

#include <QString>

#include "platform/colors.h"
#include "platform/geometry.h"

class QImage;
class QPainter;

// The drawing steps of the menu skin, with the platform's drawing rules: rectangles
// exclude their right and bottom edges, a line leaves out its end point, colours are
// resolved COLORREFs.
namespace controls::menu_paint {

enum class GradientDirection { Horizontal, Vertical };

// Channel i of n steps running from a (step 0) towards b, as a two-vertex rectangle
// gradient computes it on 16-bit channel values.
uint8_t GradientChannel(uint8_t a, uint8_t b, int32_t i, int32_t n);

// Color1 at the left (horizontal) or top (vertical) edge, running towards color2.
void FillGradientRect(QPainter& p, const platform::Rect& r, COLORREF color1, COLORREF color2,
                      GradientDirection direction);
// A one-pixel outline just inside the rectangle.
void DrawFrameRect(QPainter& p, const platform::Rect& r, COLORREF color);
void FillSolidRect(QPainter& p, const platform::Rect& r, COLORREF color);
void DrawLine(QPainter& p, int32_t x1, int32_t y1, int32_t x2, int32_t y2, COLORREF color);

// Text alignment within the rectangle; "&" marks show as underlined mnemonics.
enum TextFormat : uint32_t {
  kTextLeft = 0x0,
  kTextCenter = 0x1,
  kTextRight = 0x2,
  kTextVCenter = 0x4,
  kTextSingleLine = 0x20,
};
void DrawItemText(QPainter& p, const QString& text, const platform::Rect& r, COLORREF color, uint32_t format);

// The image scaled into the size x size square at (x + 1, y + 1).
void DrawIcon(QPainter& p, const QImage& image, int32_t x, int32_t y, int32_t size);
// The image's top-left size x size pixels at (x + 1, y + 1), unscaled, greyed.
void DrawIconGray(QPainter& p, const QImage& image, int32_t x, int32_t y, int32_t size);
// Red, green and blue each 0.25 red + 0.5 green + 0.25 blue, alpha kept.
QImage GrayedIcon(const QImage& image, int32_t size);

}  // namespace controls::menu_paint
