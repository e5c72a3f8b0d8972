#include "formats/pnm_parser.h"

#include <climits>
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/io/atomic_file.h"
#include "platform/io/file_bytes.h"
#include "platform/io/file_head.h"
#include "formats/format_table.h"
#include "formats/image_format.h"
#include "formats/thumbnail_pattern.h"
#include "image/cimage.h"
#include "image/utility_pixel.h"

namespace {

// Header numbers and text samples above this are refused rather than overflowing.
constexpr uint64_t kLargestNumber = 0x7FFFFFFF;

// Text output is composed in pieces of about this size, so a large image needs no
// buffer the size of its whole text.
constexpr size_t kTextChunk = 1 << 16;

bool IsDigit(uint8_t b) { return b >= '0' && b <= '9'; }

// Reads the header and the samples of one file held in memory; every read stays
// inside it.
class PnmText {
 public:
  PnmText(const uint8_t* data, size_t size) : d_(data), n_(size) {}
  size_t Position() const { return pos_; }
  size_t Size() const { return n_; }

  // The next decimal number: non-digits before it are skipped, and with comments a
  // "#" there skips to the end of its line. False at the end of the file or when the
  // number is too large; the byte that ends the number is consumed.
  bool Number(bool comments, uint64_t& value) {
    while (pos_ < n_ && !IsDigit(d_[pos_])) {
      if (comments && d_[pos_] == '#') {
        while (pos_ < n_ && d_[pos_] != '\n') ++pos_;
      }
      if (pos_ < n_) ++pos_;
    }
    if (pos_ >= n_) return false;
    value = 0;
    while (pos_ < n_ && IsDigit(d_[pos_])) {
      value = value * 10 + uint64_t(d_[pos_++] - '0');
      if (value > kLargestNumber) return false;
    }
    if (pos_ < n_) ++pos_;  // the separator
    return true;
  }

  // The next "0" or "1" of a text bitmap; other bytes are skipped.
  bool Bit(bool& one) {
    while (pos_ < n_ && d_[pos_] != '0' && d_[pos_] != '1') ++pos_;
    if (pos_ >= n_) return false;
    one = d_[pos_++] == '1';
    return true;
  }

