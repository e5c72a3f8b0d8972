/*
 * Holds the fixed table behind the Save As dialog. A caller picks the list for the image's pixel
 * format, turns it into the dialog's filter text, preselects an entry by image format code, and
 * maps the index the dialog returns back to an entry. All of these steps must use the same list,
 * because the same type sits at different positions: Png is 3 in the 32-bit list but 2 in the
 * 8-bit ones.
 */
#include "app/save_as_lists.h"

#include "formats/image_format.h"
#include "image/pixel_format.h"

namespace SaveAsLists {

namespace {

// The description names every extension of a type, while the pattern holds just one. Neither may
// contain "|", which FilterString uses as its separator.
constexpr Entry kBmp{"Bmp (*.bmp;*.rle;*.dib)", "*.bmp", ImageFormatBmp};
constexpr Entry kJpg{"Jpeg (*.jpg;*.jpeg;*.jpe;*.jfif)", "*.jpg", ImageFormatJpg};
constexpr Entry kPng{"Png (*.png)", "*.png", ImageFormatPng};
constexpr Entry kGif{"CompuServe Gif (*.gif)", "*.gif", ImageFormatGif};
constexpr Entry kTif{"Tiff (*.tif;*.tiff)", "*.tiff", ImageFormatTif};
constexpr Entry kIco{"Ico (*.ico)", "*.ico", ImageFormatIco};
constexpr Entry kTga{"Targa (*.tga;*.vda;*.ict;*.vst)", "*.tga", ImageFormatTga};
constexpr Entry kPcx{"Zsoft Pcx (*.pcx;*.pcc)", "*.pcx", ImageFormatPcx};
constexpr Entry kRas{"Sun Raster (*.ras;*.im1;*.im8;*.im24;*.im32)", "*.ras", ImageFormatRas};
constexpr Entry kSgi{"Silicon Graphics IRIS (*.sgi;*.rgb;*.bw;*.icon)", "*.sgi", ImageFormatSgi};
constexpr Entry kDds{"DirectDraw Surface (*.dds)", "*.dds", ImageFormatDds};
constexpr Entry kIff{"ANIM Iff (*.iff)", "*.iff", ImageFormatIff};
constexpr Entry kPnm{"便携位图 (*.pbm;*.pgm;*.pnm;*.ppm;*.pfm;*.pam)", "*.pnm", ImageFormatPnm};
constexpr Entry kXwd{"X Windows 转存 (*.xwd)", "*.xwd", ImageFormatXwd};
constexpr Entry kSct{"Scitex CT (*.sct)", "*.sct", ImageFormatSct};
constexpr Entry kFit{"灵活图像传输系统 (*.fit;*.fits)", "*.fits", ImageFormatFit};
constexpr Entry kRsb{"Red Storm (*.rsb)", "*.rsb", ImageFormatRsb};
constexpr Entry kSka{"Ska (*.ska)", "*.ska", ImageFormatSka};
constexpr Entry kWbm{"无线位图 (*.wbm;*.wbmp)", "*.wbm", ImageFormatWbm};
constexpr Entry kXbm{"X Bitmap (*.xbm;*.bitmap)", "*.xbm", ImageFormatXbm};

// The order inside each list is the order in the dialog, so moving an entry changes its filter
// index. The first entry matters most, since SaveAsFilterIndex falls back to it; it is Bmp in
// every list.
const std::vector<List>& Lists() {
  // Built on the first call and kept until the program ends, so the pointers that ListFor and
  // EntryAt hand out for these lists stay valid.
  static const std::vector<List> lists = {
      {"SaveAsFilter32bppARGB", PixelFormat32bppARGB, {kBmp, kJpg, kPng, kTif, kIco, kTga, kRas, kSgi, kDds}},
      {"SaveAsFilter24bppRGB",
       PixelFormat24bppRGB,
       {kBmp, kJpg, kPng, kTif, kIco, kTga, kPcx, kRas, kSgi, kIff, kPnm, kXwd, kSct, kFit, kRsb}},
      {"SaveAsFilter8bppGray",
       PixelFormat8bppGray,
       {kBmp, kPng, kGif, kTif, kIco, kTga, kPcx, kRas, kSgi, kIff, kPnm, kXwd, kSct, kFit, kSka}},
      {"SaveAsFilter8bppIndexed",
       PixelFormat8bppIndexed,
       {kBmp, kPng, kGif, kTif, kIco, kTga, kPcx, kRas, kIff, kXwd, kSct, kSka}},
      {"SaveAsFilter4bppIndexed", PixelFormat4bppIndexed, {kBmp, kPng, kGif, kTif, kIco, kPcx}},
      {"SaveAsFilter1bppIndexed",
       PixelFormat1bppIndexed,
       {kBmp, kPng, kGif, kTif, kIco, kPcx, kRas, kIff, kPnm, kWbm, kXbm}},
  };
  return lists;
}

}  // namespace

const List* ListFor(int32_t pixelFormat) {
  for (const List& list : Lists())
    if (list.PixelFormat == pixelFormat) return &list;
  // Callers have to check for null before passing the list on, as the other functions take a
  // reference.
  return nullptr;
}

std::string FilterString(const List& list) {
  std::string filter;
  for (const Entry& e : list.Entries) {
    // The separator goes before every entry but the first, so the text has no trailing "|": Bmp
    // and Png alone would give "Bmp (*.bmp;*.rle;*.dib)|*.bmp|Png (*.png)|*.png".
    if (!filter.empty()) filter += '|';
    filter += e.Description;
    filter += '|';
    filter += e.Pattern;
  }
  return filter;
}

// In the 24-bit list Jpg is found at i = 1 and gives 2; Gif isn't in that list, so it gives 1, the
// Bmp entry.
int32_t SaveAsFilterIndex(const List& list, int32_t rawImageFormat) {
  for (size_t i = 0; i < list.Entries.size(); ++i)
    if (list.Entries[i].Code == rawImageFormat) return int32_t(i + 1);
  return 1;
}

const Entry* EntryAt(const List& list, int32_t filterIndex) {
  // Values below 1 are refused before the cast to size_t, which would turn a negative index into a
  // huge one.
  if (filterIndex < 1 || size_t(filterIndex) > list.Entries.size()) return nullptr;
  return &list.Entries[size_t(filterIndex - 1)];
}

bool AsksForOptions(int32_t code) {
  switch (code) {
    case ImageFormatBmp:
    case ImageFormatJpg:
    case ImageFormatTif:
    case ImageFormatTga:
    case ImageFormatDds:
    case ImageFormatPnm:
    case ImageFormatSgi:
    case ImageFormatRas:
    case ImageFormatIff:
      return true;
    // Gif, Png, Ico and the remaining types land here, as do unknown codes.
    default:
      return false;
  }
}

}  // namespace SaveAsLists
