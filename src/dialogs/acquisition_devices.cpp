/*
 * Lets the user pick a device from a list that fills once the search is over. The constructor
 * starts the search and a timer; the timer's Poll watches the shared search state and fills the
 * widgets, so they are touched only from the window's own thread. The chosen name identifies the
 * device, the caption is for display.
 */
#include "dialogs/acquisition_devices.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace CommonDialog {

namespace {

// Without vendor and model the name stands in for both: "test:0" becomes "test:0 (test:0)".
QString Caption(const platform::ScanDevice& d) {
  QString text = QString::fromStdString(d.Vendor + " " + d.Model).trimmed();
  if (text.isEmpty()) text = QString::fromStdString(d.Name);
  return text + QStringLiteral(" (") + QString::fromStdString(d.Name) + QStringLiteral(")");
}

}  // namespace

FrmScanDevices::FrmScanDevices(QWidget* owner, bool includeNetwork) : QDialog(owner) {
  setWindowTitle(QStringLiteral("选择扫描仪或相机"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  LblState = new QLabel(QStringLiteral("正在查找扫描仪和相机..."), this);
  PrgBusy = new QProgressBar(this);
  PrgBusy->setRange(0, 0);  // busy, without a measure
  PrgBusy->setTextVisible(false);
  LstDevices = new QListWidget(this);
  LstDevices->setMinimumSize(360, 160);
  Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("选择"));
  // Stays disabled until Poll has listed at least one device.
  Buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
  Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
  layout->addWidget(LblState);
  layout->addWidget(PrgBusy);
  layout->addWidget(LstDevices);
  layout->addWidget(Buttons);
  connect(Buttons, &QDialogButtonBox::accepted, this, [this] {
    // Without a selected row there is no device to return, so the window stays open.
    if (LstDevices->currentRow() >= 0) accept();
  });
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(LstDevices, &QListWidget::itemActivated, this, [this] { accept(); });

  // Set before the timer starts, as Poll reads it without a null check.
  discovery_ = platform::Scanner::StartDiscovery(includeNetwork);
  timPoll_ = new QTimer(this);
  timPoll_->setInterval(20);
  connect(timPoll_, &QTimer::timeout, this, &FrmScanDevices::Poll);
  timPoll_->start();
}

bool FrmScanDevices::Searching() const { return !listed_; }

void FrmScanDevices::Poll() {
  // The device list is read only after the search has reported its end.
  if (!discovery_->Done) return;
  // Stopped before filling, so that the devices are added just once.
  timPoll_->stop();
  listed_ = true;
  PrgBusy->hide();
  for (const platform::ScanDevice& d : discovery_->Devices) {
    auto* item = new QListWidgetItem(Caption(d), LstDevices);
    // The bare name travels with the item, because the visible text is composed and could not be
    // used to open the device.
    item->setData(Qt::UserRole, QString::fromStdString(d.Name));
  }
  if (LstDevices->count() == 0) {
    LblState->setText(QStringLiteral("没有找到扫描仪或相机。请检查设备是否已连接并打开。"));
    // With nothing found the choose button stays disabled, and the user can only leave by
    // cancelling.
    return;
  }
  LblState->setText(QStringLiteral("请选择要获取图像的设备:"));
  LstDevices->setCurrentRow(0);
  Buttons->button(QDialogButtonBox::Ok)->setEnabled(true);
}

// Empty when no item is current; AcquireFromTwain then gives up without a message.
std::string FrmScanDevices::ChosenDevice() const {
  const QListWidgetItem* item = LstDevices->currentItem();
  return item ? item->data(Qt::UserRole).toString().toStdString() : std::string();
}

}  // namespace CommonDialog

namespace CommonDialog {

// The list text as shown, with the name in brackets; the later windows and the message about a
// failed opening use it.
std::string FrmScanDevices::ChosenCaption() const {
  const QListWidgetItem* item = LstDevices->currentItem();
  return item ? item->text().toStdString() : std::string();
}

}  // namespace CommonDialog
