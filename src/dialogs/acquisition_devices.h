#pragma once
#include <QDialog>
#include <memory>
#include <string>

#include "platform/scanner.h"

class QDialogButtonBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QTimer;

namespace CommonDialog {

// The scanners and cameras to choose from. The devices are looked for on a thread of
// their own while the window shows that it is busy; choosing is possible once they are
// listed. Devices reached over the network are listed only when the setting allows it.
class FrmScanDevices : public QDialog {
 public:
  FrmScanDevices(QWidget* owner, bool includeNetwork);

  // The chosen device's name after OK.
  std::string ChosenDevice() const;
  // How the list names it.
  std::string ChosenCaption() const;
  // True until the devices found are listed.
  bool Searching() const;

  QListWidget* LstDevices = nullptr;
  QProgressBar* PrgBusy = nullptr;
  QLabel* LblState = nullptr;
  QDialogButtonBox* Buttons = nullptr;

 private:
  void Poll();
  std::shared_ptr<platform::DeviceDiscovery> discovery_;
  QTimer* timPoll_ = nullptr;
  bool listed_ = false;
};

}  // namespace CommonDialog
