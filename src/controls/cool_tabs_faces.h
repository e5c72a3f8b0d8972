#pragma once
#include <QImage>

namespace controls {

// The tab faces of the three-tab header, 17 pixels high: a black outline (top row,
// left column, bottom row) and a right edge that slants outwards by one pixel a row,
// on the header's grey.
QImage CoolTabInactiveFace();        // 64 wide
QImage CoolTabActiveLastFace();      // 63 wide
QImage CoolTabActiveWithNextFace();  // 63 wide, the start of the next tab beside it

// Tabs stand this far apart.
constexpr int kCoolTabPitch = 56;
constexpr int kCoolTabFaceHeight = 17;

}  // namespace controls
