/*
 * Manages one block of pixel memory together with the device context, bitmap and colour table that
 * work on it. Creation and cloning pass through MakePixels, which makes the new block first and
 * then calls DisposeResource on the old one. DisposeResource either hands the whole set to a
 * keeper claimed from ReleasedPixels or frees it. The fills work straight on the block and do
 * nothing without one, and progress events go out to a list of listeners.
 */
#include "image/cimage.h"

#include <algorithm>
#include <cstring>

#include "image/ops/block_copy.h"
#include "image/released_pixels.h"
#include "image/utility_pixel.h"

CImage::CImage() = default;

CImage::~CImage() { DisposeResource(); }

bool CImage::CreateNewImage(int32_t width, int32_t height, int32_t colorBits, COLORREF fillColor) {
  return MakePixels(width, height, colorBits, fillColor, true);
}

bool CImage::CreateUnclearedImage(int32_t width, int32_t height, int32_t colorBits) {
  return MakePixels(width, height, colorBits, 0, false);
}

bool CImage::MakePixels(int32_t width, int32_t height, int32_t colorBits, COLORREF fillColor, bool zero) {
  if (width <= 0 || height <= 0) return false;
  const int32_t format = Utility::GetPixelFormatFromBits(colorBits);
  if (format == 0) return false;
  // The new memory is made before the old is let go, so a refused size (beyond the
  // 2^31 - 1 byte cap) or a failed allocation leaves the old pixels in place.
  std::unique_ptr<platform::DibSection> section =
      zero ? platform::DibSection::Create(width, height, colorBits)
           : platform::DibSection::CreateUninitialized(width, height, colorBits);
  if (!section) return false;

  // This has to run before the members below are overwritten: it may move the old section, context
  // and bitmap to a keeper, and it sets width_ and height_ to 0.
  DisposeResource();
  section_ = std::move(section);
  stride_ = section_->Stride();
  pixelFormat_ = format;
  hdc_ = std::make_unique<platform::Dc>();
  hdc_->Select(section_.get());
  width_ = width;
  height_ = height;

  if (colorBits == 8) {
    palette_.Count = 256;
    palette_.Flags = 2;
    for (uint32_t i = 0; i < 256; ++i) palette_.Entries[i] = Utility::PackColor(255, uint8_t(i), uint8_t(i), uint8_t(i));
  } else if (colorBits == 1) {
    palette_.Count = 2;
    palette_.Flags = 2;
    palette_.Entries[0] = Utility::PackColor(255, 0, 0, 0);
    palette_.Entries[1] = Utility::PackColor(255, 255, 255, 255);
  }
  section_->SetColorTable(0, int(std::min<uint32_t>(palette_.Count, 256)), palette_.Entries);
  image_ = std::make_unique<platform::GpBitmap>(width_, height_, stride_, pixelFormat_, section_->Bits());
  image_->SetPalette(palette_);
  // The bitmap above was made with the plain format of the bit depth; only the image's own record
  // says gray, matching the ramp.
  if (colorBits == 8) pixelFormat_ = PixelFormat8bppGray;

  // A fill colour of 0 draws nothing, so the block stays zeroed, or as the memory held it when
  // zero is false.
  if (fillColor != 0 && colorBits != 1 && colorBits != 4)
    hdc_->FillRect({0, 0, width_, height_}, fillColor);
  return true;
}

namespace {

// The records a clone carries besides its pixels and palette.
void CopyCloneRecords(const CImage& from, CImage& to) {
  to.SetResolution(from.Resolution());
  // MakePixels labels every 8-bit image gray, so a clone needs the source's own format put back; a
  // keeper in DisposeResource gets its format nowhere else.
  to.SetPixelFormat(from.PixelFormat());
  to.SetLeft(from.Left());
  to.SetTop(from.Top());
  to.SetFileName(from.FileName());
  to.SetRawPixelFormat(from.RawPixelFormat());
  to.SetRleCompress(from.RleCompress());
  to.SetBmpFlipRow(from.BmpFlipRow());
  to.SetBmpFileSystem(from.BmpFileSystem());
  to.SetFileComment(from.FileComment());
  to.SetAuthorInformation(from.AuthorInformation());
  to.SetRawDdsFileFormat(from.RawDdsFileFormat());
  to.SetPnmStoreWay(from.PnmStoreWay());
  to.SetPropertyCount(from.PropertyCount());
  to.SetPropertyBuffer(from.GetPropertyBuffer());
}

}  // namespace

// The result is not null even when no memory could be made: it then has no pixels and a width and
// height of 0, yet still carries the records. Selection and listeners are not carried over.
CImagePtr CImage::CloneImage() const {
  CImagePtr clone = CImage::New();
  const int32_t bits = Utility::GetPixelFormatBits(pixelFormat_);
  // Every byte is copied over at once, so the new memory need not be cleared first.
  clone->MakePixels(width_, height_, bits, 0, section_ == nullptr);
  if (section_ && clone->section_ && clone->section_->ByteSize() == section_->ByteSize())
    CopyPixelBlock(clone->Pointer(), Pointer(), size_t(section_->ByteSize()));
  if (bits <= 8) clone->SetPalette(palette_);
  CopyCloneRecords(*this, *clone);
  return clone;
}

