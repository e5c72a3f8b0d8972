#pragma once
#include <cstdint>
#include <string>

// File-format codes: stored in CImage::RawImageFormat, passed to the save dispatch and
// returned by format detection. Any value outside 1 to 26 means "unknown".
namespace ImageFormat {
constexpr int32_t ImageFormatUnknown = 0;
constexpr int32_t ImageFormatBmp = 1;
constexpr int32_t ImageFormatJpg = 2;
constexpr int32_t ImageFormatPng = 3;
constexpr int32_t ImageFormatGif = 4;
constexpr int32_t ImageFormatTif = 5;
constexpr int32_t ImageFormatIco = 6;
constexpr int32_t ImageFormatWmf = 7;
constexpr int32_t ImageFormatEmf = 8;
constexpr int32_t ImageFormatPsd = 9;
constexpr int32_t ImageFormatTga = 10;
constexpr int32_t ImageFormatPcx = 11;
constexpr int32_t ImageFormatDds = 12;
constexpr int32_t ImageFormatPnm = 13;
constexpr int32_t ImageFormatSct = 14;
constexpr int32_t ImageFormatSgi = 15;
constexpr int32_t ImageFormatRas = 16;
constexpr int32_t ImageFormatRsb = 17;
constexpr int32_t ImageFormatWbm = 18;
constexpr int32_t ImageFormatIff = 19;
constexpr int32_t ImageFormatXbm = 20;
constexpr int32_t ImageFormatXwd = 21;
constexpr int32_t ImageFormatSka = 22;
constexpr int32_t ImageFormatPcd = 23;
constexpr int32_t ImageFormatFit = 24;
constexpr int32_t ImageFormatDcm = 25;
constexpr int32_t ImageFormatThumbNail = 26;

constexpr int32_t kFirstFormat = ImageFormatBmp;
constexpr int32_t kLastFormat = ImageFormatThumbNail;

// The comma-separated extension list of a code; "Unknown" outside 1 to 26.
const char* ExtensionList(int32_t code);
}  // namespace ImageFormat

using namespace ImageFormat;
