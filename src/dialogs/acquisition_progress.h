#pragma once
#include <QDialog>
#include <memory>
#include <string>

#include "platform/scanner.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace CommonDialog {

// Shows a running scan and lets the user stop it. The window stays until the scanning
// thread has ended, so nothing that the scan uses can go away beneath it: it accepts
// when the scan ended by itself and rejects when it was cancelled. Esc and the close
// box cancel as the button does.
class FrmScanProgress : public QDialog {
 public:
  FrmScanProgress(QWidget* owner, const std::string& deviceCaption, std::shared_ptr<platform::ScanJob> job);

  void CancelScan();
  bool Cancelling() const { return cancelling_; }

  QLabel* LblState = nullptr;
  QProgressBar* PrgScan = nullptr;
  QPushButton* CmdCancel = nullptr;

 protected:
  void reject() override;

 private:
  void Poll();
  std::shared_ptr<platform::ScanJob> job_;
  QTimer* timPoll_ = nullptr;
  bool cancelling_ = false;
};

}  // namespace CommonDialog
