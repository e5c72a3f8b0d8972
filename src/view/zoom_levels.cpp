#include "view/zoom_levels.h"

namespace StartUp {

void InitZoomLevels() {
  // The literal steps, lowest first; they are not exact fractions.
  ZoomLevelTable = {0.0276, 0.05, 0.0625, 0.0833, 0.125, 0.167, 0.25, 0.33, 0.5, 0.67, 1,
                    2,      3,    4,      5,      6,     7,     8,    12,   16,  20};
}

}  // namespace StartUp
