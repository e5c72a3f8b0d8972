#pragma once
#include <cstdint>
#include <string>

class DocumentView;

// The parts of the editor that the main window calls but does not hold itself: the side
// panels, the menu state, the menu and keyboard commands and the background music. Each
// default does nothing, so the window runs with whatever parts are there.
namespace MainWindowServices {

// The side-panel procedures the window runs when it loads, after opening, activating
// and closing documents, and when it lays itself out.
class SidePanels {
 public:
  virtual ~SidePanels() = default;
  // ---- at load ----
  virtual void DrawForeColor() {}
  virtual void DrawBackColor() {}
  virtual void ToolButtonClick(int16_t /*toolId*/) {}
  virtual void FillHistogramChannelList() {}
  // Sets the read-out named by the window's ActiveReadout to a colour model.
  virtual void ColorSpaceClick(int32_t /*model*/) {}
  virtual void LayoutSwatchGrid(bool /*keepSelection*/) {}
  virtual void DrawSwatchGrid() {}
  virtual void ConfigureColorSliders() {}
  virtual void RefreshColorPanel(bool /*refreshSystem*/) {}
  // ---- after documents change ----
  virtual void AdjustNavigatorPosition() {}
  virtual void AdjustNavigatorEnabled() {}
  virtual void UpdatePlacementAndBuffer(bool /*forceUpdateCheckBoard*/) {}
  virtual void UpdateBlendImage(bool /*refreshCanvasImage*/, bool /*calcPanRect*/) {}
  virtual void UpdateStandardZoomControlState() {}
  virtual void AdjustInfoPosition() {}
  virtual void AdjustHistGramPosition() {}
  virtual void AdjustHistgramCtlEnabled() {}
  virtual void UpdateHistGram(bool /*forceCacheLevelToOne*/) {}
  // Writes a label of the info page (the document view's read-outs).
  virtual void SetInfoLabel(int32_t /*label*/, int32_t /*index*/, const std::string& /*text*/) {}
  // Shows the lower page (0 navigator, 1 info, 2 histogram).
  virtual void TabPanOrInfoTabClick(int16_t /*index*/) {}
};

// Enables and ticks the menu items for a view's document (an empty view: no image).
class MenuState {
 public:
  virtual ~MenuState() = default;
  virtual void UpdateMenuState(DocumentView& /*view*/) {}
  // The File menu's items only (Save follows the dirty flag).
  virtual void UpdateFileMenu(DocumentView& /*view*/) {}
  // The items of one menu only, after a change of the view's document.
  virtual void UpdateEditMenu(DocumentView& /*view*/) {}
  virtual void UpdateMakeMenu(DocumentView& /*view*/) {}
  virtual void UpdateBeautifyMenu(DocumentView& /*view*/) {}
  virtual void UpdateAnalysisMenu(DocumentView& /*view*/) {}
};

// The menu commands. A click on item `index` of menu array `array`; true when the
// command was run (or the item has none, so nothing else should run for it).
class MenuCommands {
 public:
  virtual ~MenuCommands() = default;
  virtual bool OnMenuClick(const std::string& /*array*/, int16_t /*index*/) { return false; }
  // Saves this view's document (which need not be the active one); true only when the
  // file was written.
  virtual bool SaveDocument(DocumentView& /*view*/) { return false; }
};

// The keyboard commands of the accelerator table; true when the id was handled.
class KeyboardCommands {
 public:
  virtual ~KeyboardCommands() = default;
  virtual bool OnAcceleratorCommand(uint16_t /*id*/) { return false; }
};

// The background music: its thread starts once the window shows and is stopped and
// joined at unload; the device is closed after that.
class BackgroundMusic {
 public:
  virtual ~BackgroundMusic() = default;
  virtual void Start() {}
  virtual void Stop() {}
  virtual void CloseDevice() {}
};

}  // namespace MainWindowServices
