#pragma once
#include <cstdint>
#include <string>

#include <QImage>

// The open dialog's preview of one file: its format, frame count, size and depth, and
// a 128 x 128 picture with the thumbnail over the transparency checkerboard. Runs off
// the interface thread; it touches no widget.
namespace CommonDialog {

constexpr int32_t kPreviewBoxSize = 128;

struct PreviewRequest {
  std::string FileName;
  int32_t Frame = 0;
  // A new file: detect its format and count its frames; a frame step reuses both.
  bool NewFile = true;
  int32_t Format = 0;
  int32_t FrameCount = 1;
};

struct PreviewResult {
  std::string FileName;
  int32_t Format = 0;  // ImageFormat code; 0 for no image file
  int32_t FrameCount = 1;
  int32_t Frame = 0;
  bool Drawn = false;     // the format drew the picture and reported its size
  bool TooLarge = false;  // declared past the preview cap; nothing was decoded
  int64_t Width = 0, Height = 0;
  int32_t ColorBit = 0;
  QImage Picture;  // kPreviewBoxSize square
};

// The box's background: the checkerboard of the settings.
QImage CheckBoardPicture();

PreviewResult RenderPreview(const PreviewRequest& request);

// Frames of a GIF, TIFF, icon file or thumbnail database; 1 for other formats.
int32_t FrameCountOf(const std::string& fileName, int32_t format);

// Whether the file's extension is one of its format's. The whole extension counts, so
// "x.peg" is no JPEG, and the variants the open filter offers (".wbmp", ".rle", ".db"
// for thumbnail databases) are the format's own.
bool ExtensionMatchesFormat(const std::string& fileName, int32_t format);

// The format's name in the mismatch warning ("png", "jpg", "db").
std::string FormatShortName(int32_t format);

}  // namespace CommonDialog
