#pragma once
#include <functional>

class CImage;

namespace view {

// Fills an image from the clipboard (its packed bitmap, else its picture). The
// clipboard reader installs it; until one is installed nothing can be pasted as a new
// document.
inline std::function<bool(CImage&)> LoadImageFromClipboard;

// Runs the reading of a file (work) and returns what it returned. The main window
// installs one that keeps it painted and shows progress while a large file is read;
// without one the reading runs at once.
inline std::function<bool(const std::function<bool()>& work)> RunFileReading;

}  // namespace view
