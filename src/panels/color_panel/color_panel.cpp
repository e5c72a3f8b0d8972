/*
 * Runs the colour page, on which three kinds of input change the edited colour: the sliders, the
 * number boxes and the spectrum bar. The colours themselves live in AppSettings; values_ and
 * markers_ are the slider view of whichever one EditedColor selects. Slider and box input goes
 * from values_ to the colour through ApplySliderColor, while picks and model changes go from the
 * colour to values_ through RefreshColorPanel. updating_ is set while the code itself writes the
 * boxes, so that ValueChanged does not take its own output for typing. ConfigureColorSliders must
 * run before the first refresh and after a model change, as it sets the labels and the box limits.
 */
#include "panels/color_panel/color_panel.h"

#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPainter>

#include "base/pixel_math.h"
#include "controls/text_box.h"
#include "panels/color_panel/color_model.h"
#include "panels/tool_box/picture_box.h"
#include "panels/tool_box/tool_pictures.h"
#include "panels/tool_box/upper_panel_host.h"
#include "settings/app_settings.h"

namespace panels {

namespace CM = ColorModel;
using AppSettings::ColorPanelColorType;

namespace {

constexpr QRgb kTrackColor = qRgb(236, 233, 216);
constexpr int kStripTop[3] = {23, 52, 80};
constexpr int kTrackTop[3] = {29, 58, 86};
constexpr int kBoxTop[3] = {20, 47, 73};

// COLORREF keeps red in its low byte and blue in the third, the reverse of QRgb, so the channels
// are taken apart rather than copied as one number.
QRgb ToRgb(COLORREF c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
COLORREF FromRgb(QRgb c) { return platform::Rgb(qRed(c), qGreen(c), qBlue(c)); }

QCursor EyedropperCursor() { return QCursor(ToolPictures::Load(QStringLiteral("EyedropperPointer")), 1, 30); }

}  // namespace

ColorPanel::ColorPanel(UpperPanelHost& host) : host_(host), page_(host.ColorPage()) {
  fore_ = new PictureBox(page_);
  back_ = new PictureBox(page_);
  back_->setGeometry(21, 24, 20, 20);
  fore_->setGeometry(8, 12, 20, 20);
  // The patches overlap and back_ was created later, so it would cover fore_ without this.
  fore_->raise();
  fore_->setToolTip(QStringLiteral("设置前景色"));
  back_->setToolTip(QStringLiteral("设置背景色"));
  for (int i = 0; i < 3; ++i) {
    lblTip_[size_t(i)] = new QLabel(page_);
    lblTip_[size_t(i)]->setGeometry(48, kStripTop[i] - 2, 12, 14);
    strip_[size_t(i)] = new PictureBox(page_);
    strip_[size_t(i)]->setGeometry(60, kStripTop[i], 97, 6);
    strip_[size_t(i)]->SetBacking(QImage(97, 6, QImage::Format_RGB32));
    track_[size_t(i)] = new PictureBox(page_);
    // The track is 105 wide, which is 97 marker positions plus the 8 further pixels a 9-pixel
    // marker needs. It starts 4 pixels left of the strip, so the middle of marker p stands under
    // strip column p.
    track_[size_t(i)]->setGeometry(56, kTrackTop[i], 105, 8);
    track_[size_t(i)]->SetBacking(QImage(105, 8, QImage::Format_RGB32));
    auto* box = new controls::TextBox(page_);
    box->setGeometry(161, kBoxTop[i], 35, 18);
    box->SetTextStyle(controls::TextBoxTextStyle::Integer);
    box->SetMaxLength(4);
    txtValue_[size_t(i)] = box;
    lblUnit_[size_t(i)] = new QLabel(page_);
    lblUnit_[size_t(i)]->setGeometry(198, kBoxTop[i] + 2, 12, 14);

    connect(track_[size_t(i)], &PictureBox::MouseDown, this, [this, i](Qt::MouseButton b, double x, double) {
      if (b == Qt::LeftButton) SliderPress(i, x);
    });
    connect(track_[size_t(i)], &PictureBox::MouseMove, this, [this, i](Qt::MouseButtons, double x, double) {
      SliderMove(i, x);
    });
    connect(track_[size_t(i)], &PictureBox::MouseUp, this, [this](Qt::MouseButton, double, double) { SliderRelease(); });
    // The strip lies 4 pixels right of its track.
    connect(strip_[size_t(i)], &PictureBox::MouseDown, this, [this, i](Qt::MouseButton b, double x, double) {
      if (b == Qt::LeftButton) SliderPress(i, x + 4);
    });
    // Moving on the strip repeats the press, so a drag here needs no earlier state, whereas the
    // track handler above relies on dragging_.
    connect(strip_[size_t(i)], &PictureBox::MouseMove, this, [this, i](Qt::MouseButtons b, double x, double) {
      if (b & Qt::LeftButton) SliderPress(i, x + 4);
    });
    connect(strip_[size_t(i)], &PictureBox::MouseUp, this, [this](Qt::MouseButton, double, double) { SliderRelease(); });
    connect(box, &controls::TextBox::Change, this, [this, i] { ValueChanged(i); });
    // The high word of the wheel message's WPARAM is a signed distance. The int16_t cast keeps its
    // sign: 0xFF88 becomes -120, a turn backward.
    connect(box, &controls::TextBox::MouseWheel, this,
            [this, i](platform::WPARAM w, platform::LPARAM) { ValueWheel(i, int16_t(w >> 16) > 0); });
  }
  spectrum_ = new PictureBox(page_);
  spectrum_->setGeometry(3, 108, 200, 17);
  spectrum_->setCursor(EyedropperCursor());
  connect(spectrum_, &PictureBox::MouseDown, this, [this](Qt::MouseButton b, double x, double y) {
    if (b == Qt::LeftButton) SpectrumPick(x, y);
  });
  connect(spectrum_, &PictureBox::MouseMove, this, [this](Qt::MouseButtons b, double x, double y) {
    if (b == Qt::LeftButton) SpectrumPick(x, y);
  });
  connect(fore_, &PictureBox::Click, this, [this] { PatchClick(true); });
  connect(back_, &PictureBox::Click, this, [this] { PatchClick(false); });
  connect(fore_, &PictureBox::DblClick, this, [this] { PatchDblClick(true); });
  connect(back_, &PictureBox::DblClick, this, [this] { PatchDblClick(false); });

  menu_ = new QMenu(QStringLiteral("颜色"), page_);
  static const char* const captions[] = {"灰度滑块", "RGB滑块", "HSB滑块", "Lab滑块", "-",
                                         "RGB色谱", "CMYK色谱", "灰度色谱", "当前颜色"};
  for (int k = 0; k < 9; ++k) {
    // The separator leaves items_[4] null, which is why the check-mark loop below tests the
    // pointer. Keeping the slot lets k serve directly as the index for MenuClick.
    if (k == 4) {
      menu_->addSeparator();
      continue;
    }
    QAction* a = menu_->addAction(QString::fromUtf8(captions[k]));
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, k] { MenuClick(k); });
    items_[size_t(k)] = a;
  }
  // A checkable action toggles itself when clicked, so the marks are set afresh from the settings
  // each time the menu opens.
  connect(menu_, &QMenu::aboutToShow, this, [this] {
    for (int k = 0; k < 9; ++k)
      if (items_[size_t(k)])
        items_[size_t(k)]->setChecked(k == ColorPanelColorType || k == AppSettings::ColorPanelSpectrumType + 5);
  });
  ShowSpectrum();
}

