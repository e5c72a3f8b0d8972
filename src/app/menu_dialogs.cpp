#include "app/menu_dialogs.h"

#include "adjust/ui/curves_dialog.h"
#include "adjust/ui/levels_dialog.h"
#include "filterui/frm_no_preview_filter.h"
#include "filterui/frm_preview_filters.h"
#include "platform/open_url.h"

namespace MenuDialogs {

void Dialogs::OpenWebPage(const std::string& address) { platform::OpenUrl(address); }

void EditorDialogs::Level(QWidget* owner, Canvas& view) {
  adjust_ui::LevelsDialog dialog(view, owner);
  dialog.ShowModal();
}

void EditorDialogs::Curve(QWidget* owner, Canvas& view) {
  adjust_ui::CurvesDialog dialog(view, owner);
  dialog.ShowModal();
}

void EditorDialogs::PreviewFilter(QWidget* owner, Canvas& view) {
  FrmPreViewFilters dialog(view, filterui::FilterCatalogue(), owner);
  dialog.ShowModal();
}

void EditorDialogs::NoPreviewFilter(QWidget* owner, Canvas& view) {
  FrmNoPreviewFilter dialog(view, filterui::NoPreviewCatalogue(), owner);
  dialog.ShowModal();
}

}  // namespace MenuDialogs
