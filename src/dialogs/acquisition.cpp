/*
 * Leads the user from the device list through the scan settings to the scan, and hands back the
 * bitmap. The steps run strictly in turn, and one that is cancelled or fails ends the whole
 * acquisition with null. Device answers are turned into messages here, while a flag held for the
 * whole run turns away a second call.
 */
#include "dialogs/acquisition.h"

#include <QDialog>
#include <string>

#include "dialogs/acquisition_devices.h"
#include "dialogs/acquisition_options.h"
#include "dialogs/acquisition_progress.h"
#include "platform/message_box.h"
#include "platform/settings_store.h"

namespace CommonDialog {

namespace {

constexpr int32_t kExclamation = 0x30;
constexpr const char* kTitle = "外部获取";

bool g_acquiring = false;

// Clears the flag on whichever return path AcquireFromTwain takes.
class AcquiringScope {
 public:
  AcquiringScope() { g_acquiring = true; }
  ~AcquiringScope() { g_acquiring = false; }
};

using platform::scan::DeviceStatus;
using platform::scan::TransferOutcome;

// What the device's answer means for the user; "" when there is nothing to say.
std::string StatusText(DeviceStatus s) {
  switch (s) {
    case DeviceStatus::Busy: return "设备正忙,请稍后再试。";
    case DeviceStatus::Jammed: return "进纸器卡纸,请清除卡纸后再试。";
    case DeviceStatus::NoDocuments: return "进纸器中没有文稿,请放入文稿后再试。";
    case DeviceStatus::CoverOpen: return "扫描仪的盖板没有合上,请合上后再试。";
    case DeviceStatus::AccessDenied: return "没有使用该设备的权限。";
    case DeviceStatus::NoMemory: return "内存不足,无法完成扫描。";
    case DeviceStatus::Invalid:
    case DeviceStatus::Unsupported: return "设备不支持所选的扫描设置。";
    case DeviceStatus::Good:
    case DeviceStatus::EndOfFrame:
    case DeviceStatus::Cancelled: return "";
    // Any status not named above is reported as a lost connection.
    default: return "设备没有响应或已断开连接,没有获取到图像。请检查设备的连接后再试。";
  }
}

// An empty text shows nothing, which is how a cancelled scan stays silent.
void Report(const std::string& text) {
  if (!text.empty()) MessageBox::ShowMessageBox(text, kExclamation, kTitle, 0);
}

void ReportOpenFailure(const std::string& caption, DeviceStatus s) {
  std::string why = StatusText(s);
  // When opening, Invalid points to the device itself, not to scan settings, which have not been
  // chosen yet.
  if (s == DeviceStatus::Invalid) why = "请检查设备是否已连接并打开。";
  Report("无法打开设备 " + caption + "。" + why);
}

void ReportTransfer(const platform::scan::TransferResult& r, int64_t cap) {
  switch (r.Outcome) {
    case TransferOutcome::TooLarge:
      // The limit is shown in whole megabytes, rounded down: 268435456 bytes read as 256.
      Report("扫描的图像太大(超过 " + std::to_string(cap / (1024 * 1024)) +
             " MB),扫描已停止。请降低分辨率或缩小扫描区域后再试。");
      break;
    case TransferOutcome::BadData: Report("设备送来的图像数据无效,没有获取到图像。"); break;
    case TransferOutcome::DeviceFailed: Report(StatusText(r.Status)); break;
    default: break;
  }
}

}  // namespace

bool Acquiring() { return g_acquiring; }

bool NetworkScannersAllowed() { return platform::SettingsStore::GetSetting("Scanner", "NetworkDevices", "False") == "True"; }

std::unique_ptr<platform::GlobalMemory> AcquireFromTwain(QWidget* owner, int64_t cap) {
  // Needed because the dialogs below run their own event loops, from which this function could be
  // called again. The test comes before the scope object; otherwise a refused call would clear the
  // flag of the running one.
  if (g_acquiring) return nullptr;
  AcquiringScope scope;
  // Declared before the scanner and the job, so this hold is released after those locals are
  // destroyed.
  const std::shared_ptr<void> library = platform::Scanner::HoldLibrary();

  std::string name, caption;
  {
    // The block destroys the dialog before the device is opened, so name and caption are copied
    // out of it first.
    FrmScanDevices devices(owner, NetworkScannersAllowed());
    if (devices.exec() != QDialog::Accepted) return nullptr;
    name = devices.ChosenDevice();
    caption = devices.ChosenCaption();
  }
  if (name.empty()) return nullptr;

  DeviceStatus status = DeviceStatus::Good;
  std::unique_ptr<platform::Scanner> scanner = platform::Scanner::Open(name, status);
  if (!scanner) {
    ReportOpenFailure(caption, status);
    return nullptr;
  }
  {
    FrmScanOptions options(owner, caption, scanner->Options());
    if (options.exec() != QDialog::Accepted) return nullptr;
    // A value the device refuses leaves the device's own in place.
    for (const auto& [option, value] : options.Chosen()) scanner->SetOption(option, value);
  }

  std::shared_ptr<platform::ScanJob> job = scanner->StartScan(cap);
  if (!job) return nullptr;
  {
    FrmScanProgress progress(owner, caption, job);
    progress.exec();
  }
  // The job's outcome decides, not the value with which the progress window closed.
  platform::scan::TransferResult& result = job->Result();
  if (result.Outcome != TransferOutcome::Done) {
    ReportTransfer(result, cap);
    return nullptr;
  }
  // Moves the bitmap out of the job's result, which must not be read for it afterwards.
  return std::make_unique<platform::GlobalMemory>(std::move(result.Dib));
}

}  // namespace CommonDialog
