/*
 * Keeps a filter as one text of NUL-separated fields, descriptions at even positions and patterns
 * at odd ones. ConvertFilter makes that text, and the other functions split it with Fields before
 * they look at it. Types are counted from 0 by FilterPattern and from 1 by GetFilterIndexForFile,
 * so a found index needs one subtracted before it goes to the other.
 */
#include "dialogs/file_dialog_filter.h"

#include <algorithm>
#include <vector>

#include <QString>

namespace CommonDialog {
namespace {

// n NULs give n + 1 fields, the last one possibly empty, so even an empty text has one field.
std::vector<std::string> Fields(const std::string& converted) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t end = converted.find('\0', start);
    if (end == std::string::npos) {
      fields.push_back(converted.substr(start));
      return fields;
    }
    fields.push_back(converted.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace

std::string ConvertFilter(const std::string& filter) {
  QString text = QString::fromStdString(filter);
  text.replace(QLatin1Char('|'), QChar(0));
  // Lengths here are UTF-16 units, so the UTF-8 text returned can have more bytes than the padding
  // length.
  if (text.size() >= kFilterBufferLength)
    text.append(QString(2, QChar(0)));
  else
    text.append(QString(kFilterBufferLength - text.size(), QChar(0)));
  return text.toStdString();
}

QStringList QtNameFilters(const std::string& converted) {
  const std::vector<std::string> fields = Fields(converted);
  QStringList names;
  for (size_t i = 0; i < fields.size(); i += 2) {
    const std::string& description = fields[i];
    const std::string pattern = i + 1 < fields.size() ? fields[i + 1] : std::string();
    if (description.empty() && pattern.empty()) break;
    QStringList patterns;
    for (QString p : QString::fromStdString(pattern).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      p = p.trimmed();
      if (p.isEmpty()) continue;
      patterns << (p == QLatin1String("*.*") ? QStringLiteral("*") : p);
    }
    names << QString::fromStdString(description) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                 QLatin1Char(')');
  }
  return names;
}

int32_t GetFilterIndexForFile(const std::string& converted, const std::string& fileName) {
  QString extension = QString::fromStdString(fileName).right(4);
  // "a.png" gives ".png" and then "png"; "a.jpeg" gives "jpeg" at once.
  if (extension.startsWith(QLatin1Char('.'))) extension.remove(0, 1);
  const std::string wanted = "*." + extension.toStdString();
  const std::vector<std::string> fields = Fields(converted);
  // Field k stands behind k NULs; the pattern field of type i (1-based) is field 2i - 1.
  for (size_t k = 1; k < fields.size(); ++k)
    if (fields[k] == wanted) return int32_t(k / 2 + 1);
  const auto nulls = std::count(converted.begin(), converted.end(), '\0');
  return int32_t(nulls / 2 + 1);
}

std::string FilterPattern(const std::string& converted, int32_t index) {
  if (index < 0) return "";
  const std::vector<std::string> fields = Fields(converted);
  // Type 1, the second one, has its pattern in field 3.
  const size_t k = size_t(index) * 2 + 1;
  if (k >= fields.size()) return "";
  const std::string& pattern = fields[k];
  return pattern.find(';') == std::string::npos ? pattern : "";
}

}  // namespace CommonDialog
