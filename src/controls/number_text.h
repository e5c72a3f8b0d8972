#pragma once
#include <optional>
#include <string>

namespace controls {

// A number as the controls write it into texts and messages: the shortest decimal form
// with "." and at most 15 significant digits ("0", "0.5", "100").
std::string NumberText(double value);

// The value of a plain decimal text (optional sign, digits, at most one "."), read
// without regard to the locale; nothing for any other text or one out of range.
std::optional<double> ParseNumberText(const std::string& text);

}  // namespace controls
