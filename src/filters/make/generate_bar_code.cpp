// The bar-code operation: one undoable step that draws a bar code onto the image.
#include "filters/filter_captions.h"
#include "filters/make/bar_code.h"
#include "image/cimage.h"
#include "image/ops/operation_frame.h"

bool CImage::GenerateBarCode(int32_t codeType, const std::string& message, int32_t mesDist,
                             const std::string& description, int32_t desDist, int32_t narrowBarWidth, int32_t ratio,
                             int32_t barHeight, int32_t leftSpace, platform::FontHandle mesFont,
                             platform::FontHandle desFont, int32_t x, int32_t y) {
  // "*" starts and stops a Code 39 symbol: inside the data it would end it early.
  if (codeType == BarCodeCode39 && message.find('*') != std::string::npos) return false;
  OperationScope scope(*this, FilterCaption("BarCode", CaptionAt::Operation), ChangeKind::Pixels);
  CBarCode code;
  code.SetBarCodeType(codeType);
  code.SetMessage(message);
  code.SetMesDist(mesDist);
  code.SetBarDescription(description);
  code.SetDesDist(desDist);
  code.SetBarHeight(barHeight);
  code.SetNarrowBarWidth(narrowBarWidth);
  code.SetRatio(ratio);
  code.SetLeftSpace(leftSpace);
  code.SetMessageFont(mesFont);
  code.SetDescriptionFont(desFont);
  code.GenerateBarCode();
  code.Render(*this, x, y);
  return true;
}
