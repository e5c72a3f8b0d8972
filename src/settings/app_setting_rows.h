/*
 * Fixes at compile time what each setting is called in the store, what it starts as and which
 * values are accepted. The builder decides the check: Integer takes a default, a lowest and a
 * highest value, Choice a default and a list, while AnyLong, Boolean, Color and Text take just a
 * default. The lists and limits stand first because the rows below name them. Section and key
 * together identify a value, so a key may occur in two sections, as ActiveTab does.
 */
#pragma once
#include <cstdint>

#include "settings/param_row.h"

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
// Equal to the highest value MaxHistoryListCount allows, so a list filled to that setting still
// has an acceptable count. Raising one without the other would break this.
inline constexpr int32_t kMostRecentFiles = 16;

// ---- ToolbarSetting: tool options (the paint bucket's fill content has a section of its own) ----
inline constexpr ParamRow RectCombineMode = Integer("ToolbarSetting", "RectCombineMode", 0, 0, 3);
// The five feather radii, here and for the ellipse, polygon, lasso and magic wand, share the
// default 32 and the range 0 to 250; keep them alike when changing one.
inline constexpr ParamRow RectFeatherRadius = Integer("ToolbarSetting", "RectFeatherRadius", 32, 0, 250);
inline constexpr ParamRow RectStyle = Integer("ToolbarSetting", "RectStyle", 0, 0, 2);
// The ratio starts as 1 to 1. Neither side may be 0, so dividing one by the other stays defined.
inline constexpr ParamRow FixedRatioRectWidth = Integer("ToolbarSetting", "FixedRatioRectWidth", 1, 1, 9999);
inline constexpr ParamRow FixedRatioRectHeight = Integer("ToolbarSetting", "FixedRatioRectHeight", 1, 1, 9999);
// The fixed size has keys of its own beside those of the ratio, so both pairs are kept at the same
// time.
inline constexpr ParamRow FixedRectWidth = Integer("ToolbarSetting", "FixedRectWidth", 64, 1, 9999);
inline constexpr ParamRow FixedRectHeight = Integer("ToolbarSetting", "FixedRectHeight", 64, 1, 9999);
// The C++ name is spelled differently from the key. Correcting the key would leave the value in
// existing files unfound, and the setting would go back to 0.
inline constexpr ParamRow EllipseCombineMode = Integer("ToolbarSetting", "EllicptCombineMode", 0, 0, 3);
inline constexpr ParamRow EllipseFeatherRadius = Integer("ToolbarSetting", "EllicptFeatherRadius", 32, 0, 250);
inline constexpr ParamRow EllipseAntiAlias = Boolean("ToolbarSetting", "EllicptAntiAlias", true);
inline constexpr ParamRow EllipseStyle = Integer("ToolbarSetting", "EllicptStyle", 0, 0, 2);
inline constexpr ParamRow FixedRatioEllipseWidth = Integer("ToolbarSetting", "FixedRatioEllicptWidth", 1, 1, 9999);
inline constexpr ParamRow FixedRatioEllipseHeight = Integer("ToolbarSetting", "FixedRatioEllicptHeight", 1, 1, 9999);
inline constexpr ParamRow FixedEllipseWidth = Integer("ToolbarSetting", "FixedEllicptWidth", 64, 1, 9999);
inline constexpr ParamRow FixedEllipseHeight = Integer("ToolbarSetting", "FixedEllicptHeight", 64, 1, 9999);
inline constexpr ParamRow PolyCombineMode = Integer("ToolbarSetting", "PolyCombineMode", 0, 0, 3);
inline constexpr ParamRow PolyFeatherRadius = Integer("ToolbarSetting", "PolyFeatherRadius", 32, 0, 250);
inline constexpr ParamRow PolyAntiAlias = Boolean("ToolbarSetting", "PolyAntiAlias", true);
inline constexpr ParamRow PolyFillMode = Integer("ToolbarSetting", "PolyFillMode", 0, 0, 1);
inline constexpr ParamRow LassoCombineMode = Integer("ToolbarSetting", "LassoCombineMode", 0, 0, 3);
inline constexpr ParamRow LassoFeatherRadius = Integer("ToolbarSetting", "LassoFeatherRadius", 32, 0, 250);
inline constexpr ParamRow LassoAntiAlias = Boolean("ToolbarSetting", "LassoAntiAlias", true);
inline constexpr ParamRow LassoFillMode = Integer("ToolbarSetting", "LassoFillMode", 0, 0, 1);
inline constexpr ParamRow RowAndColCombineMode = Integer("ToolbarSetting", "RowAndColCombineMode", 0, 0, 3);
// The default is the middle value, not the lowest: a missing key gives 1, so 0 can't be read as
// "not stored".
inline constexpr ParamRow RowColShape = Integer("ToolbarSetting", "RowColShape", 1, 0, 2);
inline constexpr ParamRow MagicWandCombineMode = Integer("ToolbarSetting", "MagicWandCombineMode", 0, 0, 3);
inline constexpr ParamRow MagicWandFeatherRadius = Integer("ToolbarSetting", "MagicWandFeatherRadius", 32, 0, 250);
inline constexpr ParamRow MagicWandAntiAlias = Boolean("ToolbarSetting", "MagicWandAntiAlias", true);
// The range is that of an 8-bit difference, 0 to 255, and the paint bucket's tolerance has the
// same one.
inline constexpr ParamRow MagicWandTolerance = Integer("ToolbarSetting", "MagicWandTorlance", 32, 0, 255);
inline constexpr ParamRow MagicWandContiguous = Boolean("ToolbarSetting", "MagicWandContious", true);
// The key has "Form" where the C++ name has "From", so a text search for one doesn't find the
// other.
inline constexpr ParamRow MagicSampleFromAllLayer = Boolean("ToolbarSetting", "MagicSampleFormAllLayer", false);
inline constexpr ParamRow ZoomMode = Integer("ToolbarSetting", "ZoomMode", 0, 0, 1);
inline constexpr ParamRow AdjustWindow = Boolean("ToolbarSetting", "AdjustWindow", false);
inline constexpr ParamRow IgnorePanel = Boolean("ToolbarSetting", "IgnorePanel", false);
inline constexpr ParamRow SampleSize = Integer("ToolbarSetting", "SampleSize", 0, 0, 2);
inline constexpr ParamRow GradientMode = Integer("ToolbarSetting", "GradientMode", 0, 0, 4);
// A list and not a range of 0 to 31, because a range would let the separator rows through: 3 and 9
// are accepted, 2 and 8 are not. That leaves 32 - 5 = 27 values.
inline constexpr ParamRow GradientBlendMode = Choice("ToolbarSetting", "GradientBlendMode", 0, kBlendModes);
inline constexpr ParamRow GradientOpacity = Integer("ToolbarSetting", "GradientOpacity", 100, 0, 100);
inline constexpr ParamRow GradientInvert = Boolean("ToolbarSetting", "GradientInvert", false);
inline constexpr ParamRow GradientDither = Boolean("ToolbarSetting", "GradientDither", false);
inline constexpr ParamRow GradientUseTransparent = Boolean("ToolbarSetting", "GradientUseTransparent", true);
// The lowest value is 3, so a stored 0, 1 or 2 is out of range here, though the mode rows accept
// them.
inline constexpr ParamRow GradientEdges = Integer("ToolbarSetting", "GradientEdges", 4, 3, 32);
inline constexpr ParamRow PaintBucketBlendMode = Choice("ToolbarSetting", "PaintBucketBlendMode", 0, kBlendModes);
// Only this key has "Bucker"; the bucket's other keys have "Bucket", so the keys can't be built
// from a common prefix.
inline constexpr ParamRow PaintBucketOpacity = Integer("ToolbarSetting", "PaintBuckerOpacity", 100, 0, 100);
inline constexpr ParamRow PaintBucketTolerance = Integer("ToolbarSetting", "PaintBucketTorlance", 32, 0, 255);
inline constexpr ParamRow PaintBucketContiguous = Boolean("ToolbarSetting", "PaintBucketContious", true);
inline constexpr ParamRow PaintSampleFromAllLayer = Boolean("ToolbarSetting", "PaintSampleFormAllLayer", false);
inline constexpr ParamRow PaintBucketFillContent = Integer("PaintBucketFillContent", "PaintBucketFillContent", 0, 0, 1);

