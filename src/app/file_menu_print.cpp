/*
 * Shows the print dialog modally for the active document's image, and does nothing without a main
 * window or a loaded picture.
 */
#include "app/file_menu_print.h"

#include "app/document_view.h"
#include "app/frm_main.h"
#include "image/cimage.h"
#include "image/ui/frm_print.h"

void EditorPrintDialog::Show(QWidget* owner) {
  auto* window = qobject_cast<FrmMain*>(owner);
  if (!window) return;
  const CImage* img = window->ActiveCanvas().Cimg();
  if (!img || img->Handle() == 0) return;
  print_ui::FrmPrint dialog(*img, owner);
  dialog.ShowModal();
}
