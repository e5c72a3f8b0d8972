#include "app/interface_fonts.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QRawFont>

namespace {

// Every face a window asks for by name is answered by an installed face that holds the
// letters of both scripts the lists show ("Bayer抖动", "系统 (Windows)").
TEST(InterfaceFonts, EveryNamedFaceIsAnsweredByAFaceWithBothScripts) {
  StartUp::InstallFontSubstitutes();
  const std::pair<const char*, const char*> faces[] = {
      {"宋体", "WenQuanYi Micro Hei"}, {"MS Serif", "DejaVu Serif"}, {"Times New Roman", "Liberation Serif"}};
  for (const auto& [asked, answered] : faces) {
    const QFont font(QString::fromUtf8(asked), 9);
    EXPECT_EQ(QFontInfo(font).family(), QString::fromUtf8(answered)) << asked;
  }
  const QRawFont song = QRawFont::fromFont(QFont(QStringLiteral("宋体"), 9));
  for (const char* text : {"Floyd_Steinberg", "Bayer抖动", "100%", "RGB", "系统 (Windows)", "宽度高度分辨率"})
    for (QChar c : QString::fromUtf8(text)) EXPECT_TRUE(song.supportsCharacter(c)) << text;
}

}  // namespace
