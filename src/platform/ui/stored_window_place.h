#pragma once
#include <cstdint>
#include <optional>
#include <string>

class QWidget;

// Window positions kept in the settings store as twips (15 to a logical pixel), and the
// placing of a dialog at such a stored position.
namespace platform::WindowPlace {

constexpr int32_t kTwipsPerPixel = 15;

// The pixel coordinate of a stored twips text; nothing for a damaged text (no number,
// or one far beyond any screen).
std::optional<int32_t> PixelsFromTwipsText(const std::string& text);
// The text stored for a pixel coordinate.
std::string TwipsText(int32_t pixels);

// Moves a top-level window to (left, top), each centred on the primary screen when not
// given; a place off the available screen (stored on a larger or another arrangement of
// screens) is brought back so that the whole window, its title bar first, can be reached.
void PlaceWindow(QWidget& window, std::optional<int32_t> left, std::optional<int32_t> top);

}  // namespace platform::WindowPlace
