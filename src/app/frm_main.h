#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QMainWindow>
#include <QPixmap>

#include "app/accelerators.h"
#include "app/document_view.h"
#include "app/frm_main_services.h"
#include "app/recent_file_list.h"
#include "platform/colors.h"
#include "view/canvas_host.h"

class MainMenu;
class QAction;
class QMimeData;
class QSessionManager;
namespace controls {
class CoolTabs;
class HookMenu;
class TabHeader;
class XpCombox;
}  // namespace controls

// The parts of the editor the main window calls. The window fills any its caller leaves
// empty, once, as it takes them: a service with its do-nothing stand-in
// (frm_main_stand_ins.h), the view factory with the editor's document views, the quit
// with the end of the application's event loop. From then on every one is present.
struct FrmMainServices {
  DocumentViewFactory NewView;
  MainWindowServices::SidePanels* Panels = nullptr;
  MainWindowServices::MenuState* Menus = nullptr;
  MainWindowServices::MenuCommands* Commands = nullptr;
  MainWindowServices::KeyboardCommands* Keys = nullptr;
  MainWindowServices::BackgroundMusic* Music = nullptr;
  // Ends the event loop; the default quits the application.
  std::function<void()> Quit;
};

// The main window: the bars, the side panel and the document area with its tabs; it
// opens, shows and closes the documents, keeps the recent-file list and writes the
// settings back when it ends.
class FrmMain : public QMainWindow, public Accelerators::CommandTarget, public ICanvasHost {
  Q_OBJECT

 public:
  using Services = FrmMainServices;

  // What one open request came to.
  enum class OpenResult { Opened, Activated, NoFreeSlot, NotADocument };

  // Creates the window and its menus. The files are the program's arguments: paths or
  // file:// URIs, opened when the window loads.
  explicit FrmMain(std::vector<std::string> commandLineFiles, Services services = {});
  ~FrmMain() override;

  // The start-up: side panel, menus, recent files, the documents of the command line;
  // then the window shows (maximised) and the music starts.
  void Load();

  // ---- documents and tabs ----
  // Every file opens at the frame the open dialog's preview last chose (OpenFrameIndex),
  // however it came: the dialog, a drop, the recent list or the command line.
  OpenResult OpenDocument(const std::string& fileName);
  // Opens each file in order; once no slot is free the rest are refused with one
  // message.
  void OpenDocuments(const std::vector<std::string>& fileNames);
  // A document that comes from no file (a new image, a scan): fill gets the view of a
  // free slot and says whether it now holds the document. Refusals are reported.
  OpenResult NewDocument(const std::function<bool(DocumentView&)>& fill);
  // Closes the document of a tab position with the save prompt: 2 cancelled, 6 saved,
  // 7 closed unsaved, 1 no prompt was needed, 0 no document there.
  int32_t CloseDocument(int16_t index);
  // Closes every document, last tab first; false when the user cancelled one.
  bool CloseAllDocuments();

  DocumentView* Canvas(int32_t slot) const;
  DocumentView& ActiveCanvas() const;
  // The tab position of a view, or -1.
  int16_t TabOfView(const DocumentView& view) const;
  // Renews the caption of the view's tab from its image's file name.
  void RenewTabCaption(DocumentView& view);
  controls::TabHeader* TabDocument() const { return tabDocument_; }
  const std::vector<int32_t>& SlotTable() const { return slotTable_; }

  // ---- recent files ----
  void LoadRecentFiles();
  void AddRecentFile(const std::string& fileName);
  void UpdateFileHistoryMenu();
  void OpenRecentFile(int16_t index);
  void ClearHistory();
  const RecentFileList& RecentFiles() const { return recentFiles_; }

  // ---- drops ----
  // Queues the local files of dropped data; they open once the drop has returned.
  void QueueDroppedFiles(const QMimeData& data);

  // ---- layout ----
  void LayoutDocumentArea();
  // The side panel is 210 wide, 275 while the histogram shows its extended views.
  void SetPanelWidth(int width);
  int PanelWidth() const { return panelWidth_; }
  QWidget* PicToolBar() const { return picToolBar_; }
  QWidget* PicToolBox() const { return picToolBox_; }
  QWidget* PicPanel() const { return picPanel_; }
  QWidget* PicHistGramAndInfo() const { return picHistGramAndInfo_; }
  // The lower area's top in the panel: 160, or 31 over the colour panel.
  void SetLowerAreaTop(int top);
  // "设置", opened at page item.
  void ShowPreferences(int16_t item);
  QWidget* ClientArea() const { return client_; }
  // The upper side panel's two pages and the option lists the window fills at load.
  QWidget* PicColorPanel() const { return picColorPanel_; }
  QWidget* PicColorPatch() const { return picColorPatch_; }
  controls::XpCombox* OptionList(int index) const {
    return index >= 0 && size_t(index) < optionLists_.size() ? optionLists_[size_t(index)] : nullptr;
  }

