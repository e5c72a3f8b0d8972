#pragma once
#include <cstdint>
#include <string>

// A look at a picture's header before the preview decodes it. A few kilobytes of a
// compressed file may declare a picture of gigabytes, which a 128 x 128 thumbnail does
// not need; such pictures get no preview.
class FileHead;

namespace CommonDialog {

// Decoded pixels a preview may make (256 MiB at four bytes a pixel).
constexpr int64_t kMostPreviewPixels = int64_t(64) << 20;

// The width and height the header of frame `frame` declares, for the formats whose
// decoders can be made to allocate far beyond the file's own size (PNG, JPEG, GIF and
// TIFF). False when the format is another or the header cannot be read; the format's
// reader then applies its own limits.
bool PeekDeclaredSize(const std::string& fileName, int32_t format, int32_t frame, int64_t& width, int64_t& height);
// The same on the head the preview read the file's format from.
bool PeekDeclaredSize(const FileHead& head, int32_t format, int32_t frame, int64_t& width, int64_t& height);

// The pixels the preview's decode of such a picture makes: JPEG files are decoded at
// an eighth of their size when they are large.
int64_t PreviewDecodedPixels(int32_t format, int64_t width, int64_t height);

}  // namespace CommonDialog