// ---- SystemOutLook, SystemColor, CommonDialog, InfoPanel, ColorPanel ----
inline constexpr ParamRow LastSelectedTool = Integer("SystemOutLook", "LastSelectedTool", 0, 0, 12);
// The bounds are those of a signed 16-bit number. They admit negative values and don't prove that
// a stored number is an existing tab, unlike the narrow 0 to 1 of the next row.
inline constexpr ParamRow LastSelectedTabOne = Integer("SystemOutLook", "LastSelectedTabOne", 0, -32768, 32767);
inline constexpr ParamRow LastSelectedTabTwo = Integer("SystemOutLook", "LastSelectedTabTwo", 0, 0, 1);
inline constexpr ParamRow SystemBackColor = Color("SystemColor", "SystemBackColor", 0xFFFFFF);
inline constexpr ParamRow SystemForeColor = Color("SystemColor", "SystemForeColor", 0x000000);
// No bounds are given, so the code that uses the value can't rely on a range.
inline constexpr ParamRow OpenFileViewMode = AnyLong("CommonDialog", "OpenFileViewMode", 28715);
inline constexpr ParamRow OpenFileFormatIndex = Integer("CommonDialog", "OpenFileFormatIndex", 0, 0, 1000);
inline constexpr ParamRow SelectedModeOne = Integer("InfoPanel", "SelectedModeOne", 1, 0, 5);
// Same range as SelectedModeOne but another default, 4 and not 1, so a new settings file starts
// with two different modes.
inline constexpr ParamRow SelectedModeTwo = Integer("InfoPanel", "SelectedModeTwo", 4, 0, 5);
inline constexpr ParamRow ColorPanelColorType = Integer("ColorPanel", "ColorPanelColorType", 1, 0, 3);
inline constexpr ParamRow ColorPanelSpectrumType = Integer("ColorPanel", "ColorPanelSpectrumType", 0, 0, 3);
inline constexpr ParamRow ColorPanelForeColorSelected = Boolean("ColorPanel", "ColorPanelForeColorSelected", true);

