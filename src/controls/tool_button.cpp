/*
 * Keeps the picture and the enabled flag of a flat button in step with one state number. State and
 * picture setters, like loading, store their values and then call Redraw, which chooses the
 * picture that paintEvent draws. Hover comes from two places: the hook notices the entry and the
 * leave report, while mouseMoveEvent switches to the hover state. Mouse clicks go out as signals,
 * keys to the key target if there is one.
 */
#include "controls/tool_button.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "controls/property_bag.h"
#include "controls/messages/virtual_key_code.h"

namespace controls {

ToolButton::ToolButton(QWidget* parent) : Hooked<QWidget>(parent) {
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, moves arrive only while a mouse button is held, and mouseMoveEvent takes up
  // hover only when none is.
  setMouseTracking(true);
  hook_.Subclass(Handle(), this, true);
  hook_.AddBeforeMessages({platform::WM_MOUSEMOVE, platform::WM_MOUSELEAVE});
}

ToolButton::~ToolButton() { hook_.Unsubclass(); }

void ToolButton::SetButtonState(int32_t v) {
  // An unchanged state raises no signal, so a host may assign the same state again from its
  // PropertyChanged handler without a loop.
  if (v == state_) return;
  state_ = v;
  Redraw();
  emit PropertyChanged(QStringLiteral("ButtonState"));
}

void ToolButton::SetNormalPicture(const QPixmap& picture) {
  normal_ = picture;
  Redraw();
  emit PropertyChanged(QStringLiteral("NormalPicture"));
}

void ToolButton::SetMouseOverPicture(const QPixmap& picture) {
  mouseOver_ = picture;
  Redraw();
  emit PropertyChanged(QStringLiteral("MouseOverPicture"));
}

void ToolButton::SetSelectedPicture(const QPixmap& picture) {
  selected_ = picture;
  Redraw();
  emit PropertyChanged(QStringLiteral("SelectedPicture"));
}

void ToolButton::SetDisabledPicture(const QPixmap& picture) {
  disabled_ = picture;
  Redraw();
  emit PropertyChanged(QStringLiteral("DisabledPicture"));
}

void ToolButton::ReadProperties(const PropertyBag& bag) {
  // Loading is no change the host needs to hear of.
  state_ = bag.ReadProperty(QStringLiteral("State"), ToolButtonState::Normal).toInt();
  normal_ = bag.ReadProperty(QStringLiteral("NormalPicture"), QPixmap()).value<QPixmap>();
  mouseOver_ = bag.ReadProperty(QStringLiteral("MouseOverPicture"), QPixmap()).value<QPixmap>();
  selected_ = bag.ReadProperty(QStringLiteral("SelectedPicture"), QPixmap()).value<QPixmap>();
  disabled_ = bag.ReadProperty(QStringLiteral("DisabledPicture"), QPixmap()).value<QPixmap>();
  Redraw();
}

void ToolButton::WriteProperties(PropertyBag& bag) const {
  bag.WriteProperty(QStringLiteral("State"), state_, ToolButtonState::Normal);
  // A null picture is not written; ReadProperties passes a null pixmap as the default for a name
  // it does not find.
  if (!normal_.isNull()) bag.WriteProperty(QStringLiteral("NormalPicture"), QVariant::fromValue(normal_));
  if (!mouseOver_.isNull()) bag.WriteProperty(QStringLiteral("MouseOverPicture"), QVariant::fromValue(mouseOver_));
  if (!selected_.isNull()) bag.WriteProperty(QStringLiteral("SelectedPicture"), QVariant::fromValue(selected_));
  if (!disabled_.isNull()) bag.WriteProperty(QStringLiteral("DisabledPicture"), QVariant::fromValue(disabled_));
}

void ToolButton::Redraw() {
  // The state governs the enabled flag too, so a setEnabled call from outside lasts only until the
  // next Redraw.
  switch (state_) {
    case ToolButtonState::Disabled:
      setEnabled(false);
      shown_ = disabled_;
      break;
    case ToolButtonState::Normal: setEnabled(true); shown_ = normal_; break;
    case ToolButtonState::Selected: setEnabled(true); shown_ = selected_; break;
    case ToolButtonState::MouseOver: setEnabled(true); shown_ = mouseOver_; break;
    default: setEnabled(true); break;  // an unknown state keeps the picture it had
  }
  update();
}

// The hook sees moves and the leave report before the widget does.
void ToolButton::Before(bool&, platform::LRESULT&, platform::HWND& hWnd, uint32_t& uMsg, platform::WPARAM&,
                        platform::LPARAM&) {
  if (hWnd != Handle()) return;
  if (uMsg == platform::WM_MOUSEMOVE) {
    // A disabled button takes no input; its moves only pass on to the parent.
    if (tracking_ || !isEnabled()) return;
    // Stays set until the leave report, so a visit raises MouseIn once however many moves it
    // brings.
    tracking_ = true;
    platform::TrackMouseEvent(Handle(), platform::TME_LEAVE);
    emit MouseIn();
  } else if (uMsg == platform::WM_MOUSELEAVE) {
    tracking_ = false;
    // A selected button stays selected; a disabled one leaves its state only by the
    // host's assignment.
    if (state_ != ToolButtonState::Selected && state_ != ToolButtonState::Disabled) {
      entered_ = false;
      SetButtonState(ToolButtonState::Normal);
    }
    emit MouseLeave();
  }
}

void ToolButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  if (!shown_.isNull()) p.drawPixmap(0, 0, shown_);
}

void ToolButton::showEvent(QShowEvent*) { Redraw(); }

void ToolButton::mousePressEvent(QMouseEvent*) { emit MouseDown(); }

void ToolButton::mouseMoveEvent(QMouseEvent* e) {
  // Hover is taken up only while entered_ is false, and the first move sets it. If a host's Click
  // handler then assigns Normal with the pointer still on the button, further moves do not bring
  // hover back.
  if (e->buttons() == Qt::NoButton && !entered_ && state_ != ToolButtonState::Selected) {
    SetButtonState(ToolButtonState::MouseOver);
  }
  entered_ = true;
}

void ToolButton::mouseReleaseEvent(QMouseEvent* e) {
  // Raised for whichever button is let go, and before Click, so a host hears MouseUp first.
  emit MouseUp();
  // A click is the left button pressed and released on the button.
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit Click();
}

void ToolButton::keyPressEvent(QKeyEvent* e) {
  if (!keyTarget_) {
    QWidget::keyPressEvent(e);
    return;
  }
  keyTarget_->Form_KeyDown(VirtualKeyOf(*e), ShiftBitsOf(e->modifiers()));
  e->accept();
}

void ToolButton::keyReleaseEvent(QKeyEvent* e) {
  if (!keyTarget_) {
    QWidget::keyReleaseEvent(e);
    return;
  }
  // A held key repeats its key-down only; it comes up once.
  if (!e->isAutoRepeat()) keyTarget_->Form_KeyUp(VirtualKeyOf(*e), ShiftBitsOf(e->modifiers()));
  // Repeated releases are accepted too, though not passed to the target, so they do not travel on
  // to the parent.
  e->accept();
}

}  // namespace controls
