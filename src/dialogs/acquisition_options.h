#pragma once
#include <QDialog>
#include <string>
#include <utility>
#include <vector>

#include "platform/scanner.h"

class QComboBox;
class QDoubleSpinBox;
class QSpinBox;

namespace CommonDialog {

// The scan settings a device offers, built from its own descriptions: colour mode,
// resolution, paper source and the scan area. A setting the device does not have is
// not shown.
class FrmScanOptions : public QDialog {
 public:
  FrmScanOptions(QWidget* owner, const std::string& deviceCaption, const std::vector<platform::ScanOption>& options);

  // The values to set, in the order a device takes them (the mode first, since it may
  // change what the others allow).
  std::vector<std::pair<std::string, std::string>> Chosen() const;

  QComboBox* CmbMode = nullptr;
  QComboBox* CmbSource = nullptr;
  QComboBox* CmbResolution = nullptr;  // a device with a list of resolutions
  QSpinBox* SpnResolution = nullptr;   // a device with a range of them
  QDoubleSpinBox* SpnLeft = nullptr;
  QDoubleSpinBox* SpnTop = nullptr;
  QDoubleSpinBox* SpnWidth = nullptr;
  QDoubleSpinBox* SpnHeight = nullptr;

 private:
  double rightMost_ = 0, bottomMost_ = 0;
};

}  // namespace CommonDialog
