/*
 * Builds the widgets and pictures of a dialog's parameter rows. The Make functions create widgets
 * under the given parent, which in Qt owns and deletes them, so callers use the returned pointers
 * but do not delete them. The picture functions return new RGB888 images, and Mix does the
 * blending for both the ramp and the disabled look.
 */
#include "adjust/ui/row_widgets.h"

#include <algorithm>

#include <QLabel>

#include "adjust/ui/curves_levels_frame.h"
#include "controls/form_colors.h"
#include "controls/text_box.h"
#include "controls/xp_combox.h"

namespace adjust_ui {

namespace {

constexpr COLORREF kWindowColor = platform::Rgb(240, 240, 240);

// Adding 0.5 before the cast rounds to the nearest level, which works because colour levels are
// not negative: Mix(100, 240, 0.6) is 184.
int Mix(int p, int q, double u) { return int(p + (q - p) * u + 0.5); }

}  // namespace

controls::TextBox* MakeNumberBox(QWidget* parent, QRect place, int32_t style, int32_t min, int32_t max) {
  auto* box = new controls::TextBox(parent);
  box->setGeometry(place);
  box->SetTextStyle(style);
  box->SetMin(min);
  box->SetMax(max);
  return box;
}

PictureSlider* MakeStripSlider(QWidget* parent, const SliderGeometry& geometry, int32_t x, int32_t y, int32_t width,
                               const QImage& picture, int32_t stripGap, PictureBox** strip) {
  // With a null picture `strip` is left unwritten, so a caller that reads it must set it
  // beforehand.
  if (!picture.isNull()) {
    auto* box = new PictureBox(parent, kWindowColor);
    box->setGeometry(x + 4, y - stripGap, picture.width(), picture.height());
    box->SetPicture(picture);
    if (strip) *strip = box;
  }
  auto* slider = new PictureSlider(parent, geometry);
  // Nine rows hold the 8-pixel thumb, which by default is drawn from row 1.
  slider->setGeometry(x, y, width, 9);
  return slider;
}

QLabel* MakeFrameTitle(QWidget* parent, const char* text, int32_t x, int32_t y) {
  QLabel* title = MakeLabel(parent, text, x, y);
  title->setAutoFillBackground(true);
  controls::UseHighlightText(*title);
  return title;
}

controls::XpCombox* MakeLabelledList(QWidget* parent, const char* label, int32_t x, int32_t y, QRect place) {
  QLabel* text = MakeLabel(parent, label, x, y);
  auto* list = new controls::XpCombox(parent);
  list->SetFont(controls::XpCombox::HostFont());
  list->setGeometry(place);
  list->CreateCombox();
  text->setBuddy(list);
  return list;
}

void FillList(controls::XpCombox* list, const std::vector<const char*>& items) {
  for (const char* item : items) {
    // An item must not be null, as its first character is read here.
    if (*item) list->AddItem(QString::fromUtf8(item));
    else list->AddItem(QString(), 0, std::nullopt, 0, 0xFFFFFF, controls::kSeparatorData);
  }
}

QImage RampStripPicture(const std::vector<QColor>& stops, int32_t w, int32_t h) {
  // Sides of at least 1 avoid a null image when a size is zero or negative.
  QImage img(std::max(w, 1), std::max(h, 1), QImage::Format_RGB888);
  const size_t n = stops.size();
  for (int32_t x = 0; x < img.width(); ++x) {
    QColor c(144, 144, 144);
    if (n == 1) {
      c = stops[0];
    } else if (n > 1) {
      const double t = img.width() > 1 ? double(x) / (img.width() - 1) * double(n - 1) : 0;
      // The limit n - 2 keeps stop i + 1 in range at the right edge: with 3 stops and a width of
      // 5, x = 4 gives t = 2, i = 1 and u = 1, the last stop itself.
      const size_t i = std::min(size_t(t), n - 2);
      const double u = t - double(i);
      const QColor& a = stops[i];
      const QColor& b = stops[i + 1];
      c = QColor(Mix(a.red(), b.red(), u), Mix(a.green(), b.green(), u), Mix(a.blue(), b.blue(), u));
    }
    for (int32_t y = 0; y < img.height(); ++y) img.setPixelColor(x, y, c);
  }
  return img;
}

QImage DisabledPicture(const QImage& picture) {
  QImage img = picture.convertToFormat(QImage::Format_RGB888);
  for (int32_t y = 0; y < img.height(); ++y)
    for (int32_t x = 0; x < img.width(); ++x) {
      const int grey = qGray(img.pixel(x, y));
      // 240 is the level of kWindowColor; black becomes 144 and white 246.
      const int faded = Mix(grey, 240, 0.6);
      img.setPixelColor(x, y, QColor(faded, faded, faded));
    }
  return img;
}

QImage SolidPicture(QColor color, int32_t w, int32_t h) {
  QImage img(std::max(w, 1), std::max(h, 1), QImage::Format_RGB888);
  img.fill(color);
  return img;
}

}  // namespace adjust_ui