// Returns a reference into the settings, so assigning to the result changes the foreground or
// background colour itself.
int32_t& ColorPanel::EditedColor() {
  return AppSettings::ColorPanelForeColorSelected ? AppSettings::SystemForeColor : AppSettings::SystemBackColor;
}

void ColorPanel::ConfigureColorSliders() {
  const int32_t model = ColorPanelColorType;
  for (int i = 0; i < 3; ++i) {
    const bool shown = i < CM::RowCount(model);
    for (QWidget* w : {static_cast<QWidget*>(lblTip_[size_t(i)]), static_cast<QWidget*>(strip_[size_t(i)]),
                       static_cast<QWidget*>(track_[size_t(i)]), static_cast<QWidget*>(txtValue_[size_t(i)]),
                       static_cast<QWidget*>(lblUnit_[size_t(i)])})
      w->setVisible(shown);
    // Hidden rows keep their old label and limits; they are set again once a three-row model is
    // chosen.
    if (!shown) continue;
    const CM::Row r = CM::RowOf(model, i);
    lblTip_[size_t(i)]->setText(QString::fromUtf8(r.Label));
    lblUnit_[size_t(i)]->setText(QString::fromUtf8(r.Unit));
    txtValue_[size_t(i)]->SetMin(r.Min);
    txtValue_[size_t(i)]->SetMax(r.Max);
  }
}

