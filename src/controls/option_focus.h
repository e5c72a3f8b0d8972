#pragma once

class QWidget;

namespace controls {

// The keyboard focus a window opens with, as platform dialogs give it: when it would
// land on an option button that is not chosen while another of its group is, the chosen
// one gets it instead (Space would otherwise choose the wrong option). Call it before
// the window is shown.
void FocusChosenOptionAtOpening(QWidget& window);

}  // namespace controls
