#pragma once
#include <cstdint>

#include "platform/colors.h"

// The desktop's system colours by their classic index (0 scroll bar ... 24 tooltip
// background). Linux has no such scheme, so the editor carries one fixed classic grey
// desktop scheme: every run, and every test, sees the same colours.
namespace ColorTables {

constexpr int32_t kSystemColorCount = 25;

// The colour of a system-colour index; 0 (black) for an index outside 0..24.
COLORREF SysColor(int32_t index);

// The indices the interface asks for by name.
namespace SysColorIndex {
constexpr int32_t ScrollBar = 0, Background = 1, ActiveCaption = 2, InactiveCaption = 3, Menu = 4,
                  Window = 5, WindowFrame = 6, MenuText = 7, WindowText = 8, CaptionText = 9,
                  ActiveBorder = 10, InactiveBorder = 11, AppWorkspace = 12, Highlight = 13,
                  HighlightText = 14, ButtonFace = 15, ButtonShadow = 16, GrayText = 17, ButtonText = 18,
                  InactiveCaptionText = 19, ButtonHighlight = 20, DarkShadow3d = 21, Light3d = 22,
                  InfoText = 23, InfoBackground = 24;
}  // namespace SysColorIndex

}  // namespace ColorTables