// ---- SystemSetting: the preferences ----
inline constexpr ParamRow MaxHistoryStep = Integer("SystemSetting", "MaxHistoryStep", 20, 4, 32);
inline constexpr ParamRow MaxOpenFileCount = Integer("SystemSetting", "MaxOpenFileCount", 8, 4, 16);
inline constexpr ParamRow ShowPromptSaveNotSupported = Boolean("SystemSetting", "ShowPromptSaveNotSupported", false);
inline constexpr ParamRow ShowPromptChangeToGrayMode = Boolean("SystemSetting", "ShowPromptChangeToGrayMode", true);
inline constexpr ParamRow Ignore24Alpha = Boolean("SystemSetting", "Ignore24Alpha", false);
inline constexpr ParamRow CheckBoardFirstColor = Color("SystemSetting", "CheckBoardFirstColor", 0xFFFFFF);
inline constexpr ParamRow CheckBoardSecondColor = Color("SystemSetting", "CheckBoardSecondColor", 0xC0C0C0);
// The default 2 is a row of the list, not a count. A new default must be in kCheckBoardGridTypes
// too, which leaves out 1 and 5.
inline constexpr ParamRow CheckBoardGridType = Choice("SystemSetting", "CheckBoardGridType", 2, kCheckBoardGridTypes);
// The default 2 is also the position of 8 in kCheckBoardSizes, and 8 is the default of
// CheckBoardSize. The two rows are checked separately, so nothing here keeps stored values in
// step.
inline constexpr ParamRow CheckBoardGridSize = Integer("SystemSetting", "CheckBoardGridSize", 2, 0, 3);
// Only the four listed sizes pass: 12 is refused although it lies between 8 and 16.
inline constexpr ParamRow CheckBoardSize = Choice("SystemSetting", "CheckBoradSize", 8, kCheckBoardSizes);
inline constexpr ParamRow MarchingAntStartPos = Integer("SystemSetting", "MarchingAntStartPos", 0, 0, 3);
inline constexpr ParamRow MarchingAntColorOne = Color("SystemSetting", "MarchingAntColorOne", 0xFFFFFF);
inline constexpr ParamRow MarchingAntColorTwo = Color("SystemSetting", "MarchingAntColorTwo", 0x000000);
inline constexpr ParamRow RGBWorkingSpace = Integer("SystemSetting", "RGBWorkingSpace", 0, 0, 4);
inline constexpr ParamRow CheckBmp32or16Alpha = Boolean("SystemSetting", "CheckBmp32or16Alpha", true);
inline constexpr ParamRow IgnoreExif = Boolean("SystemSetting", "IgnoreExif", false);
inline constexpr ParamRow UseUpperCase = Boolean("SystemSetting", "UseUpperCase", false);
// Megabytes all snapshots of one document's history may hold; 0: a quarter of the
// memory free when the program started.
inline constexpr ParamRow HistoryMemoryMB = Integer("SystemSetting", "HistoryMemoryMB", 0, 0, 1 << 24);

