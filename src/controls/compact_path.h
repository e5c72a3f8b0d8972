#pragma once
#include <functional>

#include <QString>

class QFont;

namespace controls {

// Measures a text in pixels.
using TextMeasure = std::function<double(const QString&)>;

// How a text to be shortened divides.
enum class CompactStyle {
  Path,     // folders separated by "/" or "\"
  NameOnly  // one name, whatever characters it holds
};

// Shortens a path (or any caption) to at most maxWidth pixels with an ellipsis:
// the text as it is when it fits; else "..." in place of as few leading folders as
// needed, keeping the last component; else the last component cut at its end with
// "..." appended.
QString CompactPath(const QString& text, double maxWidth, const TextMeasure& measure,
                    CompactStyle style = CompactStyle::Path);

// The same, measured in a font.
QString CompactPath(const QString& text, double maxWidth, const QFont& font, CompactStyle style = CompactStyle::Path);

}  // namespace controls
