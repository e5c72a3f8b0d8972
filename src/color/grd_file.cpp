#include "color/grd_file.h"

#include <charconv>
#include <string_view>

#include "platform/io/atomic_file.h"
#include "platform/io/file_bytes.h"
#include "platform/ansi_text.h"

namespace GrdFile {

namespace {

// Some twenty thousand entries of the usual size. A larger file is refused: one made of
// empty items would otherwise become millions of entries, far more memory than bytes.
constexpr uint64_t kMostFileBytes = uint64_t(2) << 20;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Items as the file's writer leaves them: a quoted item runs to the next quote (or, when
// its quote is never closed, to the end of its line) and reading resumes after the next
// comma or line end; an unquoted item runs to the next comma or line end.
class ItemReader {
 public:
  ItemReader(const char* data, size_t size) : p_(data), end_(data + size) {}

  // False once no item is left.
  bool Next(std::string& item) {
    while (p_ < end_ && IsBlank(*p_)) ++p_;
    if (p_ >= end_) return false;
    if (*p_ == '"') {
      const char* start = ++p_;
      while (p_ < end_ && *p_ != '"' && !IsLineEnd(*p_)) ++p_;
      item.assign(start, p_);
      if (p_ < end_ && *p_ == '"') ++p_;
      while (p_ < end_ && *p_ != ',' && !IsLineEnd(*p_)) ++p_;
    } else {
      const char* start = p_;
      while (p_ < end_ && *p_ != ',' && !IsLineEnd(*p_)) ++p_;
      const char* last = p_;
      while (last > start && IsBlank(last[-1])) --last;
      item.assign(start, last);
    }
    SkipDelimiter();
    return true;
  }

 private:
  void SkipDelimiter() {
    if (p_ >= end_) return;
    if (*p_ == ',') {
      ++p_;
    } else if (*p_ == '\r') {
      ++p_;
      if (p_ < end_ && *p_ == '\n') ++p_;
    } else if (*p_ == '\n') {
      ++p_;
    }
  }

  const char* p_;
  const char* end_;
};

bool ReadCount(const std::string& text, int64_t& count) {
  const char* first = text.data();
  const char* last = first + text.size();
  if (first < last && *first == '+') ++first;
  const auto [end, ec] = std::from_chars(first, last, count);
  return ec == std::errc() && end == last && first != last && count >= 0;
}

ReadResult Refused(const char* message) {
  ReadResult r;
  r.Message = message;
  return r;
}

std::string SafeText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '"') out += "\xEF\xBC\x82";  // U+FF02, which the code page holds
    else if (IsLineEnd(c)) out += ' ';
    else out += c;
  }
  return out;
}

}  // namespace

ReadResult Parse(const char* data, size_t size) {
  ItemReader reader(data, size);
  std::string item;
  int64_t count = 0;
  if (!reader.Next(item) || !ReadCount(item, count)) return Refused(kNotGradientFile);
  ReadResult result;
  // Entries are taken as the file holds them, so a count larger than the file can
  // back never allocates more than the file itself.
  for (int64_t k = 0; k < count; ++k) {
    std::string texts[3];
    for (std::string& t : texts)
      if (!reader.Next(t)) return Refused(kNotGradientFile);
    result.Library.push_back({AnsiText::ToUtf8(texts[0]), AnsiText::ToUtf8(texts[1]), AnsiText::ToUtf8(texts[2])});
  }
  result.Ok = true;
  return result;
}

ReadResult Read(const std::string& path) {
  FileBytes bytes;
  if (!ReadFileBytes(path, kMostFileBytes + 1, bytes)) return Refused(kCannotRead);
  if (bytes.Size > kMostFileBytes) return Refused(kNotGradientFile);
  return Parse(reinterpret_cast<const char*>(bytes.Begin()), bytes.Size);
}

std::string Format(const GradientLibrary& library) {
  std::string out = std::to_string(library.size()) + "\r\n";
  for (const GradientPreset& entry : library) {
    for (const std::string* text : {&entry.ColorText, &entry.PositionText, &entry.Name})
      out += '"' + AnsiText::FromUtf8(SafeText(*text)) + "\"\r\n";
  }
  return out;
}

bool Write(const std::string& path, const GradientLibrary& library) {
  const std::string bytes = Format(library);
  AtomicFileWriter writer(path);
  writer.Write(bytes.data(), bytes.size());
  return writer.Commit();
}

std::string SavePath(const std::string& path) {
  return path.find(".Grd") == std::string::npos ? path + ".Grd" : path;
}

}  // namespace GrdFile
