/*
 * Turns the numbers held by dialog controls into integer arguments for the filter operations, by
 * plain arithmetic or a test for zero.
 */
#include "filterui/filter_inputs.h"

#include "base/pixel_math.h"
#include "filterui/angle_dial.h"

namespace filterui::FilterArgs {

int32_t OffsetFromMiddle(int32_t center, int32_t size) { return RoundHalfEven(center - size / 2.0); }

int32_t HalfScaleOffset(int32_t center, int32_t size) { return 2 * center - size; }

// A -1, nothing selected, gives 1 too.
int32_t SecondChosen(int32_t index) { return index == 0 ? 0 : 1; }

int32_t WrapEdgeFlag(int32_t edgeIndex) { return edgeIndex == 0 ? 1 : 0; }

int32_t SignedAngle(int32_t degrees) { return SignedDegrees(degrees); }

}  // namespace filterui::FilterArgs
