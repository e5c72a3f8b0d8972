/*
 * Converts between paths and the texts a file dialog exchanges with its callers, without opening
 * any file. BuildOpenResult packs the chosen paths into one NUL-separated text; the other
 * functions trim names or take an extension from a single pattern such as "*.png".
 */
#include "dialogs/file_dialog_names.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace CommonDialog {
namespace {

bool HasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

}  // namespace

std::string TrimAtNull(const std::string& text) { return text.substr(0, text.find('\0')); }

std::string BuildOpenResult(const std::vector<std::string>& paths) {
  std::string result;
  if (paths.empty()) return result;
  if (paths.size() == 1) {
    result = paths.front();
    result.append(2, '\0');
    return result;
  }
  const QString folder = QFileInfo(QString::fromStdString(paths.front())).absolutePath();
  const QDir dir(folder);
  result = folder.toStdString();
  result.push_back('\0');
  for (const std::string& p : paths) {
    result += dir.relativeFilePath(QString::fromStdString(p)).toStdString();
    result.push_back('\0');
  }
  result.push_back('\0');
  return result;
}

std::string StripTypedExtension(const std::string& name) {
  QString text = QString::fromStdString(name);
  // Also keeps the start position below from being negative, which Qt would count from the end of
  // the text.
  if (text.size() <= 4) return name;
  // "photo.jpeg" has 10 characters, so the search starts at 5, finds the dot there and leaves
  // "photo"; "a.b.png" starts at 2 and leaves "a.b".
  const qsizetype dot = text.indexOf(QLatin1Char('.'), text.size() - 5);
  if (dot < 0) return name;
  text.truncate(dot);
  return text.toStdString();
}

std::string DefaultSuffixOfPattern(const std::string& pattern) {
  if (pattern.size() <= 2) return "";
  const std::string suffix = pattern.substr(2);
  // "*.*" and the like name no extension; "foo.*" would be a literal file name here.
  return HasWildcard(suffix) ? "" : suffix;
}

std::string AppendPatternExtension(const std::string& path, const std::string& pattern) {
  if (pattern.size() <= 2 || HasWildcard(pattern.substr(1))) return path;
  const size_t slash = path.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // A dot anywhere in the name counts as an extension, so "v1.2" stays as it is. The name is empty
  // when the path is empty or ends in a slash.
  if (name.empty() || name.find('.') != std::string::npos) return path;
  return path + pattern.substr(1);
}

}  // namespace CommonDialog