void ColorPanel::RefreshColorPanel(bool refreshSystem) {
  // ShowValue writes the boxes further down. Were those changes handled as typing, the colour
  // would be recomputed from rounded values and could drift.
  updating_ = true;
  DrawPatches();
  const int32_t model = ColorPanelColorType;
  // Fills the whole of values_ before a strip is drawn, because each strip's colours may depend on
  // the other rows.
  CM::ValuesOfColor(model, EditedColor(), values_);
  const int rows = CM::RowCount(model);
  for (int i = 0; i < rows; ++i) {
    markers_[size_t(i)] = CM::MarkerOfValue(model, i, values_[size_t(i)]);
    DrawStrip(i);
  }
  for (int i = 0; i < rows; ++i) {
    DrawMarker(i);
    ShowValue(i);
  }
  if (refreshSystem) {
    if (DrawBackColor) DrawBackColor();
    if (DrawForeColor) DrawForeColor();
  }
  // Bar type 3 blends the two current colours and goes stale when one changes; types 0 to 2 are
  // fixed pictures.
  if (AppSettings::ColorPanelSpectrumType == 3) DrawBlendSpectrum();
  updating_ = false;
}

void ColorPanel::DrawPatches() {
  auto draw = [](PictureBox& box, COLORREF color, bool edited) {
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(edited ? qRgb(0, 0, 0) : qRgb(144, 144, 144));
    QPainter p(&img);
    p.fillRect(1, 1, 18, 18, QColor(214, 214, 214));
    p.fillRect(2, 2, 16, 16, QColor(ToRgb(color)));
    // The painter has to let go of the image before it is handed to the box.
    p.end();
    box.SetBacking(img);
  };
  draw(*fore_, AppSettings::SystemForeColor, AppSettings::ColorPanelForeColorSelected);
  draw(*back_, AppSettings::SystemBackColor, !AppSettings::ColorPanelForeColorSelected);
}

void ColorPanel::DrawStrip(int row) {
  QImage& img = strip_[size_t(row)]->Backing();
  img.fill(kTrackColor);
  const int32_t model = ColorPanelColorType;
  for (int c = 0; c <= CM::kMarkerMax; ++c) {
    const QRgb color = ToRgb(CM::StripColumn(model, row, c, values_));
    for (int y = 1; y <= 4; ++y) img.setPixel(c, y, color);
  }
  // Marks the neutral point of the two Lab colour axes: value 0 gives 128 / 255 * 96 = 48.19, so
  // marker 48.
  if (model == CM::Lab && row > 0)
    for (int y = 1; y <= 4; ++y) img.setPixel(48, y, qRgb(0, 0, 0));
  // The frame comes last and covers the end columns 0 and 96, so the visible colours are those of
  // columns 1 to 95.
  for (int c = 0; c <= 96; ++c) {
    img.setPixel(c, 0, qRgb(144, 144, 144));
    img.setPixel(c, 5, qRgb(144, 144, 144));
  }
  for (int y = 0; y <= 5; ++y) {
    img.setPixel(0, y, qRgb(144, 144, 144));
    img.setPixel(96, y, qRgb(144, 144, 144));
  }
  strip_[size_t(row)]->Refresh();
}

