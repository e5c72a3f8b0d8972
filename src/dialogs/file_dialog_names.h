#pragma once
#include <string>
#include <vector>

// File names as the file dialog hands them over and takes them in.
namespace CommonDialog {

// The text before the first NUL; the whole text when it has none.
std::string TrimAtNull(const std::string& text);

// An open dialog's result: one path as "path\0\0"; several as the folder of the first,
// then each name relative to it, every part ended by a NUL and the list by one more.
std::string BuildOpenResult(const std::vector<std::string>& paths);

// The name-field text with a short extension removed: when the name is longer than
// four characters and a dot stands among its last five, everything from that dot on.
std::string StripTypedExtension(const std::string& name);

// The extension a single pattern gives a save dialog ("*.png" gives "png"); "" for a
// pattern of two characters or less and for one with wildcards behind its dot.
std::string DefaultSuffixOfPattern(const std::string& pattern);

// The chosen path with ".ext" of the current pattern appended when its name has no
// extension of its own.
std::string AppendPatternExtension(const std::string& path, const std::string& pattern);

}  // namespace CommonDialog
