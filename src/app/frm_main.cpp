/*
 * Builds the main window and passes what happens in it on to the services it was given. The
 * constructor fills in missing services first, then makes the menu, the regions and the view for
 * slot 0, and the later methods count on these being there. Calls from the document views go to
 * the Panels, Menus and Keys services; menu clicks try the window's own entries, then the command
 * chain, then a small File fallback. Accelerators and a double click on the document area join the
 * same menu path. An event filter on two regions lays them out again when their size changes.
 */
#include "app/frm_main.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <new>

#include "app/frm_main_layout.h"
#include "app/frm_main_stand_ins.h"
#include "app/long_load.h"
#include "app/main_menu.h"
#include "app/menu_icons.h"
#include "view/canvas.h"
#include "app/shell_state.h"
#include "controls/cool_tabs.h"
#include "controls/menus/hook_menu.h"
#include "controls/tab_header.h"
#include "controls/xp_combox.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "view/image_sources.h"

namespace {

constexpr QColor kDocumentAreaColor(127, 127, 127);
// What a command that ran out of memory beyond its own refusal says.
constexpr const char* kCommandOutOfMemory = "不能完成这一命令,因为内存不足.";
constexpr QColor kBarFaceColor(236, 233, 216);

// The parent owns the new widget and deletes it, so callers keep a bare pointer. The palette
// colour fills the widget only because autoFillBackground is on.
QWidget* Region(QWidget* parent, const QColor& color) {
  auto* w = new QWidget(parent);
  w->setAutoFillBackground(true);
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, color);
  w->setPalette(pal);
  return w;
}

// Gives a null image both for a resource that loads no bytes and for bytes Qt cannot decode.
QImage ImageOfResource(const char* type, const std::string& name) {
  const std::vector<uint8_t> bytes = platform::Resources::Load(type, name);
  QImage image;
  if (!bytes.empty()) image.loadFromData(bytes.data(), int(bytes.size()));
  return image;
}

QPixmap PixmapOfResource(const char* type, const std::string& name) {
  return QPixmap::fromImage(ImageOfResource(type, name));
}

}  // namespace

FrmMain::FrmMain(std::vector<std::string> commandLineFiles, Services services)
    : services_(std::move(services)), commandLineFiles_(std::move(commandLineFiles)) {
  // Has to come before the first use of a service: NewView is called further down in this
  // constructor, and later methods call Panels, Menus, Keys and Commands without a null test.
  MainWindowStandIns::FillMissing(services_, *this);
  // This hook lives outside the window but holds a pointer to it, so the destructor has to reset
  // it.
  view::RunFileReading = [this](const std::function<bool()>& work) { return LongLoad::Run(this, work); };
  setWindowTitle(QStringLiteral("Dravn TessaLine 2.3"));
  const QPixmap icon = PixmapOfResource("Icon", "TessaLine");
  if (!icon.isNull()) setWindowIcon(QIcon(icon));
  setAcceptDrops(true);

  menu_ = new MainMenu(menuBar());
  connect(menu_, &MainMenu::Clicked, this, &FrmMain::OnMenuClicked);
  // The menu skin's own colours on this window; it takes the menus over when the window loads.
  hookMenu_ = new controls::HookMenu(this);
  constexpr COLORREF kSystemColour = COLORREF(0x80000000u);
  hookMenu_->SetMenuSelectedTextColor(kSystemColour | 13);
  hookMenu_->SetMenuDisabledTextColor(kSystemColour | 16);
  hookMenu_->SetMainMenuGradientColorOne(platform::Rgb(242, 240, 228));
  hookMenu_->SetSideBarGradientColorOne(platform::Rgb(240, 240, 240));
  hookMenu_->SetSideBarGradientColorTwo(platform::Rgb(240, 240, 240));
  menu_->AttachSkin(hookMenu_);
  // Needs the menu's items, so it runs after MainMenu is made, and once only: a second run would
  // append the texts again.
  AppendShortcutTexts();
  // Has to run before NewView, which passes client_ on, and before the connections to
  // tabDocument_.
  CreateRegions();

  // Slot 0's view is part of the window from the start; it waits hidden and empty.
  views_.push_back(NewView());
  // ActiveCanvas falls back to this slot, so views_ must not be empty while the window is in use.
  views_[0]->Widget()->setGeometry(0, 0, 1000, 1000);

  connect(tabDocument_, &controls::TabHeader::PanelClick, this, &FrmMain::ActivateTab);
  connect(tabDocument_, &controls::TabHeader::CloseImage, this, [this](int16_t i) { CloseDocument(i); });
#ifndef QT_NO_SESSIONMANAGER
  connect(qApp, &QGuiApplication::commitDataRequest, this, &FrmMain::OnCommitDataRequest);
#endif

  // Restored size and place; the window first shows maximised.
  resize(895, 630);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // The halves are 447 and 315 by integer division. On a free area of 1920 x 1040 at the origin,
    // QRect gives the centre (959, 519), so the window goes to (512, 204).
    move(area.center() - QPoint(895 / 2, 630 / 2));
  }
  // A first value that does not yet allow for the frame; showEvent lowers it once the frame can be
  // measured.
  setMinimumSize(800, 600);
}

