#pragma once
#include <cstddef>
#include <string>

// Texts that files keep in the system's ANSI code page, which for this editor is the
// Simplified Chinese one (GBK). The editor's own strings are UTF-8.
namespace AnsiText {

// UTF-8 to GBK; each character GBK cannot hold, and each broken UTF-8 sequence, becomes "?".
std::string FromUtf8(const std::string& text);

// GBK to UTF-8; a byte sequence that is no GBK character becomes U+FFFD.
std::string ToUtf8(const std::string& gbk);

// Any conversion iconv knows (code page names such as "GBK", "CP1252", "UTF-8"); each
// input byte the target cannot take becomes `replacement`, and the conversion goes on
// after it. A code page iconv does not know leaves the text as it is.
std::string Convert(const std::string& text, const char* to, const char* from, const std::string& replacement);

// The longest prefix of a GBK text of at most maxBytes bytes that does not end inside
// a double-byte character.
size_t CutLength(const std::string& gbk, size_t maxBytes);

}  // namespace AnsiText
