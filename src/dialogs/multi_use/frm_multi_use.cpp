/*
 * One dialog window serves several picture commands, each kind with its own panel, built once and
 * shown as needed. Load finds the page for a command key, shows and sets up its panel and restores
 * the window's place; ShowModal adds the modal loop. OnOk checks the number boxes, hides the
 * window, runs the page's command and saves the place. Accepting, rejecting and destroying an open
 * dialog all pass through done, which ends the preview work and lets go of the picture and the
 * canvas. The open_ flag spans the time from Load to done and keeps a second Load out.
 */
#include "dialogs/multi_use/frm_multi_use.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "controls/text_box.h"
#include "controls/xp_combox.h"
#include "dialogs/multi_use/page_widgets.h"
#include "image/cimage.h"
#include "platform/settings_store.h"
#include "view/canvas.h"

namespace SS = platform::SettingsStore;
namespace Panel = multi_use::Panel;

namespace {

constexpr int32_t kButtonWidth = 75, kButtonHeight = 23;

// Only Alt among Shift, Ctrl and Alt (the Alt key's own press may come without its flag).
bool AltAlone(const QKeyEvent& key) {
  // A press of Alt counts even if its flag is not set yet, while Alt together with Shift or Ctrl
  // does not.
  Qt::KeyboardModifiers mods = key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  if (key.key() == Qt::Key_Alt) mods |= Qt::AltModifier;
  return mods == Qt::AltModifier;
}

}  // namespace