FrmMain::~FrmMain() {
  // Leaves the pointer alone when it names another window.
  if (Shell::FrmMainInstance == this) Shell::FrmMainInstance = nullptr;
  view::RunFileReading = nullptr;
  // The views go before the window's children are torn down.
  views_.clear();
}

void FrmMain::CreateRegions() {
  client_ = Region(this, kDocumentAreaColor);
  setCentralWidget(client_);
  // The window watches its regions through eventFilter: a new size of client_ leads to
  // LayoutDocumentArea, one of picPanel_ to PanelResized.
  client_->installEventFilter(this);

  picToolBar_ = Region(client_, kBarFaceColor);
  picToolBox_ = Region(client_, kBarFaceColor);
  picPanel_ = Region(client_, kBarFaceColor);
  picPanel_->installEventFilter(this);
  tabDocument_ = new controls::TabHeader(client_);
  tabDocument_->hide();
  CreateSidePanel();
  CreateOptionLists();
}

void FrmMain::CreateSidePanel() {
  imgRightPanelHeader_ = Region(picPanel_, QColor(120, 132, 150));
  picColorAndPalette_ = Region(picPanel_, kBarFaceColor);
  tabColorAndPalette_ = new controls::CoolTabs(picColorAndPalette_);
  tabColorAndPalette_->SetTabAmount(2);
  tabColorAndPalette_->SetTabOneCaption(QStringLiteral("颜色"));
  tabColorAndPalette_->SetTabTwoCaption(QStringLiteral("色板"));
  picColorPanel_ = Region(picColorAndPalette_, kBarFaceColor);
  picColorPatch_ = Region(picColorAndPalette_, kBarFaceColor);
  picHistGramAndInfo_ = Region(picPanel_, kBarFaceColor);
  tabPanOrInfo_ = new controls::CoolTabs(picHistGramAndInfo_);
  tabPanOrInfo_->SetTabAmount(3);
  tabPanOrInfo_->SetTabOneCaption(QStringLiteral("导航器"));
  tabPanOrInfo_->SetTabTwoCaption(QStringLiteral("信息 "));
  tabPanOrInfo_->SetTabThreeCaption(QStringLiteral("直方图"));

  connect(tabPanOrInfo_, &controls::CoolTabs::TabClick, this, [this](int16_t i) {
    services_.Panels->TabPanOrInfoTabClick(i);
  });
  // One of the two regions is shown and the other hidden: tab 0 brings up picColorPanel_, the
  // other tab picColorPatch_.
  connect(tabColorAndPalette_, &controls::CoolTabs::TabClick, this, [this](int16_t i) {
    picColorPanel_->setVisible(i == 0);
    picColorPatch_->setVisible(i != 0);
  });
}

void FrmMain::CreateOptionLists() {
  // The tool options place these lists on their frames; the window only fills them.
  for (int i = 0; i < 6; ++i) {
    auto* list = new controls::XpCombox(picToolBar_);
    list->hide();
    optionLists_.push_back(list);
  }
}

void FrmMain::AppendShortcutTexts() {
  // Qt shows the part after a tab in the item's shortcut column but binds no key to it; keys come
  // in through OnAcceleratorCommand. An entry whose item the menu lacks is skipped.
  for (const MenuIcons::ShortcutEntry& e : MenuIcons::AppendedShortcuts())
    if (QAction* item = menu_->Item(e.Array, e.Index))
      item->setText(item->text() + QLatin1Char('\t') + QString::fromUtf8(e.Text));
}

void FrmMain::LoadMenuIcons() {
  for (const MenuIcons::IconEntry& e : MenuIcons::Icons())
    menu_->SetBitmap(menu_->Item(e.Array, e.Index), ImageOfResource("MENUICON", e.Resource));
}

