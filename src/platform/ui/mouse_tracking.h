#pragma once
#include <QEvent>
#include <QPoint>

class QWidget;

namespace platform {

// Hover and leave reports for a widget, one-shot like the platform's mouse tracking:
// a request arms them; a hover report (the pointer rested `hoverMs` within a few
// pixels) ends hover tracking, a leave report ends all tracking. Reports arrive at the
// widget as posted events of the types below.
constexpr unsigned kTrackHover = 1, kTrackLeave = 2;

QEvent::Type MouseHoverEventType();
QEvent::Type MouseLeaveEventType();

class MouseHoverEvent : public QEvent {
 public:
  explicit MouseHoverEvent(QPoint position) : QEvent(MouseHoverEventType()), position_(position) {}
  // In the widget's coordinates.
  QPoint Position() const { return position_; }

 private:
  QPoint position_;
};

// Arms the given reports for the widget (mouse tracking is switched on for it). A
// leave request for a widget the pointer is not over is answered at once.
void TrackMouseEvent(QWidget* widget, unsigned flags, int hoverMs);

}  // namespace platform
