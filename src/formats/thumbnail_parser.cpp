#include "formats/thumbnail_parser.h"

#include <cstring>

#include "platform/io/byte_cursor.h"
#include "platform/io/file_bytes.h"
#include "platform/io/file_head.h"
#include "formats/image_format.h"
#include "formats/thumbnail_pattern.h"
#include "image/cimage.h"
#include "formats/utility_codecs.h"
#include "platform/picture.h"

namespace {

constexpr uint8_t kCompoundSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// Start of a 96 x 96 baseline thumbnail: JFIF 1.01 at 96 dpi, the two quantisation
// tables, the frame header and the standard Huffman tables, cut after byte 516.
const char* const kReferenceHeader =
    "FFD8FFE000104A46494600010101006000600000FFDB0043000302020302020303030304030304050805050404050A07"
    "0706080C0A0C0C0B0A0B0B0D0E12100D0E110E0B0B1016101113141515150C0F171816141812141514FFDB0043010304"
    "0405040509050509140D0B0D141414141414141414141414141414141414141414141414141414141414141414141414"
    "1414141414141414141414141414FFC00011080060006003012200021101031101FFC4001F0000010501010101010100"
    "000000000000000102030405060708090A0BFFC400B5100002010303020403050504040000017D010203000411051221"
    "31410613516107227114328191A1082342B1C11552D1F02433627282090A161718191A25262728292A3435363738393A"
    "434445464748494A535455565758595A636465666768696A737475767778797A838485868788898A9293949596979899"
    "9AA2A3A4A5A6A7A8A9AAB2B3B4B5B6B7B8B9BAC2C3C4C5C6C7C8C9CAD2D3D4D5D6D7D8D9DAE1E2E3E4E5E6E7E8E9EAF1"
    "F2F3F4F5F6F7F8F9FAFFC4001F0100030101010101010101010000000000000102030405060708090A0BFFC400B51100"
    "020102040403040705040400010277000102031104052131061241510761711322328108144291A1B1C109233352F015"
    "6272D10A162434E125F11718191A262728292A35363738393A434445464748494A535455";

// Where a split stream is compared with the reference, and how far its end marker
// may have been pushed.
constexpr uint64_t kFirstCut = 52, kCutStep = 64, kCutEnd = 516, kCutBytes = 8;
constexpr uint64_t kGapStep = 512, kMostGap = 38400;

bool IsStart(const uint8_t* d, uint64_t p) { return d[p] == 0xFF && d[p + 1] == 0xD8; }
bool IsEnd(const uint8_t* d, uint64_t at) { return d[at] == 0xFF && d[at + 1] == 0xD9; }

// The stored length of the stream at p, or 0 when no usable length stands in front of
// the marker: a stream holds at least its two markers and ends within the file.
uint64_t StreamLength(const uint8_t* d, uint64_t size, uint64_t p) {
  if (p < 4) return 0;
  const uint64_t length = ByteCursor::LoadU32(d + p - 4);
  if (length < 4 || length > size - p) return 0;
  return length;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

ThumbNailParser::ThumbNailParser() : reference_(HexToBytes(kReferenceHeader)) {}

std::vector<uint8_t> ThumbNailParser::HexToBytes(const std::string& text) {
  std::vector<uint8_t> out(text.size() / 2);
  for (size_t k = 0; k < out.size(); ++k) {
    const int hi = HexDigit(text[2 * k]), lo = HexDigit(text[2 * k + 1]);
    out[k] = hi < 0 || lo < 0 ? 0 : uint8_t(hi * 16 + lo);
  }
  return out;
}

bool ThumbNailParser::IsThumbNail(const std::string& fileName) { return HeadMatches(fileName, &IsThumbNail); }

bool ThumbNailParser::IsThumbNail(const FileHead& head) {
  return head.FirstSize() >= 8 && std::memcmp(head.First(), kCompoundSignature, 8) == 0;
}

int32_t ThumbNailParser::CountStreams(const uint8_t* d, uint64_t size) {
  int32_t count = 0;
  for (uint64_t p = 0; p + 1 < size; ++p) {
    if (!IsStart(d, p)) continue;
    const uint64_t length = StreamLength(d, size, p);
    if (length == 0) continue;
    ++count;
    p += length;
  }
  return count;
}

std::vector<uint8_t> ThumbNailParser::ExtractStream(const uint8_t* d, uint64_t size, int32_t index) const {
  if (index < 0) return {};
  int32_t n = 0;
  for (uint64_t p = 0; p + 1 < size; ++p) {
    if (!IsStart(d, p)) continue;
    const uint64_t length = StreamLength(d, size, p);
    if (length == 0) continue;
    if (n != index) {
      ++n;
      p += length;
      continue;
    }
    const uint64_t end = p + length;
    if (end < size && IsEnd(d, end - 2)) return std::vector<uint8_t>(d + p, d + end);
    // The storage put foreign bytes into the stream: its end marker lies further on.
    uint64_t gap = 0;
    for (uint64_t k = kGapStep; k <= kMostGap; k += kGapStep) {
      if (end + k < size && IsEnd(d, end + k - 2)) {
        gap = k;
        break;
      }
    }
    if (gap == 0) return {};
    // The cut lies in the first block of the header that differs from the reference.
    uint64_t cut = 0;
    for (uint64_t c = kFirstCut; c < kCutEnd; c += kCutStep) {
      if (c + kCutBytes > length || std::memcmp(d + p + c, reference_.data() + c, kCutBytes) != 0) {
        cut = c;
        break;
      }
    }
    if (cut == 0 || cut > length) return {};
    std::vector<uint8_t> stream(d + p, d + p + cut);
    stream.insert(stream.end(), d + p + gap + cut, d + p + gap + length);
    return stream;
  }
  return {};
}

int32_t ThumbNailParser::GetFrameCount(const std::string& fileName) {
  FileHead head;
  FileBytes file;
  if (!head.Open(fileName) || !head.ReadPrefix(kMostScannedBytes, file)) return 0;
  return CountStreams(file.Begin(), file.Size);
}

bool ThumbNailParser::LoadPictureFromFile(const FileHead& head, CImage& host, int32_t index) {
  if (!IsThumbNail(head)) return false;
  const std::string& fileName = head.Path();
  FileBytes file;
  if (!head.ReadPrefix(kMostScannedBytes, file)) return false;
  const std::vector<uint8_t> stream = ExtractStream(file.Begin(), file.Size, index);
  if (stream.empty()) return false;
  const std::shared_ptr<StdPicture> picture = Utility::PictureFromBytes(stream);
  if (!picture || !host.LoadPictureFromStdPicture(picture.get())) return false;
  // No writer stands behind this code, so saving asks for a new file instead of
  // writing one thumbnail over the whole database.
  Finish(host, fileName, ImageFormatThumbNail);
  return true;
}

bool ThumbNailParser::GetImageThumbAndInfo(const std::string& fileName, platform::GpGraphics* graphics,
                                           int32_t& width, int32_t& height, int32_t& colorBit, int32_t frame) {
  return ThumbnailPattern::Run([&](CImage& scratch) { LoadPictureFromFile(fileName, scratch, frame); }, graphics,
                               width, height, colorBit);
}