void FrmMain::LoadPanelPictures() {
  static const char* const names[] = {"PanZoomOutDown",  "PanZoomOutNormal",   "PanZoomOutOver",
                                      "PanZoomOutDisabled", "PanZoomInDown",   "PanZoomInNormal",
                                      "PanZoomInOver",   "PanZoomInDisabled",  "BlankHistGramSmall",
                                      "BlankHistGramBig", "CacheLevelMouseInPicture"};
  // Clearing first lets the pictures be loaded again; otherwise Picture, which takes the first
  // match, would keep finding the old ones.
  PanelPictures.clear();
  for (const char* name : names) PanelPictures.emplace_back(name, PixmapOfResource("ToolBox", name));
}

QPixmap FrmMain::Picture(const std::string& name) const {
  // A name that is not in the list gives a null pixmap. So does one whose resource failed to load,
  // since LoadPanelPictures stores an entry for it anyway.
  for (const auto& [n, p] : PanelPictures)
    if (n == name) return p;
  return QPixmap();
}

std::unique_ptr<DocumentView> FrmMain::NewView() {
  std::unique_ptr<DocumentView> view = services_.NewView(client_);
  view->Widget()->hide();
  // The handler holds a pointer to the window, so a view must not outlive it.
  view->SetDropHandler([this](const QMimeData& data) { QueueDroppedFiles(data); });
  return view;
}

DocumentView* FrmMain::Canvas(int32_t slot) const {
  // The sign is tested before the cast, as -1 turned into size_t would be a huge number.
  if (slot < 0 || size_t(slot) >= views_.size()) return nullptr;
  return views_[size_t(slot)].get();
}

DocumentView& FrmMain::ActiveCanvas() const {
  // When the active index has no view, slot 0's view stands in, so callers get a reference without
  // a test of their own.
  DocumentView* view = Canvas(Shell::ActiveCanvasIndex);
  return view ? *view : *views_[0];
}

void FrmMain::UpdateMenuState(DocumentView& view) {
  services_.Menus->UpdateMenuState(view);
}

void FrmMain::UpdateFileMenu(DocumentView& view) {
  services_.Menus->UpdateFileMenu(view);
}

int32_t FrmMain::LowerPanelPage() const { return tabPanOrInfo_->ActiveTab(); }

void FrmMain::UpdateBlendImage(bool refreshCanvasImage, bool calcPanRect) {
  services_.Panels->UpdateBlendImage(refreshCanvasImage, calcPanRect);
}

void FrmMain::SetInfoLabel(InfoLabel label, int32_t index, const std::string& text) {
  services_.Panels->SetInfoLabel(int32_t(label), index, text);
}

// ---- calls of the document views ----

DocumentView* FrmMain::ViewOf(const QWidget& widget) const {
  for (const std::unique_ptr<DocumentView>& v : views_)
    if (v && v->Widget() == &widget) return v.get();
  return nullptr;
}

// Inside this class the bare name Canvas means the method, hence ::Canvas for the type. ViewOf
// finds the slot whose widget this is, and the call goes on to the overload for DocumentView; a
// widget that belongs to no slot is ignored.
void FrmMain::UpdateMenuState(::Canvas& view) {
  if (DocumentView* v = ViewOf(view)) UpdateMenuState(*v);
}
void FrmMain::UpdateFileMenu(::Canvas& view) {
  if (DocumentView* v = ViewOf(view)) UpdateFileMenu(*v);
}
void FrmMain::UpdateEditMenu(::Canvas& view) {
  if (DocumentView* v = ViewOf(view)) services_.Menus->UpdateEditMenu(*v);
}
void FrmMain::RenewTabCaption(::Canvas& view) {
  if (DocumentView* v = ViewOf(view)) RenewTabCaption(*v);
}
void FrmMain::UpdatePlacementAndBuffer(bool forceUpdateCheckBoard) {
  services_.Panels->UpdatePlacementAndBuffer(forceUpdateCheckBoard);
}
void FrmMain::AdjustNavigatorPosition() {
  services_.Panels->AdjustNavigatorPosition();
}
void FrmMain::AdjustNavigatorEnabled() {
  services_.Panels->AdjustNavigatorEnabled();
}
void FrmMain::UpdateStandardZoomControlState() {
  services_.Panels->UpdateStandardZoomControlState();
}
void FrmMain::AdjustHistGramPosition() {
  services_.Panels->AdjustHistGramPosition();
}
void FrmMain::AdjustHistgramCtlEnabled() {
  services_.Panels->AdjustHistgramCtlEnabled();
}
void FrmMain::UpdateHistGram(bool forceCacheLevelToOne) {
  services_.Panels->UpdateHistGram(forceCacheLevelToOne);
}