 private:
  const uint8_t* d_;
  size_t n_;
  size_t pos_ = 0;
};

// A sample of 0..maximum as 8 bits. Samples above the maximum count as the maximum.
struct SampleScale {
  uint32_t Maximum;
  uint8_t operator()(uint64_t v) const {
    if (v >= Maximum) return 255;
    return Maximum == 255 ? uint8_t(v) : uint8_t(v * 255 / Maximum);
  }
};

bool FillTextBitmap(PnmText& t, CImage& img) {
  for (int32_t y = 0; y < img.Height(); ++y) {
    uint8_t* row = img.Pointer() + int64_t(y) * img.Stride();
    std::memset(row, 0, size_t((img.Width() + 7) / 8));
    for (int32_t x = 0; x < img.Width(); ++x) {
      bool one = false;
      if (!t.Bit(one)) return false;
      // A "1" is black, which is a clear bit in the image.
      if (!one) row[x >> 3] |= uint8_t(0x80 >> (x & 7));
    }
  }
  return true;
}

// Grey (channels 1) or colour (channels 3) samples written as decimal text.
bool FillTextSamples(PnmText& t, int channels, SampleScale scale, CImage& img) {
  for (int32_t y = 0; y < img.Height(); ++y) {
    uint8_t* row = img.Pointer() + int64_t(y) * img.Stride();
    for (int32_t x = 0; x < img.Width(); ++x) {
      for (int c = 0; c < channels; ++c) {
        uint64_t v = 0;
        if (!t.Number(false, v)) return false;
        // Colour pixels are red, green, blue in the file and blue, green, red in memory.
        row[int64_t(x) * channels + (channels - 1 - c)] = scale(v);
      }
    }
  }
  return true;
}

// Binary grey or colour samples: one byte each up to a maximum of 255, two bytes
// (most significant first) above it.
void FillBinarySamples(const uint8_t* data, int channels, int sampleBytes, SampleScale scale, CImage& img) {
  const int64_t rowBytes = int64_t(img.Width()) * channels * sampleBytes;
  for (int32_t y = 0; y < img.Height(); ++y) {
    const uint8_t* in = data + rowBytes * y;
    uint8_t* row = img.Pointer() + int64_t(y) * img.Stride();
    for (int32_t x = 0; x < img.Width(); ++x) {
      for (int c = 0; c < channels; ++c, in += sampleBytes) {
        const uint32_t v = sampleBytes == 2 ? uint32_t((in[0] << 8) | in[1]) : in[0];
        row[int64_t(x) * channels + (channels - 1 - c)] = scale(v);
      }
    }
  }
}

void FillBinaryBitmap(const uint8_t* data, CImage& img) {
  const int64_t rowBytes = (int64_t(img.Width()) + 7) / 8;
  for (int32_t y = 0; y < img.Height(); ++y) {
    const uint8_t* in = data + rowBytes * y;
    uint8_t* row = img.Pointer() + int64_t(y) * img.Stride();
    for (int64_t i = 0; i < rowBytes; ++i) row[i] = uint8_t(~in[i]);
  }
}

// Collects text output and hands it to the file in pieces.
class TextOut {
 public:
  explicit TextOut(AtomicFileWriter& out) : out_(out) { buf_.reserve(kTextChunk + 16); }
  ~TextOut() { Flush(); }
  void Digits3(uint8_t v) {
    buf_.push_back(char('0' + v / 100));
    buf_.push_back(char('0' + v / 10 % 10));
    buf_.push_back(char('0' + v % 10));
  }
  void Put(char c) {
    buf_.push_back(c);
    if (buf_.size() >= kTextChunk) Flush();
  }
  void Flush() {
    out_.Write(buf_.data(), buf_.size());
    buf_.clear();
  }

 private:
  AtomicFileWriter& out_;
  std::vector<char> buf_;
};

}  // namespace

bool PnmParser::IsPnm(const std::string& fileName) { return HeadMatches(fileName, &IsPnm); }

bool PnmParser::IsPnm(const FileHead& head) {
  return head.FirstSize() >= 2 && head.First()[0] == 'P' && head.First()[1] >= '1' && head.First()[1] <= '6';
}

bool PnmParser::LoadPictureFromFile(const FileHead& head, CImage& host) {
  if (!IsPnm(head)) return false;
  const std::string& fileName = head.Path();
  FileBytes file;
  if (!head.ReadAll(file) || file.Size < 2 || file.Begin()[0] != 'P') return false;
  const int kind = file.Begin()[1] - '0';
  if (kind < 1 || kind > 6) return false;
  PnmText t(file.Begin() + 2, file.Size - 2);
  uint64_t width = 0, height = 0, maximum = 1;
  if (!t.Number(true, width) || !t.Number(true, height)) return false;
  const bool bitmap = kind == 1 || kind == 4;
  if (!bitmap && !t.Number(false, maximum)) return false;
  if (width == 0 || height == 0 || maximum == 0 || maximum > 65535) return false;

  const bool binary = kind >= 4;
  const int channels = kind == 3 || kind == 6 ? 3 : 1;
  const int sampleBytes = maximum > 255 ? 2 : 1;
  const uint64_t available = t.Size() - t.Position();
  const uint8_t* data = file.Begin() + 2 + t.Position();
  // Every pixel needs at least one byte of text (a bitmap digit, or a digit of each
  // sample), so a claim the file cannot fill is refused before memory is made.
  const int64_t storedBits = binary ? (bitmap ? 1 : channels * sampleBytes * 8) : channels * 8;
  if (width > uint64_t(INT32_MAX) || height > uint64_t(INT32_MAX) ||
      !FormatSizePlausible(ImageFormatPnm, int64_t(width), int64_t(height), storedBits, available))
    return false;

  const int32_t bits = bitmap ? 1 : channels * 8;
  CImage& img = host;
  if (!img.CreateNewImage(int32_t(width), int32_t(height), bits, 0)) return false;
  const SampleScale scale{uint32_t(maximum)};
  bool ok = true;
  switch (kind) {
    case 1: ok = FillTextBitmap(t, img); break;
    case 2:
    case 3: ok = FillTextSamples(t, channels, scale, img); break;
    case 4: FillBinaryBitmap(data, img); break;
    default: FillBinarySamples(data, channels, sampleBytes, scale, img); break;
  }
  if (!ok) return false;  // the text ran out of samples

  host.SetPnmStoreWay(binary ? 1 : 0);
  Finish(host, fileName, ImageFormatPnm);
  return true;
}