  // ---- menus ----
  MainMenu& Menu() const { return *menu_; }
  void UpdateMenuState(DocumentView& view);
  // The File menu's items for a view (after a save).
  void UpdateFileMenu(DocumentView& view);
  controls::HookMenu* MenuSkin() const { return hookMenu_; }

  // ---- side panel state the panels read ----
  controls::CoolTabs* TabColorAndPalette() const { return tabColorAndPalette_; }
  controls::CoolTabs* TabPanOrInfo() const { return tabPanOrInfo_; }
  int32_t SwatchCellSize = 12;
  int32_t SelectedSwatchIndex = -1;
  bool ShowStatistics = true;
  bool UseOriginalColor = false;
  int32_t ActiveReadout = 0;
  COLORREF PenColor = 0x0000FF;
  // The navigator and histogram pictures, by resource name.
  std::vector<std::pair<std::string, QPixmap>> PanelPictures;
  QPixmap Picture(const std::string& name) const;

  void OnAcceleratorCommand(uint16_t id) override;

  // What the document views ask of the window.
  bool IsMinimized() const override { return windowState() & Qt::WindowMinimized; }
  int32_t LowerPanelPage() const override;
  void UpdateBlendImage(bool refreshCanvasImage, bool calcPanRect) override;
  void SetInfoLabel(InfoLabel label, int32_t index, const std::string& text) override;
  void UpdateMenuState(::Canvas& view) override;
  void UpdateFileMenu(::Canvas& view) override;
  void UpdateEditMenu(::Canvas& view) override;
  void RenewTabCaption(::Canvas& view) override;
  void UpdatePlacementAndBuffer(bool forceUpdateCheckBoard) override;
  void AdjustNavigatorPosition() override;
  void AdjustNavigatorEnabled() override;
  void UpdateStandardZoomControlState() override;
  void AdjustHistGramPosition() override;
  void AdjustHistgramCtlEnabled() override;
  void UpdateHistGram(bool forceCacheLevelToOne) override;
  void ToolButton_Click(int32_t toolId) override;
  void ZoomMode_Click(int32_t mode) override;
  void DrawForeColor() override;
  void RefreshColorPanel(bool fromSwatch) override;
  void Form_KeyUp(int32_t keyCode, int32_t shift) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void CreateRegions();
  void CreateSidePanel();
  void CreateOptionLists();
  void AppendShortcutTexts();
  void LoadMenuIcons();
  void LoadPanelPictures();
  void ApplySidePanelSettings();
  void LayoutSidePanel();
  // The side panel changed size: its parts and the swatch grid follow.
  void PanelResized();

  OpenResult OpenDocument(const std::string& fileName, bool reportNoFreeSlot);
  // The steps every new document takes: a free slot, fill, the tab, the menus and the
  // side panel; added runs once the tab is there.
  OpenResult AddDocument(const std::function<bool(DocumentView&)>& fill, const std::function<void()>& added,
                         bool reportNoFreeSlot);
  std::unique_ptr<DocumentView> NewView();
  // The document whose view widget this is, or null.
  DocumentView* ViewOf(const QWidget& widget) const;
  void PlaceView(DocumentView& view) const;
  void ReleaseSlot(int32_t slot);
  void ShowOnlyCurrentView();
  void ActivateTab(int16_t index);
  enum class PanelMoment { Open, Activation, Close };
  void RefreshSidePanel(PanelMoment moment);
  bool NeedsSavePrompt(const DocumentView& view) const;

  void OnMenuClicked(const QString& array, int16_t index);
  void RunFileFallback(int16_t index);
  void OpenQueuedDrops();

  void SaveSettings();
  void Unload();
  void OnCommitDataRequest(QSessionManager& manager);

  Services services_;  // every member set (see FrmMainServices)
  std::vector<std::string> commandLineFiles_;

  QWidget* client_ = nullptr;
  QWidget* picToolBar_ = nullptr;
  QWidget* picToolBox_ = nullptr;
  QWidget* picPanel_ = nullptr;
  QWidget* imgRightPanelHeader_ = nullptr;
  QWidget* picColorAndPalette_ = nullptr;
  QWidget* picColorPanel_ = nullptr;
  QWidget* picColorPatch_ = nullptr;
  QWidget* picHistGramAndInfo_ = nullptr;
  controls::CoolTabs* tabColorAndPalette_ = nullptr;
  controls::CoolTabs* tabPanOrInfo_ = nullptr;
  controls::TabHeader* tabDocument_ = nullptr;
  MainMenu* menu_ = nullptr;
  controls::HookMenu* hookMenu_ = nullptr;
  std::vector<controls::XpCombox*> optionLists_;
  int panelWidth_ = 210;
  int lowerAreaTop_ = 160;

  std::vector<int32_t> slotTable_;
  std::vector<std::unique_ptr<DocumentView>> views_;  // by slot; slot 0 always exists
  RecentFileList recentFiles_;
  std::vector<std::string> queuedDrops_;

  bool loaded_ = false;
  bool unloaded_ = false;
  bool minimumSet_ = false;
};
