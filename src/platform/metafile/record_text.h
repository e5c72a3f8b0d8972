#pragma once
#include <cstddef>
#include <cstdint>

#include <QFont>
#include <QString>

#include "platform/metafile/gdi_objects.h"

namespace platform::metafile {

// Eight-bit text of the older records in the code page of the font's character set
// (GBK for the simplified Chinese set, the Western page for the default one).
QString DecodeAnsiText(const uint8_t* bytes, size_t n, uint8_t charSet);

// Sixteen-bit text of the enhanced records, stopping at the first zero character.
QString DecodeWideText(const uint8_t* bytes, size_t chars);

// A face for a logical font: the Chinese face names that metafiles use are answered
// by the Chinese faces installed here, other names go to fontconfig as they stand.
// pixelHeight: the font's height in device pixels (negative: character height).
QFont FontFor(const LogFont& font, double pixelHeight, double pixelWidth);

}  // namespace platform::metafile
