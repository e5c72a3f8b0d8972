#pragma once
#include <string>

#include "platform/colors.h"

// Colour-table files (.act): 256 red, green, blue triples, optionally followed by a
// big-endian colour count and transparent index. Used by the indexed-colour dialog to
// load a custom palette and to save the one it shows.
class ActParser {
 public:
  // Fills `palette` (Flags 0, alpha 255, the transparent entry alpha 0) and returns
  // True for a file of 768 or 772 bytes; any other file leaves the all-zero block and
  // returns False, so the caller can tell the user. The count is kept within 0..256.
  bool LoadActPalette(const std::string& fileName, ColorPalette& palette);
  // Writes the first Count colours (at most 256), black for the rest; the count and the
  // last transparent one among them follow when Count is below 256 or one is transparent.
  // False when the file could not be written; the old file then stays as it was.
  bool SaveActPalette(const std::string& fileName, const ColorPalette& palette);
};
