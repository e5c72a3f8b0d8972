/*
 * Turns pointer movement over a widget into one-shot hover and leave events. TrackMouseEvent finds
 * or makes the widget's single tracker and arms it; the tracker then watches the widget's events
 * through an event filter, with a timer for the hover. Both reports are posted, so they arrive
 * from the event loop and not inside the call that caused them.
 */
#include "platform/ui/mouse_tracking.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

namespace platform {

namespace {

// The pointer may wander this far from where it came to rest and still hover.
constexpr int kHoverSlack = 2;

// One per tracked widget, a child of it, so it ends with the widget.
class MouseTracker : public QObject {
  Q_OBJECT

 public:
  explicit MouseTracker(QWidget* widget) : QObject(widget), widget_(widget) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { OnHoverTime(); });
    widget->installEventFilter(this);
  }

  void Arm(unsigned flags, int hoverMs) {
    widget_->setMouseTracking(true);
    if (flags & kTrackLeave) {
      if (!widget_->underMouse()) {
        Post(new QEvent(MouseLeaveEventType()));
      } else {
        leave_ = true;
      }
    }
    if (flags & kTrackHover) {
      hover_ = true;
      hoverMs_ = hoverMs > 0 ? hoverMs : 1;
      // Taken from the cursor itself, so a pointer that is already at rest still gets its hover
      // without another move.
      anchor_ = widget_->mapFromGlobal(QCursor::pos());
      timer_.start(hoverMs_);
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != widget_) return false;
    if (event->type() == QEvent::MouseMove && hover_) {
      const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
      // The distance is |dx| + |dy|: a shift of (1, 1) gives 2 and lets the timer run on, (2, 1)
      // gives 3 and starts the wait again.
      if ((p - anchor_).manhattanLength() > kHoverSlack) {
        anchor_ = p;
        timer_.start(hoverMs_);
      }
    } else if (event->type() == QEvent::Leave && leave_) {
      // Leaving ends every kind of tracking.
      leave_ = hover_ = false;
      timer_.stop();
      Post(new QEvent(MouseLeaveEventType()));
    }
    // The filter only observes; false lets the widget handle the event as usual.
    return false;
  }

 private:
  void OnHoverTime() {
    if (!hover_) return;
    hover_ = false;
    Post(new MouseHoverEvent(anchor_));
  }
  void Post(QEvent* e) { QCoreApplication::postEvent(widget_, e); }

  QWidget* widget_;
  QTimer timer_;
  QPoint anchor_;
  int hoverMs_ = 400;
  bool hover_ = false, leave_ = false;
};

}  // namespace

QEvent::Type MouseHoverEventType() {
  static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
  return type;
}

QEvent::Type MouseLeaveEventType() {
  static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
  return type;
}

void TrackMouseEvent(QWidget* widget, unsigned flags, int hoverMs) {
  if (!widget) return;
  auto* tracker = widget->findChild<MouseTracker*>(QString(), Qt::FindDirectChildrenOnly);
  if (!tracker) tracker = new MouseTracker(widget);
  tracker->Arm(flags, hoverMs);
}

}  // namespace platform

#include "mouse_tracking.moc"
