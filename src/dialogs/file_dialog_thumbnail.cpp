#include "dialogs/file_dialog_thumbnail.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <new>

#include "dialogs/file_dialog_file_check.h"
#include "dialogs/file_dialog_preview_probe.h"
#include "platform/io/file_head.h"
#include "formats/format_table.h"
#include "formats/gif_parser.h"
#include "formats/ico_parser.h"
#include "formats/image_format.h"
#include "formats/thumbnail_parser.h"
#include "formats/tif_parser.h"
#include "settings/app_settings.h"
#include "image/utility_drawing.h"
#include "formats/utility_formats.h"
#include "platform/dc.h"
#include "platform/dib_section.h"
#include "platform/gp_bitmap.h"

namespace CommonDialog {
namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// The format's extensions as the preview compares them.
std::string PreviewExtensions(int32_t format) {
  // A thumbnail database holds JPEG pictures but is itself a ".db" file.
  if (format == ImageFormatThumbNail) return "db";
  std::string list = Utility::GetFormatExtensions(format);
  if (format == ImageFormatWbm) list += ",wbmp";
  if (format == ImageFormatBmp) list += ",rle";
  return list;
}

// Draws into a 24-bit section: the checkerboard stays opaque under the thumbnail.
struct BoxSurface {
  std::unique_ptr<platform::DibSection> Section = platform::DibSection::Create(kPreviewBoxSize, kPreviewBoxSize, 24);
  platform::Dc Dc;

  BoxSurface() {
    if (!Section) return;
    Dc.Select(Section.get());
    Utility::DrawCheckBoard(Dc, kPreviewBoxSize, kPreviewBoxSize, AppSettings::CheckBoardSize,
                            AppSettings::CheckBoardFirstColor, AppSettings::CheckBoardSecondColor);
  }
  ~BoxSurface() { Dc.Select(nullptr); }
  QImage Picture() const { return Section ? Dc.PaintView().convertToFormat(QImage::Format_RGB32) : QImage(); }
};

}  // namespace

QImage CheckBoardPicture() { return BoxSurface().Picture(); }

int32_t FrameCountOf(const std::string& fileName, int32_t format) {
  switch (format) {
    case ImageFormatGif: return GifParser().GetFrameCount(fileName);
    case ImageFormatTif: return TifParser().GetFrameCount(fileName);
    case ImageFormatIco: return IcoParser().GetFrameCount(fileName);
    case ImageFormatThumbNail: return ThumbNailParser().GetFrameCount(fileName);
    default: return 1;
  }
}

PreviewResult RenderPreview(const PreviewRequest& request) {
  PreviewResult r;
  r.FileName = request.FileName;
  r.Frame = request.Frame;
  // Some recognisers open the file plainly, which a named pipe answers by blocking;
  // only regular files get that far (the file may have changed since it was selected).
  if (RegularFileSize(request.FileName) <= 0) {
    r.Picture = CheckBoardPicture();
    return r;
  }
  try {
    // One read of the head serves the format and the declared size.
    FileHead head;
    head.Open(request.FileName);
    if (request.NewFile) {
      r.Format = Utility::DetectImageFormat(head);
      r.FrameCount = FrameCountOf(request.FileName, r.Format);
    } else {
      r.Format = request.Format;
      r.FrameCount = request.FrameCount;
    }
    BoxSurface box;
    int64_t declaredW = 0, declaredH = 0;
    if (PeekDeclaredSize(head, r.Format, r.Frame, declaredW, declaredH) &&
        PreviewDecodedPixels(r.Format, declaredW, declaredH) > kMostPreviewPixels) {
      r.TooLarge = true;
      r.Width = declaredW;
      r.Height = declaredH;
    } else if (const FormatEntry* entry = FindFormat(r.Format); entry && entry->Thumb && box.Section) {
      platform::GpGraphics graphics(&box.Dc);
      int32_t w = 0, h = 0, bits = 0, frame = r.Frame;
      // A class answers True for a file it cannot read and reports no size then.
      r.Drawn = entry->Thumb(head, &graphics, w, h, bits, frame) && w > 0 && h > 0;
      r.Width = w;
      r.Height = h;
      r.ColorBit = bits;
    }
    r.Picture = box.Picture();
  } catch (const std::bad_alloc&) {
    r.Drawn = false;
    r.Picture = QImage();
  }
  return r;
}

bool ExtensionMatchesFormat(const std::string& fileName, int32_t format) {
  const size_t slash = fileName.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string extension = Lower(name.substr(dot + 1));
  const std::string list = PreviewExtensions(format);
  size_t start = 0;
  for (;;) {
    const size_t comma = list.find(',', start);
    if (list.substr(start, comma == std::string::npos ? std::string::npos : comma - start) == extension) return true;
    if (comma == std::string::npos) return false;
    start = comma + 1;
  }
}

std::string FormatShortName(int32_t format) {
  const std::string list = PreviewExtensions(format);
  return list.substr(0, std::min(list.find(','), size_t(3)));
}

}  // namespace CommonDialog
