#pragma once
class QWidget;

namespace controls {

// Controls that a window's layout leaves wholly outside its client area take no Tab stop
// (the focus would vanish there); they get their stop back once they are moved in.
void KeepTabStopsInside(QWidget& window);

}  // namespace controls
