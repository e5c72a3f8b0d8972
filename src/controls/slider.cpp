#include "controls/slider.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "controls/property_bag.h"
#include "controls/messages/virtual_key_code.h"
#include "base/pixel_math.h"

namespace controls {

namespace {

const QColor kBackground(236, 233, 216);

// The value a freshly loaded slider has announced: none a host can set.
constexpr int32_t kNothingAnnounced = -10000;

// A stepped value stays a 32-bit number; the setter clamps it to the range after.
int32_t Saturated(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

Slider::Slider(QWidget* parent) : Hooked<QWidget>(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  hook_.Subclass(Handle(), this, true);
  hook_.AddBeforeMessages({platform::WM_MOUSEMOVE, platform::WM_MOUSEWHEEL, platform::WM_MOUSELEAVE});
}

Slider::~Slider() { hook_.Unsubclass(); }

void Slider::SetValue(int32_t v) {
  if (v < min_) v = min_;
  if (v > max_) v = max_;
  value_ = v;
  if (v == lastAnnounced_) return;
  lastAnnounced_ = v;
  Redraw();
  emit ValueChanged();
}

void Slider::SetMin(int32_t v) {
  min_ = v;
  Redraw();
}

void Slider::SetMax(int32_t v) {
  max_ = v;
  Redraw();
}

void Slider::SetSliderImage(const QPixmap& picture) {
  thumb_ = picture;
  ApplySizeRule();
  Redraw();
}

void Slider::SetSliderBackImage(const QPixmap& picture) {
  track_ = picture;
  ApplySizeRule();
  Redraw();
}

void Slider::ReadProperties(const PropertyBag& bag) {
  setEnabled(bag.ReadProperty(QStringLiteral("Enabled"), true).toBool());
  min_ = bag.ReadProperty(QStringLiteral("Min"), 0).toInt();
  max_ = bag.ReadProperty(QStringLiteral("Max"), 100).toInt();
  value_ = bag.ReadProperty(QStringLiteral("Value"), 0).toInt();
  lastAnnounced_ = kNothingAnnounced;
  SetSliderImage(bag.ReadProperty(QStringLiteral("SliderImage"), QPixmap()).value<QPixmap>());
  SetSliderBackImage(bag.ReadProperty(QStringLiteral("SliderBackImage"), QPixmap()).value<QPixmap>());
  SetSliderFocusImage(bag.ReadProperty(QStringLiteral("SliderFocusImage"), QPixmap()).value<QPixmap>());
}

void Slider::WriteProperties(PropertyBag& bag) const {
  bag.WriteProperty(QStringLiteral("Enabled"), isEnabled(), true);
  bag.WriteProperty(QStringLiteral("Min"), min_, 0);
  bag.WriteProperty(QStringLiteral("Max"), max_, 100);
  bag.WriteProperty(QStringLiteral("Value"), value_, 0);
  if (!thumb_.isNull()) bag.WriteProperty(QStringLiteral("SliderImage"), QVariant::fromValue(thumb_));
  if (!track_.isNull()) bag.WriteProperty(QStringLiteral("SliderBackImage"), QVariant::fromValue(track_));
  if (!hotThumb_.isNull()) bag.WriteProperty(QStringLiteral("SliderFocusImage"), QVariant::fromValue(hotThumb_));
}

// An empty range or a track no wider than the thumb leaves the thumb at the left end.
double Slider::ThumbLeft() const {
  const int travel = width() - thumb_.width();
  if (max_ == min_ || travel <= 0) return 0.0;
  return (double(value_) - min_) / (double(max_) - min_) * double(travel);
}

int32_t Slider::ValueAtPointer(int x) const {
  const int travel = width() - thumb_.width();
  if (max_ == min_ || travel <= 0) return min_;
  const double v = (double(x) - thumb_.width() / 2.0) / double(travel) * (double(max_) - double(min_)) + min_;
  // Beyond the 32-bit range the setter would clamp anyway.
  return int32_t(std::clamp<double>(std::nearbyint(v), INT32_MIN, INT32_MAX));
}

void Slider::ApplySizeRule() {
  if (!HasPictures()) return;
  const QSize wanted(track_.width(), std::max(thumb_.height(), track_.height()));
  if (size() != wanted || minimumSize() != wanted || maximumSize() != wanted) setFixedSize(wanted);
}

void Slider::Redraw() {
  if (!HasPictures() || width() <= 0 || height() <= 0) return;
  if (surface_.size() != size()) surface_ = QPixmap(size());
  surface_.fill(kBackground);
  {
    QPainter p(&surface_);
    p.drawPixmap(0, RoundHalfEven((height() - track_.height()) / 2.0), track_);
    const QPixmap& thumb = hot_ && !hotThumb_.isNull() ? hotThumb_ : thumb_;
    p.drawPixmap(RoundHalfEven(ThumbLeft()), RoundHalfEven((height() - thumb_.height()) / 2.0), thumb);
  }
  update();
}

// The hook sees moves, wheel notches and the leave report before the widget does.
void Slider::Before(bool&, platform::LRESULT&, platform::HWND& hWnd, uint32_t& uMsg, platform::WPARAM& wParam,
                    platform::LPARAM&) {
  if (hWnd != Handle()) return;
  switch (uMsg) {
    case platform::WM_MOUSEMOVE:
      if (!tracking_) {
        tracking_ = true;
        platform::TrackMouseEvent(Handle(), platform::TME_LEAVE);
      }
      break;
    case platform::WM_MOUSEWHEEL:
      if (!isEnabled()) break;
      // Away from the user (a positive turn in the high word) raises the value.
      SetValue(Saturated(int64_t(value_) + (int32_t(wParam) > 0 ? 1 : -1)));
      emit MouseWheel();
      break;
    case platform::WM_MOUSELEAVE:
      tracking_ = false;
      hot_ = false;
      Redraw();
      break;
    default: break;
  }
}

void Slider::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Without both pictures only the background shows: the widget paints all of itself.
  if (surface_.isNull() || !HasPictures()) {
    p.fillRect(rect(), kBackground);
    return;
  }
  p.drawPixmap(0, 0, surface_);
}

void Slider::resizeEvent(QResizeEvent*) {
  ApplySizeRule();
  Redraw();
}

void Slider::showEvent(QShowEvent*) { Redraw(); }

void Slider::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !isEnabled()) return;
  emit MouseDown();
  SetValue(ValueAtPointer(int(std::floor(e->position().x()))));
}