void ColorPanel::DrawOtherStrips(int row) {
  // The single gray strip looks the same for every value, and the other two rows are hidden.
  if (ColorPanelColorType == CM::Gray) return;
  for (int i = 0; i < 3; ++i)
    if (i != row) DrawStrip(i);
}

void ColorPanel::DrawMarker(int row) {
  // Loaded on the first call and shared by the three tracks from then on.
  static const QPixmap marker = ToolPictures::Load(QStringLiteral("ColorSliderMarker"));
  QImage& img = track_[size_t(row)]->Backing();
  img.fill(kTrackColor);
  QPainter p(&img);
  p.drawPixmap(markers_[size_t(row)], 0, 9, 8, marker);
  p.end();
  track_[size_t(row)]->Refresh();
}

void ColorPanel::ShowValue(int row) { txtValue_[size_t(row)]->SetText(std::to_string(values_[size_t(row)])); }

void ColorPanel::ApplySliderColor() {
  const COLORREF c = CM::ColorOfValues(ColorPanelColorType, values_);
  // values_ is deliberately not read back from the packed colour here, so the sliders keep the
  // numbers that were set even where several of them give the same colour.
  EditedColor() = c;
  DrawPatches();
  if (AppSettings::ColorPanelForeColorSelected) {
    if (DrawForeColor) DrawForeColor();
  } else if (DrawBackColor) {
    DrawBackColor();
  }
}

void ColorPanel::SliderPress(int row, double trackX) {
  dragging_ = true;
  // Stays set for the whole drag, because SliderMove writes the box at each step; SliderRelease
  // clears it.
  updating_ = true;
  SliderMove(row, trackX);
}

void ColorPanel::SliderMove(int row, double trackX) {
  // Hovering over a track also arrives here, so moves without a press are dropped, as are rows the
  // current model does not show.
  if (!dragging_ || row >= CM::RowCount(ColorPanelColorType)) return;
  // Takes off the 4 pixels between track and strip. A press at 52 gives marker 48, which is 127 on
  // an RGB row; positions beyond either end stop at 0 or 96.
  const int32_t p = std::clamp(RoundHalfEven(trackX - 4), 0, CM::kMarkerMax);
  markers_[size_t(row)] = p;
  values_[size_t(row)] = CM::ValueOfMarker(ColorPanelColorType, row, p);
  // The new value must already be in values_, since the other strips are coloured from it.
  DrawOtherStrips(row);
  DrawMarker(row);
  ShowValue(row);
  ApplySliderColor();
  // Has to follow ApplySliderColor, because the blend reads the colours from the settings.
  if (AppSettings::ColorPanelSpectrumType == 3) DrawBlendSpectrum();
}

void ColorPanel::SliderRelease() {
  dragging_ = false;
  updating_ = false;
}

void ColorPanel::ValueChanged(int row) {
  if (updating_) return;
  const int32_t model = ColorPanelColorType;
  const std::string text = txtValue_[size_t(row)]->Text();
  int64_t v = 0;
  if (text.empty()) {
    // An empty box counts as the row's minimum, so clearing it moves the slider to the left end in
    // the three-row models.
    v = model == CM::Lab && row > 0 ? -128 : 0;
  } else {
    char* end = nullptr;
    v = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0') return;  // a lone sign while typing
  }
  const CM::Row r = CM::RowOf(model, row);
  // Out-of-range input changes nothing and stays in the box as typed. Numbers too long for strtoll
  // come back as its limits and are refused here as well.
  if (v < r.Min || v > r.Max) return;
  values_[size_t(row)] = int32_t(v);
  markers_[size_t(row)] = CM::MarkerOfValue(model, row, int32_t(v));
  // ShowValue is left out on purpose: rewriting the box would disturb the text being typed.
  DrawOtherStrips(row);
  DrawMarker(row);
  ApplySliderColor();
  if (AppSettings::ColorPanelSpectrumType == 3) DrawBlendSpectrum();
}

