/*
 * Polls a running scan job from a timer and turns its state into a progress bar and a dialog
 * result. Cancelling only asks the job to stop and marks the request; the window closes later,
 * when Poll sees the job done and picks accept or reject from that mark.
 */
#include "dialogs/acquisition_progress.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace CommonDialog {

FrmScanProgress::FrmScanProgress(QWidget* owner, const std::string& deviceCaption,
                                 std::shared_ptr<platform::ScanJob> job)
    : QDialog(owner), job_(std::move(job)) {
  setWindowTitle(QStringLiteral("正在扫描"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  LblState = new QLabel(QStringLiteral("正在从 ") + QString::fromStdString(deviceCaption) +
                            QStringLiteral(" 获取图像..."),
                        this);
  PrgScan = new QProgressBar(this);
  // An empty range makes Qt show a busy bar, which stays until the job reports an expected amount.
  PrgScan->setRange(0, 0);
  PrgScan->setMinimumWidth(320);
  CmdCancel = new QPushButton(QStringLiteral("取消"), this);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(CmdCancel);
  layout->addWidget(LblState);
  layout->addWidget(PrgScan);
  layout->addLayout(row);
  connect(CmdCancel, &QPushButton::clicked, this, &FrmScanProgress::CancelScan);

  timPoll_ = new QTimer(this);
  timPoll_->setInterval(30);
  connect(timPoll_, &QTimer::timeout, this, &FrmScanProgress::Poll);
  timPoll_->start();
}

void FrmScanProgress::CancelScan() {
  // A request that arrives after the job has ended is ignored, so that scan is still accepted by
  // the next poll.
  if (cancelling_ || job_->Done()) return;
  cancelling_ = true;
  LblState->setText(QStringLiteral("正在取消扫描..."));
  CmdCancel->setEnabled(false);
  job_->Cancel();
}

// The base method is not called here, so the window stays open until Poll closes it.
void FrmScanProgress::reject() { CancelScan(); }

void FrmScanProgress::Poll() {
  const platform::scan::TransferProgress& p = job_->Progress();
  const int64_t expected = p.Expected, received = p.Received;
  if (expected > 0) {
    PrgScan->setRange(0, 1000);
    // Thousandths of the expected amount: 512 of 2048 gives 250, and any excess stays at 1000.
    PrgScan->setValue(int(std::min<int64_t>(1000, received * 1000 / expected)));
  }
  if (!job_->Done()) return;
  timPoll_->stop();
  // The base method is named because the override would only ask for a cancel again and leave the
  // window open.
  if (cancelling_)
    QDialog::reject();
  else
    accept();
}

}  // namespace CommonDialog
