#pragma once
#include <cstdint>
#include <string>

#include "app/file_menu_services.h"

// The new-image and save-options dialogs as the File menu calls them. Both read the
// documents of the main window they are shown over.
namespace FileMenu {

class NewImageWindow : public NewImageDialog {
 public:
  void Show(QWidget* owner) override;
};

class SaveOptionsWindow : public SaveOptionsDialog {
 public:
  // Formats without a page go to the stored-options default.
  SaveOutcome Run(QWidget* owner, CImage& img, int32_t code, const std::string& fileName) override;
};

}  // namespace FileMenu
