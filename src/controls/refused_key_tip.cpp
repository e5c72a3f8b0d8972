/*
 * Sets up one label per box and reuses it: ShowUnderBox fills, places and shows it, and the timer
 * or an event seen through the filter on the box hides it.
 */
#include "controls/refused_key_tip.h"

#include <QEvent>
#include <QKeyEvent>
#include <QToolTip>

namespace controls {

namespace {

constexpr int kShownMs = 5000;

// Relies on Qt numbering these keys consecutively; they type nothing, so the tip stays.
bool IsModifierKey(int key) { return key >= Qt::Key_Shift && key <= Qt::Key_ScrollLock; }

}  // namespace

RefusedKeyTip::RefusedKeyTip(QWidget* box) : QLabel(box, Qt::ToolTip | Qt::BypassGraphicsProxyWidget), box_(box) {
  setObjectName(QStringLiteral("refusedKeyTip"));
  setTextFormat(Qt::RichText);
  setPalette(QToolTip::palette());
  setFont(box->font());
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setMargin(6);
  hideTimer_.setSingleShot(true);
  hideTimer_.setInterval(kShownMs);
  connect(&hideTimer_, &QTimer::timeout, this, &QWidget::hide);
  box->installEventFilter(this);
}

void RefusedKeyTip::ShowUnderBox(const QString& explanation) {
  // The label renders rich text, so the explanation is escaped to show a "<" literally.
  setText(QStringLiteral("<b>%1</b><br>%2").arg(QString::fromUtf8(kTitle), explanation.toHtmlEscaped()));
  adjustSize();
  move(box_->mapToGlobal(QPoint(0, box_->height() + 2)));
  show();
  raise();
  // Restarts a running countdown, giving a repeated refusal the full time.
  hideTimer_.start();
}

bool RefusedKeyTip::eventFilter(QObject* watched, QEvent* event) {
  if (watched == box_ && isVisible()) {
    switch (event->type()) {
      case QEvent::KeyPress:
        if (!IsModifierKey(static_cast<QKeyEvent*>(event)->key())) hide();
        break;
      case QEvent::FocusOut:
      case QEvent::Hide:
        hide();
        break;
      default:
        break;
    }
  }
  // Hiding does not consume the event, so the box still receives the key.
  return QLabel::eventFilter(watched, event);
}

}  // namespace controls
