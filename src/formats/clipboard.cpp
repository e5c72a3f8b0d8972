// The clipboard and picture members of CImage.
#include <algorithm>
#include <cstring>

#include "image/cimage.h"
#include "formats/clipboard_dib.h"
#include "image/selection/cselection.h"
#include "image/utility_drawing.h"
#include "image/utility_pixel.h"
#include "platform/clipboard.h"
#include "platform/picture.h"

namespace {

// The text by which this editor's own bitmaps with real alpha are known.
constexpr const char* kProductName = "Dravn TessaLine";

}  // namespace

bool CImage::CopyToClipBoard() {
  if (!platform::Clipboard::Open()) return false;
  CImagePtr part;
  const bool whole = !Selection() || Selection()->IsAllPixelSelected();
  if (!whole) {
    part = GetSelectionImage();
    if (!part) {
      // Nothing is selected: the clipboard keeps what it holds.
      platform::Clipboard::Close();
      return false;
    }
  }
  const std::vector<uint8_t> block = ClipboardDib::Make(whole ? *this : *part);
  if (!block.empty()) {
    platform::Clipboard::Empty();
    platform::Clipboard::SetDib(block);
  }
  platform::Clipboard::Close();
  if (part) part->DisposeResource();
  return !block.empty();
}

bool CImage::LoadPictureFromClipBoard() {
  if (!platform::Clipboard::Open()) return false;
  if (std::optional<platform::Clipboard::Dib> dib = platform::Clipboard::GetDib()) {
    const bool ok = ClipboardDib::Read(dib->Block.data(), dib->Block.size(), dib->PixelOffset, *this);
    platform::Clipboard::Close();
    return ok;
  }
  platform::Clipboard::Close();
  const std::shared_ptr<StdPicture> picture = platform::Clipboard::GetPicture();
  return LoadPictureFromStdPicture(picture.get());
}

bool CImage::LoadPictureFromStdPicture(const StdPicture* stdPic) {
  if (!stdPic || stdPic->Type() == StdPicture::None) return false;
  const int32_t width = Utility::HimetricToPixels(stdPic->HimetricWidth(), true);
  const int32_t height = Utility::HimetricToPixels(stdPic->HimetricHeight(), false);

  if (stdPic->Type() != StdPicture::Bitmap) {
    if (!CreateNewImage(width, height, 32, 0)) return false;
    FillSolidColor(255);
    stdPic->Render(*Hdc(), 0, 0, width, height);
    // The untouched white background becomes transparent, what was drawn (alpha 0
    // after the platform's drawing) opaque.
    uint8_t* p = Pointer();
    for (int32_t y = 0; y < height; ++y) {
      uint8_t* row = p + int64_t(y) * Stride();
      for (int32_t x = 0; x < width; ++x) {
        uint8_t& a = row[4 * x + 3];
        if (a == 255) a = 0;
        else if (a == 0) a = 255;
      }
    }
    return true;
  }

  int bits = stdPic->BitsPerPixel();
  if (bits == 16) bits = 24;
  // The pixels are fetched into new memory first: a fetch that fails leaves the image
  // as it was.
  const CImagePtr fetched = CImage::New();
  if (!fetched->CreateNewImage(width, height, bits, 0)) return false;
  platform::RgbQuad table[256] = {};
  if (!stdPic->GetBits(width, height, bits, fetched->Pointer(), fetched->Stride(), table)) return false;
  AdoptPixelMemory(*fetched, true);
  if (bits == 32 && !stdPic->CarriesAlpha()) {
    // A plain bitmap's fourth byte means nothing unless this editor put it there; a
    // picture with real alpha (another program's PNG) keeps its transparency as it is.
    bool keep = platform::Clipboard::Text() == kProductName;
    if (keep) {
      bool allZero = true;
      for (int32_t y = 0; y < height && allZero; ++y) {
        const uint8_t* row = Pointer() + int64_t(y) * Stride();
        for (int32_t x = 0; x < width; ++x)
          if (row[4 * x + 3] != 0) {
            allZero = false;
            break;
          }
      }
      keep = !allZero;
    }
    if (!keep) SetAlphaChannelToMaxValue();
  } else if (bits <= 8) {
    ColorPalette pal;
    pal.Count = 1u << bits;
    pal.Flags = 1;
    for (uint32_t i = 0; i < pal.Count; ++i) pal.Entries[i] = Utility::PackColor(255, table[i].Red, table[i].Green, table[i].Blue);
    SetPalette(pal);
    if (bits == 8) SetPixelFormat(Utility::GetPalettePixelFormat(pal));
  }
  return true;
}
