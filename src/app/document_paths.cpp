/*
 * Normalises, compares and splits the file names the main window handles, working on the text and,
 * for absolute or resolved paths, on the file system.
 */
#include "app/document_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include "image/utility_files.h"

namespace DocumentPaths {

std::string LocalPath(const std::string& nameOrUri) {
  if (nameOrUri.empty()) return nameOrUri;
  QString name = QString::fromStdString(nameOrUri);
  if (name.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive)) {
    const QUrl url(name);
    if (!url.isLocalFile()) return nameOrUri;
    name = url.toLocalFile();
  } else {
    // The pattern needs "://", so a file name that merely contains a colon is still treated as a
    // path.
    static const QRegularExpression otherUri(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    if (otherUri.match(name).hasMatch()) return nameOrUri;
  }
  // Relative names are taken from the current directory. Links are not resolved here; SameFile
  // does that.
  return QDir::cleanPath(QFileInfo(name).absoluteFilePath()).toStdString();
}

bool SameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  const QFileInfo fa(QString::fromStdString(a)), fb(QString::fromStdString(b));
  const QString ca = fa.canonicalFilePath(), cb = fb.canonicalFilePath();
  // Qt gives an empty canonical path for a file that does not exist, hence the fallback below.
  if (!ca.isEmpty() && !cb.isEmpty()) return ca == cb;
  return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

std::string FileNamePart(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string FolderPart(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  if (cut == std::string::npos) return "";
  // A separator in first place is the root and is kept: "/a.png" gives "/", while "/home/a.png"
  // gives "/home".
  return cut == 0 ? path.substr(0, 1) : path.substr(0, cut);
}

std::string WrittenPath(const std::string& path) { return Utility::SaveTargetPath(path); }

}  // namespace DocumentPaths
