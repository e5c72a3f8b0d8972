#pragma once
#include <functional>

class CImage;

namespace view {

// Fills an image from the clipboard (its packed bitmap, else its picture). The
// clipboard reader installs it; until one is installed nothing can be pasted as a new
// document.
inline std::function<bool(CImage&)> LoadImageFromClipboard;

}  // namespace view
