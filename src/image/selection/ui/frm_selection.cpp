/*
 * Runs one modal dialog whose page is chosen by a command key. Load looks the key up in kPages,
 * sizes the window and fills the page, and an OK hands the value to the canvas or its selection.
 * The matched index, row_, links the two: it stays -1 for an unknown key, and OK then does
 * nothing. Closing goes through done, which releases the preview and the event filters, so each
 * opening has to begin with Load.
 */
#include "image/selection/ui/frm_selection.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "controls/slider.h"
#include "controls/text_box.h"
#include "controls/xp_combox.h"
#include "dialogs/common_dialog.h"
#include "dialogs/preferences_values.h"
#include "image/utility_text.h"
#include "platform/message_box.h"
#include "platform/settings_store.h"
#include "platform/ui/stored_window_place.h"
#include "view/canvas.h"

namespace selection_ui {

namespace {

namespace SS = platform::SettingsStore;
namespace WP = platform::WindowPlace;

// The value in the trailing comment keeps red in its low byte while QRgb keeps blue there, so
// D8E9EC becomes ECE9D8 under an opaque alpha.
constexpr QRgb kBackColor = 0xFFECE9D8;  // &H00D8E9EC&
// The radius commands share this section, each under its own Setting name; window positions are
// stored under the command's key instead.
constexpr const char* kRadiusSection = "SelectionMenu";

// The values double as indexes into PicPanel, so they must match the order of the panels there.
enum Page { RadiusPage = 0, ColourRangePage = 1, LoadPage = 2 };

struct PageRow {
  const char* Key;
  int32_t Page;
  const char* Caption;
  // Outer size, frame included; ClientSize turns it into the inner size in pixels.
  int32_t WidthTwips, HeightTwips;
  // Already in pixels, unlike the size: the button panel runs from here to the right edge.
  int32_t ButtonLeft;
  const char* Label;
  const char* Setting;
};

// In the order the keys are compared at load.
constexpr PageRow kPages[] = {
    {"SelectionBorder", RadiusPage, "选区边界", 4400, 1700, 192, "宽度(&W):", "BorderRadius"},
    {"SelectionSmooth", RadiusPage, "平滑选区", 4400, 1700, 192, "取样半径(&S):", "SmoothRadius"},
    {"SelectionExpand", RadiusPage, "扩展选区", 4400, 1700, 192, "扩展量(&E):", "ExpandRadius"},
    {"SelectionShrink", RadiusPage, "收缩选区", 4400, 1700, 192, "手缩量(&C):", "ShrinkRadius"},
    {"SelectionFeather", RadiusPage, "羽化选区", 4400, 1700, 192, "羽化半径(&R):", "FeatherRadius"},
    {"ColorRange", ColourRangePage, "色彩范围", 5100, 4650, 240, "", ""},
    {"LoadSelection", LoadPage, "载入选区", 6650, 4100, 352, "", ""},
};

// The window's inner size for an outer size in twips (15 to a pixel, less the frame).
QSize ClientSize(int32_t widthTwips, int32_t heightTwips) { return {widthTwips / 15 - 6, heightTwips / 15 - 26}; }

// A box's text as a number when it is a plain whole number.
std::optional<int32_t> WholeNumber(const std::string& text) {
  // Nine digits reach at most 999999999, so neither stol nor the narrowing to int32_t can
  // overflow.
  if (!Utility::IsUnsignedIntegerText(text) || text.size() > 9) return std::nullopt;
  return int32_t(std::stol(text));
}

}  // namespace

FrmSelection::FrmSelection(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor::fromRgb(kBackColor));
  pal.setColor(QPalette::Button, QColor::fromRgb(kBackColor));
  setPalette(pal);
  setAutoFillBackground(true);
  BuildRadiusPage();
  BuildColourRangePage();
  BuildLoadPage();
  BuildFrame();
  // The control pointers start out null, so the signals can be connected only after the pages and
  // frame are built.
  Connect();
}

FrmSelection::~FrmSelection() {
  // The base destructor deletes the children after this class's own part is gone; until then they
  // must not go on sending events to the form as their filter.
  for (QObject* child : findChildren<QObject*>()) child->removeEventFilter(this);
}

