#include "format_test_support.h"

#include <QProcess>
#include <QStringList>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "image/cimage.h"
#include "image/utility_pixel.h"
#include "platform/dc.h"
#include "support/test_environment.h"

namespace formats_test {

namespace {
std::atomic<int> counter{0};

// The real converter, not whatever else answers to "convert" on the path.
std::string ToolPath() {
  for (const char* p : {"/usr/bin/convert-im6.q16", "/usr/bin/convert-im6", "/usr/bin/convert"})
    if (std::filesystem::exists(p)) return p;
  return "";
}
}  // namespace

std::string Fixture(const std::string& name) { return std::string(TL_FIXTURES_DIR) + "/formats/" + name; }

std::string TempPath(const std::string& name) {
  const std::string dir = test::TempDir() + "/formats/" + std::to_string(counter++);
  std::filesystem::create_directories(dir);
  return dir + "/" + name;
}

Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

uint32_t U32At(const Bytes& b, size_t o) {
  return uint32_t(b.at(o)) | (uint32_t(b.at(o + 1)) << 8) | (uint32_t(b.at(o + 2)) << 16) | (uint32_t(b.at(o + 3)) << 24);
}
uint16_t U16At(const Bytes& b, size_t o) { return uint16_t(b.at(o) | (b.at(o + 1) << 8)); }
void PutU32(Bytes& b, size_t o, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.at(o + size_t(i)) = uint8_t(v >> (8 * i));
}
void PutU16(Bytes& b, size_t o, uint16_t v) {
  b.at(o) = uint8_t(v);
  b.at(o + 1) = uint8_t(v >> 8);
}

Bytes DicomLike(const char* head) {
  Bytes b(200, 0);
  for (size_t i = 0; head[i] && i < 128; ++i) b[i] = uint8_t(head[i]);
  b[128] = 'D';
  b[129] = 'I';
  b[130] = 'C';
  b[131] = 'M';
  return b;
}

Bytes ImageRgba(const CImage& img) {
  Bytes out;
  if (!img.Section()) return out;
  const int32_t bits = Utility::GetPixelFormatBits(img.PixelFormat());
  for (int32_t y = 0; y < img.Height(); ++y)
    for (int32_t x = 0; x < img.Width(); ++x) {
      const COLORREF c = platform::ReadPixelColor(*img.Section(), x, y);
      out.push_back(platform::RedOf(c));
      out.push_back(platform::GreenOf(c));
      out.push_back(platform::BlueOf(c));
      out.push_back(bits == 32 ? img.Pointer()[int64_t(y) * img.Stride() + 4 * x + 3] : 255);
    }
  return out;
}

bool ToolAvailable() { return !ToolPath().empty(); }

std::optional<Bytes> ToolRgba(const std::string& path, int frame) {
  const std::string tool = ToolPath();
  if (tool.empty()) return std::nullopt;
  QProcess p;
  p.start(QString::fromStdString(tool),
          {QString::fromStdString(path + "[" + std::to_string(frame) + "]"), "-depth", "8", "rgba:-"});
  if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return std::nullopt;
  const QByteArray data = p.readAllStandardOutput();
  return Bytes(data.begin(), data.end());
}

::testing::AssertionResult ToolMatches(const std::string& path, const Bytes& expected, bool withAlpha, int tolerance,
                                       int frame) {
  if (!ToolAvailable()) return ::testing::AssertionSuccess();
  const std::optional<Bytes> seen = ToolRgba(path, frame);
  if (!seen) return ::testing::AssertionFailure() << "the tool cannot read " << path;
  size_t at = 0;
  const int d = MaxChannelDifference(*seen, expected, withAlpha, &at);
  if (d > tolerance) return ::testing::AssertionFailure() << "the tool sees a difference of " << d << " at pixel " << at;
  return ::testing::AssertionSuccess();
}

int MaxChannelDifference(const Bytes& a, const Bytes& b, bool withAlpha, size_t* where) {
  if (a.size() != b.size()) return 1000;
  int most = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!withAlpha && i % 4 == 3) continue;
    const int d = std::abs(int(a[i]) - int(b[i]));
    if (d > most) {
      most = d;
      if (where) *where = i / 4;
    }
  }
  return most;
}

}  // namespace formats_test
