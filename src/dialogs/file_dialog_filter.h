#pragma once
#include <cstdint>
#include <string>

#include <QStringList>

// The file dialog's filter text. Callers write "Desc|*.a;*.b|Desc2|*.c"; the dialog keeps
// it with every "|" turned into a NUL and padded to a fixed length, and every look-up
// below works on that converted form (a text that has no "|" is taken as converted).
namespace CommonDialog {

// Characters the converted filter is padded to; a longer text gets two NULs instead.
constexpr int32_t kFilterBufferLength = 4096;

std::string ConvertFilter(const std::string& filter);

// The dialog's type list: "Desc (p1 p2)" per description and pattern field, as the
// file dialog reads patterns from the last parenthesised group, split at spaces. "*.*"
// becomes "*", which also matches names without a dot. The list ends at the first pair
// whose fields are both empty (the padding).
QStringList QtNameFilters(const std::string& converted);

// The 1-based type whose pattern field is exactly "*." + the file's extension (letter
// case counts; the extension is the last three characters, or four when no dot stands
// in front of them). A name that matches no field gives a position past the last type.
int32_t GetFilterIndexForFile(const std::string& converted, const std::string& fileName);

// The pattern field of the 0-based type; "" when it is empty or lists several patterns.
std::string FilterPattern(const std::string& converted, int32_t index);

}  // namespace CommonDialog
