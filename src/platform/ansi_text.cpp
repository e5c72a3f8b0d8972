#include "platform/ansi_text.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

constexpr const char* kAnsiCodePage = "GBK";

// The bytes of the UTF-8 sequence at p (at least 1): a character the target cannot
// hold is replaced once, not once per byte; a broken sequence ends at its first byte
// that is no continuation byte.
size_t Utf8SequenceLength(const char* p, size_t left) {
  const unsigned char lead = static_cast<unsigned char>(*p);
  const size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  size_t k = 1;
  while (k < n && k < left && (static_cast<unsigned char>(p[k]) & 0xC0) == 0x80) ++k;
  return k;
}

}  // namespace

namespace AnsiText {

std::string Convert(const std::string& text, const char* to, const char* from, const std::string& replacement) {
  if (text.empty()) return std::string();
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return text;
  const bool fromUtf8 = std::strcmp(from, "UTF-8") == 0;
  std::string out;
  std::vector<char> buffer(text.size() * 4 + 16);
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  while (inLeft > 0) {
    char* dst = buffer.data();
    size_t dstLeft = buffer.size();
    const size_t r = iconv(cd, &in, &inLeft, &dst, &dstLeft);
    out.append(buffer.data(), size_t(dst - buffer.data()));
    if (r != size_t(-1)) continue;
    if (errno == E2BIG) continue;
    // An invalid or unconvertible sequence, or one cut off at the end: one byte is
    // replaced and the conversion starts afresh after it.
    out += replacement;
    const size_t skip = fromUtf8 ? Utf8SequenceLength(in, inLeft) : 1;
    in += skip;
    inLeft -= skip;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  char* dst = buffer.data();
  size_t dstLeft = buffer.size();
  iconv(cd, nullptr, nullptr, &dst, &dstLeft);
  out.append(buffer.data(), size_t(dst - buffer.data()));
  iconv_close(cd);
  return out;
}

std::string FromUtf8(const std::string& text) { return Convert(text, kAnsiCodePage, "UTF-8", "?"); }

std::string ToUtf8(const std::string& gbk) { return Convert(gbk, "UTF-8", kAnsiCodePage, "\xEF\xBF\xBD"); }

size_t CutLength(const std::string& gbk, size_t maxBytes) {
  size_t i = 0;
  while (i < gbk.size()) {
    // Bytes from 0x81 up lead a two-byte character.
    const size_t n = static_cast<unsigned char>(gbk[i]) >= 0x81 && i + 1 < gbk.size() ? 2 : 1;
    if (i + n > maxBytes) break;
    i += n;
  }
  return i;
}

}  // namespace AnsiText