void CImage::CloneToImage(CImage& img) const {
  // A target of another size would be written past its end; such a call copies nothing.
  if (!section_ || !img.section_ || img.stride_ != stride_ || img.height_ != height_) return;
  CopyPixelBlock(img.Pointer(), Pointer(), size_t(section_->ByteSize()));
}

void CImage::CopyPaletteTo(CImage& img) const {
  ColorPalette p;
  p.Flags = palette_.Flags;
  p.Count = palette_.Count;
  for (uint32_t i = 0; i < palette_.Count && i < 256; ++i) p.Entries[i] = palette_.Entries[i];
  img.SetPalette(p);
}

void CImage::CopyPaletteFrom(const CImage& img) {
  palette_.Count = img.palette_.Count;
  palette_.Flags = img.palette_.Flags;
  for (uint32_t i = 0; i < img.palette_.Count && i < 256; ++i) palette_.Entries[i] = img.palette_.Entries[i];
}

// Keeps the three holders of the palette in step: the image's own copy, the section's colour table
// and the bitmap.
void CImage::SetPalette(const ColorPalette& palette) {
  palette_ = palette;
  if (section_) section_->SetColorTable(0, int(std::min<uint32_t>(palette_.Count, 256)), palette_.Entries);
  if (image_) image_->SetPalette(palette_);
}

void CImage::ClearImage() {
  if (section_) std::memset(Pointer(), 0, size_t(section_->ByteSize()));
}

void CImage::FillSolidColor(uint8_t value) {
  if (section_) std::memset(Pointer(), value, size_t(section_->ByteSize()));
}

// Alpha is the last byte of each four. Rows of 32-bit pixels are whole multiples of four bytes, so
// one run over the block stays on alpha across row ends.
void CImage::SetAlphaChannelToMaxValue() {
  if (pixelFormat_ != PixelFormat32bppARGB || !section_) return;
  uint8_t* p = Pointer();
  const int64_t n = section_->ByteSize();
  for (int64_t i = 3; i < n; i += 4) p[i] = 255;
}

// Makes the image opaque only if every alpha is 0. Alphas 0, 0 become 255, 255, but 0, 1 stay as
// they are, since one non-zero value ends the scan.
void CImage::CheckAlpha() {
  if (pixelFormat_ != PixelFormat32bppARGB || !section_) return;
  for (int32_t y = 0; y < height_; ++y) {
    const uint8_t* row = Pointer() + int64_t(y) * stride_;
    for (int32_t x = 0; x < width_; ++x)
      if (row[x * 4 + 3] != 0) return;
  }
  SetAlphaChannelToMaxValue();
}

void CImage::FillAlpha() {
  if (!section_) return;
  // Width x Height groups of four bytes, but never past the pixel memory of a
  // narrower format.
  const int64_t n = std::min<int64_t>(int64_t(width_) * height_ * 4, section_->ByteSize());
  uint8_t* p = Pointer();
  for (int64_t i = 3; i < n; i += 4) p[i] = 255;
}

void CImage::DisposeResource() {
  if (!hdc_) return;
  if (section_) {
    if (const CImagePtr keeper = ReleasedPixels::Claim(*this)) {
      // The keeper becomes what CloneImage would have given, with this very memory.
      keeper->DisposeResource();
      keeper->section_ = std::move(section_);
      keeper->hdc_ = std::move(hdc_);
      keeper->image_ = std::move(image_);
      keeper->width_ = width_;
      keeper->height_ = height_;
      keeper->stride_ = stride_;
      // Set after the section and bitmap have moved, so that both receive it. Above 8 bits the
      // keeper gets an empty palette, as a fresh clone has.
      keeper->SetPalette(Utility::GetPixelFormatBits(pixelFormat_) <= 8 ? palette_ : ColorPalette{});
      CopyCloneRecords(*this, *keeper);
      width_ = 0;
      height_ = 0;
      return;
    }
  }
  // The section is deselected before the context goes, and the bitmap goes before the memory it
  // was built over.
  hdc_->Select(nullptr);
  hdc_.reset();
  image_.reset();
  section_.reset();
  width_ = 0;
  height_ = 0;
}

// Null and repeated listeners are ignored, so each is called once per event. The pointers are not
// owned: a listener must be removed before it is destroyed.
void CImage::AddListener(IImageEvents* listener) {
  if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void CImage::RemoveListener(IImageEvents* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void CImage::RaiseProgressStart(const std::string& filterName, int32_t reserved) {
  // The loop runs over a copy, so a listener may add or remove listeners during the call without
  // upsetting the iteration.
  const std::vector<IImageEvents*> listeners = listeners_;
  for (IImageEvents* l : listeners) l->ProgressStart(innerCall_, filterName, reserved);
}

void CImage::RaiseProgressEnd(const std::string& filterName, int32_t reserved, const std::string& filterInfo) {
  const std::vector<IImageEvents*> listeners = listeners_;
  for (IImageEvents* l : listeners) l->ProgressEnd(innerCall_, filterName, reserved, filterInfo);
}
