#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/scanner.h"

// The library's test device (tests/fixtures/sane/, set up by the test environment) against
// the same scans made by the library's own command-line client
// (scripts/make_scan_fixtures.sh): 20 x 20 mm at 50 dpi of its colour pattern.
namespace {

using platform::Scanner;
using platform::scan::DeviceStatus;
using platform::scan::FrameFault;
using platform::scan::TransferOutcome;
using platform::scan::TransferResult;

// A portable bitmap, grey map or pixel map as the client writes it, samples reduced to
// 8 bits (16-bit ones are stored high byte first) and 1-bit ones left packed.
struct Pnm {
  char kind = 0;
  int32_t width = 0, height = 0, maxValue = 1;
  std::vector<uint8_t> rows;  // width x channels bytes a row (packed bits for P4)
};

Pnm ReadPnm(const std::string& name) {
  std::ifstream in(std::string(TL_FIXTURES_DIR) + "/sane/reference/" + name, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Pnm pnm;
  size_t at = 2;
  pnm.kind = bytes.size() > 2 ? bytes[1] : 0;
  auto number = [&] {
    for (;;) {
      while (at < bytes.size() && isspace(uint8_t(bytes[at]))) ++at;
      if (at < bytes.size() && bytes[at] == '#') {
        while (at < bytes.size() && bytes[at] != '\n') ++at;
      } else {
        break;
      }
    }
    int32_t v = 0;
    while (at < bytes.size() && isdigit(uint8_t(bytes[at]))) v = v * 10 + (bytes[at++] - '0');
    return v;
  };
  pnm.width = number();
  pnm.height = number();
  if (pnm.kind != '4') pnm.maxValue = number();
  ++at;
  const int32_t channels = pnm.kind == '6' ? 3 : 1;
  const size_t sampleBytes = pnm.maxValue > 255 ? 2 : 1;
  const size_t rowBytes = pnm.kind == '4' ? size_t(pnm.width + 7) / 8 : size_t(pnm.width) * channels;
  for (size_t i = 0; i < rowBytes * size_t(pnm.height) && at < bytes.size(); ++i, at += sampleBytes)
    pnm.rows.push_back(uint8_t(bytes[at]));
  // The bits past a row's last pixel are the device's; a bitmap keeps them clear.
  if (pnm.kind == '4' && pnm.width % 8)
    for (size_t i = rowBytes - 1; i < pnm.rows.size(); i += rowBytes) pnm.rows[i] &= uint8_t(0xFF << (8 - pnm.width % 8));
  return pnm;
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// The packed bitmap's rows in the reference's layout: RGB for colour, one byte a grey
// pixel, packed bits for 1-bit pictures.
std::vector<uint8_t> DibRows(const std::vector<uint8_t>& dib) {
  const int32_t width = int32_t(U32(dib, 4));
  const int32_t height = -int32_t(U32(dib, 8));
  const int bits = dib[14];
  const size_t stride = ((size_t(width) * bits + 31) / 32) * 4;
  const size_t offset = 40 + 4 * size_t(U32(dib, 32));
  std::vector<uint8_t> rows;
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* row = dib.data() + offset + stride * size_t(y);
    if (bits == 24) {
      for (int32_t x = 0; x < width; ++x) rows.insert(rows.end(), {row[3 * x + 2], row[3 * x + 1], row[3 * x]});
    } else {
      rows.insert(rows.end(), row, row + (bits == 1 ? (width + 7) / 8 : width));
    }
  }
  return rows;
}

std::unique_ptr<Scanner> OpenTestDevice() {
  DeviceStatus status = DeviceStatus::Good;
  auto scanner = Scanner::Open("test:0", status);
  EXPECT_EQ(status, DeviceStatus::Good);
  return scanner;
}

void Set(Scanner& s, const std::vector<std::pair<std::string, std::string>>& options) {
  for (const auto& [name, value] : options) EXPECT_TRUE(s.SetOption(name, value)) << name << "=" << value;
}

const std::vector<std::pair<std::string, std::string>> kSmallArea = {
    {"resolution", "50"}, {"tl-x", "0"}, {"tl-y", "0"}, {"br-x", "20"}, {"br-y", "20"}};

TransferResult Scan(const std::vector<std::pair<std::string, std::string>>& options, int64_t cap = platform::kScanCapBytes) {
  auto scanner = OpenTestDevice();
  if (!scanner) return {};
  Set(*scanner, kSmallArea);
  Set(*scanner, options);
  auto job = scanner->StartScan(cap);
  if (!job) return {};
  return job->Result();
}

TEST(Scanner, DiscoveryListsTheLocalTestDevices) {
  auto found = Scanner::StartDiscovery(false);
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
    const Pnm reference = ReadPnm(c.reference);
    ASSERT_GT(reference.height, 0);
    const TransferResult r = Scan(c.options);
    ASSERT_EQ(r.Outcome, TransferOutcome::Done);
    EXPECT_EQ(int32_t(U32(r.Dib, 4)), reference.width);
    EXPECT_EQ(int32_t(U32(r.Dib, 8)), -reference.height);
    EXPECT_EQ(r.Dib[14], c.bits);
    for (size_t i = 0; i < c.palette.size(); ++i) EXPECT_EQ(U32(r.Dib, 40 + 4 * i), c.palette[i]);
    const std::vector<uint8_t> rows = DibRows(r.Dib);
    const size_t rowBytes = reference.rows.size() / size_t(reference.height);
    EXPECT_EQ(std::vector<uint8_t>(rows.begin(), rows.begin() + rowBytes),
              std::vector<uint8_t>(reference.rows.begin(), reference.rows.begin() + rowBytes));
    EXPECT_TRUE(rows == reference.rows);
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
  Set(*scanner, {{"read-return-value", "Default"}});

  // A hand scan larger than the cap is refused there.
  Set(*scanner, {{"hand-scanner", "yes"}});
  r = scanner->StartScan(5000)->Result();
  EXPECT_EQ(r.Outcome, TransferOutcome::TooLarge);
  EXPECT_EQ(r.Fault, FrameFault::TooLarge);
  Set(*scanner, {{"hand-scanner", "no"}});

  // Cancel while the device delivers slowly (the whole default area, in about 30 pieces).
  Set(*scanner, {{"br-x", "80"}, {"br-y", "100"}, {"read-delay", "yes"}, {"read-delay-duration", "20000"}});
  auto job = scanner->StartScan(platform::kScanCapBytes);
  ASSERT_TRUE(job);
  EXPECT_EQ(scanner->StartScan(platform::kScanCapBytes), nullptr);  // one scan at a time
  EXPECT_FALSE(scanner->SetOption("mode", "Color"));                // nor options meanwhile
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (job->Progress().Received == 0 && !job->Done() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  job->Cancel();
  EXPECT_EQ(job->Result().Outcome, TransferOutcome::Cancelled);

  Set(*scanner, {{"read-delay", "no"}});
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
  EXPECT_TRUE(job->Done());
  EXPECT_EQ(job->Result().Outcome, TransferOutcome::Cancelled);
}

}  // namespace
