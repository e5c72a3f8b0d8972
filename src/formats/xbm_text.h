#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The C-source text of X bitmaps: the header of #define lines and the array items.
namespace XbmText {

// A header scan gives up after this many bytes without a #define or the declaration,
// so that a large file of something else is not read as one endless field.
constexpr size_t kMostBytesWithoutDefine = 4096;

struct Header {
  int64_t Width = 0, Height = 0;
  bool HasDeclaration = false;
  size_t DeclarationStart = 0;  // offset of the declaration field in the text
  bool ShortItems = false;      // 16-bit items; 8-bit otherwise
};

// Reads fields (ending at a comma or a line end, trimmed) up to the declaration.
// complete: the text is the whole file, so running out of it ends the header;
// otherwise running out means the scan could not decide. False when the text is no
// X bitmap: the declaration lacks "static", the scan gave up, or a side is not above 0.
bool ReadHeader(const uint8_t* text, size_t size, bool complete, Header& header);

// The next item from `at` on: hexadecimal digits, the "0" of a "0x" prefix not
// counted; other characters in front of it skipped. False when the text ends first.
// The value keeps its low 32 bits.
bool NextItem(const uint8_t* text, size_t size, size_t& at, uint32_t& value);

// count items from `at` on, or fewer when the text runs out.
std::vector<uint32_t> ReadItems(const uint8_t* text, size_t size, size_t at, size_t count);

// File byte to image byte and back: bit order reversed and every bit inverted (the
// file's first pixel is its low bit and a set bit is black). Its own inverse.
const std::array<uint8_t, 256>& FlipTable();

}  // namespace XbmText
