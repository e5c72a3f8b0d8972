#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/colors.h"

// Process-wide settings that the image code, the readers and the writers consult.
// They are loaded from the settings store at start-up, edited by the preferences
// dialog and written back at exit; until then they hold their defaults.
namespace AppSettings {

// ---- ToolbarSetting: tool options ----
inline int16_t RectCombineMode = 0;
inline int32_t RectFeatherRadius = 32;
inline int32_t RectStyle = 0;
inline int32_t FixedRatioRectWidth = 1;
inline int32_t FixedRatioRectHeight = 1;
inline int32_t FixedRectWidth = 64;
inline int32_t FixedRectHeight = 64;
inline int16_t EllipseCombineMode = 0;
inline int32_t EllipseFeatherRadius = 32;
inline bool EllipseAntiAlias = true;
inline int32_t EllipseStyle = 0;
inline int32_t FixedRatioEllipseWidth = 1;
inline int32_t FixedRatioEllipseHeight = 1;
inline int32_t FixedEllipseWidth = 64;
inline int32_t FixedEllipseHeight = 64;
inline int16_t PolyCombineMode = 0;
inline int32_t PolyFeatherRadius = 32;
inline bool PolyAntiAlias = true;
inline int32_t PolyFillMode = 0;
inline int16_t LassoCombineMode = 0;
inline int32_t LassoFeatherRadius = 32;
inline bool LassoAntiAlias = true;
inline int32_t LassoFillMode = 0;
inline int16_t RowAndColCombineMode = 0;
inline int32_t RowColShape = 1;
inline int16_t MagicWandCombineMode = 0;
inline int32_t MagicWandFeatherRadius = 32;
inline bool MagicWandAntiAlias = true;
inline int32_t MagicWandTolerance = 32;
inline bool MagicWandContiguous = true;
inline bool MagicSampleFromAllLayer = false;
inline int16_t ZoomMode = 0;
inline bool AdjustWindow = false;
inline bool IgnorePanel = false;
inline int32_t SampleSize = 0;
inline int16_t GradientMode = 0;
inline int32_t GradientBlendMode = 0;
inline int32_t GradientOpacity = 100;
inline bool GradientInvert = false;
inline bool GradientDither = false;
inline bool GradientUseTransparent = true;
inline int32_t GradientEdges = 4;
inline int32_t PaintBucketBlendMode = 0;
inline int32_t PaintBucketOpacity = 100;
inline int32_t PaintBucketTolerance = 32;
inline bool PaintBucketContiguous = true;
inline bool PaintSampleFromAllLayer = false;
inline int32_t PaintBucketFillContent = 0;

// ---- SystemOutLook, SystemColor, CommonDialog, InfoPanel, ColorPanel ----
inline int16_t LastSelectedTool = 0;
inline int16_t LastSelectedTabOne = 0;
inline int16_t LastSelectedTabTwo = 0;
inline COLORREF SystemBackColor = 0xFFFFFF;
inline COLORREF SystemForeColor = 0x000000;
inline int32_t OpenFileViewMode = 28715;
inline int32_t OpenFileFormatIndex = 0;
inline int32_t SelectedModeOne = 1;
inline int32_t SelectedModeTwo = 4;
inline int32_t ColorPanelColorType = 1;
inline int32_t ColorPanelSpectrumType = 0;
inline bool ColorPanelForeColorSelected = true;

// ---- SystemSetting: the preferences ----
inline int32_t MaxHistoryStep = 20;
inline int32_t MaxOpenFileCount = 8;
inline bool ShowPromptSaveNotSupported = false;
inline bool ShowPromptChangeToGrayMode = true;
inline bool Ignore24Alpha = false;
inline COLORREF CheckBoardFirstColor = 0xFFFFFF;
inline COLORREF CheckBoardSecondColor = 0xC0C0C0;
inline int32_t CheckBoardGridType = 2;
inline int32_t CheckBoardGridSize = 2;
inline int32_t CheckBoardSize = 8;
inline int32_t MarchingAntStartPos = 0;
inline COLORREF MarchingAntColorOne = 0xFFFFFF;
inline COLORREF MarchingAntColorTwo = 0x000000;
inline int32_t RGBWorkingSpace = 0;
inline bool CheckBmp32or16Alpha = true;
inline bool IgnoreExif = false;
inline bool UseUpperCase = false;
// Megabytes all snapshots of one document's history may hold; 0: a quarter of the
// memory free when the program started.
inline int32_t HistoryMemoryMB = 0;

// ---- HistoryDocument, ColorPatch ----
inline int32_t MaxHistoryListCount = 8;
inline std::vector<COLORREF> SwatchColors;
inline std::vector<std::string> SwatchNames;
inline int32_t SwatchCount = 0;
inline int32_t SwatchViewStyle = 0;

// ---- GradientEditor: the current gradient (ARGB stops at positions 0 to 1) ----
inline std::vector<int32_t> GradientColors = {-16777216, -1};
inline std::vector<float> GradientPositions = {0.0f, 1.0f};

// ---- Kept for the main window ----
inline int16_t ColorActiveTab = 0;
inline int16_t PanAndInfoActiveTab = 0;
inline bool HistShowStatistics = true;
inline int32_t HistViewMode = 0;
inline bool HistUseOriginalColor = false;
inline std::vector<std::string> RecentFiles;  // newest first
inline COLORREF NavigatorBorderColor = 0x0000FF;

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