bool PnmParser::SavePictureToFile(const std::string& fileName, CImage& host, int32_t storeWay) {
  const int32_t format = host.PixelFormat();
  if (!host.Pointer()) return false;
  const bool binary = storeWay == 1;
  const char* magic = nullptr;
  if (format == PixelFormat24bppRGB) magic = binary ? "P6" : "P3";
  else if (format == PixelFormat8bppGray) magic = binary ? "P5" : "P2";
  else if (format == PixelFormat1bppIndexed) magic = binary ? "P4" : "P1";
  else return false;  // no other pixel format has a PNM kind

  const int32_t w = host.Width(), h = host.Height();
  std::string header = std::string(magic) + "\n# Edit by Dravn TessaLine 2.3 . quentorix\n" + std::to_string(w) +
                       "\n" + std::to_string(h) + "\n";
  if (format != PixelFormat1bppIndexed) header += "255\n";
  AtomicFileWriter out(fileName);
  out.Write(header.data(), header.size());
  {
    TextOut text(out);
    std::vector<uint8_t> row(size_t(w) * 3);
    for (int32_t y = 0; y < h; ++y) {
      const uint8_t* p = host.Pointer() + int64_t(y) * host.Stride();
      if (format == PixelFormat24bppRGB) {
        for (int32_t x = 0; x < w; ++x) {
          const uint8_t* px = p + 3 * int64_t(x);
          if (binary) {
            row[3 * size_t(x)] = px[2];
            row[3 * size_t(x) + 1] = px[1];
            row[3 * size_t(x) + 2] = px[0];
          } else {
            text.Digits3(px[2]);
            text.Put(' ');
            text.Digits3(px[1]);
            text.Put(' ');
            text.Digits3(px[0]);
            text.Put('\n');
          }
        }
        if (binary) out.Write(row.data(), size_t(w) * 3);
      } else if (format == PixelFormat8bppGray) {
        if (binary) {
          out.Write(p, size_t(w));
        } else {
          for (int32_t x = 0; x < w; ++x) {
            text.Digits3(p[x]);
            text.Put('\n');
          }
        }
      } else if (binary) {
        const size_t n = size_t((w + 7) / 8);
        for (size_t i = 0; i < n; ++i) row[i] = uint8_t(~p[i]);
        out.Write(row.data(), n);
      } else {
        for (int32_t x = 0; x < w; ++x) {
          // A clear bit is black, written "1".
          text.Put((p[x >> 3] & (0x80 >> (x & 7))) ? '0' : '1');
          text.Put('\n');
        }
      }
    }
  }
  if (!out.Commit()) return false;
  if (host.RawImageFormat() == 0) host.SetRawImageFormat(ImageFormatPnm);
  return true;
}

bool PnmParser::GetImageThumbAndInfo(const std::string& fileName, platform::GpGraphics* graphics, int32_t& width,
                                     int32_t& height, int32_t& colorBit) {
  return ThumbnailPattern::Run([&](CImage& scratch) { PnmParser().LoadPictureFromFile(fileName, scratch); },
                               graphics, width, height, colorBit, true);
}