void FrmMain::ToolButton_Click(int32_t toolId) {
  services_.Panels->ToolButtonClick(int16_t(toolId));
}
void FrmMain::ZoomMode_Click(int32_t mode) {
  services_.Panels->ZoomModeClick(int16_t(mode));
}
void FrmMain::DrawForeColor() {
  services_.Panels->DrawForeColor();
}
void FrmMain::RefreshColorPanel(bool fromSwatch) {
  services_.Panels->RefreshColorPanel(fromSwatch);
}
void FrmMain::Form_KeyUp(int32_t keyCode, int32_t shift) {
  services_.Keys->Form_KeyUp(int16_t(keyCode), int16_t(shift));
}

// ---- commands ----

void FrmMain::OnMenuClicked(const QString& array, int16_t index) {
  // The operations refuse on their own when memory runs out; whatever still finds none
  // ends here with a word rather than taking the documents with it.
  try {
    // The window's own three arrays come first and do not reach the chain. The File fallback is
    // tried last, when the chain has answered false, so a File command handled there takes its
    // place.
    if (array == QStringLiteral("HistoryFileList")) return OpenRecentFile(index);
    if (array == QStringLiteral("ClearHistory")) return ClearHistory();
    if (array == QStringLiteral("Setting")) return ShowPreferences(index);
    if (services_.Commands->OnMenuClick(array.toStdString(), index)) return;
    if (array == QStringLiteral("File")) RunFileFallback(index);
  } catch (const std::bad_alloc&) {
    MessageBox::ShowMessageBox(kCommandOutOfMemory, 0, "", 5, 0, "");
  }
}

void FrmMain::RunFileFallback(int16_t index) {
  // Until the File menu's commands are plugged in, the window closes and exits itself.
  switch (index) {
    // Items 12, 13 and 14 are the ones the key table in OnAcceleratorCommand gives for 1004, 1005
    // and 1007. Without an open tab, item 12 does nothing.
    case 12:
      if (tabDocument_->PanelCount() > 0) CloseDocument(tabDocument_->CurrentPanel());
      break;
    case 13:
      CloseAllDocuments();
      break;
    case 14:
      close();
      break;
    default:
      break;
  }
}

void FrmMain::OnAcceleratorCommand(uint16_t id) {
  // The Keys service has the first word; the table below serves only the ids it leaves.
  if (services_.Keys->OnAcceleratorCommand(id)) return;
  // The File keys by themselves: new, open and exit act at once, the others only while
  // their item is enabled.
  struct Key {
    uint16_t id;
    int16_t item;
  };
  static constexpr Key keys[] = {{1000, 0}, {1001, 1}, {1002, 5}, {1003, 6}, {1004, 12}, {1005, 13}, {1006, 8}, {1007, 14}};
  for (const Key& k : keys) {
    if (k.id != id) continue;
    const bool atOnce = id == 1000 || id == 1001 || id == 1007;
    const QAction* item = menu_->Item("File", k.item);
    // Id 1002 leads to item 5 and runs only if that item exists and is enabled, whereas 1007 runs
    // item 14 without looking at its state. Going through OnMenuClicked gives a key the same
    // route, and the same catch for running out of memory, as a mouse click.
    if (atOnce || (item && item->isEnabled())) OnMenuClicked(QStringLiteral("File"), k.item);
    return;
  }
}

// ---- events ----

bool FrmMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == client_) {
    if (event->type() == QEvent::Resize) LayoutDocumentArea();
    // A double click on the bare document area opens a file.
    if (event->type() == QEvent::MouseButtonDblClick) OnMenuClicked(QStringLiteral("File"), 1);
  } else if (watched == picPanel_ && event->type() == QEvent::Resize) {
    PanelResized();
  }
  // The filter only looks on and returns the base class's answer, so it does not keep these events
  // from the watched widgets.
  return QMainWindow::eventFilter(watched, event);
}

void FrmMain::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Restoring from the task bar lays the window out again.
  if (event->type() == QEvent::WindowStateChange && !(windowState() & Qt::WindowMinimized)) LayoutDocumentArea();
}

void FrmMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (minimumSet_) return;
  // The smallest outer size is 800 x 600; Qt's minimum counts without the frame.
  const QSize frame = frameGeometry().size() - geometry().size();
  // A frame of 16 x 39 gives an inner minimum of 784 x 561. While the difference is still zero, or
  // is 200 or more in either direction, it is not taken as a frame; minimumSet_ then stays false
  // and the next show measures again.
  if (frame.width() > 0 && frame.height() > 0 && frame.width() < 200 && frame.height() < 200) {
    setMinimumSize(800 - frame.width(), 600 - frame.height());
    minimumSet_ = true;
  }
}
