#pragma once
#include "app/file_menu_services.h"

// File > Print: the print dialog over the active document of the main window that
// opens it.
class EditorPrintDialog : public FileMenu::PrintDialog {
 public:
  void Show(QWidget* owner) override;
};
