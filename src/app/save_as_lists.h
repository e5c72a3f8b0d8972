#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The file types Save As offers: one fixed list per pixel format, holding only the
// types that can store that format.
namespace SaveAsLists {

struct Entry {
  const char* Description;
  // Decides what the dialog shows and the extension it appends ("*.tiff" gives ".tiff").
  const char* Pattern;
  int32_t Code;  // the ImageFormat written
};

struct List {
  const char* Name;
  int32_t PixelFormat;
  std::vector<Entry> Entries;  // entry i has the dialog's filter index i + 1
};

// The list for a pixel format, or null for formats that have none (16-bit and others).
const List* ListFor(int32_t pixelFormat);
// The dialog filter: "Description|Pattern" per entry, joined by "|".
std::string FilterString(const List& list);
// The 1-based index of the entry that writes rawImageFormat, or 1 when the list has none.
int32_t SaveAsFilterIndex(const List& list, int32_t rawImageFormat);
// The entry at a 1-based filter index, or null.
const Entry* EntryAt(const List& list, int32_t filterIndex);
// Whether a code is written through the save-options dialog rather than at once.
bool AsksForOptions(int32_t code);

}  // namespace SaveAsLists
