#pragma once
#include <cstdint>
#include <string>

class DocumentView;

// The parts of the editor that the main window calls but does not hold itself: the side
// panels, the menu state, the menu and keyboard commands and the background music. Every
// call is the part's own: a part that is plugged in implements all of its calls.
namespace MainWindowServices {

// The upper side panels' procedures: the tool box, the options bar, the colour and the
// swatch pages.
class UpperPanelCalls {
 public:
  virtual ~UpperPanelCalls() = default;
  virtual void DrawForeColor() = 0;
  virtual void DrawBackColor() = 0;
  virtual void ToolButtonClick(int16_t toolId) = 0;
  // The zoom tool's direction on the options bar: 0 in, 1 out (stored as ZoomMode).
  virtual void ZoomModeClick(int16_t mode) = 0;
  virtual void LayoutSwatchGrid(bool keepSelection) = 0;
  virtual void DrawSwatchGrid() = 0;
  virtual void ConfigureColorSliders() = 0;
  virtual void RefreshColorPanel(bool refreshSystem) = 0;
};

// The lower side panel's procedures: the navigator, info and histogram pages.
class LowerPanelCalls {
 public:
  virtual ~LowerPanelCalls() = default;
  virtual void FillHistogramChannelList() = 0;
  // Sets the read-out named by the window's ActiveReadout to a colour model.
  virtual void ColorSpaceClick(int32_t model) = 0;
  virtual void AdjustNavigatorPosition() = 0;
  virtual void AdjustNavigatorEnabled() = 0;
  virtual void UpdatePlacementAndBuffer(bool forceUpdateCheckBoard) = 0;
  virtual void UpdateBlendImage(bool refreshCanvasImage, bool calcPanRect) = 0;
  virtual void UpdateStandardZoomControlState() = 0;
  virtual void AdjustInfoPosition() = 0;
  virtual void AdjustHistGramPosition() = 0;
  virtual void AdjustHistgramCtlEnabled() = 0;
  virtual void UpdateHistGram(bool forceCacheLevelToOne) = 0;
  // Writes a label of the info page (the document view's read-outs).
  virtual void SetInfoLabel(int32_t label, int32_t index, const std::string& text) = 0;
  // Shows the lower page (0 navigator, 1 info, 2 histogram).
  virtual void TabPanOrInfoTabClick(int16_t index) = 0;
};

// The side-panel procedures the window runs when it loads, after opening, activating
// and closing documents, when it lays itself out, and for its document views.
class SidePanels : public UpperPanelCalls, public LowerPanelCalls {
 public:
  ~SidePanels() override = default;
};

// Enables and ticks the menu items for a view's document (an empty view: no image).
class MenuState {
 public:
  virtual ~MenuState() = default;
  virtual void UpdateMenuState(DocumentView& view) = 0;
  // The File menu's items only (Save follows the dirty flag).
  virtual void UpdateFileMenu(DocumentView& view) = 0;
  // The Edit menu's items only, after a change of the view's pixels.
  virtual void UpdateEditMenu(DocumentView& view) = 0;
};

// The menu commands. A click on item `index` of menu array `array`; true when the
// command was run (or the item has none, so nothing else should run for it).
class MenuCommands {
 public:
  virtual ~MenuCommands() = default;
  virtual bool OnMenuClick(const std::string& array, int16_t index) = 0;
  // Saves this view's document (which need not be the active one); true only when the
  // file was written.
  virtual bool SaveDocument(DocumentView& view) = 0;
};

// The keyboard commands of the accelerator table; true when the id was handled.
class KeyboardCommands {
 public:
  virtual ~KeyboardCommands() = default;
  virtual bool OnAcceleratorCommand(uint16_t id) = 0;
  // A key released in the window or one of its views (virtual-key code; shift 1 Shift,
  // 2 Ctrl, 4 Alt): the tool letters and the colour keys.
  virtual void Form_KeyUp(int16_t keyCode, int16_t shift) = 0;
};

// The background music: its thread starts once the window shows and is stopped and
// joined at unload; the device is closed after that.
class BackgroundMusic {
 public:
  virtual ~BackgroundMusic() = default;
  virtual void Start() = 0;
  virtual void Stop() = 0;
  virtual void CloseDevice() = 0;
};

}  // namespace MainWindowServices
