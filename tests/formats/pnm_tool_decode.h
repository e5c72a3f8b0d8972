#pragma once
#include <optional>
#include <string>

#include "format_test_support.h"

namespace formats_test {

// What a netpbm converter (rasttopnm, sgitopnm, xwdtopnm) decodes from a file, as
// R, G, B, A bytes (alpha 255); nothing when the tool is missing or refuses the file.
std::optional<Bytes> NetpbmRgba(const std::string& converter, const std::string& path);

// Success when the converter decodes the file to `expected` (alpha ignored) within
// `tolerance`, or when the tools are not installed.
::testing::AssertionResult NetpbmMatches(const std::string& converter, const std::string& path,
                                         const Bytes& expected, int tolerance = 0);

}  // namespace formats_test
