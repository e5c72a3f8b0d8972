#pragma once
#include <cstdint>

#include "settings/param_spec.h"

// The rows of the settings record: section, key, default and the values a stored
// text may take. Key names stand letter for letter as stored files hold them
// ("Ellicpt", "Torlance", "Contious", "Form", "Bucker", "Borad"). The variables of
// app_settings.h start from these defaults and loading falls back to them.
namespace AppSettings::Rows {

using Params::AnyLong, Params::Boolean, Params::Choice, Params::Color, Params::Integer, Params::Text;

// The blend-mode list's rows, without its separator rows 2, 8, 14, 22 and 27.
inline constexpr int32_t kBlendModes[] = {0,  1,  3,  4,  5,  6,  7,  9,  10, 11, 12, 13, 15, 16,
                                          17, 18, 19, 20, 21, 23, 24, 25, 26, 28, 29, 30, 31};
// The grid-colour list's rows, without its separator rows 1 and 5.
inline constexpr int32_t kCheckBoardGridTypes[] = {0, 2, 3, 4, 6, 7, 8, 9, 10};
// Cell sizes the preferences offer (0: no checkerboard).
inline constexpr int32_t kCheckBoardSizes[] = {0, 4, 8, 16};
// Swatch and recent-file counts beyond these come only from a damaged file.
inline constexpr int32_t kMostSwatches = 65536;
inline constexpr int32_t kMostRecentFiles = 16;

// ---- ToolbarSetting: tool options (the paint bucket's fill content has a section of its own) ----
inline constexpr ParamSpec RectCombineMode = Integer("ToolbarSetting", "RectCombineMode", 0, 0, 3);
inline constexpr ParamSpec RectFeatherRadius = Integer("ToolbarSetting", "RectFeatherRadius", 32, 0, 250);
inline constexpr ParamSpec RectStyle = Integer("ToolbarSetting", "RectStyle", 0, 0, 2);
inline constexpr ParamSpec FixedRatioRectWidth = Integer("ToolbarSetting", "FixedRatioRectWidth", 1, 1, 9999);
inline constexpr ParamSpec FixedRatioRectHeight = Integer("ToolbarSetting", "FixedRatioRectHeight", 1, 1, 9999);
inline constexpr ParamSpec FixedRectWidth = Integer("ToolbarSetting", "FixedRectWidth", 64, 1, 9999);
inline constexpr ParamSpec FixedRectHeight = Integer("ToolbarSetting", "FixedRectHeight", 64, 1, 9999);
inline constexpr ParamSpec EllipseCombineMode = Integer("ToolbarSetting", "EllicptCombineMode", 0, 0, 3);
inline constexpr ParamSpec EllipseFeatherRadius = Integer("ToolbarSetting", "EllicptFeatherRadius", 32, 0, 250);
inline constexpr ParamSpec EllipseAntiAlias = Boolean("ToolbarSetting", "EllicptAntiAlias", true);
inline constexpr ParamSpec EllipseStyle = Integer("ToolbarSetting", "EllicptStyle", 0, 0, 2);
inline constexpr ParamSpec FixedRatioEllipseWidth = Integer("ToolbarSetting", "FixedRatioEllicptWidth", 1, 1, 9999);
inline constexpr ParamSpec FixedRatioEllipseHeight = Integer("ToolbarSetting", "FixedRatioEllicptHeight", 1, 1, 9999);
inline constexpr ParamSpec FixedEllipseWidth = Integer("ToolbarSetting", "FixedEllicptWidth", 64, 1, 9999);
inline constexpr ParamSpec FixedEllipseHeight = Integer("ToolbarSetting", "FixedEllicptHeight", 64, 1, 9999);
inline constexpr ParamSpec PolyCombineMode = Integer("ToolbarSetting", "PolyCombineMode", 0, 0, 3);
inline constexpr ParamSpec PolyFeatherRadius = Integer("ToolbarSetting", "PolyFeatherRadius", 32, 0, 250);
inline constexpr ParamSpec PolyAntiAlias = Boolean("ToolbarSetting", "PolyAntiAlias", true);
inline constexpr ParamSpec PolyFillMode = Integer("ToolbarSetting", "PolyFillMode", 0, 0, 1);
inline constexpr ParamSpec LassoCombineMode = Integer("ToolbarSetting", "LassoCombineMode", 0, 0, 3);
inline constexpr ParamSpec LassoFeatherRadius = Integer("ToolbarSetting", "LassoFeatherRadius", 32, 0, 250);
inline constexpr ParamSpec LassoAntiAlias = Boolean("ToolbarSetting", "LassoAntiAlias", true);
inline constexpr ParamSpec LassoFillMode = Integer("ToolbarSetting", "LassoFillMode", 0, 0, 1);
inline constexpr ParamSpec RowAndColCombineMode = Integer("ToolbarSetting", "RowAndColCombineMode", 0, 0, 3);
inline constexpr ParamSpec RowColShape = Integer("ToolbarSetting", "RowColShape", 1, 0, 2);
inline constexpr ParamSpec MagicWandCombineMode = Integer("ToolbarSetting", "MagicWandCombineMode", 0, 0, 3);
inline constexpr ParamSpec MagicWandFeatherRadius = Integer("ToolbarSetting", "MagicWandFeatherRadius", 32, 0, 250);
inline constexpr ParamSpec MagicWandAntiAlias = Boolean("ToolbarSetting", "MagicWandAntiAlias", true);
inline constexpr ParamSpec MagicWandTolerance = Integer("ToolbarSetting", "MagicWandTorlance", 32, 0, 255);
inline constexpr ParamSpec MagicWandContiguous = Boolean("ToolbarSetting", "MagicWandContious", true);
inline constexpr ParamSpec MagicSampleFromAllLayer = Boolean("ToolbarSetting", "MagicSampleFormAllLayer", false);
inline constexpr ParamSpec ZoomMode = Integer("ToolbarSetting", "ZoomMode", 0, 0, 1);
inline constexpr ParamSpec AdjustWindow = Boolean("ToolbarSetting", "AdjustWindow", false);
inline constexpr ParamSpec IgnorePanel = Boolean("ToolbarSetting", "IgnorePanel", false);
inline constexpr ParamSpec SampleSize = Integer("ToolbarSetting", "SampleSize", 0, 0, 2);
inline constexpr ParamSpec GradientMode = Integer("ToolbarSetting", "GradientMode", 0, 0, 4);
inline constexpr ParamSpec GradientBlendMode = Choice("ToolbarSetting", "GradientBlendMode", 0, kBlendModes);
inline constexpr ParamSpec GradientOpacity = Integer("ToolbarSetting", "GradientOpacity", 100, 0, 100);
inline constexpr ParamSpec GradientInvert = Boolean("ToolbarSetting", "GradientInvert", false);
inline constexpr ParamSpec GradientDither = Boolean("ToolbarSetting", "GradientDither", false);
inline constexpr ParamSpec GradientUseTransparent = Boolean("ToolbarSetting", "GradientUseTransparent", true);
inline constexpr ParamSpec GradientEdges = Integer("ToolbarSetting", "GradientEdges", 4, 3, 32);
inline constexpr ParamSpec PaintBucketBlendMode = Choice("ToolbarSetting", "PaintBucketBlendMode", 0, kBlendModes);
inline constexpr ParamSpec PaintBucketOpacity = Integer("ToolbarSetting", "PaintBuckerOpacity", 100, 0, 100);
inline constexpr ParamSpec PaintBucketTolerance = Integer("ToolbarSetting", "PaintBucketTorlance", 32, 0, 255);
inline constexpr ParamSpec PaintBucketContiguous = Boolean("ToolbarSetting", "PaintBucketContious", true);
inline constexpr ParamSpec PaintSampleFromAllLayer = Boolean("ToolbarSetting", "PaintSampleFormAllLayer", false);
inline constexpr ParamSpec PaintBucketFillContent = Integer("PaintBucketFillContent", "PaintBucketFillContent", 0, 0, 1);

// ---- SystemOutLook, SystemColor, CommonDialog, InfoPanel, ColorPanel ----
inline constexpr ParamSpec LastSelectedTool = Integer("SystemOutLook", "LastSelectedTool", 0, 0, 12);
inline constexpr ParamSpec LastSelectedTabOne = Integer("SystemOutLook", "LastSelectedTabOne", 0, -32768, 32767);
inline constexpr ParamSpec LastSelectedTabTwo = Integer("SystemOutLook", "LastSelectedTabTwo", 0, 0, 1);
inline constexpr ParamSpec SystemBackColor = Color("SystemColor", "SystemBackColor", 0xFFFFFF);
inline constexpr ParamSpec SystemForeColor = Color("SystemColor", "SystemForeColor", 0x000000);
inline constexpr ParamSpec OpenFileViewMode = AnyLong("CommonDialog", "OpenFileViewMode", 28715);
inline constexpr ParamSpec OpenFileFormatIndex = Integer("CommonDialog", "OpenFileFormatIndex", 0, 0, 1000);
inline constexpr ParamSpec SelectedModeOne = Integer("InfoPanel", "SelectedModeOne", 1, 0, 5);
inline constexpr ParamSpec SelectedModeTwo = Integer("InfoPanel", "SelectedModeTwo", 4, 0, 5);
inline constexpr ParamSpec ColorPanelColorType = Integer("ColorPanel", "ColorPanelColorType", 1, 0, 3);
inline constexpr ParamSpec ColorPanelSpectrumType = Integer("ColorPanel", "ColorPanelSpectrumType", 0, 0, 3);
inline constexpr ParamSpec ColorPanelForeColorSelected = Boolean("ColorPanel", "ColorPanelForeColorSelected", true);

// ---- SystemSetting: the preferences ----
inline constexpr ParamSpec MaxHistoryStep = Integer("SystemSetting", "MaxHistoryStep", 20, 4, 32);
inline constexpr ParamSpec MaxOpenFileCount = Integer("SystemSetting", "MaxOpenFileCount", 8, 4, 16);
inline constexpr ParamSpec ShowPromptSaveNotSupported = Boolean("SystemSetting", "ShowPromptSaveNotSupported", false);
inline constexpr ParamSpec ShowPromptChangeToGrayMode = Boolean("SystemSetting", "ShowPromptChangeToGrayMode", true);
inline constexpr ParamSpec Ignore24Alpha = Boolean("SystemSetting", "Ignore24Alpha", false);
inline constexpr ParamSpec CheckBoardFirstColor = Color("SystemSetting", "CheckBoardFirstColor", 0xFFFFFF);
inline constexpr ParamSpec CheckBoardSecondColor = Color("SystemSetting", "CheckBoardSecondColor", 0xC0C0C0);
inline constexpr ParamSpec CheckBoardGridType = Choice("SystemSetting", "CheckBoardGridType", 2, kCheckBoardGridTypes);
inline constexpr ParamSpec CheckBoardGridSize = Integer("SystemSetting", "CheckBoardGridSize", 2, 0, 3);
inline constexpr ParamSpec CheckBoardSize = Choice("SystemSetting", "CheckBoradSize", 8, kCheckBoardSizes);
inline constexpr ParamSpec MarchingAntStartPos = Integer("SystemSetting", "MarchingAntStartPos", 0, 0, 3);
inline constexpr ParamSpec MarchingAntColorOne = Color("SystemSetting", "MarchingAntColorOne", 0xFFFFFF);
inline constexpr ParamSpec MarchingAntColorTwo = Color("SystemSetting", "MarchingAntColorTwo", 0x000000);
inline constexpr ParamSpec RGBWorkingSpace = Integer("SystemSetting", "RGBWorkingSpace", 0, 0, 4);
inline constexpr ParamSpec CheckBmp32or16Alpha = Boolean("SystemSetting", "CheckBmp32or16Alpha", true);
inline constexpr ParamSpec IgnoreExif = Boolean("SystemSetting", "IgnoreExif", false);
inline constexpr ParamSpec UseUpperCase = Boolean("SystemSetting", "UseUpperCase", false);
// Megabytes all snapshots of one document's history may hold; 0: a quarter of the
// memory free when the program started.
inline constexpr ParamSpec HistoryMemoryMB = Integer("SystemSetting", "HistoryMemoryMB", 0, 0, 1 << 24);

// ---- HistoryDocument, ColorPatch ----
inline constexpr ParamSpec MaxHistoryListCount = Integer("HistoryDocument", "MaxHistoryListCount", 8, 4, 16);
inline constexpr ParamSpec SwatchViewStyle = Integer("ColorPatch", "ViewStyle", 0, 0, 3);

// ---- The main window's own keys; the navigator colour is read, never written ----
inline constexpr ParamSpec ColorActiveTab = Integer("Color", "ActiveTab", 0, 0, 1);
inline constexpr ParamSpec PanAndInfoActiveTab = Integer("PanAndInfo", "ActiveTab", 0, 0, 2);
inline constexpr ParamSpec HistShowStatistics = Boolean("HistGram", "ShowStatistics", true);
inline constexpr ParamSpec HistViewMode = Integer("HistGram", "HistViewMode", 0, 0, 2);
inline constexpr ParamSpec HistUseOriginalColor = Boolean("HistGram", "UseOriginalColor", false);
inline constexpr ParamSpec NavigatorBorderColor = Color("Navigator", "BorderColor", 0x0000FF);

// ---- Numbered keys: "ColorList" + i, "ColorName" + i from 0, "FileName" + i from 1 ----
inline constexpr ParamSpec SwatchCount = Integer("ColorPatch", "ColorCount", 0, 0, kMostSwatches);
inline constexpr ParamSpec SwatchColor = Color("ColorPatch", "ColorList", 0x000000);
inline constexpr ParamSpec SwatchName = Text("ColorPatch", "ColorName", "颜色");
inline constexpr ParamSpec RecentFileCount = Integer("HistoryDocument", "FileCount", 0, 0, kMostRecentFiles);
inline constexpr ParamSpec RecentFileName = Text("HistoryDocument", "FileName", "");

// ---- GradientEditor: the current gradient, ARGB colours and positions 0 to 1 ----
// Written by the gradient editor; black to white when nothing (or nothing readable) is stored.
inline constexpr ParamSpec GradientColors = Text("GradientEditor", "StrColor", "-16777216,-1");
inline constexpr ParamSpec GradientPositions = Text("GradientEditor", "StrPosition", "0,1");

}  // namespace AppSettings::Rows
