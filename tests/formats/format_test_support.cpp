/*
 * Helpers for the format tests: byte-level file access, pixel comparison and a loop that feeds
 * damaged files to a reader. Pictures are compared as flat R, G, B, A bytes, which ImageRgba takes
 * from a loaded image and ToolRgba from ImageMagick, with MaxChannelDifference measuring the gap.
 * RunDamagedFiles copies a good file, damages the copy, writes it to a temporary folder, loads it
 * and checks what loaded. The draws of a run come from one seeded generator, so a seed repeats the
 * same cases.
 */
#include "format_test_support.h"

#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cstdio>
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
// Numbers the folders TempPath makes, so two calls with the same name in one process get different
// paths.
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

// A file that cannot be opened gives an empty vector, which the length check at the start of
// RunDamagedFiles then reports.
Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::string WriteTemp(const Bytes& bytes, const std::string& name) {
  const std::string path = TempPath(name);
  WriteBytes(path, bytes);
  return path;
}

// Lowest byte first: 00 00 01 00 reads as 0x10000. at() throws when the four bytes run past the
// end.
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

// Highest byte first, and indexed without a range check, so the caller must make sure that o + 4
// does not pass the end.
uint32_t U32BEAt(const Bytes& b, size_t o) {
  return uint32_t(b[o]) << 24 | uint32_t(b[o + 1]) << 16 | uint32_t(b[o + 2]) << 8 | b[o + 3];
}
void PutU32BE(Bytes& b, size_t o, uint32_t v) {
  for (size_t k = 0; k < 4; ++k) b[o + k] = uint8_t(v >> (24 - 8 * k));
}
void PutU16BE(Bytes& b, size_t o, uint16_t v) {
  b[o] = uint8_t(v >> 8);
  b[o + 1] = uint8_t(v);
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

const uint8_t* RgbaAt(const Bytes& rgba, const CImage& img, int32_t x, int32_t y) {
  // Four bytes per pixel and no row padding: in an image 7 pixels wide, (2, 1) starts at 4 * (1 *
  // 7 + 2) = 36. The point must lie inside the image.
  return &rgba[4 * (size_t(y) * size_t(img.Width()) + size_t(x))];
}

void ExpectProbes(const Bytes& rgba, const CImage& img, const std::vector<ColourProbe>& probes) {
  for (const ColourProbe& p : probes) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    const uint8_t* q = RgbaAt(rgba, img, p.x, p.y);
    EXPECT_EQ(q[0], p.r);
    EXPECT_EQ(q[1], p.g);
    EXPECT_EQ(q[2], p.b);
    EXPECT_EQ(q[3], p.a);
  }
}

void ExpectBlackOnTransparentWhite(const Bytes& rgba, const CImage& img, int width, int height,
                                   const std::function<bool(int x, int y)>& drawn) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      SCOPED_TRACE(testing::Message() << x << "," << y);
      const uint8_t* p = RgbaAt(rgba, img, x, y);
      if (drawn(x, y)) {
        ASSERT_EQ(p[3], 255);
        ASSERT_EQ(p[0] + p[1] + p[2], 0);
      } else {
        ASSERT_EQ(p[3], 0);
        ASSERT_EQ(p[0] + p[1] + p[2], 3 * 255);
      }
    }
}

bool ToolAvailable() { return !ToolPath().empty(); }

std::optional<Bytes> ToolRgba(const std::string& path, int frame, ToolRows rows) {
  const std::string tool = ToolPath();
  if (tool.empty()) return std::nullopt;
  QStringList args{QString::fromStdString(path + "[" + std::to_string(frame) + "]")};
  if (rows == ToolRows::Upright) args << "-auto-orient";
  args << "-depth" << "8" << "rgba:-";
  QProcess p;
  p.start(QString::fromStdString(tool), args);
  // Failing to start, running past 30 seconds, crashing and a nonzero exit code all count as no
  // result.
  if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return std::nullopt;
  const QByteArray data = p.readAllStandardOutput();
  return Bytes(data.begin(), data.end());
}

::testing::AssertionResult ToolMatches(const std::string& path, const Bytes& expected, bool withAlpha, int tolerance,
                                       int frame, ToolRows rows) {
  if (!ToolAvailable()) return ::testing::AssertionSuccess();
  const std::optional<Bytes> seen = ToolRgba(path, frame, rows);
  if (!seen) return ::testing::AssertionFailure() << "the tool cannot read " << path;
  size_t at = 0;
  const int d = MaxChannelDifference(*seen, expected, withAlpha, &at);
  if (d > tolerance) return ::testing::AssertionFailure() << "the tool sees a difference of " << d << " at pixel " << at;
  return ::testing::AssertionSuccess();
}

