#pragma once
#include <memory>

#include "app/file_menu_services.h"
#include "dialogs/acquisition.h"

// File > acquire: one picture from a scanner or camera.
class ScannerAcquisition : public FileMenu::ImageAcquisition {
 public:
  std::unique_ptr<platform::GlobalMemory> AcquireFromTwain(QWidget* owner) override {
    return CommonDialog::AcquireFromTwain(owner);
  }
};
