#include "app/frm_main_stand_ins.h"

#include <QCoreApplication>
#include <type_traits>

#include "app/canvas_document_view.h"
#include "app/frm_main.h"

namespace {

class NoSidePanels final : public MainWindowServices::SidePanels {
 public:
  void DrawForeColor() override {}
  void DrawBackColor() override {}
  void ToolButtonClick(int16_t) override {}
  void ZoomModeClick(int16_t) override {}
  void LayoutSwatchGrid(bool) override {}
  void DrawSwatchGrid() override {}
  void ConfigureColorSliders() override {}
  void RefreshColorPanel(bool) override {}
  void FillHistogramChannelList() override {}
  void ColorSpaceClick(int32_t) override {}
  void AdjustNavigatorPosition() override {}
  void AdjustNavigatorEnabled() override {}
  void UpdatePlacementAndBuffer(bool) override {}
  void UpdateBlendImage(bool, bool) override {}
  void UpdateStandardZoomControlState() override {}
  void AdjustInfoPosition() override {}
  void AdjustHistGramPosition() override {}
  void AdjustHistgramCtlEnabled() override {}
  void UpdateHistGram(bool) override {}
  void SetInfoLabel(int32_t, int32_t, const std::string&) override {}
  void TabPanOrInfoTabClick(int16_t) override {}
};

class NoMenuState final : public MainWindowServices::MenuState {
 public:
  void UpdateMenuState(DocumentView&) override {}
  void UpdateFileMenu(DocumentView&) override {}
  void UpdateEditMenu(DocumentView&) override {}
};

class NoMenuCommands final : public MainWindowServices::MenuCommands {
 public:
  bool OnMenuClick(const std::string&, int16_t) override { return false; }
  // False means that no file was written, so a caller cannot take the document for saved.
  bool SaveDocument(DocumentView&) override { return false; }
};

class NoKeyboardCommands final : public MainWindowServices::KeyboardCommands {
 public:
  bool OnAcceleratorCommand(uint16_t) override { return false; }
  void Form_KeyUp(int16_t, int16_t) override {}
};

// Load calls Start, and Unload calls Stop and CloseDevice, without asking whether music was given,
// so each needs a body here.
class NoBackgroundMusic final : public MainWindowServices::BackgroundMusic {
 public:
  void Start() override {}
  void Stop() override {}
  void CloseDevice() override {}
};

// They hold nothing, so every window that needs one shares it.
NoSidePanels g_noPanels;
NoMenuState g_noMenus;
NoMenuCommands g_noCommands;
NoKeyboardCommands g_noKeys;
NoBackgroundMusic g_noMusic;

// type_identity_t keeps the second parameter out of deduction, so Service comes from the slot
// alone. Otherwise SidePanels and NoSidePanels would be deduced for the same parameter and the
// call would not compile.
template <class Service>
void Fill(Service*& slot, std::type_identity_t<Service>& standIn) {
  if (!slot) slot = &standIn;
}

}  // namespace

void MainWindowStandIns::FillMissing(FrmMainServices& services, ICanvasHost& host) {
  Fill(services.Panels, g_noPanels);
  Fill(services.Menus, g_noMenus);
  Fill(services.Commands, g_noCommands);
  Fill(services.Keys, g_noKeys);
  Fill(services.Music, g_noMusic);
  // The factory captures host by reference, so host must outlive the factory and its copies.
  if (!services.NewView)
    services.NewView = [&host](QWidget* parent) { return std::make_unique<CanvasDocumentView>(parent, &host); };
  // quit only asks the event loop to exit and then returns, so the rest of Unload still runs after
  // it.
  if (!services.Quit) services.Quit = [] { QCoreApplication::quit(); };
}
