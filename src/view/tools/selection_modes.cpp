/*
 * Maps a selection sub-tool number to the combine mode stored in AppSettings for its family.
 * Sub-tool 5 yields RowAndColCombineMode, while 10, in no family, yields 0.
 */
#include "view/tools/selection_modes.h"

#include "settings/app_settings.h"

namespace view::tools {

int32_t SelectionCombineMode(int32_t subTool) {
  if (subTool >= 1 && subTool <= 3) return AppSettings::RectCombineMode;
  if (subTool >= 4 && subTool <= 6) return AppSettings::RowAndColCombineMode;
  if (subTool >= 7 && subTool <= 9) return AppSettings::EllipseCombineMode;
  if (subTool == 11) return AppSettings::PolyCombineMode;
  if (subTool == 12) return AppSettings::LassoCombineMode;
  if (subTool == 13) return AppSettings::MagicWandCombineMode;
  return 0;
}

}  // namespace view::tools
