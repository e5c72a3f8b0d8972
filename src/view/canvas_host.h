#pragma once
#include <cstdint>
#include <string>

class Canvas;

// What the document view asks of the main window and its side panels. The main window
// implements every call; a view without a host (a view being set up) calls nothing.
// Calls about one document pass the view they come from.
class ICanvasHost {
 public:
  // The labels of the lower side panel's info page that the view writes.
  enum class InfoLabel { ColorModeOne, ColorModeTwo, PositionX, PositionY, DimensionW, DimensionH };

  // Pages of the lower side panel.
  static constexpr int32_t kNavigatorPage = 0, kInfoPage = 1, kHistogramPage = 2;

  virtual ~ICanvasHost() = default;
  // The main window is minimised (the view skips its layout then).
  virtual bool IsMinimized() const = 0;
  // The page the lower side panel shows.
  virtual int32_t LowerPanelPage() const = 0;
  // The navigator's refresh: its picture of the document and / or its visible-area box.
  virtual void UpdateBlendImage(bool refreshCanvasImage, bool calcPanRect) = 0;
  // Writes one label; index picks the label of a read-out (0 to 3), 0 for the others.
  virtual void SetInfoLabel(InfoLabel label, int32_t index, const std::string& text) = 0;

  // ---- Menus, after a change of the view's document ----
  virtual void UpdateMenuState(Canvas& view) = 0;
  virtual void UpdateFileMenu(Canvas& view) = 0;
  virtual void UpdateEditMenu(Canvas& view) = 0;
  // The caption of the view's tab, renewed from its image.
  virtual void RenewTabCaption(Canvas& view) = 0;

  // ---- Side panels ----
  virtual void UpdatePlacementAndBuffer(bool forceUpdateCheckBoard) = 0;
  virtual void AdjustNavigatorPosition() = 0;
  virtual void AdjustNavigatorEnabled() = 0;
  virtual void UpdateStandardZoomControlState() = 0;
  virtual void AdjustHistGramPosition() = 0;
  virtual void AdjustHistgramCtlEnabled() = 0;
  virtual void UpdateHistGram(bool forceCacheLevelToOne) = 0;

  // ---- Tool box and colours, for the pointer tools and the view's keys ----
  // The tool box picks a tool (as its button would).
  virtual void ToolButton_Click(int32_t toolId) = 0;
  // The zoom tool's direction: 0 in, 1 out (buttons and option follow).
  virtual void ZoomMode_Click(int32_t mode) = 0;
  // The foreground swatch and the colour panel show a new foreground colour.
  virtual void DrawForeColor() = 0;
  virtual void RefreshColorPanel(bool fromSwatch) = 0;
  // Every key-up of the view goes on to the main window (virtual-key code, modifiers).
  virtual void Form_KeyUp(int32_t keyCode, int32_t shift) = 0;
};
