#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "image/cimage_fwd.h"
#include "image/image_events.h"
#include "image/pixel_format.h"
#include "platform/colors.h"
#include "platform/dc.h"
#include "platform/dib_section.h"
#include "platform/geometry.h"
#include "platform/gp_bitmap.h"

class CSelection;

// The picture in memory: one top-down pixel block seen at once by a device context,
// an imaging-library bitmap and the editor's own code. Shared by reference; copies are
// made with CloneImage. Public members are grouped by family in a fixed order; each
// family's definitions live in its own source files.
class CImage {
 public:
  CImage();
  ~CImage();
  CImage(const CImage&) = delete;
  CImage& operator=(const CImage&) = delete;
  static CImagePtr New() { return std::make_shared<CImage>(); }

  // ---- File properties ----
  void SetPropertyBuffer(const std::vector<uint8_t>& buffer) { propertyBuffer_ = buffer; }
  std::vector<uint8_t> GetPropertyBuffer() const { return propertyBuffer_; }
  int32_t PropertyCount() const { return propertyCount_; }
  void SetPropertyCount(int32_t v) { propertyCount_ = v; }
  const std::string& FileName() const { return fileName_; }
  void SetFileName(const std::string& v) { fileName_ = v; }
  int32_t RawPixelFormat() const { return rawPixelFormat_; }
  void SetRawPixelFormat(int32_t v) { rawPixelFormat_ = v; }
  int32_t RawImageFormat() const { return rawImageFormat_; }
  void SetRawImageFormat(int32_t v) { rawImageFormat_ = v; }
  bool RleCompress() const { return rleCompress_; }
  void SetRleCompress(bool v) { rleCompress_ = v; }
  bool BmpFlipRow() const { return bmpFlipRow_; }
  void SetBmpFlipRow(bool v) { bmpFlipRow_ = v; }
  int32_t BmpFileSystem() const { return bmpFileSystem_; }
  void SetBmpFileSystem(int32_t v) { bmpFileSystem_ = v; }
  int32_t Bmp16PixelFormat() const { return bmp16PixelFormat_; }
  void SetBmp16PixelFormat(int32_t v) { bmp16PixelFormat_ = v; }
  const std::string& AuthorInformation() const { return authorInformation_; }
  void SetAuthorInformation(const std::string& v) { authorInformation_ = v; }
  const std::string& FileComment() const { return fileComment_; }
  void SetFileComment(const std::string& v) { fileComment_ = v; }
  int32_t RawDdsFileFormat() const { return rawDdsFileFormat_; }
  void SetRawDdsFileFormat(int32_t v) { rawDdsFileFormat_ = v; }
  int32_t PnmStoreWay() const { return pnmStoreWay_; }
  void SetPnmStoreWay(int32_t v) { pnmStoreWay_ = v; }

