#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include <QColor>
#include <QImage>

namespace adjust_ui {

// The strips above the multi-mode dialog's sliders.
enum class TrackStrip { Grey, CyanRed, MagentaGreen, YellowBlue, Hue, Saturation, Lightness };
QImage TrackStripPicture(TrackStrip kind, int32_t width, int32_t height);

// The colour-balance thumb: an upward marker 9 x 9 px, its inside grey 255 for the
// shadows (tone 0), 133 for the midtones, 0 for the highlights; clear around it.
QImage BalanceThumbPicture(int32_t tone);

// The 14 x 14 px cells of the colour table: a transparent entry (a black frame around a
// 3 x 3 checkerboard of 4 px squares) and a cell beyond the table (white, dotted).
QImage TransparentCellPicture();
QImage EmptyCellPicture();

// A 258 x 102 histogram picture: grey frame, one bar per count in column i + 1 up from
// row 100, scaled so that `scale` reaches 100 px; any count above 0 is at least 1 px.
QImage HistogramPicture(const std::array<int32_t, 256>& counts, int32_t scale, QColor bar);
// The band between two columns of such a picture inverted: columns from .. to - 1 (in
// either order), rows 1 .. 100.
void InvertHistogramBand(QImage& picture, int32_t a, int32_t b);

// The current gradient drawn across w x h px as the gradient tool draws it, with the
// given invert and dither switches.
QImage GradientStripPicture(int32_t w, int32_t h, bool invert, bool dither);

// The transparency button of the colour table: released and pressed.
QImage TransparencyButtonPicture(bool pressed);

}  // namespace adjust_ui