FrmMultiUse::FrmMultiUse(MultiUseServices& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      services_(services) {
  setWindowTitle(QStringLiteral("填充"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, multi_use::kBackColor);
  setPalette(pal);
  BuildFrame();
  previewTimer_ = new QTimer(this);
  // Single shot: the preview job starts once when the delay has run out, not repeatedly.
  previewTimer_->setSingleShot(true);
  previewTimer_->setInterval(kPreviewDelayMs);
  connect(previewTimer_, &QTimer::timeout, this, &FrmMultiUse::StartPreviewJob);
  // The window sees keys before its controls.
  installEventFilter(this);
  // This must follow BuildFrame: the search covers the widgets that exist now, at any depth, and
  // one created later would not be filtered.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

FrmMultiUse::~FrmMultiUse() {
  // A dialog destroyed while open still goes through the closing steps, so the canvas gets the
  // document drawn back if a preview was on it.
  if (open_) done(QDialog::Rejected);
  WaitForPreview();
  // Qt deletes the children only after this class's own part is gone. Cutting filters and
  // connections first keeps a late event or signal from a dying child from reaching it.
  for (QObject* child : findChildren<QObject*>()) {
    child->removeEventFilter(this);
    child->disconnect(this);
  }
}

void FrmMultiUse::BuildFrame() {
  // The panels come first because each page builder below fills the one it is given. They stay
  // hidden until Load picks one.
  for (int32_t i = 0; i < Panel::Count; ++i) {
    auto* panel = new QWidget(this);
    panel->setAutoFillBackground(true);
    panel->hide();
    ui_.PicPanel[size_t(i)] = panel;
  }
  BuildFillPage(ui_.PicPanel[Panel::Fill]);
  BuildRotatePage(ui_.PicPanel[Panel::Rotate]);
  BuildBitmapPage(ui_.PicPanel[Panel::Bitmap]);
  BuildIndexPage(ui_.PicPanel[Panel::IndexMode]);
  BuildImageSizePage(ui_.PicPanel[Panel::ImageSize]);
  BuildTrimPage(ui_.PicPanel[Panel::Trim]);

  ui_.PicButton = new QWidget(this);
  ui_.PicButton->resize(kButtonWidth + 16, 120);
  ui_.CmdOk = new QPushButton(QStringLiteral("确定"), ui_.PicButton);
  ui_.CmdOk->setDefault(true);
  ui_.CmdOk->setGeometry(0, 12, kButtonWidth, kButtonHeight);
  ui_.CmdCancel = new QPushButton(QString::fromUtf8(kCancelCaption), ui_.PicButton);
  ui_.CmdCancel->setGeometry(0, 42, kButtonWidth, kButtonHeight);
  ui_.ChkPreview = new QCheckBox(QStringLiteral(" 预览(&P)"), ui_.PicButton);
  ui_.ChkPreview->setGeometry(0, 78, kButtonWidth + 10, 20);
  ui_.ChkPreview->hide();
  connect(ui_.CmdOk, &QPushButton::clicked, this, &FrmMultiUse::OnOk);
  connect(ui_.CmdCancel, &QPushButton::clicked, this, &FrmMultiUse::OnCancel);
  connect(ui_.ChkPreview, &QCheckBox::clicked, this, [this] {
    // A click counts only once the page is ready; Load and done both clear the flag.
    if (pageReady_) UpdatePalette();
  });
}

// ---- opening ----

bool FrmMultiUse::Load(Canvas& canvas, const std::string& key) {
  // Refuses while another command is open, or when the canvas has no picture or the picture no
  // pixels. Nothing has been changed at that point.
  if (open_ || !canvas.Cimg || !canvas.Cimg->Pointer()) return false;
  open_ = true;
  pageReady_ = false;
  // The window is reused, so whatever the last command left visible is put away first.
  for (QWidget* panel : ui_.PicPanel) panel->hide();
  ui_.ChkPreview->hide();
  SetAltCaption(false);
  canvas_ = &canvas;
  image_ = canvas.Cimg;
  key_ = key;
  page_ = multi_use::FindPage(key);
  // An unknown key still opens the window, but without a panel; OK then runs no command and only
  // saves the window's place.
  if (page_) {
    setWindowTitle(QString::fromUtf8(page_->Caption));
    // The size is fixed before the panel is laid out, because the panel takes its height from the
    // window.
    setFixedSize(multi_use::ClientWidthOfTwips(page_->WidthTwips), multi_use::ClientHeightOfTwips(page_->HeightTwips));
    ui_.PicButton->move(page_->ButtonLeft, 0);
    QWidget* panel = ui_.PicPanel[size_t(page_->Panel)];
    panel->setGeometry(0, 0, page_->ButtonLeft, height());
    panel->show();
    switch (page_->Panel) {
      case Panel::Fill: SetUpFill(); break;
      case Panel::Rotate: SetUpRotate(); break;
      case Panel::Bitmap: SetUpBitmap(); break;
      case Panel::IndexMode: SetUpIndexMode(); break;
      case Panel::ImageSize: SetUpImageSize(); break;
      case Panel::Trim: SetUpTrim(); break;
      default: break;
    }
  }
  // The place is kept under the command's key, so each command has its own. An empty text stands
  // for no stored place.
  services_.PlaceWindow(*this, SS::GetSetting(key_, "FormLeft", ""), SS::GetSetting(key_, "FormTop", ""));
  return true;
}

int FrmMultiUse::ShowModal(Canvas& canvas, const std::string& key) {
  // A refused Load gives the same result as Cancel, so callers cannot tell the two apart from the
  // return value.
  if (!Load(canvas, key)) return QDialog::Rejected;
  return exec();
}

// ---- OK, Cancel, closing ----

bool FrmMultiUse::CheckFocusedBox() {
  // Returns true when leaving the focused box changed its text, and OnOk then stops so that the
  // user sees the corrected number before it is used.
  QWidget* focus = QApplication::focusWidget();
  controls::TextBox* box = nullptr;
  // The focus may be on a widget inside the text box, so the search climbs through the parents up
  // to the dialog.
  for (QWidget* w = focus; w && w != this; w = w->parentWidget())
    if ((box = qobject_cast<controls::TextBox*>(w))) break;
  if (!box || !box->Enabled()) return false;
  const std::string before = box->Text();
  // Leaving the box runs its own range check (and the page's lost-focus handler).
  ui_.CmdOk->setFocus(Qt::TabFocusReason);
  return box->Text() != before;
}

void FrmMultiUse::OnOk() {
  if (!open_) return;
  if (CheckFocusedBox()) return;
  if (page_ && page_->Panel == Panel::ImageSize && RefuseImageSize()) return;
  // A box whose leave check never ran (the focus went while another window was active) is
  // checked now: OK never takes an empty or out-of-range number without a word.
  for (controls::TextBox* b : findChildren<controls::TextBox*>())
    if (b->isVisible() && !b->CheckNow()) return;
  // Hiding and then handling the pending events takes the window off the screen before a command
  // that may run for a while.
  hide();
  QCoreApplication::processEvents();
  {
    // The page's values and the place go to the settings file in one write.
    SS::Batch batch;
    if (page_) {
      switch (page_->Panel) {
        case Panel::Fill: RunFill(); break;
        case Panel::Bitmap: RunBitmap(); break;
        case Panel::Rotate: RunRotate(); break;
        case Panel::IndexMode: RunIndexMode(); break;
        case Panel::ImageSize: RunImageSize(); break;
        case Panel::Trim: RunTrim(); break;
        default: break;
      }
    }
    // Only OK stores the place; closing by Cancel or Escape leaves the stored one as it was.
    SS::SaveSetting(key_, "FormLeft", services_.PositionText(x()));
    SS::SaveSetting(key_, "FormTop", services_.PositionText(y()));
  }
  ended_ = true;
  accept();
}

void FrmMultiUse::OnCancel() { reject(); }

void FrmMultiUse::done(int result) {
  if (open_) {
    // Cleared first, so a second call, such as the destructor's, skips the clean-up and cannot
    // release anything twice.
    open_ = false;
    // The timer stops before the wait, so no new job can start after it, and the job has ended
    // before the objects below are released.
    previewTimer_->stop();
    WaitForPreview();
    pageReady_ = false;
    // A command run at OK has redrawn the view through the image's events; only a
    // preview left on it needs the document drawn back.
    if (canvas_ && canvas_->BufferShowsStandIn()) {
      canvas_->UpdateBufferImage();
      canvas_->UpdateGraphics();
    }
    paletteMaker_.reset();
    indexSource_.reset();
    image_.reset();
    canvas_ = nullptr;
  }
  QDialog::done(result);
}

// ---- keys and wheel ----

void FrmMultiUse::SetAltCaption(bool altHeld) {
  ui_.CmdCancel->setText(QString::fromUtf8(altHeld ? kResetCaption : kCancelCaption));
}

bool FrmMultiUse::eventFilter(QObject* watched, QEvent* event) {
  // A dropped-down list is a window of its own: its keys are its own.
  const auto* widget = qobject_cast<QWidget*>(watched);
  // Qt also shows such a list's events to this filter, since it was installed on every child
  // found.
  if (widget && widget->window() != this) return QDialog::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::KeyPress: {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Escape) {
        reject();
        // The key is consumed here, so the control with the focus does not act on Escape as well.
        return true;
      }
      if (AltAlone(*key)) SetAltCaption(true);
      break;
    }
    case QEvent::KeyRelease:
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt) SetAltCaption(false);
      break;
    case QEvent::WindowDeactivate:
      // With Alt+Tab the release of Alt goes to another window, so the caption is put back here.
      // Children receive this event too, hence the test for the dialog itself.
      if (watched == this) SetAltCaption(false);
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
      // The opacity label gets press, move and release to follow a drag, while the pattern picture
      // acts on the release alone and only when enabled.
      if (watched == ui_.LblOpacity) OpacityDrag(event);
      else if (watched == ui_.ImagePattern && event->type() == QEvent::MouseButtonRelease &&
               ui_.ImagePattern->isEnabled())
        OnPatternClick();
      break;
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

void FrmMultiUse::WheelStep(controls::TextBox& box, uintptr_t wParam) {
  const std::string text = box.Text();
  const std::optional<int32_t> v = multi_use::StoredNumber(text, 0, 999999);
  if (!v || text[0] == '-') return;
  const double min = box.Min(), max = box.Max();
  int32_t value = *v;
  // The wheel distance sits in the upper half of the low 32 bits, so their sign is its direction:
  // 120 gives 0x00780000, a step up, and -120 gives 0xFF880000, a step down.
  if (int32_t(uint32_t(wParam)) > 0) {
    // A step is taken only from inside the limits and never past them. With limits 1 and 100, a
    // step up from 99 gives 100, while 100 and 0 both stay as they are.
    if (!(min <= value && value < max)) return;
    ++value;
  } else {
    if (!(min < value && value <= max)) return;
    --value;
  }
  box.SetText(std::to_string(value));
  box.SelectAll();
}
