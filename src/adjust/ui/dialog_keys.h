#pragma once
#include <QEvent>

class QObject;
class QWidget;

namespace adjust_ui {

// What an event seen by a dialog that watches its keys before its controls means to its
// frame: Alt alone going down turns Cancel into reset, Alt coming up turns it back, Esc
// closes as the close box does. Activation carries the keyboard's live state, since Alt
// may have come up in another window.
enum class FrameKey { None, AltDown, AltUp, Escape, Activated, Deactivated };

// The meaning of `event` on `watched` for the dialog `dialog`; None for events of
// other windows (a dropped-down list is a window of its own).
FrameKey FrameKeyOf(const QWidget& dialog, const QObject* watched, const QEvent& event);

// Whether Alt alone is down on the keyboard now.
bool AltHeldNow();

}  // namespace adjust_ui
