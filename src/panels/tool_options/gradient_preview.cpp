/*
 * Paints the current gradient over a checkerboard and shows it in the options bar. The board is
 * kept in checkBoard_ between calls, while each redraw copies it into a fresh work image, so the
 * gradient does not spoil the stored board.
 */
#include "panels/tool_options/gradient_preview.h"

#include "base/pixel_math.h"
#include "image/cimage.h"
#include "image/selection/cselection.h"
#include "image/utility_drawing.h"
#include "panels/tool_box/picture_box.h"
#include "panels/tool_options/options_bar.h"
#include "settings/app_settings.h"

namespace panels {

// The steps at 30 and 50 percent: 76.5 becomes 76 and 127.5 becomes 128, the even neighbour each
// time.
int32_t PreviewOpacity(int32_t percent) { return RoundHalfEven(percent * 255.0 / 100.0); }

CImagePtr PreviewCheckBoard(int32_t width, int32_t height) {
  auto board = std::make_shared<CImage>();
  if (!board->CreateNewImage(width, height, 32, 0)) return nullptr;
  Utility::DrawCheckBoard(*board->Hdc(), width, height, AppSettings::CheckBoardSize,
                          AppSettings::CheckBoardFirstColor, AppSettings::CheckBoardSecondColor);
  return board;
}

QImage GradientPreviewImage(const CImage& checkBoard) {
  using namespace AppSettings;
  CImage work;
  if (!work.CreateNewImage(checkBoard.Width(), checkBoard.Height(), 32, 0)) return QImage();
  CSelection whole;  // the default state: the whole image is worked on
  work.SetSelection(&whole);
  platform::Dc::BitBlt(*work.Hdc(), 0, 0, work.Width(), work.Height(), *checkBoard.Hdc(), 0, 0);
  work.CheckAlpha();
  work.FillGradient(0, 0, work.Width(), 0, GradientColors, GradientPositions, 0, 0, PreviewOpacity(GradientOpacity),
                    GradientInvert, GradientDither, GradientUseTransparent, 4);
  QImage shown = work.Hdc()->PaintView().convertToFormat(QImage::Format_RGB32);
  // The selection is detached first because whole, declared after work, is destroyed before it.
  work.SetSelection(nullptr);
  return shown;
}

void OptionsBar::DrawCheckBoard() { DrawGradientPreview(true); }

// A board that cannot be made leaves the picture on show as it was, and the null checkBoard_ makes
// the next call try again.
int32_t OptionsBar::DrawGradientPreview(bool forceUpdateCheckBoard) {
  const int32_t w = picGradientPreView_->width(), h = picGradientPreView_->height();
  if (forceUpdateCheckBoard || !checkBoard_) checkBoard_ = PreviewCheckBoard(w, h);
  if (!checkBoard_) return 0;
  const QImage shown = GradientPreviewImage(*checkBoard_);
  if (!shown.isNull()) picGradientPreView_->SetBacking(shown);
  return 0;
}

}  // namespace panels
