#pragma once
#include <cstdint>

// Pixel-format codes of the image object: the imaging library's values, plus our
// own code for 8-bit grey images (one above 8-bit indexed).
namespace PixelFormats {
constexpr int32_t PixelFormat1bppIndexed = 0x30101;
constexpr int32_t PixelFormat4bppIndexed = 0x30402;
constexpr int32_t PixelFormat8bppIndexed = 0x30803;
constexpr int32_t PixelFormat8bppGray = 0x30804;
constexpr int32_t PixelFormat16bppRGB555 = 0x21005;
constexpr int32_t PixelFormat24bppRGB = 0x21808;
constexpr int32_t PixelFormat32bppARGB = 0x26200A;
// Codes that occur only as the raw format of a file.
constexpr int32_t PixelFormat16bppRGB565 = 0x21006;
constexpr int32_t PixelFormat16bppARGB1555 = 0x61007;
constexpr int32_t PixelFormat32bppRGB = 0x22009;
constexpr int32_t PixelFormat32bppPARGB = 0xE200B;
constexpr int32_t PixelFormat16bppGrayScale = 0x101004;
}  // namespace PixelFormats

using namespace PixelFormats;

// What kind of change an undoable operation announces.
namespace ChangeKind {
constexpr int32_t Pixels = 0;
constexpr int32_t Size = 1;
constexpr int32_t Mode = 2;
constexpr int32_t Commit = 3;
}  // namespace ChangeKind
