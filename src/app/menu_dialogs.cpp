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
#include "platform/open_url.h"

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

void EditorDialogs::Adjust(QWidget* owner, Canvas& view) {
  const std::string key = FilterState::CurrentFilterKey;
  if (!adjust_ui::FindAdjustMode(key)) return;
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

}  // namespace MenuDialogs
