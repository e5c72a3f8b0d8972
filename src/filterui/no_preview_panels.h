#pragma once
#include <array>
#include <cstdint>
#include <span>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace adjust_ui {
class PictureBox;
}
namespace controls {
class Slider;
class TextBox;
class XpCombox;
}  // namespace controls

namespace filterui {

// The controls of the filter dialog without preview, each named as the dialog's handlers
// and the tests know it (objectName "TxtCof(3)", "OptRepeat(1)"...). The panels are
// built once, hidden; a filter's set-up shows its own.
struct NoPreviewControls {
  std::array<QWidget*, 12> PicPanel{};
  QWidget* PicButton = nullptr;
  QPushButton* CmdOk = nullptr;
  QPushButton* CmdCancel = nullptr;
  adjust_ui::PictureBox* PicCurve = nullptr;
  QFrame* ShpBorder13 = nullptr;
  QFrame* ShpBorder14 = nullptr;

  // Dice portrait.
  std::array<QRadioButton*, 3> OptGridSize{};
  QCheckBox* ChkShowGrid = nullptr;
  // Render keys.
  std::array<QLabel*, 7> LblCloud{};
  controls::TextBox* TxtOne = nullptr;
  controls::TextBox* TxtTwo = nullptr;
  controls::Slider* SliderOne = nullptr;
  controls::Slider* SliderTwo = nullptr;
  QCheckBox* ChkUseRealColor = nullptr;
  QWidget* PicBlend = nullptr;
  controls::XpCombox* CmbBlendMode = nullptr;
  QPushButton* CmdSeed = nullptr;
  controls::TextBox* TxtOpacity = nullptr;
  // Map filters.
  controls::TextBox* TxtHorization = nullptr;
  controls::TextBox* TxtVertical = nullptr;
  std::array<QRadioButton*, 2> OptStretch{};
  std::array<QRadioButton*, 2> OptRepeat{};
  // Offset.
  controls::TextBox* TxtHori = nullptr;
  controls::TextBox* TxtVert = nullptr;
  controls::Slider* SliderHori = nullptr;
  controls::Slider* SliderVert = nullptr;
  std::array<QRadioButton*, 3> OptArea{};
  // Kernel.
  std::array<controls::TextBox*, 25> TxtCof{};
  controls::TextBox* TxtDivider = nullptr;
  controls::TextBox* TxtOffset = nullptr;
  // Video.
  std::array<QRadioButton*, 9> OptPatternMode{};
  QCheckBox* ChkAdditive = nullptr;
  QCheckBox* ChkRotated = nullptr;
  // Fractal.
  adjust_ui::PictureBox* PicFractal = nullptr;
  controls::XpCombox* CmbType = nullptr;
  // De-interlace.
  std::array<QRadioButton*, 2> OptEven{};
  std::array<QRadioButton*, 2> OptCopy{};
  // Bar code.
  QComboBox* CmbBarCode = nullptr;
  QLineEdit* TxtBarText = nullptr;
  QPushButton* CmdMessageFont = nullptr;
  controls::TextBox* TxtLabelToBar = nullptr;
  QLineEdit* TxtRemark = nullptr;
  QPushButton* CmdRemarkText = nullptr;
  controls::TextBox* TxtRemarkToBar = nullptr;
  controls::TextBox* TxtBarHeight = nullptr;
  controls::TextBox* TxtThinBarWidth = nullptr;
  controls::TextBox* TxtRatio = nullptr;
  controls::TextBox* TxtPosX = nullptr;
  controls::TextBox* TxtPosY = nullptr;
  adjust_ui::PictureBox* PicCenter = nullptr;
  QPushButton* CmdRefresh = nullptr;
  // NTSC and PAL.
  std::array<QRadioButton*, 2> OptNPMode{};
  std::array<QRadioButton*, 2> OptNPAction{};
  // Shear.
  std::array<QRadioButton*, 2> OptShear{};
};

// Builds every control of the dialog on `window`, with its design values.
NoPreviewControls BuildNoPreviewControls(QWidget* window);

// The index of the checked button of a group, or -1.
int32_t CheckedIndex(std::span<QRadioButton* const> group);
// Checks button `index` of a group.
void Choose(std::span<QRadioButton* const> group, int32_t index);

}  // namespace filterui
