#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/scanner_transfer.h"

// Scanners and cameras. Finding the devices can take seconds, so it runs on a thread of
// its own; a scan runs on its own thread too and can be cancelled at any time. The
// library is started while anything of it is in use and shut down after the last.
namespace platform {

struct ScanDevice {
  std::string Name;  // what Open takes
  std::string Vendor;
  std::string Model;
  std::string Type;
};

// The devices as a discovery found them; Done turns true once, after Devices is set.
struct DeviceDiscovery {
  std::atomic<bool> Done{false};
  std::vector<ScanDevice> Devices;
};

// One setting of a device as the device describes it.
struct ScanOption {
  enum class Kind { Bool, Int, Fixed, Text, Other };
  int32_t Index = 0;
  std::string Name;
  std::string Title;
  Kind Type = Kind::Other;
  std::string Unit;                  // "mm", "dpi", "pel", "bit", "%", "us" or ""
  std::vector<std::string> Choices;  // a list of texts to choose from
  std::vector<double> Values;        // a list of numbers to choose from
  bool HasRange = false;
  double Min = 0, Max = 0, Step = 0;
  std::string Text;   // the current value of a text option
  double Number = 0;  // the current value of a number or Boolean option
};

// A running scan. Cancel may be called from any thread; Result is read once Done.
class ScanJob {
 public:
  ScanJob() = default;
  ~ScanJob();
  ScanJob(const ScanJob&) = delete;
  ScanJob& operator=(const ScanJob&) = delete;

  void Cancel();
  bool Done() const { return done_; }
  // Waits for the scan's end. The caller may take the bitmap out of it.
  scan::TransferResult& Result();
  const scan::TransferProgress& Progress() const { return progress_; }

 private:
  friend class Scanner;
  std::thread thread_;
  std::atomic<bool> done_{false};
  scan::TransferProgress progress_;
  scan::TransferResult result_;
  std::unique_ptr<scan::FrameSource> source_;
};

class Scanner {
 public:
  // Keeps the library started while the result lives, so that the devices a discovery
  // found stay known until one of them is opened.
  static std::shared_ptr<void> HoldLibrary();

  // Lists the devices on a thread of its own. Devices reached over the network are
  // left out unless asked for.
  static std::shared_ptr<DeviceDiscovery> StartDiscovery(bool includeNetwork);

  // Opens a device by the name a discovery gave; null with the reason when it cannot.
  static std::unique_ptr<Scanner> Open(const std::string& name, scan::DeviceStatus& status);

  // Cancels whatever the device still does, then closes it.
  ~Scanner();
  Scanner(const Scanner&) = delete;
  Scanner& operator=(const Scanner&) = delete;

  // The options the program can set now (active and settable by software).
  std::vector<ScanOption> Options();
  // Sets an option by name from a text: a choice, a number, or yes/no for a Boolean.
  // False when the device has no such option or refuses the value.
  bool SetOption(const std::string& name, const std::string& value);

  // Starts a scan of at most `cap` bytes on its own thread. One at a time: the device
  // is not touched otherwise until the job is done.
  std::shared_ptr<ScanJob> StartScan(int64_t cap);

 private:
  explicit Scanner(void* handle);
  void* handle_;
  std::shared_ptr<ScanJob> job_;
  std::shared_ptr<void> use_;  // keeps the library started
};

// The bytes a scan may deliver at most: a colour A4 page at 1200 dpi with 16-bit
// samples still fits.
constexpr int64_t kScanCapBytes = int64_t(1) << 30;

}  // namespace platform
