#pragma once
#include "platform/colors.h"

// The colour exchange of the colour picker, shared by every window that asks the user
// for a colour. A caller may hand its starting colour in through PickedColor before the
// picker's window loads; after the dialog closes, ColorPickerCancelled says whether OK
// was pressed and, if so, PickedColor holds the chosen colour.
inline COLORREF PickedColor = 0;
inline bool ColorPickerCancelled = false;