void Slider::mouseMoveEvent(QMouseEvent* e) {
  if (!isEnabled()) return;
  const int x = int(std::floor(e->position().x()));
  if (e->buttons() == Qt::LeftButton) {
    hot_ = false;
    SetValue(ValueAtPointer(x));
  } else if (e->buttons() == Qt::NoButton) {
    const double left = ThumbLeft();
    const bool over = left < x && x < left + thumb_.width();
    if (over != hot_) {
      hot_ = over;
      Redraw();
    }
  }
}

void Slider::mouseReleaseEvent(QMouseEvent* e) {
  const QPointF p = e->position();
  if (p.x() > 0 && p.x() < width() && p.y() > 0 && p.y() < height()) {
    hot_ = true;
    Redraw();
  }
  emit MouseUp();
}

// The slider took the wheel; no parent scrolls as well.
void Slider::wheelEvent(QWheelEvent* e) { e->accept(); }

void Slider::keyPressEvent(QKeyEvent* e) {
  if (!isEnabled()) return;
  // Page Up and Up lower the value (left is low); no base class may see these keys.
  const int64_t value = value_;
  switch (VirtualKeyOf(*e)) {
    case 0x21: SetValue(Saturated(value - 10)); break;
    case 0x22: SetValue(Saturated(value + 10)); break;
    case 0x23: SetValue(max_); break;
    case 0x24: SetValue(min_); break;
    case 0x25:
    case 0x26: SetValue(Saturated(value - 1)); break;
    case 0x27:
    case 0x28: SetValue(Saturated(value + 1)); break;
    default: QWidget::keyPressEvent(e); return;
  }
  e->accept();
}

}  // namespace controls
