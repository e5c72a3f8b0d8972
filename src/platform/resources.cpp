#include "platform/resources.h"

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
QString PathOf(const std::string& type, const std::string& name) {
  return QStringLiteral(":/") + QString::fromStdString(type) + QLatin1Char('/') +
         QString::fromStdString(name);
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
