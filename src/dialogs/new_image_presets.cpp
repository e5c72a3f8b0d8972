/*
 * Holds fixed tables of standard image sizes and hands out the one that belongs to a position in
 * the preset list. The tables are compile-time constants, so a returned span stays valid for the
 * whole run and copies nothing. Separators count as elements, and an index has to include them: in
 * the ISO table the line is at 4 and B5 at 5.
 */
#include "dialogs/new_image_presets.h"

namespace NewImage {

namespace {

// The null caption is the mark of a line, so it has to be tested before the caption is used as
// text or the zero size as a size.
constexpr SizePreset kLine{nullptr, 0, 0, 0};

// Inches times 300: Letter is 8.5 x 11 inches, hence 2550 x 3300 pixels.
constexpr SizePreset kUsPaperSizes[] = {
    {"美国信纸(Letter)", 2550, 3300, 300},
    {"法律文件用纸(Legal)", 2550, 4200, 300},
    {"小报用纸(Tabloid)", 3300, 5100, 300},
};

// Millimetres / 25.4 * 300, rounded: A4 is 210 x 297 mm, which gives 2480 x 3508.
constexpr SizePreset kIsoPaperSizes[] = {
    {"A6", 1240, 1748, 300}, {"A5", 1748, 2480, 300}, {"A4", 2480, 3508, 300}, {"A3", 3508, 4961, 300},
    kLine,
    {"B5", 2079, 2953, 300}, {"B4", 2953, 4169, 300}, {"B3", 4169, 5906, 300},
    kLine,
    {"C6", 1346, 1913, 300}, {"C5", 1913, 2705, 300}, {"C4", 2705, 3827, 300}, {"DL", 1299, 2598, 300},
    {"日本明信片", 1181, 1748, 300},
};

// Captions with numbers give inches, short side first in both halves; only the pixels turn, so 4 x
// 6 is 1800 x 1200 in the first half and 1200 x 1800 in the second.
constexpr SizePreset kPhotoSizes[] = {
    {"横向，2 x 3", 900, 600, 300},
    {"横向，4 x 6", 1800, 1200, 300},
    {"横向，5 x 7", 2100, 1500, 300},
    {"横向，8 x 10", 3000, 2400, 300},
    kLine,
    {"纵向，2 x 3", 600, 900, 300},
    {"纵向，4 x 6", 1200, 1800, 300},
    {"纵向，5 x 7", 1500, 2100, 300},
    {"纵向，8 x 10", 2400, 3000, 300},
    {"L，纵向", 1051, 1500, 300},
    {"2L，纵向", 1500, 2102, 300},
    {"Mutsugiri，纵向", 2398, 3000, 300},
    {"Yotsugiri，纵向", 3000, 3602, 300},
    {"L，横向", 1500, 1051, 300},
    {"2L，横向", 2102, 1500, 300},
    {"Mutsugiri，横向", 3000, 2398, 300},
    {"Yotsugiri，横向", 3602, 3000, 300},
};

constexpr SizePreset kWebSizes[] = {
    {"640 x 480", 640, 480, 72},
    {"800 x 600", 800, 600, 72},
    {"1024 x 768", 1024, 768, 72},
    {"1152 x 864", 1152, 864, 72},
    {"1280 x 1024", 1280, 1024, 72},
    {"1600 x 1200", 1600, 1200, 72},
    kLine,
    {"中等矩形，300 x 250", 300, 250, 72},
    {"矩形，180 x 50", 180, 50, 72},
    {"告示牌，728 x 90", 728, 90, 72},
    {"宽竖长矩形，160 x 600", 160, 600, 72},
};

constexpr SizePreset kMobileSizes[] = {
    {"176 x 208", 176, 208, 72}, {"176 x 220", 176, 220, 72}, {"208 x 320", 208, 320, 72},
    {"240 x 320", 240, 320, 72}, {"352 x 416", 352, 416, 72},
};

// The 1080p HDV row at 300 and the 4K film height of 3312 are the values users of
// earlier releases have in their habits; they stay as shipped.
constexpr SizePreset kFilmVideoSizes[] = {
    {"NTSC DV", 720, 480, 72},
    {"NTSC DV 宽银幕", 720, 480, 72},
    {"NTSC D1", 720, 486, 72},
    {"NTSC D1 宽银幕", 720, 486, 72},
    {"NTSC D1 方形像素", 720, 534, 72},
    {"NTSC D1 宽银幕方形像素", 872, 486, 72},
    {"PAL/D1 DV ", 720, 576, 72},
    {"PAL/D1 DV 宽银幕", 720, 576, 72},
    {"PAL/D1 DV 方形像素", 788, 576, 72},
    {"PAL/D1 DV 宽银幕方形像素", 1050, 576, 72},
    kLine,
    {"HDV/HDTV 720p/29.97", 1280, 720, 72},
    {"HDV 1080p/29.97", 1440, 1080, 300},
    {"DVCPRO HD 720p/29.97", 960, 720, 72},
    {"DVCPRO HD 1080p/29.97", 1280, 1080, 72},
    {"HDTV 1080p/29.97", 1920, 1080, 72},
    kLine,
    {"Cineon 半量", 1828, 1332, 72},
    {"Cineon 全量", 3656, 2664, 72},
    {"胶片(2K)", 2048, 1556, 72},
    {"胶片(4K)", 4096, 3312, 72},
};

}  // namespace

std::span<const SizePreset> GroupSizes(int32_t presetPosition) {
  // The group positions are not contiguous: 6 has no table and, like any other unlisted position,
  // gives an empty span.
  switch (presetPosition) {
    case kUsPaper: return kUsPaperSizes;
    case kIsoPaper: return kIsoPaperSizes;
    case kPhoto: return kPhotoSizes;
    case kWeb: return kWebSizes;
    case kMobile: return kMobileSizes;
    case kFilmVideo: return kFilmVideoSizes;
    default: return {};
  }
}

}  // namespace NewImage
