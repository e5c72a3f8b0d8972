#pragma once
#include <cstdint>
#include <optional>
#include <string>

// The plain arithmetic of the image command dialog: its page table, the fitting of a
// size into a box, the image-size read-out, the opacity and the rotation it passes on,
// and the reading of its stored values.
namespace multi_use {

// One page of the dialog: the key a command stores, its panel, caption, outer size in
// twips, the left edge of the button column and the section of its own settings.
struct PageSpec {
  const char* Key;
  int32_t Panel;
  const char* Caption;
  int32_t WidthTwips, HeightTwips;
  int32_t ButtonLeft;
  const char* Section;  // "" for none
};

// The panels in the order of their index.
namespace Panel {
constexpr int32_t Fill = 0, Rotate = 1, Bitmap = 2, IndexMode = 3, ImageSize = 4, Trim = 5, Count = 6;
}

// The page of a key (exact, case-sensitive); null for a key the dialog does not serve.
const PageSpec* FindPage(const std::string& key);

// The client size an outer window size in twips leaves: 15 twips a pixel, less the
// fixed dialog border and the caption bar.
constexpr int32_t ClientWidthOfTwips(int32_t twips) { return twips / 15 - 6; }
constexpr int32_t ClientHeightOfTwips(int32_t twips) { return twips / 15 - 26; }

// Fits a source size into a destination box keeping its ratio, never enlarging, and
// centres it there. The computed side is rounded halves to even (257.5 gives 258).
void GetBestFitInfoEx(int32_t srcWidth, int32_t srcHeight, int32_t destWidth, int32_t destHeight, int32_t& fitX,
                      int32_t& fitY, int32_t& fitWidth, int32_t& fitHeight);

// Pixel memory of a width x height image of a pixel format, rows padded to 4 bytes
// (32-bit rows need none); 0 for a format the read-out does not know.
uint64_t ImageSizeBytes(int32_t pixelFormat, int64_t width, int64_t height);

// Centimetres to the inch in every resolution conversion of the image size page.
constexpr double kInchInCentimetres = 2.54000255835677;
// The longest side a document may be given.
constexpr int32_t kLongestSide = 6000;

// The fill's opacity byte of a percentage (halves to even: 50 gives 128).
uint8_t OpacityByte(int32_t percent);
// The opacity while its label is dragged: the value at the press moved by one for
// every 15 pixels the pointer travelled since the press, kept in min .. max.
int32_t DraggedOpacity(int32_t valueAtPress, int32_t pressX, int32_t x, int32_t min, int32_t max);

// The angle the rotation passes on (counter-clockwise positive): a clockwise x is
// (360 - x) mod 360, so a clockwise 0 stays 0 and changes nothing.
int32_t RotationAngle(int32_t degrees, bool counterClockwise);

// A stored whole number when the text is one and lies in min .. max; nothing otherwise
// (a hand-edited or damaged value then reads as the caller's default).
std::optional<int32_t> StoredNumber(const std::string& text, int32_t min, int32_t max);

}  // namespace multi_use
