#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/colors.h"

// The swatch text file: the count, then one quoted name per line, then one decimal
// COLORREF per line, lines ending in CR LF, names in GBK. A quote inside a name is
// written twice.
namespace panels::SwatchFile {

constexpr int32_t kMostSwatches = 65536;

struct List {
  std::vector<COLORREF> Colors;
  std::vector<std::string> Names;  // UTF-8
};

// The file's text for a list.
std::string Format(const List& list);
// Parses a whole file; false (and `out` untouched) when it is damaged: a count that is
// no number, negative or above kMostSwatches, fewer or more than that many names and
// colours, a name line that is not quoted, a colour that is no COLORREF.
bool Parse(const std::string& text, List& out);

bool Save(const std::string& fileName, const List& list);
bool Load(const std::string& fileName, List& out);

}  // namespace panels::SwatchFile