void FrmSelection::Connect() {
  connect(CmdOk, &QPushButton::clicked, this, [this] { CmdOkClick(); });
  connect(CmdCancel, &QPushButton::clicked, this, [this] { CmdCancelClick(); });
  connect(CmdLoad, &QPushButton::clicked, this, [this] { CmdLoadClick(); });
  // The button's index is itself the combine mode that ApplyLoad passes on.
  for (int i = 0; i < 4; ++i)
    connect(OptSelCombine[size_t(i)], &QRadioButton::clicked, this, [this, i] { combineMode_ = i; });
  connect(TxtValue, &controls::TextBox::MouseWheel, this,
          [this](platform::WPARAM w, platform::LPARAM) { BoxWheel(TxtValue, int32_t(w)); });
  connect(TxtTorlance, &controls::TextBox::MouseWheel, this,
          [this](platform::WPARAM w, platform::LPARAM) { BoxWheel(TxtTorlance, int32_t(w)); });
  connect(TxtTorlance, &controls::TextBox::Change, this, [this] { TxtTorlanceChange(); });
  connect(CmbSelected, &controls::XpCombox::Click, this, [this] { CmbSelectedClick(); });
  connect(ChkInvert, &QCheckBox::clicked, this, [this] { ChkInvertClick(); });
  for (int i = 0; i < 2; ++i) connect(OptShow[size_t(i)], &QRadioButton::clicked, this, [this, i] { OptShowClick(i); });
  connect(PicPreview, &PreviewBox::MouseUp, this, [this](int x, int y) { PreviewMouseUp(x, y); });
  connect(TorSlider, &controls::Slider::MouseDown, this, [this] { TorSliderMouseDown(); });
  connect(TorSlider, &controls::Slider::ValueChanged, this, [this] { TorSliderValueChanged(); });
  connect(TorSlider, &controls::Slider::MouseUp, this, [this] { TorSliderMouseUp(); });
  connect(TimRefresh, &QTimer::timeout, this, [this] { TimRefreshTimer(); });
}

// ---- opening ----

void FrmSelection::Load(Canvas& view, const std::string& key) {
  // Only the address is kept, so the canvas must outlive the opening.
  view_ = &view;
  key_ = key;
  loaded_ = true;
  row_ = -1;
  // A key of no page shows none, under an empty caption.
  setWindowTitle(QString());
  // The object is reused, so the page of the previous opening may still be showing.
  for (QWidget* panel : PicPanel) panel->hide();
  for (int32_t i = 0; i < int32_t(std::size(kPages)); ++i) {
    if (key_ != kPages[i].Key) continue;
    row_ = i;
    const PageRow& page = kPages[i];
    setWindowTitle(QString::fromUtf8(page.Caption));
    // 4400 by 1700 twips give 287 by 87 pixels (293 - 6 and 113 - 26), which leaves a button panel
    // 95 wide beside a ButtonLeft of 192.
    const QSize size = ClientSize(page.WidthTwips, page.HeightTwips);
    setFixedSize(size);
    QWidget* panel = PicPanel[size_t(page.Page)];
    panel->move(0, 0);
    PicButton->setGeometry(page.ButtonLeft, 0, size.width() - page.ButtonLeft, size.height());
    panel->show();
    if (page.Page == RadiusPage) SetUpRadiusPage(i);
    else if (page.Page == ColourRangePage) SetUpColourRangePage();
    else SetUpLoadPage();
    break;
  }
  // The position is read under the command's own key, so each command reopens where its last OK
  // left it.
  WP::PlaceWindow(*this, WP::PixelsFromTwipsText(SS::GetSetting(key_, "FormLeft", "")),
                  WP::PixelsFromTwipsText(SS::GetSetting(key_, "FormTop", "")));
  if (row_ >= 0 && kPages[row_].Page == RadiusPage) TxtValue->SelectAll();
  // Keys go to the focused child, not to the form, so the form has to filter each child as well.
  // Unload takes the filters off again, hence the new installation at each opening.
  installEventFilter(this);
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

int FrmSelection::ShowModal(Canvas& view, const std::string& key) {
  Load(view, key);
  return exec();
}

void FrmSelection::SetUpRadiusPage(int32_t row) {
  const PageRow& page = kPages[row];
  const bool feather = key_ == "SelectionFeather";
  // CSelection::Smooth refuses a radius above 100, so the cap keeps the box within what it
  // accepts.
  TxtValue->SetMax(feather ? 250 : 100);
  // A stored text the box would refuse leaves it at the default.
  const std::string stored = SS::GetSetting(kRadiusSection, page.Setting, "1");
  const std::string radius = WholeNumber(stored) ? stored : std::string("1");
  TxtValue->SetText(radius);
  TxtValue->SetTag(radius);
  LblCaption->setText(QString::fromUtf8(page.Label));
  ChkUseRectRadius->setChecked(false);
  // ApplyRadius passes the square option only to border, expand and shrink; for the other two it
  // would have no effect.
  ChkUseRectRadius->setEnabled(!feather && key_ != "SelectionSmooth");
}

void FrmSelection::SetUpLoadPage() {
  TxtFileName->SetLocked(true);
  TxtFileName->SetForeColor(0x7F7F7F);
  // The file an OK would load is the one the box shows.
  if (!fileName_.empty()) TxtFileName->SetText(fileName_);
  // setChecked does not emit clicked, so the handler that stores the mode will not run and the
  // member is set here too.
  combineMode_ = 3;
  OptSelCombine[3]->setChecked(true);
}

// ---- closing ----

std::optional<int32_t> FrmSelection::CheckedValue(controls::TextBox* box) {
  // The focus sits on the box's inner edit window, so that is what is compared; moving it to OK
  // sets off the box's own check.
  if (const std::optional<int32_t> v = WholeNumber(box->Text()); v && *v >= box->Min() && *v <= box->Max()) return v;
  // The box's own check runs when the focus leaves it; from there it says why and puts
  // the user back.
  if (QApplication::focusWidget() == box->EditWindow()) CmdOk->setFocus(Qt::OtherFocusReason);
  return std::nullopt;
}

void FrmSelection::CmdOkClick() {
  // A click that came while a box's own correction message is up is dropped.
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this) return;
  if (!view_ || row_ < 0) return;
  const int32_t page = kPages[row_].Page;
  const bool applied = page == RadiusPage ? ApplyRadius() : page == ColourRangePage ? ApplyColourRange() : ApplyLoad();
  // A refused value or unreadable file leaves the dialog open, with no position stored.
  if (!applied) return;
  {
    // The inner scope ends the batch before accept starts closing the window.
    SS::Batch batch;
    SS::SaveSetting(key_, "FormLeft", WP::TwipsText(x()));
    SS::SaveSetting(key_, "FormTop", WP::TwipsText(y()));
  }
  accept();
}

