#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dc.h"
#include "platform/dib_section.h"
#include "platform/font.h"

class CImage;

// The symbologies of CBarCode; any other value draws no bars and no message.
enum BarCodeTypes : int32_t {
  BarCodeEAN13 = 0,
  BarCodeUPCA = 1,
  BarCodeCode39 = 2,
  BarCodeCode93 = 3,
  BarCodePostnet = 4,
  BarCodeI2of5 = 5,
  BarCodeCodabar = 6,
};

// One bar code with an optional description above the bars and the message printed
// under them, drawn into a two-colour bitmap of its own and copied onto an image
// centred on a point. Set the properties (NarrowBarWidth before Ratio, which reads it),
// call GenerateBarCode, then Render as often as needed. Lengths are pixels.
class CBarCode {
 public:
  CBarCode() = default;
  CBarCode(const CBarCode&) = delete;
  CBarCode& operator=(const CBarCode&) = delete;

  // The caller owns the fonts; null uses the device context's default font.
  void SetMessageFont(platform::FontHandle font) { messageFont_ = font; }
  void SetDescriptionFont(platform::FontHandle font) { descriptionFont_ = font; }
  void SetMesDist(int32_t v) { mesDist_ = v; }
  void SetDesDist(int32_t v) { desDist_ = v; }
  const std::string& Message() const { return message_; }
  void SetMessage(std::string v) { message_ = std::move(v); }
  int32_t BarCodeType() const { return barCodeType_; }
  void SetBarCodeType(int32_t v) { barCodeType_ = v; }
  int32_t NarrowBarWidth() const { return narrowBarWidth_; }
  void SetNarrowBarWidth(int32_t v) { narrowBarWidth_ = v; }
  // Wide elements as a multiple of the narrow width at the moment of writing; a ratio
  // below 2 gives twice the narrow width, so that wide elements never vanish.
  int32_t Ratio() const;
  void SetRatio(int32_t v);
  int32_t WideBarWidth() const { return wideBarWidth_; }
  int32_t BarHeight() const { return barHeight_; }
  void SetBarHeight(int32_t v) { barHeight_ = v; }
  // The symbol between two quiet zones; also kept as TotalWidth.
  int32_t BarWidth();
  int32_t TotalWidth() const { return totalWidth_; }
  int32_t LeftSpace() const { return leftSpace_; }
  void SetLeftSpace(int32_t v) { leftSpace_ = v; }
  const std::string& BarDescription() const { return barDescription_; }
  void SetBarDescription(std::string v) { barDescription_ = std::move(v); }
  void SetGuardbarHeight(int32_t v) { guardbarHeight_ = v; }

  // Draws the bitmap for the current settings; a bitmap of the same size is reused and
  // cleared first.
  void GenerateBarCode();
  // Copies the bitmap onto the image with its centre at (destX, destY), clipped.
  void Render(CImage& img, int32_t destX, int32_t destY) const;
  // The EAN/UPC left-hand odd-parity pattern of a digit.
  std::string RetrieveLeftPattern(int32_t digit) const;

  // The last generated bitmap (null before the first), its top-left pixel (0, 0).
  const platform::DibSection* Bitmap() const { return bitmap_.get(); }
  int32_t BarTop() const { return barTop_; }
  // The text actually encoded and printed: an odd-length Interleaved 2 of 5 message
  // gets a leading "0", Codabar without start and stop letters is wrapped in "A" .. "B".
  std::string EncodedMessage() const;
  // The quiet zone drawn on each side: LeftSpace, grown to the symbology's minimum.
  int32_t QuietSpace() const;

 private:
  int32_t Narrow() const { return narrowBarWidth_ < 1 ? 1 : narrowBarWidth_; }
  int32_t ComputeBarWidth(std::string_view ansi) const;
  void DrawPattern(std::string_view pattern, int32_t mode);
  // Step 9: the elements; false for EAN-13 and UPC-A of the wrong length (no message row).
  bool DrawBars(std::string_view ansi);
  void DrawMessageRow(std::string_view ansi, int32_t y);
  void DrawText(int32_t x, int32_t y, std::string_view ansi);

  std::string message_, barDescription_;
  int32_t barCodeType_ = BarCodeEAN13;
  int32_t narrowBarWidth_ = 1, wideBarWidth_ = 0, totalWidth_ = 0, barHeight_ = 0, leftSpace_ = 4;
  int32_t guardbarHeight_ = 8, barTop_ = 0, originX_ = 0, desDist_ = 1, mesDist_ = 1;
  platform::Rect drawRect_;
  platform::FontHandle messageFont_ = nullptr, descriptionFont_ = nullptr;
  int32_t messageWidth_ = 0, messageHeight_ = 0, descriptionWidth_ = 0, descriptionHeight_ = 0;
  platform::Dc memDc_;
  std::unique_ptr<platform::DibSection> bitmap_;
  int32_t bitmapWidth_ = 0, bitmapHeight_ = 0;
};
