#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "color/gradient_library.h"

// Gradient library files (.Grd): text in the ANSI code page with CR LF line ends; the
// entry count on the first line, then each entry's colour list, position list and name
// on a line of its own between double quotes.
namespace GrdFile {

struct ReadResult {
  bool Ok = false;
  GradientLibrary Library;
  std::string Message;  // why the file was refused
};

// Entries are read as they come; a file whose first item is no count of 0 or more,
// or that ends before the entries it announces, is refused (nothing of it is kept).
// Entries beyond the count are not read.
ReadResult Parse(const char* data, size_t size);
ReadResult Read(const std::string& path);

// The file's bytes. A double quote in a text would end its item early and shift every
// later entry on reading, so it is written as the full-width quote; line breaks
// become blanks.
std::string Format(const GradientLibrary& library);
// Replaces the file only when the whole of it was written.
bool Write(const std::string& path, const GradientLibrary& library);

// The path as it is saved: ".Grd" is appended unless it appears in it (exact case).
std::string SavePath(const std::string& path);

// Messages of a refused load or save.
constexpr const char* kNotGradientFile = "不是有效的渐变文件。";
constexpr const char* kCannotRead = "无法读取渐变文件。";
constexpr const char* kCannotWrite = "无法存储渐变文件。";

}  // namespace GrdFile