bool FrmSelection::ApplyRadius() {
  const std::optional<int32_t> radius = CheckedValue(TxtValue);
  if (!radius) return false;
  const int32_t square = ChkUseRectRadius->isChecked() ? 1 : 0;
  if (key_ == "SelectionBorder") view_->BorderSelection(*radius, square);
  else if (key_ == "SelectionSmooth") view_->SmoothSelection(*radius);
  else if (key_ == "SelectionExpand") view_->ExpandSelection(*radius, square);
  else if (key_ == "SelectionShrink") view_->ShrinkSelection(*radius, square);
  else view_->FeatherSelection(*radius);
  // Saved only after CheckedValue has passed the text, so SetUpRadiusPage will take it at the next
  // opening.
  SS::SaveSetting(kRadiusSection, kPages[row_].Setting, TxtValue->Text());
  return true;
}

bool FrmSelection::ApplyLoad() {
  if (fileName_.empty()) {
    MessageBox::ShowMessageBox(kNoFileChosen, 0, "", 5);
    return false;
  }
  // The file is read into a selection of its own, so a failed load leaves the document's selection
  // untouched.
  CSelection loaded;
  if (!loaded.LoadSelctionFromFile(fileName_)) {
    MessageBox::ShowMessageBox(kUnreadableFile, 0, "", 5);
    return false;
  }
  // Inverting before the combination affects only the shape from the file, not the combined
  // result.
  if (ChkSelInvert->isChecked()) loaded.InvertSelect();
  if (view_->Selection) {
    bool result = false;
    view_->Selection->LoadSeletionFromSelection(loaded, combineMode_, result);
  }
  loaded.DisposeResource();
  return true;
}

void FrmSelection::CmdCancelClick() {
  // Cancel and Esc both end in reject with the same result code; this flag is what tells the owner
  // them apart.
  discarded_ = true;
  reject();
}

// accept, reject and the close box all arrive here, so this one override cleans up for every way
// out, before exec returns.
void FrmSelection::done(int result) {
  Unload();
  QDialog::done(result);
}

void FrmSelection::Unload() {
  // The timer stops first, so that no later tick works on a preview already released.
  TimRefresh->stop();
  if (preview_) {
    preview_->DisposeResource();
    preview_.reset();
  }
  PicPreview->Picture = QImage();
  // The device context lets go of the bitmap before the bitmap is freed.
  previewDc_.Select(nullptr);
  previewBits_.reset();
  for (QObject* child : findChildren<QObject*>()) child->removeEventFilter(this);
  removeEventFilter(this);
}

bool FrmSelection::eventFilter(QObject* watched, QEvent* event) {
  // The form sees every key first: Esc closes as the close box does.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // A widget in a window of its own, such as a popup list, keeps Esc for itself. Returning true
    // stops the key from reaching the child as well.
    if (widget && widget->window() == this) {
      reject();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// ---- load page and boxes ----

void FrmSelection::CmdLoadClick() {
  std::string filter = kFileFilter;
  int32_t filterIndex = 0;
  const CommonDialog::SingleFileChoice oneFile;
  const std::string answer =
      CommonDialog::ShowFileDialog(this, "", "", filter, filterIndex, "加载选区", true, nullptr);
  // The text before the first NUL is the chosen path.
  fileName_ = answer.substr(0, answer.find('\0'));
  // Without a NUL, find gives npos and substr keeps the whole answer.
  if (fileName_.empty()) return;
  TxtFileName->SetLocked(false);
  TxtFileName->SetText(fileName_);
  TxtFileName->SetLocked(true);
  TxtFileName->SetForeColor(0);
}

void FrmSelection::BoxWheel(controls::TextBox* box, int32_t wParam) {
  // Only the sign of wParam counts, not its size. When WheelStep gives no value, the text and its
  // selection stay as they are.
  const std::optional<int32_t> v =
      Preferences::WheelStep(box->Text(), int32_t(box->Min()), int32_t(box->Max()), wParam > 0);
  if (!v) return;
  box->SetText(std::to_string(*v));
  box->SelectAll();
}

}  // namespace selection_ui
