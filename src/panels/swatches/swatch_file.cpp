/*
 * Turns a swatch list into text and back, and carries that text to and from disk. Save builds the
 * whole text with Format before the writer sees any of it. Load reads the bytes under a size cap
 * and hands them to Parse, which gives either a full list or nothing.
 */
#include "panels/swatches/swatch_file.h"

#include <charconv>

#include "platform/ansi_text.h"
#include "platform/io/atomic_file.h"
#include "platform/io/file_bytes.h"

namespace panels::SwatchFile {

namespace {

// The longest a file of kMostSwatches swatches with long names can plausibly be.
constexpr uint64_t kMostFileBytes = 64ull << 20;

// Cuts at LF and drops one CR before it, so either line ending is read; empty text gives no lines.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  // A last line break ends the last line; blank lines after it are no entries.
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// Only spaces may surround the number: from_chars has to stop exactly at the end, so "12a" fails,
// as does a number too big for 64 bits.
bool ParseInt(const std::string& s, int64_t& v) {
  const char* b = s.data();
  const char* e = b + s.size();
  while (b < e && *b == ' ') ++b;
  while (e > b && e[-1] == ' ') --e;
  if (b == e) return false;
  const auto r = std::from_chars(b, e, v);
  return r.ec == std::errc() && r.ptr == e;
}

bool Unquote(const std::string& line, std::string& name) {
  if (line.size() < 2 || line.front() != '"' || line.back() != '"') return false;
  name.clear();
  for (size_t i = 1; i + 1 < line.size(); ++i) {
    name += line[i];
    // Of a doubled quote one is kept and the other skipped. The bound on i + 2 keeps the closing
    // quote from being taken as the second of a pair.
    if (line[i] == '"' && i + 2 < line.size() && line[i + 1] == '"') ++i;
  }
  return true;
}

std::string Quote(const std::string& name) {
  std::string out = "\"";
  for (char ch : name) {
    out += ch;
    if (ch == '"') out += '"';
  }
  return out + "\"";
}

}  // namespace

std::string Format(const List& list) {
  // The shorter of the two vectors sets the count, so the number written matches both blocks that
  // follow.
  const size_t n = std::min(list.Colors.size(), list.Names.size());
  std::string text = std::to_string(n) + "\r\n";
  for (size_t i = 0; i < n; ++i) text += Quote(AnsiText::FromUtf8(list.Names[i])) + "\r\n";
  for (size_t i = 0; i < n; ++i) text += std::to_string(list.Colors[i]) + "\r\n";
  return text;
}

bool Parse(const std::string& text, List& out) {
  const std::vector<std::string> lines = SplitLines(text);
  int64_t n = 0;
  if (lines.empty() || !ParseInt(lines[0], n) || n < 0 || n > kMostSwatches) return false;
  // The count is at most 65536 by now, so the sum cannot overflow; a count of 2 needs exactly 5
  // lines.
  if (lines.size() != size_t(1 + 2 * n)) return false;
  List parsed;
  parsed.Names.reserve(size_t(n));
  parsed.Colors.reserve(size_t(n));
  for (int64_t i = 0; i < n; ++i) {
    std::string name;
    if (!Unquote(lines[size_t(1 + i)], name)) return false;
    parsed.Names.push_back(AnsiText::ToUtf8(name));
  }
  for (int64_t i = 0; i < n; ++i) {
    int64_t c = 0;
    if (!ParseInt(lines[size_t(1 + n + i)], c) || c < 0 || c > 0xFFFFFF) return false;
    parsed.Colors.push_back(COLORREF(c));
  }
  out = std::move(parsed);
  return true;
}

bool Save(const std::string& fileName, const List& list) {
  const std::string text = Format(list);
  AtomicFileWriter writer(fileName);
  writer.Write(text.data(), text.size());
  // Commit is reached only when the writes succeeded.
  return writer.Ok() && writer.Commit();
}

bool Load(const std::string& fileName, List& out) {
  FileBytes bytes;
  if (!ReadFileBytes(fileName, kMostFileBytes + 1, bytes) || bytes.Size > kMostFileBytes) return false;
  return Parse(std::string(reinterpret_cast<const char*>(bytes.Begin()), bytes.Size), out);
}

}  // namespace panels::SwatchFile
