/*
 * Opens the editor's modal dialogs on a view and supplies the services some of them need: colour
 * picker, gradient editor and window placement. A dialog that serves several commands learns which
 * one from FilterState::CurrentFilterKey, so the key has to be set before the call. Dialogs live
 * on the stack for one opening, except the multi-use and selection windows. Those are kept between
 * openings through QPointers, which turn null if the owner destroys the window first.
 */
#include "app/menu_dialogs.h"

#include "adjust/ui/curves_dialog.h"
#include "adjust/ui/frm_black_and_white.h"
#include "adjust/ui/frm_channel_mixer.h"
#include "adjust/ui/frm_selective_color.h"
#include "adjust/ui/frm_adjust.h"
#include "color/ui/frm_gradient_editor.h"
#include "color/ui/gradient_editor_services.h"
#include "filterui/filter_state.h"
#include "adjust/ui/levels_dialog.h"
#include "filterui/frm_no_preview_filter.h"
#include "filterui/frm_preview_filters.h"
#include "image/selection/ui/frm_selection.h"
#include "view/canvas.h"
#include "filterui/retouch/frm_beautify.h"
#include "platform/open_url.h"
#include "dialogs/frm_property_and_sys_info.h"
#include "platform/system_info.h"
#include "dialogs/multi_use/frm_multi_use.h"
#include "platform/ui/stored_window_place.h"
#include "app/shell_state.h"
#include "dialogs/about/frm_about.h"

namespace MenuDialogs {

void Dialogs::OpenWebPage(const std::string& address) { platform::OpenUrl(address); }

namespace {

// The multi-mode dialog's gradient editor and colour picker: the editor's own windows.
class AdjustServices : public adjust_ui::FrmAdjustServices {
 public:
  void EditGradient(QWidget* owner) override {
    gradient_editor::FrmGradientEditor editor(owner);
    editor.ShowModal();
  }
  bool PickColor(QWidget* owner, COLORREF color, const QString& caption, COLORREF& picked) override {
    return GradientEditorServices::Picker().PickColor(owner, color, caption, picked);
  }
};

}  // namespace

// ---- The image command dialog ----

namespace {

class MultiUseWindowServices : public MultiUseServices {
 public:
  bool PickColor(QWidget* owner, COLORREF color, const QString& caption, COLORREF& picked) override {
    return GradientEditorServices::Picker().PickColor(owner, color, caption, picked);
  }
  void PlaceWindow(QWidget& window, const std::string& storedLeft, const std::string& storedTop) override {
    namespace WP = platform::WindowPlace;
    // Positions are stored as text in twips but applied in pixels; PositionText converts the other
    // way for storing.
    WP::PlaceWindow(window, WP::PixelsFromTwipsText(storedLeft), WP::PixelsFromTwipsText(storedTop));
  }
  std::string PositionText(int32_t pixels) override { return platform::WindowPlace::TwipsText(pixels); }
};

}  // namespace

EditorDialogs::EditorDialogs() = default;
// This body runs before the members are destroyed, so the window goes while the services it was
// given still exist. If the owner has already destroyed it, the pointer is null and delete does
// nothing.
EditorDialogs::~EditorDialogs() { delete multiUse_.data(); }

void EditorDialogs::MultiUse(QWidget* owner, Canvas& view) {
  // Made once and shared by each later window, so the services outlast the windows that refer to
  // them.
  if (!multiUseServices_) multiUseServices_ = std::make_unique<MultiUseWindowServices>();
  // A window that still exists is reused with the parent it was created with; owner counts only
  // for a new one.
  if (!multiUse_) multiUse_ = new FrmMultiUse(*multiUseServices_, owner);
  multiUse_->ShowModal(view, FilterState::CurrentFilterKey);
  // The pointer is tested again because the window may have been destroyed while it was shown. An
  // ended window is deleted here, so the next call builds a fresh one.
  if (multiUse_ && multiUse_->Ended()) delete multiUse_.data();
}

// ---- The other dialogs ----

void EditorDialogs::Adjust(QWidget* owner, Canvas& view) {
  // A copy, so the lookup and the dialog work from the same key.
  const std::string key = FilterState::CurrentFilterKey;
  if (!adjust_ui::FindAdjustMode(key)) return;
  // Declared before the dialog so that it is destroyed after it.
  AdjustServices services;
  adjust_ui::FrmAdjust dialog(view, key, services, owner);
  dialog.ShowModal();
}

void EditorDialogs::Level(QWidget* owner, Canvas& view) {
  adjust_ui::LevelsDialog dialog(view, owner);
  dialog.ShowModal();
}

void EditorDialogs::Curve(QWidget* owner, Canvas& view) {
  adjust_ui::CurvesDialog dialog(view, owner);
  dialog.ShowModal();
}

// ---- channel mixer, black and white, selective colour ----

void EditorDialogs::BlackAndWhite(QWidget* owner, Canvas& view) {
  AdjustServices services;
  adjust_ui::FrmBlackAndWhite dialog(view, services, owner);
  dialog.ShowModal();
}

void EditorDialogs::ChannelMixer(QWidget* owner, Canvas& view) {
  adjust_ui::FrmChannelMixer dialog(view, owner);
  dialog.ShowModal();
}

void EditorDialogs::SelectiveColor(QWidget* owner, Canvas& view) {
  adjust_ui::FrmSelectiveColor dialog(view, owner);
  dialog.ShowModal();
}

// ---- end of channel mixer, black and white, selective colour ----

void EditorDialogs::PreviewFilter(QWidget* owner, Canvas& view) {
  FrmPreViewFilters dialog(view, filterui::FilterCatalogue(), owner);
  dialog.ShowModal();
}

void EditorDialogs::NoPreviewFilter(QWidget* owner, Canvas& view) {
  FrmNoPreviewFilter dialog(view, filterui::NoPreviewCatalogue(), owner);
  dialog.ShowModal();
}

void EditorDialogs::Selection(QWidget* owner, Canvas& view) {
  // The view can be one without an image; then nothing opens and a kept window stays as it is.
  if (!view.Cimg) return;
  if (!FrmSelectionInstance) FrmSelectionInstance = new selection_ui::FrmSelection(owner);
  FrmSelectionInstance->ShowModal(view, FilterState::CurrentFilterKey);
  // Only a discarded window is deleted; otherwise the same object, with its state, serves the next
  // command.
  if (FrmSelectionInstance && FrmSelectionInstance->Discarded()) delete FrmSelectionInstance.data();
}

void EditorDialogs::Beautify(QWidget* owner, Canvas& view) {
  FrmBeautify window(view, owner);
  window.ShowModal();
}

// Image properties and system information: the window picks its face by the key the
// command set; the system face asks the running system.
void EditorDialogs::PropertyAndSysInfo(QWidget* owner, Canvas& view) {
  // Has to outlive the dialog it is passed to, hence the order of these two lines.
  const platform::SystemInfo system;
  FrmPropertyAndSysInfo dialog(view, FilterState::CurrentFilterKey, system, owner);
  dialog.ShowModal();
}

// ---- The about box ----

void EditorDialogs::About(QWidget* owner) {
  FrmAbout box(Shell::MusicState, owner);
  box.ShowModal();
}

}  // namespace MenuDialogs
