#include "filterui/frm_no_preview_filter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>

#include "adjust/ui/dialog_keys.h"
#include "controls/focus_mark.h"
#include "controls/form_colors.h"
#include "controls/option_focus.h"
#include "controls/text_box.h"
#include "dialogs/common_dialog.h"
#include "filterui/filter_pictures.h"
#include "filterui/filter_state.h"
#include "image/cimage.h"
#include "platform/settings_store.h"
#include "platform/ui/stored_window_place.h"
#include "settings/app_settings.h"
#include "view/canvas.h"
#include "view/canvas_host.h"

namespace {

namespace SS = platform::SettingsStore;

// The window's size for a design size in twips: 15 twips a pixel, less the frame.
QSize ClientSize(int32_t widthTwips, int32_t heightTwips) { return {widthTwips / 15 - 6, heightTwips / 15 - 26}; }

// Lets the window messages already queued be handled, but none the user sends meanwhile.
void DispatchPending() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

}  // namespace

FrmNoPreviewFilter::FrmNoPreviewFilter(Canvas& canvas, std::span<const filterui::NoPreviewEntry> catalogue,
                                       QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      canvas_(canvas),
      catalogue_(catalogue) {
  setWindowTitle(QStringLiteral("无预览"));
  controls::UseFormBackColor(*this);
  c_ = filterui::BuildNoPreviewControls(this);
  setFixedSize(ClientSize(15450, 8565));
  Connect();
  ConnectEditors();
  new controls::FocusMark(this);
}

FrmNoPreviewFilter::~FrmNoPreviewFilter() {
  debounce_.reset();
  preview_.Close();
  for (QObject* child : findChildren<QObject*>()) {
    child->removeEventFilter(this);
    child->disconnect(this);
  }
}

void FrmNoPreviewFilter::UseTiming(std::unique_ptr<adjust_ui::TickSource> ticks,
                                   const adjust_ui::MillisecondClock& clock) {
  ticks_ = std::move(ticks);
  clock_ = &clock;
}

// ---- opening ----

bool FrmNoPreviewFilter::Load() {
  if (loaded_) return !unloaded_;
  loaded_ = true;
  DispatchPending();
  isBusy_ = true;
  isApplied_ = false;
  key_ = FilterState::CurrentFilterKey;
  const adjust_ui::DebounceRule rule = adjust_ui::DebounceRules::NoPreviewFilter;
  if (!ticks_) ticks_ = adjust_ui::MakeTimerTickSource(rule.IntervalMs);
  debounce_ = std::make_unique<adjust_ui::PreviewDebounce>(rule, *ticks_, *clock_, [this] { ApplyFilter(); });
  for (QWidget* panel : c_.PicPanel) panel->hide();
  entry_ = filterui::FindNoPreviewFilter(catalogue_, key_);
  if (!canvas_.Cimg || !preview_.OpenOrSay(canvas_, false, entry_ ? std::string(entry_->Caption) : key_)) {
    unloaded_ = true;
    isBusy_ = false;
    return false;
  }
  if (entry_) SetUpKey();

  namespace WP = platform::WindowPlace;
  WP::PlaceWindow(*this, WP::PixelsFromTwipsText(SS::GetSetting(key_, "FormLeft", "")),
                  WP::PixelsFromTwipsText(SS::GetSetting(key_, "FormTop", "")));
  installEventFilter(this);
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  controls::FocusChosenOptionAtOpening(*this);
  ApplyFilter();
  if (entry_ && entry_->Key == "Fractal") DrawFractalThumbnail();
  isBusy_ = false;
  return true;
}

int FrmNoPreviewFilter::ShowModal() {
  if (!Load()) return QDialog::Rejected;
  return exec();
}

// ---- running ----

void FrmNoPreviewFilter::ApplyFilter() {
  if (!preview_.IsOpen()) return;
  // A refused bar-code text draws nothing: the document shows itself as it was.
  const bool refused = entry_ && entry_->Key == "BarCode" && !ValidateBarCodeText();
  const filterui::NoPreviewInputs in = Inputs();
  const filterui::NoPreviewEntry* entry = refused ? nullptr : entry_;
  preview_.Run(
      [entry, &in](CImage& img) {
        if (!entry || !entry->Run) return true;
        return entry->Run(img, in);
      },
      true);
}

void FrmNoPreviewFilter::ParameterChanged() {
  if (debounce_) debounce_->Restart();
}

void FrmNoPreviewFilter::RunNow() {
  if (!isBusy_) ApplyFilter();
}

// ---- OK, Cancel, reset ----

void FrmNoPreviewFilter::OnOk() {
  if (unloaded_ || !preview_.IsOpen()) return;
  // What is committed is what the values shown give, also when their run had not come yet.
  if (debounce_ && debounce_->Pending()) {
    debounce_->Drop();
    ApplyFilter();
  }
  if (entry_ && entry_->NeedsMap) {
    if (!RunWithMap()) reject();
    return;
  }
  // A refused run (its message said why) leaves the picture as it was and records no
  // step; the values shown are kept all the same.
  if (!preview_.Commit(key_) && !preview_.LastRunRefused()) return;
  Finish("");
}

// After the step: the values and the window's place stored in one write of the store,
// the menus brought up to date, and the dialog closed keeping the document as it is.
void FrmNoPreviewFilter::Finish(const std::string& mapFile) {
  {
    SS::Batch batch;
    SaveParameters();
    if (!mapFile.empty()) SS::SaveSetting(std::string(entry_->Section), "FileName", mapFile);
    namespace WP = platform::WindowPlace;
    SS::SaveSetting(key_, "FormLeft", WP::TwipsText(x()));
    SS::SaveSetting(key_, "FormTop", WP::TwipsText(y()));
  }
  if (ICanvasHost* host = canvas_.Host()) host->UpdateMenuState(canvas_);
  isApplied_ = true;
  accept();
}

// The map filters ask for their map before anything is committed, so that a cancelled
// or failed choice leaves the document and its history as they were, and a good one
// gives exactly one step: the operation's own.
bool FrmNoPreviewFilter::RunWithMap() {
  hide();
  DispatchPending();
  std::string filter = kMapFilter;
  int32_t filterIndex = 1;
  const std::string answer = CommonDialog::ShowFileDialog(this, "", "", filter, filterIndex, "打开", true);
  std::vector<std::string> files;
  CommonDialog::SplitMultiSelect(files, answer);
  if (files.empty()) return false;
  const CImagePtr map = filterui::MapFromFile(files.front(), entry_->Key == "DisPlace");
  if (!map) return false;
  const filterui::NoPreviewInputs in = Inputs();
  // The document back as it was, with its history on, for the operation's own step.
  preview_.Close();
  const bool done = entry_->MapRun && entry_->MapRun(*canvas_.Cimg, *map, in);
  map->DisposeResource();
  if (!done) return false;
  Finish(files.front());
  return true;
}

void FrmNoPreviewFilter::OnCancel() {
  if (c_.CmdCancel->text() != QString::fromUtf8(kResetCaption)) {
    isApplied_ = false;
    reject();
    return;
  }
  if (debounce_) debounce_->Drop();
  isBusy_ = true;
  if (entry_) ResetKey();
  isBusy_ = false;
  ApplyFilter();
  if (entry_ && entry_->Key == "Fractal") DrawFractalThumbnail();
}

void FrmNoPreviewFilter::done(int result) {
  if (!unloaded_) {
    unloaded_ = true;
    if (debounce_) debounce_->Drop();
    preview_.Close();
    messageFont_.reset();
    remarkFont_.reset();
  }
  QDialog::done(result);
}

// ---- keys ----

void FrmNoPreviewFilter::SetAltCaption(bool altHeld) {
  c_.CmdCancel->setText(QString::fromUtf8(altHeld ? kResetCaption : kCancelCaption));
}

bool FrmNoPreviewFilter::eventFilter(QObject* watched, QEvent* event) {
  switch (adjust_ui::FrameKeyOf(*this, watched, *event)) {
    case adjust_ui::FrameKey::AltDown: SetAltCaption(true); break;
    case adjust_ui::FrameKey::AltUp: SetAltCaption(false); break;
    case adjust_ui::FrameKey::Escape: reject(); return true;
    case adjust_ui::FrameKey::Activated: SetAltCaption(adjust_ui::AltHeldNow()); break;
    case adjust_ui::FrameKey::Deactivated: SetAltCaption(false); break;
    case adjust_ui::FrameKey::None: break;
  }
  if (event->type() == QEvent::FocusOut && controls::IsLeavingReason(static_cast<QFocusEvent*>(event)->reason())) {
    // Before the box's own check, so that one message speaks.
    if (watched == c_.TxtDivider->EditWindow()) OnBoxLeaving(c_.TxtDivider, dividerAccepted_);
    if (watched == c_.TxtOffset->EditWindow()) OnBoxLeaving(c_.TxtOffset, offsetAccepted_);
  }
  return QDialog::eventFilter(watched, event);
}
