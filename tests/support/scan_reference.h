#pragma once
#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The reference scans of tests/fixtures/sane/reference/, written by the scanner
// library's own command-line client (scripts/make_scan_fixtures.sh), and the test
// device's configuration folder they were made with.
namespace test {

inline std::string SaneConfigFixture() { return std::string(TL_FIXTURES_DIR) + "/sane"; }

// A portable bitmap, grey map or pixel map with its samples reduced to 8 bits (16-bit
// ones are stored high byte first); a bitmap's rows stay packed, the bits past the last
// pixel cleared.
struct ScanReference {
  char Kind = 0;  // '4', '5' or '6'
  int32_t Width = 0, Height = 0, MaxValue = 1;
  std::vector<uint8_t> Rows;
  size_t RowBytes() const { return Height > 0 ? Rows.size() / size_t(Height) : 0; }
};

inline ScanReference ReadScanReference(const std::string& name) {
  std::ifstream in(SaneConfigFixture() + "/reference/" + name, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ScanReference pnm;
  size_t at = 2;
  pnm.Kind = bytes.size() > 2 ? bytes[1] : 0;
  auto number = [&] {
    for (;;) {
      while (at < bytes.size() && std::isspace(uint8_t(bytes[at]))) ++at;
      if (at >= bytes.size() || bytes[at] != '#') break;
      while (at < bytes.size() && bytes[at] != '\n') ++at;
    }
    int32_t v = 0;
    while (at < bytes.size() && std::isdigit(uint8_t(bytes[at]))) v = v * 10 + (bytes[at++] - '0');
    return v;
  };
  pnm.Width = number();
  pnm.Height = number();
  if (pnm.Kind != '4') pnm.MaxValue = number();
  ++at;
  const size_t channels = pnm.Kind == '6' ? 3 : 1;
  const size_t sampleBytes = pnm.MaxValue > 255 ? 2 : 1;
  const size_t rowBytes = pnm.Kind == '4' ? size_t(pnm.Width + 7) / 8 : size_t(pnm.Width) * channels;
  for (size_t i = 0; i < rowBytes * size_t(pnm.Height) && at < bytes.size(); ++i, at += sampleBytes)
    pnm.Rows.push_back(uint8_t(bytes[at]));
  if (pnm.Kind == '4' && pnm.Width % 8)
    for (size_t i = rowBytes - 1; i < pnm.Rows.size(); i += rowBytes) pnm.Rows[i] &= uint8_t(0xFF << (8 - pnm.Width % 8));
  return pnm;
}

// Rows of pixel memory (top-down, `stride` apart, blue-green-red for 24 bits) in the
// reference's layout: red-green-blue, one byte a grey pixel, packed bits.
inline std::vector<uint8_t> RowsAsReference(const uint8_t* rows, size_t stride, int32_t width, int32_t height,
                                            int bits) {
  std::vector<uint8_t> out;
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* row = rows + stride * size_t(y);
    if (bits == 24) {
      for (int32_t x = 0; x < width; ++x) out.insert(out.end(), {row[3 * x + 2], row[3 * x + 1], row[3 * x]});
    } else {
      out.insert(out.end(), row, row + (bits == 1 ? (width + 7) / 8 : width));
    }
  }
  return out;
}

}  // namespace test
