/*
 * Runs the scanner wrapper against the device library's test device. A scan opens a device, sets
 * its options, starts a job and takes the job's result, which waits for the transfer to end; the
 * packed bitmap is then turned into the reference's row layout and compared. Options persist on an
 * open scanner, so tests that reuse one must undo what they set. The remaining tests cover
 * discovery, thread cancellation, and failing, cancelling or closing in mid-scan.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/scanner.h"
#include "support/scan_reference.h"

// The library's test device (set up by the test environment) against the same scans made
// by the library's own command-line client: 20 x 20 mm at 50 dpi of its colour pattern.
namespace {

using platform::Scanner;
using platform::scan::DeviceStatus;
using platform::scan::FrameFault;
using platform::scan::TransferOutcome;
using platform::scan::TransferResult;

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// The packed bitmap's rows in the reference's layout.
std::vector<uint8_t> DibRows(const std::vector<uint8_t>& dib) {
  // Header offsets: width at 4, height at 8 (negative, for top-down rows), bits a pixel at 14 and
  // palette entries at 32. The pixels start after the 40-byte header and four bytes for each
  // palette entry.
  const int32_t width = int32_t(U32(dib, 4));
  const int bits = dib[14];
  return test::RowsAsReference(dib.data() + 40 + 4 * size_t(U32(dib, 32)), ((size_t(width) * bits + 31) / 32) * 4,
                               width, -int32_t(U32(dib, 8)), bits);
}

// Null when the device can't be opened, so callers test the pointer before they use it.
std::unique_ptr<Scanner> OpenTestDevice() {
  DeviceStatus status = DeviceStatus::Good;
  auto scanner = Scanner::Open("test:0", status);
  EXPECT_EQ(status, DeviceStatus::Good);
  return scanner;
}

void Set(Scanner& s, const std::vector<std::pair<std::string, std::string>>& options) {
  for (const auto& [name, value] : options) EXPECT_TRUE(s.SetOption(name, value)) << name << "=" << value;
}

// In millimetres, apart from the resolution: 20 mm at 50 dpi is about 39 pixels a side.
const std::vector<std::pair<std::string, std::string>> kSmallArea = {
    {"resolution", "50"}, {"tl-x", "0"}, {"tl-y", "0"}, {"br-x", "20"}, {"br-y", "20"}};

TransferResult Scan(const std::vector<std::pair<std::string, std::string>>& options, int64_t cap = platform::kScanCapBytes) {
  auto scanner = OpenTestDevice();
  if (!scanner) return {};
  Set(*scanner, kSmallArea);
  // Set after the small area, so that a case can override it, as the hand scanner does with a
  // resolution of 25.
  Set(*scanner, options);
  auto job = scanner->StartScan(cap);
  if (!job) return {};
  return job->Result();
}

// Device libraries ask for asynchronous cancellation of their reader threads; the lookup
// they make must find the program's own form, which keeps cancellation deferred.
TEST(Scanner, ReaderThreadsOfTheDeviceLibrariesKeepDeferredCancellation) {
  using SetCancelType = int (*)(int, int*);
  const auto found = reinterpret_cast<SetCancelType>(dlsym(RTLD_DEFAULT, "pthread_setcanceltype"));
  ASSERT_NE(found, nullptr);
  // A thread of its own, so that the test's main thread keeps its cancellation type whatever the
  // calls do.
  std::thread([found] {
    int old = -1;
    EXPECT_EQ(found(PTHREAD_CANCEL_ASYNCHRONOUS, &old), 0);
    // Each call reports the type in force before it, so this second one shows whether the
    // asynchronous request took effect.
    EXPECT_EQ(found(PTHREAD_CANCEL_DEFERRED, &old), 0);
    EXPECT_EQ(old, PTHREAD_CANCEL_DEFERRED);
  }).join();
}

TEST(Scanner, DiscoveryListsTheLocalTestDevices) {
  auto found = Scanner::StartDiscovery(false);
  // A deadline turns a discovery that hangs into a failed test; the device list is read only after
  // Done is set.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!found->Done && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(found->Done);
  std::vector<std::string> names;
  for (const auto& d : found->Devices) names.push_back(d.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"test:0", "test:1"}));

  DeviceStatus status = DeviceStatus::Good;
  EXPECT_EQ(Scanner::Open("test:7", status), nullptr);
  EXPECT_NE(status, DeviceStatus::Good);
}

TEST(Scanner, ScansMatchTheClientsReference) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> options;
    const char* reference;
    int bits;
    std::vector<uint32_t> palette;  // first entries
  };
  // The three-pass scan is held against the same file as the 8-bit colour scan, because the passes
  // must merge into the same picture.
  const Case cases[] = {
      {"grey 1", {{"mode", "Gray"}, {"depth", "1"}}, "gray1.pnm", 1, {0xFFFFFFFF, 0xFF000000}},
      {"grey 8", {{"mode", "Gray"}, {"depth", "8"}}, "gray8.pnm", 8, {0xFF000000, 0xFF010101, 0xFF020202}},
      {"grey 16", {{"mode", "Gray"}, {"depth", "16"}}, "gray16.pnm", 8, {0xFF000000, 0xFF010101}},
      {"colour 8", {{"mode", "Color"}, {"depth", "8"}}, "color8.pnm", 24, {}},
      {"colour 16", {{"mode", "Color"}, {"depth", "16"}}, "color16.pnm", 24, {}},
      {"three passes", {{"mode", "Color"}, {"depth", "8"}, {"three-pass", "yes"}}, "color8.pnm", 24, {}},
      {"hand scanner", {{"mode", "Gray"}, {"depth", "8"}, {"hand-scanner", "yes"}, {"resolution", "25"}}, "hand8.pnm",
       8, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const test::ScanReference reference = test::ReadScanReference(c.reference);
    ASSERT_GT(reference.Height, 0);
    const TransferResult r = Scan(c.options);
    ASSERT_EQ(r.Outcome, TransferOutcome::Done);
    EXPECT_EQ(int32_t(U32(r.Dib, 4)), reference.Width);
    EXPECT_EQ(int32_t(U32(r.Dib, 8)), -reference.Height);
    EXPECT_EQ(r.Dib[14], c.bits);
    for (size_t i = 0; i < c.palette.size(); ++i) EXPECT_EQ(U32(r.Dib, 40 + 4 * i), c.palette[i]);
    const std::vector<uint8_t> rows = DibRows(r.Dib);
    const size_t rowBytes = reference.RowBytes();
    // The first row is compared by itself so that a mismatch prints sample values; the full
    // comparison below yields only true or false.
    EXPECT_EQ(std::vector<uint8_t>(rows.begin(), rows.begin() + rowBytes),
              std::vector<uint8_t>(reference.Rows.begin(), reference.Rows.begin() + rowBytes));
    EXPECT_TRUE(rows == reference.Rows);
  }
}

TEST(Scanner, FailuresLeaveTheDeviceReadyForTheNextScan) {
  auto scanner = OpenTestDevice();
  ASSERT_TRUE(scanner);
  Set(*scanner, kSmallArea);

  // A device that stops answering in the middle of a scan.
  Set(*scanner, {{"read-return-value", "SANE_STATUS_IO_ERROR"}});
  TransferResult r = scanner->StartScan(platform::kScanCapBytes)->Result();
  EXPECT_EQ(r.Outcome, TransferOutcome::DeviceFailed);
  EXPECT_EQ(r.Status, DeviceStatus::IoError);
  // The option would otherwise make the following scans on this scanner fail as well.
  Set(*scanner, {{"read-return-value", "Default"}});

  // A hand scan larger than the cap is refused there.
  Set(*scanner, {{"hand-scanner", "yes"}});
  r = scanner->StartScan(5000)->Result();
  EXPECT_EQ(r.Outcome, TransferOutcome::TooLarge);
  EXPECT_EQ(r.Fault, FrameFault::TooLarge);
  Set(*scanner, {{"hand-scanner", "no"}});

  // Cancel while the device delivers slowly (the whole default area, in about 30 reads).
  Set(*scanner, {{"br-x", "80"}, {"br-y", "100"}, {"read-delay", "yes"}, {"read-delay-duration", "20000"}});
  auto job = scanner->StartScan(platform::kScanCapBytes);
  ASSERT_TRUE(job);
  EXPECT_EQ(scanner->StartScan(platform::kScanCapBytes), nullptr);  // one scan at a time
  EXPECT_FALSE(scanner->SetOption("mode", "Color"));                // nor options meanwhile
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Waiting for the first bytes puts the cancel in the middle of the transfer; the loop also stops
  // if the job ends early or time runs out.
  while (job->Progress().Received == 0 && !job->Done() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  job->Cancel();
  EXPECT_EQ(job->Result().Outcome, TransferOutcome::Cancelled);

  Set(*scanner, {{"read-delay", "no"}});
  // The scan after the cancel uses the same open scanner and the larger area, now without the
  // delay.
  r = scanner->StartScan(platform::kScanCapBytes)->Result();
  EXPECT_EQ(r.Outcome, TransferOutcome::Done);
}

TEST(Scanner, ClosingInTheMiddleOfAScanCancelsItFirst) {
  auto scanner = OpenTestDevice();
  ASSERT_TRUE(scanner);
  Set(*scanner, kSmallArea);
  Set(*scanner, {{"br-x", "80"}, {"br-y", "100"}, {"read-delay", "yes"}, {"read-delay-duration", "20000"}});
  auto job = scanner->StartScan(platform::kScanCapBytes);
  ASSERT_TRUE(job);
  scanner.reset();
  // Checked with no wait after the reset: closing must not return before the scan has ended, and
  // the job must stay usable without its scanner.
  EXPECT_TRUE(job->Done());
  EXPECT_EQ(job->Result().Outcome, TransferOutcome::Cancelled);
}

}  // namespace