int MaxChannelDifference(const Bytes& a, const Bytes& b, bool withAlpha, size_t* where) {
  // More than the 255 two bytes can differ by, so a size mismatch stands out from a colour
  // difference; where is left untouched.
  if (a.size() != b.size()) return 1000;
  int most = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!withAlpha && i % 4 == 3) continue;
    const int d = std::abs(int(a[i]) - int(b[i]));
    // Strictly greater, so where keeps the first pixel with the largest difference; byte 37
    // belongs to pixel 37 / 4 = 9.
    if (d > most) {
      most = d;
      if (where) *where = i / 4;
    }
  }
  return most;
}

void RunDamagedFiles(const Bytes& good, const DamageRun& run, const DamageLoader& load) {
  RunDamagedFiles(good, run, [&](const std::string& path, CImage& img, std::mt19937&) { return load(path, img); });
}

void RunDamagedFiles(const Bytes& good, const DamageRun& run, const DrawingDamageLoader& load) {
  ASSERT_GT(good.size(), run.minGoodBytes);
  // Leaves at least one possible offset for a 32-bit field after keep, so that the modulus in
  // Field32 is not zero.
  ASSERT_GT(good.size(), run.keep + 4);
  ASSERT_FALSE(run.kinds.empty());
  std::mt19937 rnd(run.seed);
  const std::string folder = TempPath("");
  const size_t keep = run.keep;
  // extremes must not be empty when a field kind can be drawn, and the default kinds include
  // Field32.
  auto extreme = [&] { return run.extremes.at(rnd() % run.extremes.size()); };
  int loaded = 0;
  for (int n = 0; n < run.cases; ++n) {
    Bytes b = good;
    switch (run.kinds[rnd() % run.kinds.size()]) {
      // The new length runs from keep to one byte less than the good file, so something is always
      // lost: 100 bytes with keep 10 give 10 to 99.
      case Damage::Cut: b.resize(keep + rnd() % (good.size() - keep)); break;
      case Damage::FlipBits:
        for (uint32_t k = 1 + rnd() % 4; k > 0; --k) b[keep + rnd() % (b.size() - keep)] ^= uint8_t(1u << (rnd() % 8));
        break;
      case Damage::Field32: {
        // fieldBytes bounds where the field starts, not where it ends: with keep 0 and fieldBytes
        // 77 the offset is at most 76 and the last byte written is 79.
        const size_t at = keep + rnd() % std::min<size_t>(run.fieldBytes, b.size() - keep - 4);
        PutU32(b, at, extreme());
        break;
      }
      case Damage::TailField32: {
        // The field starts 4 to 29 bytes before the end, whatever keep says, so the file needs at
        // least 29 bytes; a minGoodBytes of 28 ensures that.
        const size_t at = b.size() - 4 - rnd() % 26;
        PutU32(b, at, extreme());
        break;
      }
      case Damage::Field16: {
        const size_t at = keep + rnd() % std::min<size_t>(run.fieldBytes, b.size() - keep - 2);
        // Only the low half is stored, so 0x7FFFFFFF becomes 0xFFFF and 0x10000 becomes 0.
        PutU16(b, at, uint16_t(extreme()));
        break;
      }
      case Damage::TextMarks:
        for (uint32_t k = 1 + rnd() % 3; k > 0; --k)
          b[keep + rnd() % (b.size() - keep)] = uint8_t(run.marks.at(rnd() % run.marks.size()));
        break;
    }
    // A new file each time: rewriting one file in place makes the file system flush it.
    const std::string path = folder + "mutant" + std::to_string(n) + run.suffix;
    WriteBytes(path, b);
    CImage img;
    if (load(path, img, rnd)) {
      ++loaded;
      ASSERT_NE(img.Handle(), 0u) << "case " << n;
      ASSERT_GT(img.Width(), 0) << "case " << n;
      ASSERT_GT(img.Height(), 0) << "case " << n;
      // The limit follows the damaged copy's size, not the good file's, and the product is taken
      // in 64 bits so that huge claimed sizes do not overflow it.
      ASSERT_LE(int64_t(img.Width()) * img.Height(), int64_t(b.size()) * run.pixelsPerByte) << "case " << n;
    }
    std::remove(path.c_str());
  }
  if (run.someLoad) {
    EXPECT_GT(loaded, 0) << "some damaged copies still load";
  }
}

void LoadDamagedCopy(const Bytes& b, const std::string& path, const DamageLoader& load, int64_t pixelsPerByte,
                     int& loaded) {
  WriteBytes(path, b);
  CImage img;
  const bool ok = load(path, img);
  // Removed before the checks, so the copy goes away even when one of them fails.
  std::remove(path.c_str());
  if (!ok) return;
  ++loaded;
  ASSERT_NE(img.Handle(), 0u);
  ASSERT_GT(img.Width(), 0);
  ASSERT_GT(img.Height(), 0);
  ASSERT_LE(int64_t(img.Width()) * img.Height(), int64_t(b.size()) * pixelsPerByte);
}

}  // namespace formats_test
