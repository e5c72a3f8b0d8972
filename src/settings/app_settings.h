#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/colors.h"
#include "settings/app_setting_rows.h"

// Process-wide settings that the image code, the readers and the writers consult.
// They are loaded from the settings store at start-up, edited by the preferences
// dialog and written back at exit; until then they hold their defaults, which are
// those of their rows (app_setting_rows.h).
namespace AppSettings {

// ---- ToolbarSetting: tool options ----
inline int16_t RectCombineMode = Rows::RectCombineMode.IntDefault();
inline int32_t RectFeatherRadius = Rows::RectFeatherRadius.IntDefault();
inline int32_t RectStyle = Rows::RectStyle.IntDefault();
inline int32_t FixedRatioRectWidth = Rows::FixedRatioRectWidth.IntDefault();
inline int32_t FixedRatioRectHeight = Rows::FixedRatioRectHeight.IntDefault();
inline int32_t FixedRectWidth = Rows::FixedRectWidth.IntDefault();
inline int32_t FixedRectHeight = Rows::FixedRectHeight.IntDefault();
inline int16_t EllipseCombineMode = Rows::EllipseCombineMode.IntDefault();
inline int32_t EllipseFeatherRadius = Rows::EllipseFeatherRadius.IntDefault();
inline bool EllipseAntiAlias = Rows::EllipseAntiAlias.BoolDefault();
inline int32_t EllipseStyle = Rows::EllipseStyle.IntDefault();
inline int32_t FixedRatioEllipseWidth = Rows::FixedRatioEllipseWidth.IntDefault();
inline int32_t FixedRatioEllipseHeight = Rows::FixedRatioEllipseHeight.IntDefault();
inline int32_t FixedEllipseWidth = Rows::FixedEllipseWidth.IntDefault();
inline int32_t FixedEllipseHeight = Rows::FixedEllipseHeight.IntDefault();
inline int16_t PolyCombineMode = Rows::PolyCombineMode.IntDefault();
inline int32_t PolyFeatherRadius = Rows::PolyFeatherRadius.IntDefault();
inline bool PolyAntiAlias = Rows::PolyAntiAlias.BoolDefault();
inline int32_t PolyFillMode = Rows::PolyFillMode.IntDefault();
inline int16_t LassoCombineMode = Rows::LassoCombineMode.IntDefault();
inline int32_t LassoFeatherRadius = Rows::LassoFeatherRadius.IntDefault();
inline bool LassoAntiAlias = Rows::LassoAntiAlias.BoolDefault();
inline int32_t LassoFillMode = Rows::LassoFillMode.IntDefault();
inline int16_t RowAndColCombineMode = Rows::RowAndColCombineMode.IntDefault();
inline int32_t RowColShape = Rows::RowColShape.IntDefault();
inline int16_t MagicWandCombineMode = Rows::MagicWandCombineMode.IntDefault();
inline int32_t MagicWandFeatherRadius = Rows::MagicWandFeatherRadius.IntDefault();
inline bool MagicWandAntiAlias = Rows::MagicWandAntiAlias.BoolDefault();
inline int32_t MagicWandTolerance = Rows::MagicWandTolerance.IntDefault();
inline bool MagicWandContiguous = Rows::MagicWandContiguous.BoolDefault();
inline bool MagicSampleFromAllLayer = Rows::MagicSampleFromAllLayer.BoolDefault();
inline int16_t ZoomMode = Rows::ZoomMode.IntDefault();
inline bool AdjustWindow = Rows::AdjustWindow.BoolDefault();
inline bool IgnorePanel = Rows::IgnorePanel.BoolDefault();
inline int32_t SampleSize = Rows::SampleSize.IntDefault();
inline int16_t GradientMode = Rows::GradientMode.IntDefault();
inline int32_t GradientBlendMode = Rows::GradientBlendMode.IntDefault();
inline int32_t GradientOpacity = Rows::GradientOpacity.IntDefault();
inline bool GradientInvert = Rows::GradientInvert.BoolDefault();
inline bool GradientDither = Rows::GradientDither.BoolDefault();
inline bool GradientUseTransparent = Rows::GradientUseTransparent.BoolDefault();
inline int32_t GradientEdges = Rows::GradientEdges.IntDefault();
inline int32_t PaintBucketBlendMode = Rows::PaintBucketBlendMode.IntDefault();
inline int32_t PaintBucketOpacity = Rows::PaintBucketOpacity.IntDefault();
inline int32_t PaintBucketTolerance = Rows::PaintBucketTolerance.IntDefault();
inline bool PaintBucketContiguous = Rows::PaintBucketContiguous.BoolDefault();
inline bool PaintSampleFromAllLayer = Rows::PaintSampleFromAllLayer.BoolDefault();
inline int32_t PaintBucketFillContent = Rows::PaintBucketFillContent.IntDefault();

// ---- SystemOutLook, SystemColor, CommonDialog, InfoPanel, ColorPanel ----
inline int16_t LastSelectedTool = Rows::LastSelectedTool.IntDefault();
inline int16_t LastSelectedTabOne = Rows::LastSelectedTabOne.IntDefault();
inline int16_t LastSelectedTabTwo = Rows::LastSelectedTabTwo.IntDefault();
inline COLORREF SystemBackColor = Rows::SystemBackColor.IntDefault();
inline COLORREF SystemForeColor = Rows::SystemForeColor.IntDefault();
inline int32_t OpenFileViewMode = Rows::OpenFileViewMode.IntDefault();
inline int32_t OpenFileFormatIndex = Rows::OpenFileFormatIndex.IntDefault();
inline int32_t SelectedModeOne = Rows::SelectedModeOne.IntDefault();
inline int32_t SelectedModeTwo = Rows::SelectedModeTwo.IntDefault();
inline int32_t ColorPanelColorType = Rows::ColorPanelColorType.IntDefault();
inline int32_t ColorPanelSpectrumType = Rows::ColorPanelSpectrumType.IntDefault();
inline bool ColorPanelForeColorSelected = Rows::ColorPanelForeColorSelected.BoolDefault();

// ---- SystemSetting: the preferences ----
inline int32_t MaxHistoryStep = Rows::MaxHistoryStep.IntDefault();
inline int32_t MaxOpenFileCount = Rows::MaxOpenFileCount.IntDefault();
inline bool ShowPromptSaveNotSupported = Rows::ShowPromptSaveNotSupported.BoolDefault();
inline bool ShowPromptChangeToGrayMode = Rows::ShowPromptChangeToGrayMode.BoolDefault();
inline bool Ignore24Alpha = Rows::Ignore24Alpha.BoolDefault();
inline COLORREF CheckBoardFirstColor = Rows::CheckBoardFirstColor.IntDefault();
inline COLORREF CheckBoardSecondColor = Rows::CheckBoardSecondColor.IntDefault();
inline int32_t CheckBoardGridType = Rows::CheckBoardGridType.IntDefault();
inline int32_t CheckBoardGridSize = Rows::CheckBoardGridSize.IntDefault();
inline int32_t CheckBoardSize = Rows::CheckBoardSize.IntDefault();
inline int32_t MarchingAntStartPos = Rows::MarchingAntStartPos.IntDefault();
inline COLORREF MarchingAntColorOne = Rows::MarchingAntColorOne.IntDefault();
inline COLORREF MarchingAntColorTwo = Rows::MarchingAntColorTwo.IntDefault();
inline int32_t RGBWorkingSpace = Rows::RGBWorkingSpace.IntDefault();
inline bool CheckBmp32or16Alpha = Rows::CheckBmp32or16Alpha.BoolDefault();
inline bool IgnoreExif = Rows::IgnoreExif.BoolDefault();
inline bool UseUpperCase = Rows::UseUpperCase.BoolDefault();
inline int32_t HistoryMemoryMB = Rows::HistoryMemoryMB.IntDefault();

// ---- HistoryDocument, ColorPatch ----
inline int32_t MaxHistoryListCount = Rows::MaxHistoryListCount.IntDefault();
inline std::vector<COLORREF> SwatchColors;
inline std::vector<std::string> SwatchNames;
inline int32_t SwatchCount = Rows::SwatchCount.IntDefault();
inline int32_t SwatchViewStyle = Rows::SwatchViewStyle.IntDefault();

// ---- GradientEditor: the current gradient (ARGB stops at positions 0 to 1) ----
struct Gradient {
  std::vector<int32_t> Colors;
  std::vector<float> Positions;
};
// The gradient of a stored colour text and position text: at least two stops, as many
// colours as positions, positions rising from 0 to 1. Nothing when the texts break that.
std::optional<Gradient> ReadGradient(std::string_view colorText, std::string_view positionText);
// The gradient of the rows' default texts.
Gradient DefaultGradient();
inline std::vector<int32_t> GradientColors = DefaultGradient().Colors;
inline std::vector<float> GradientPositions = DefaultGradient().Positions;

// ---- Kept for the main window ----
inline int16_t ColorActiveTab = Rows::ColorActiveTab.IntDefault();
inline int16_t PanAndInfoActiveTab = Rows::PanAndInfoActiveTab.IntDefault();
inline bool HistShowStatistics = Rows::HistShowStatistics.BoolDefault();
inline int32_t HistViewMode = Rows::HistViewMode.IntDefault();
inline bool HistUseOriginalColor = Rows::HistUseOriginalColor.BoolDefault();
inline std::vector<std::string> RecentFiles;  // newest first
inline COLORREF NavigatorBorderColor = Rows::NavigatorBorderColor.IntDefault();

// One variable above with the row it is stored under. The navigator colour is read
// but never written back.
struct StoredSetting {
  const ParamRow* Row;
  std::variant<int16_t*, int32_t*, bool*> Variable;
  bool WrittenBack = true;
};
// Every variable kept under one key of its own (not the swatches, the recent files or
// the gradient), in the order they are written.
const std::vector<StoredSetting>& StoredSettings();
ParamValue ValueOf(const StoredSetting& setting);
void Assign(const StoredSetting& setting, const ParamValue& value);

// Puts every variable above back to its default.
void ResetToDefaults();

// Fills every variable from the settings store; missing, unreadable or out-of-range
// values take their defaults. With no stored swatches the default set is used.
void LoadSettings();
void LoadGradientSettings();
// Writes every variable the program keeps between runs back to the store, in one
// write. The gradient is written by the gradient editor, not here.
void SaveSettings();

}  // namespace AppSettings