  // ---- Geometry and pixel memory ----
  int32_t Left() const { return left_; }
  void SetLeft(int32_t v) { left_ = v; }
  int32_t Top() const { return top_; }
  void SetTop(int32_t v) { top_ = v; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  int32_t Stride() const { return stride_; }
  platform::Dc* Hdc() const { return hdc_.get(); }
  uint32_t Handle() const { return section_ ? section_->Id() : 0; }
  uint8_t* Pointer() const { return section_ ? section_->Bits() : nullptr; }
  float Resolution() const { return resolution_; }
  void SetResolution(float v) { resolution_ = v; }
  int32_t PixelFormat() const { return pixelFormat_; }
  void SetPixelFormat(int32_t v) { pixelFormat_ = v; }
  platform::GpBitmap* Image() const { return image_.get(); }

  bool CreateNewImage(int32_t width, int32_t height, int32_t colorBits, COLORREF fillColor);
  // The same with the pixels left as the memory holds them, for a caller that writes
  // every byte at once.
  bool CreateUnclearedImage(int32_t width, int32_t height, int32_t colorBits);
  CImagePtr CloneImage() const;
  void CloneToImage(CImage& img) const;
  void CopyPaletteTo(CImage& img) const;
  void CopyPaletteFrom(const CImage& img);
  void ClearImage();
  void FillSolidColor(uint8_t value);
  void SetAlphaChannelToMaxValue();
  void CheckAlpha();
  void FillAlpha();

  // ---- Selected area ----
  void SetSelection(CSelection* selection);
  void GetSelectionDealRect();
  bool UpdateSelectionDealRect();
  bool IsSelectionEmpty() const { return dealRects_.empty(); }

  void DisposeResource();

  // ---- Rendering ----
#include "image/cimage_members/rendering.inc"

  // ---- Files ----
#include "image/cimage_members/files.inc"

  // ---- Clipboard and picture objects ----
#include "image/cimage_members/clipboard.inc"

  // ---- Clear and fills ----
#include "image/cimage_members/fills.inc"

  // ---- Colour modes ----
#include "image/cimage_members/colour_modes.inc"

  // ---- Resampling, rotation, flips, crop and trim ----
#include "image/cimage_members/geometry.inc"

  // ---- Tone and colour adjustments ----
#include "image/cimage_members/adjustments.inc"

  // ---- Blur ----
#include "image/cimage_members/blur.inc"

  // ---- Distortion ----
#include "image/cimage_members/distortion.inc"

  // ---- Stylize ----
#include "image/cimage_members/stylize.inc"

  // ---- Render ----
#include "image/cimage_members/render.inc"

  // ---- Artistic ----
#include "image/cimage_members/artistic.inc"

  // ---- Noise ----
#include "image/cimage_members/noise.inc"

  // ---- Sharpen ----
#include "image/cimage_members/sharpen.inc"

  // ---- Video ----
#include "image/cimage_members/video.inc"

  // ---- Pixelate ----
#include "image/cimage_members/pixelate.inc"

  // ---- Texture ----
#include "image/cimage_members/texture.inc"

  // ---- Sketch ----
#include "image/cimage_members/sketch.inc"

  // ---- Other filters ----
#include "image/cimage_members/other.inc"

  // ---- Analysis: frequency domain, edges, binarisation, thinning and clustering ----
#include "image/cimage_members/analysis.inc"

  // ---- Retouch ----
#include "image/cimage_members/retouch.inc"

  // ---- Make: bar codes, dice, the Hough line space ----
#include "image/cimage_members/make.inc"

  // ---- Gradients ----
#include "image/cimage_members/gradients.inc"

  // ---- Selected area: measure, copy, commit ----
  void GetSelectionRange(int32_t& width, int32_t& height) const;
  CImagePtr GetSelectionImage() const;
  void VirtualExecute(const CImage& img, const std::string& filterName);

  // ---- Pixel queries and statistics ----
#include "image/cimage_members/pixel_queries.inc"

  // ---- Low-colour and 16-bit copies ----
#include "image/cimage_members/low_colour.inc"

  // ---- Pixel queries: selected pixels and histogram ----
#include "image/cimage_members/histogram.inc"

  // ---- Events ----
  void AddListener(IImageEvents* listener);
  void RemoveListener(IImageEvents* listener);
  void RaiseProgressStart(const std::string& filterName, int32_t reserved);
  void RaiseProgressEnd(const std::string& filterName, int32_t reserved, const std::string& filterInfo);
  bool InnerCall() const { return innerCall_; }
  void SetInnerCall(bool v) { innerCall_ = v; }

  // ---- Internal members ----
  void SetPalette(const ColorPalette& palette);
  void GetPalette(ColorPalette& palette) const { palette = palette_; }
  const ColorPalette& Palette() const { return palette_; }
  CSelection* Selection() const { return selection_; }
  const std::vector<platform::Rect>& DealRects() const { return dealRects_; }
  void GetSelectionMaskRect(platform::Rect& rect) const;
  void GetSelectionBoundRect(platform::Rect& rect) const;
  platform::DibSection* Section() const { return section_.get(); }

 private:
  bool MakePixels(int32_t width, int32_t height, int32_t colorBits, COLORREF fillColor, bool zero);
  int32_t left_ = 0, top_ = 0, width_ = 0, height_ = 0, stride_ = 0;
  float resolution_ = 72.0f;
  std::unique_ptr<platform::Dc> hdc_;
  std::unique_ptr<platform::DibSection> section_;
  int32_t pixelFormat_ = 0;
  ColorPalette palette_;
  std::unique_ptr<platform::GpBitmap> image_;
  std::string fileName_;
  int32_t rawPixelFormat_ = 0, rawImageFormat_ = 0;
  bool rleCompress_ = false, bmpFlipRow_ = false;
  int32_t bmpFileSystem_ = 0, bmp16PixelFormat_ = 0;
  std::string authorInformation_, fileComment_;
  int32_t rawDdsFileFormat_ = 0, pnmStoreWay_ = 0;
  std::vector<uint8_t> propertyBuffer_;
  int32_t propertyCount_ = 0;
  bool innerCall_ = false;
  CSelection* selection_ = nullptr;
  std::vector<platform::Rect> dealRects_;
  std::vector<IImageEvents*> listeners_;
};
