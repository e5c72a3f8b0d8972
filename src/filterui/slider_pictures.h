#pragma once
#include "controls/slider_pictures.h"

namespace filterui {

using controls::SliderThumb;
using controls::SliderTrack;

}  // namespace filterui