// ---- HistoryDocument, ColorPatch ----
inline constexpr ParamRow MaxHistoryListCount = Integer("HistoryDocument", "MaxHistoryListCount", 8, 4, 16);
inline constexpr ParamRow SwatchViewStyle = Integer("ColorPatch", "ViewStyle", 0, 0, 3);

// ---- The main window's own keys; the navigator colour is read, never written ----
inline constexpr ParamRow ColorActiveTab = Integer("Color", "ActiveTab", 0, 0, 1);
// Shares its key with the row above and differs by section alone; it also allows a third value, 2.
inline constexpr ParamRow PanAndInfoActiveTab = Integer("PanAndInfo", "ActiveTab", 0, 0, 2);
inline constexpr ParamRow HistShowStatistics = Boolean("HistGram", "ShowStatistics", true);
inline constexpr ParamRow HistViewMode = Integer("HistGram", "HistViewMode", 0, 0, 2);
inline constexpr ParamRow HistUseOriginalColor = Boolean("HistGram", "UseOriginalColor", false);
// The only colour default here that depends on the order of the channels: the white, grey and
// black ones read the same from either end.
inline constexpr ParamRow NavigatorBorderColor = Color("Navigator", "BorderColor", 0x0000FF);

// ---- Numbered keys: "ColorList" + i, "ColorName" + i from 0, "FileName" + i from 1 ----
inline constexpr ParamRow SwatchCount = Integer("ColorPatch", "ColorCount", 0, 0, kMostSwatches);
// The key is only the front part; the number is added for each swatch, and one row serves them
// all.
inline constexpr ParamRow SwatchColor = Color("ColorPatch", "ColorList", 0x000000);
// The default isn't ASCII, so this file has to stay in an encoding the compiler reads correctly.
inline constexpr ParamRow SwatchName = Text("ColorPatch", "ColorName", "颜色");
// Numbering starts at 1 here: with a count of 3 the names are FileName1 to FileName3, one off from
// the swatches.
inline constexpr ParamRow RecentFileCount = Integer("HistoryDocument", "FileCount", 0, 0, kMostRecentFiles);
inline constexpr ParamRow RecentFileName = Text("HistoryDocument", "FileName", "");

// ---- GradientEditor: the current gradient, ARGB colours and positions 0 to 1 ----
// Written by the gradient editor; black to white when nothing (or nothing readable) is stored.
inline constexpr ParamRow GradientColors = Text("GradientEditor", "StrColor", "-16777216,-1");
// Positions pair with the colours in order: 0 goes with -16777216, which is 0xFF000000, opaque
// black, and 1 with -1, which is 0xFFFFFFFF, opaque white. Colours are written as signed 32-bit
// numbers, so an opaque one is negative. Change both defaults together, or their entries no longer
// match.
inline constexpr ParamRow GradientPositions = Text("GradientEditor", "StrPosition", "0,1");

}  // namespace AppSettings::Rows
