#include "app/interface_fonts.h"

#include <QFont>
#include <QString>

namespace StartUp {

void InstallFontSubstitutes() {
  // The Song faces at hand draw their Latin letters as a thin typewriter face, hard to read
  // in the lists ("Floyd_Steinberg", "100%", "RGB"); this face reads well in both scripts.
  QFont::insertSubstitution(QStringLiteral("宋体"), QStringLiteral("WenQuanYi Micro Hei"));
  QFont::insertSubstitution(QStringLiteral("MS Serif"), QStringLiteral("DejaVu Serif"));
  QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
}

}  // namespace StartUp
