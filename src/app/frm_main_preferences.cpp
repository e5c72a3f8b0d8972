// The preferences dialog opened from the Edit menu.
#include "app/frm_main.h"
#include "app/shell_state.h"
#include "color/ui/gradient_editor_services.h"
#include "controls/tab_header.h"
#include "app/canvas_document_view.h"
#include "dialogs/preferences_dialog.h"
#include "dialogs/preferences_services.h"

namespace {

// Answers the dialog's requests through the window, its side panels and the shared gradient editor
// services. It holds references only, so it must not outlive the window or the panels.
class WindowPreferences : public PreferencesServices {
 public:
  WindowPreferences(FrmMain& w, MainWindowServices::SidePanels& panels) : w_(w), panels_(panels) {}
  std::vector<Canvas*> OpenViews() override { return OpenDocumentViews(w_); }
  void RefreshNavigator() override {
    panels_.UpdatePlacementAndBuffer(true);
    panels_.UpdateBlendImage(true, true);
  }
  void UpdateFileHistoryMenu() override { w_.UpdateFileHistoryMenu(); }
  void DrawGradientPreview(bool refresh) override { GradientEditorServices::Main().DrawGradientPreview(refresh); }
  bool PickColor(QWidget* owner, COLORREF color, const QString& caption, COLORREF& picked) override {
    return GradientEditorServices::Picker().PickColor(owner, color, caption, picked);
  }

 private:
  FrmMain& w_;
  MainWindowServices::SidePanels& panels_;
};

}  // namespace

void FrmMain::ShowPreferences(int16_t item) {
  // services_.Panels must already point to a service, because it is dereferenced unchecked. The
  // local object is declared before the dialog and so destroyed after it, and exec returns only
  // once the dialog is closed.
  WindowPreferences services(*this, *services_.Panels);
  FrmSetting dialog(item, services, this);
  dialog.exec();
}
