#include "platform/resources.h"

#include <QDir>
#include <QFile>
#include <QString>

static void InitTessaLineResources() {
  // The resources are compiled into a static library; make sure they are registered.
  static const bool done = [] {
    Q_INIT_RESOURCE(tessaline_resources);
    return true;
  }();
  (void)done;
}

namespace platform::Resources {

namespace {
// Names are looked up without regard to case, as the resources of a program file are.
QString PathOf(const std::string& type, const std::string& name) {
  const QString folder = QStringLiteral(":/") + QString::fromStdString(type);
  const QString wanted = QString::fromStdString(name);
  const QString exact = folder + QLatin1Char('/') + wanted;
  if (QFile::exists(exact)) return exact;
  for (const QString& entry : QDir(folder).entryList(QDir::Files))
    if (entry.compare(wanted, Qt::CaseInsensitive) == 0) return folder + QLatin1Char('/') + entry;
  return exact;
}
}  // namespace

bool Exists(const std::string& type, const std::string& name) {
  InitTessaLineResources();
  return QFile::exists(PathOf(type, name));
}

std::vector<uint8_t> Load(const std::string& type, const std::string& name) {
  InitTessaLineResources();
  QFile f(PathOf(type, name));
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = f.readAll();
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace platform::Resources
