// The zoom entry box at the bottom left of the document view.
#include "view/zoom_box.h"

#include <algorithm>

#include <QFocusEvent>
#include <QFont>
#include <QKeyEvent>

#include "controls/system_beep.h"
#include "platform/message_box.h"
#include "image/utility_text.h"
#include "view/canvas.h"
#include "view/surface_widget.h"

namespace view {

namespace {

// Focus that leaves or returns because another window became active or a menu opened
// is not the user moving between controls.
bool IsUserFocusMove(Qt::FocusReason reason) {
  return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

}  // namespace

ZoomBox::ZoomBox(Canvas* owner, QWidget* parent) : QLineEdit(parent), owner_(owner) {
  // "2000.00%" has to fit the box's 50 pixels.
  QFont f = font();
  f.setPixelSize(10);
  setFont(f);
  setTextMargins(0, 0, 0, 0);
}

bool ZoomBox::AcceptsCharacter(const QString& text, int cursor, QChar c) {
  if (c == QLatin1Char('.')) return !text.contains(QLatin1Char('.'));
  if (c == QLatin1Char('%')) {
    return !text.isEmpty() && cursor == text.size() && !text.contains(QLatin1Char('%')) && text.back().isDigit();
  }
  return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-');
}

void ZoomBox::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
      QLineEdit::keyPressEvent(event);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      event->accept();
      owner_->ZoomBoxEnter();
      return;
    default:
      break;
  }
  const QString typed = event->text();
  // Keys without a character (arrows, Home, End) move the caret as usual.
  if (typed.isEmpty()) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  const QChar c = typed.front();
  const bool control = c.unicode() < 0x20 || c.unicode() == 0x7F ||
                       (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
  if (!control && AcceptsCharacter(text(), cursorPosition(), c)) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  // Everything else, the clipboard shortcuts included, is refused.
  event->accept();
  controls::SystemBeep();
}

void ZoomBox::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (IsUserFocusMove(event->reason())) owner_->ZoomBoxGotFocus();
}

void ZoomBox::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (IsUserFocusMove(event->reason())) owner_->ZoomBoxLostFocus();
}

}  // namespace view

namespace {

void ShowZoomMessage(const std::string& text) { MessageBox::ShowMessageBox(text, 16, "", 0, 0, ""); }

}  // namespace

double Canvas::ZoomBoxLowerBound() const {
  // The zoom at which the image's smaller side is two pixels.
  return 2.0 / std::min(geo_.CanvasWidth, geo_.CanvasHeight);
}

void Canvas::ZoomBoxGotFocus() { zoomBoxKeptText_ = txtZoomFactor_->text().toStdString(); }

void Canvas::ZoomBoxLostFocus() { ValidateZoomBox(); }

void Canvas::ZoomBoxEnter() { ValidateZoomBox(); }

bool Canvas::ValidateZoomBox() {
  // Without an image there is no bound to check against and nothing to zoom.
  if (!Cimg || geo_.CanvasWidth <= 0 || geo_.CanvasHeight <= 0) return false;
  view::ZoomBox* box = txtZoomFactor_;
  const double m = ZoomBoxLowerBound();
  const std::string bound = view::TwoDecimals(m * 100) + "%";
  auto keepFocus = [box] {
    box->setCursorPosition(int(box->text().size()));
    box->setFocus(Qt::OtherFocusReason);
  };
  std::string text = box->text().toStdString();
  if (!Utility::IsDecimalText(text)) {
    box->setText(QString::fromStdString(zoomBoxKeptText_));
    ShowZoomMessage("无效数字项，要求" + bound + "和2000%之间的整数。已插入前一个值。");
    keepFocus();
    return false;
  }
  if (text.find('%') != std::string::npos) text.pop_back();
  const double v = view::LeadingNumber(text);
  // The bound as the box writes it counts as within: the box's own text for the
  // smallest zoom must not be refused again when the user leaves the box.
  if (v < view::LeadingNumber(view::TwoDecimals(m * 100)) || v > 2000) {
    box->setText(QString::fromStdString(v > 2000 ? std::string("2000%") : bound));
    ShowZoomMessage("要求" + bound + "和2000%之间的整数。已插入最接近的数值。");
    keepFocus();
    ApplyZoomBox();
    return true;
  }
  picCanvas_->setFocus(Qt::OtherFocusReason);
  ApplyZoomBox();
  return true;
}

void Canvas::ApplyZoomBox() {
  const QString text = txtZoomFactor_->text();
  const double z = view::LeadingNumber(text.toStdString()) / 100;
  if (!(z > 0)) return;
  geo_.ZoomFactor = z;
  if (MarchingAnt) MarchingAnt->SetScaleFactor(z);
  if (!text.contains(QLatin1Char('%'))) txtZoomFactor_->setText(text + QLatin1Char('%'));
  // What an invalid entry puts back is the zoom the view now has, not the one it had
  // when the box took the focus.
  zoomBoxKeptText_ = txtZoomFactor_->text().toStdString();
  AdjustScrollAndShowRange();
  AdjustMemoryBitmap(false);
  ClampScrollPosition();
  RedrawAll();
  if (host_) {
    host_->UpdateBlendImage(false, true);
    // The navigator's zoom box and slider show this zoom as they show every other.
    host_->UpdateStandardZoomControlState();
  }
}
