#pragma once
#include <cstdint>
#include <vector>

#include <QColor>
#include <QImage>
#include <QRect>

#include "adjust/ui/picture_slider.h"

class QWidget;

class QLabel;

namespace controls {
class TextBox;
class XpCombox;
}

namespace adjust_ui {

// The number box of a parameter row: an integer box of a style and range at a place.
controls::TextBox* MakeNumberBox(QWidget* parent, QRect place, int32_t style, int32_t min, int32_t max);

// A parameter row's slider, `width` x 9 px at (x, y), with its strip picture (if any)
// drawn in a picture box `stripGap` px above it and 4 px right of its left edge, so that
// the strip spans the track. `strip` receives the strip's box when asked for.
PictureSlider* MakeStripSlider(QWidget* parent, const SliderGeometry& geometry, int32_t x, int32_t y, int32_t width,
                               const QImage& picture, int32_t stripGap, PictureBox** strip = nullptr);

// A frame's title at (x, y): the text in the system's highlight colour over the window
// colour, breaking the frame line under it.
QLabel* MakeFrameTitle(QWidget* parent, const char* text, int32_t x, int32_t y);

// A list at a place with its label at (x, y) leading to it.
controls::XpCombox* MakeLabelledList(QWidget* parent, const char* label, int32_t x, int32_t y, QRect place);

// A list's items in order, "" for a separator that cannot be chosen.
void FillList(controls::XpCombox* list, const std::vector<const char*>& items);

// A strip of w x h px whose columns run through the colours evenly, left to right.
QImage RampStripPicture(const std::vector<QColor>& stops, int32_t w, int32_t h);
// The same picture as it looks disabled: grey, faded towards the window colour.
QImage DisabledPicture(const QImage& picture);
// A w x h picture of one colour.
QImage SolidPicture(QColor color, int32_t w, int32_t h);

}  // namespace adjust_ui