void ColorPanel::ValueWheel(int row, bool forward) {
  controls::TextBox* box = txtValue_[size_t(row)];
  const std::string text = box->Text();
  if (text.empty()) return;
  char* end = nullptr;
  const int64_t v = std::strtoll(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != '\0') return;
  const CM::Row r = CM::RowOf(ColorPanelColorType, row);
  int64_t next = v;
  if (forward && v < r.Max) next = v + 1;
  else if (!forward && v > r.Min) next = v - 1;
  // At a limit the text stays untouched: an RGB 255 turned forward remains 255.
  if (next == v) return;
  // Writes the box alone. The marker, values_ and the colour follow through ValueChanged, which is
  // connected to the box's Change signal.
  box->SetText(std::to_string(next));
  box->SelectAll();
}

void ColorPanel::SpectrumPick(double x, double y) {
  // For whole-pixel positions this admits columns 1 to 198 and rows 1 to 15, which leaves out the
  // frame.
  if (!(x > 0 && x < 199 && y > 0 && y < 16)) return;
  const QImage& img = spectrum_->Backing();
  const int px = int(std::floor(x)), py = int(std::floor(y));
  if (!img.valid(px, py)) return;
  // The pixel is read before the refresh, which redraws this same bar when it shows the blend.
  EditedColor() = FromRgb(img.pixel(px, py));
  RefreshColorPanel(true);
}

void ColorPanel::PatchClick(bool fore) {
  // The first click on a patch makes it the edited one; a click on the patch already selected
  // opens the colour dialog.
  if (AppSettings::ColorPanelForeColorSelected == fore) {
    PatchDblClick(fore);
    return;
  }
  AppSettings::ColorPanelForeColorSelected = fore;
  // Only the selection changed, not a colour, so the tool box swatches need no repaint.
  RefreshColorPanel(false);
}

void ColorPanel::PatchDblClick(bool fore) {
  COLORREF& color = fore ? AppSettings::SystemForeColor : AppSettings::SystemBackColor;
  // The dialog works on a copy, so cancelling leaves the setting as it was.
  COLORREF picked = color;
  if (host_.PickColor(picked, fore ? QStringLiteral("选择前景色") : QStringLiteral("选择背景色"))) color = picked;
  RefreshColorPanel(true);
}

void ColorPanel::ShowSpectrum() {
  const int32_t kind = AppSettings::ColorPanelSpectrumType;
  if (kind >= 0 && kind <= 2) spectrum_->SetBacking(CM::SpectrumPicture(kind));
  else DrawBlendSpectrum();
}

void ColorPanel::DrawBlendSpectrum() {
  QImage img(200, 17, QImage::Format_RGB32);
  img.fill(kTrackColor);
  for (int i = 0; i < 200; ++i) {
    const QRgb c = ToRgb(CM::BlendColumn(AppSettings::SystemForeColor, AppSettings::SystemBackColor, i));
    for (int y = 1; y <= 15; ++y) img.setPixel(i, y, c);
  }
  for (int i = 0; i < 200; ++i) {
    img.setPixel(i, 0, qRgb(144, 144, 144));
    img.setPixel(i, 16, qRgb(144, 144, 144));
  }
  for (int y = 0; y < 17; ++y) {
    // The sides cover columns 0 and 199, where the blend is exactly fore and exactly back; the
    // visible part starts one step in from each.
    img.setPixel(0, y, qRgb(144, 144, 144));
    img.setPixel(199, y, qRgb(144, 144, 144));
  }
  spectrum_->SetBacking(img);
}

void ColorPanel::MenuClick(int index) {
  if (index >= 0 && index <= 3) {
    ColorPanelColorType = index;
    // The labels and limits of the new model must be in place before the refresh writes its values
    // into the boxes.
    ConfigureColorSliders();
    RefreshColorPanel(false);
  } else if (index >= 5 && index <= 8) {
    // Items 5 to 8 stand for bar types 0 to 3, so item 8 selects the blend. Index 4, the
    // separator, matches neither range.
    AppSettings::ColorPanelSpectrumType = index - 5;
    ShowSpectrum();
  }
}

void ColorPanel::PopUp() { menu_->popup(QCursor::pos()); }

}  // namespace panels
