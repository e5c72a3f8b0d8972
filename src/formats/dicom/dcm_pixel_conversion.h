#pragma once
#include "formats/dicom/dcm_element_walker.h"

class CImage;

// Makes host an 8-bit grey image (fewer than three samples a pixel) or a 24-bit one
// and fills it from the first frame. The stored bits are brought to 8 by a power of
// two; signed samples keep their positive half, doubled; MONOCHROME1 is inverted so
// that its lowest value shows white. False, with host untouched, when the bit counts
// leave no divisor or the image cannot be made.
bool ConvertDcmPixels(const DcmImageInfo& info, CImage& host);
