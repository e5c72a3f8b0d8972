#pragma once
#include <cstdint>

#include "formats/image_save_options.h"

class CImage;

namespace FileMenu {

// JPEG files are written back at this quality; TIFF files with LZW compression.
constexpr int32_t kSaveJpegQuality = 80;
constexpr int32_t kSaveTiffCompression = 2;
// DDS files of other documents are written A8R8G8B8.
constexpr int32_t kSaveDdsUncompressed = 7;

// The options a save in format `code` uses without asking: the choices the image kept
// from the file it was read from, where the format has any.
ImageSaveOptions StoredSaveOptions(const CImage& img, int32_t code);

// Formats that are read but never written back (metafiles, PSD, Photo CD, DICOM).
bool IsReadOnlyFormat(int32_t code);

}  // namespace FileMenu
