#pragma once
#include <QImage>

#include "filterui/preview_geometry.h"
#include "image/cimage_fwd.h"

namespace filterui {

// Draws the part of the image the geometry shows into `pane` (the view's size, 32-bit):
// nearest neighbour sampled at pixel centres, one rule for every pixel format. Source
// pixels past the image are left out (the pane keeps what it had there); 32-bit images
// blend by their alpha over what the pane holds.
void RenderPreview(const CImage& img, const PreviewGeometry& g, QImage& pane);

}  // namespace filterui
