/*
 * Reads and writes FITS pictures, whose header is a run of 80-byte text cards and whose data
 * begins on a 2880-byte block. Loading checks the first card, gathers the structural cards in
 * ReadHeader, brings samples wider than a byte down to 0..255 in ScalePlanes, and then copies the
 * planes into the host image. Colour is stored as three separate planes with the bottom row first,
 * so loading and saving both turn the rows over and regroup the channels. Saving produces 8-bit
 * samples only, and the preview goes through a full load.
 */
#include "formats/fit_parser.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/io/atomic_file.h"
#include "platform/io/byte_cursor.h"
#include "platform/io/file_bytes.h"
#include "platform/io/file_head.h"
#include "formats/format_table.h"
#include "formats/image_format.h"
#include "image/cimage.h"
#include "base/pixel_math.h"
#include "image/utility_pixel.h"
#include "platform/dib_section.h"
#include "platform/gp_draw_image.h"

namespace {

constexpr size_t kCard = 80;
constexpr size_t kBlock = 2880;
constexpr int32_t kPreviewBox = 128;

// Only blanks are stripped, no tabs. A text of nothing but blanks gives an empty string, which the
// number readers below reject.
std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

std::string Keyword(const uint8_t* card) { return std::string(reinterpret_cast<const char*>(card), 8); }
// Columns 11 to 80.
std::string ValueText(const uint8_t* card) { return std::string(reinterpret_cast<const char*>(card) + 10, 70); }

// The value before any comment, spaces trimmed.
std::string BareValue(const std::string& value) { return Trim(value.substr(0, value.find('/'))); }

// The keyword is compared with its padding, so it has to fill exactly 8 columns. The value may
// stand anywhere in its field and have a comment after it.
bool IsSimpleCard(const uint8_t* card) {
  return Keyword(card) == "SIMPLE  " && card[8] == '=' && card[9] == ' ' && BareValue(ValueText(card)) == "T";
}

// Zero in Bitpix, Axes, Width or Height means that the card was missing; LoadPictureFromFile
// rejects that after the scan. The optional reals stay empty when their card is absent or
// unreadable.
struct Header {
  int32_t Bitpix = 0;
  int32_t Axes = 0;
  int32_t Width = 0, Height = 0, Depth = 0;  // Depth: NAXIS3, 0 when absent
  std::optional<double> Zero, Scale, Min, Max;
  uint64_t DataOffset = 0;
};

// Scans the cards after the first up to END. False when the file ends before END, or
// a structural card holds a value that cannot be used.
bool ReadHeader(const ByteCursor& file, Header& h) {
  // Starts at 1 because the caller has already tested card 0. The loop ends at END or at the first
  // card that does not fit in the file. Of repeated cards the last one counts.
  for (uint64_t i = 1;; ++i) {
    const uint8_t* card = file.At(i * kCard, kCard);
    if (!card) return false;
    const std::string key = Keyword(card);
    if (key == "END     ") {
      // Rounds the end of the END card up to a whole block. With END as card 8 the header takes
      // 720 bytes, and (720 + 2879) / 2880 x 2880 puts the data at 2880.
      h.DataOffset = ((i + 1) * kCard + kBlock - 1) / kBlock * kBlock;
      return true;
    }
    const std::string value = ValueText(card);
    auto integer = [&](int32_t& out) {
      const std::optional<int32_t> v = FitParser::GetCardInteger(value);
      if (v) out = *v;
      return v.has_value();
    };
    if (key == "BITPIX  ") {
      if (!integer(h.Bitpix)) return false;
      if (h.Bitpix != 8 && h.Bitpix != 16 && h.Bitpix != 32 && h.Bitpix != -32 && h.Bitpix != -64) return false;
    } else if (key == "NAXIS   ") {
      if (!integer(h.Axes) || (h.Axes != 2 && h.Axes != 3)) return false;
    } else if (key == "NAXIS1  ") {
      if (!integer(h.Width)) return false;
    } else if (key == "NAXIS2  ") {
      if (!integer(h.Height)) return false;
    } else if (key == "NAXIS3  ") {
      if (!integer(h.Depth)) return false;
    } else if (key == "BZERO   ") {
      // Unlike the structural cards, an unreadable real does not reject the file; ScalePlanes
      // falls back to its default.
      h.Zero = FitParser::GetCardReal(value);
    } else if (key == "BSCALE  ") {
      h.Scale = FitParser::GetCardReal(value);
    } else if (key == "DATAMIN ") {
      h.Min = FitParser::GetCardReal(value);
    } else if (key == "DATAMAX ") {
      h.Max = FitParser::GetCardReal(value);
    }
  }
}

// Big-endian samples of one kind, as stored.
template <int Bitpix>
inline double Sample(const uint8_t* p) {
  // The cast to int16_t brings the sign back: FF FE is 0xFFFE and becomes -2. Without it, negative
  // samples would turn into large positive ones.
  if constexpr (Bitpix == 16) {
    return double(int16_t(uint16_t((p[0] << 8) | p[1])));
  } else if constexpr (Bitpix == 32) {
    return double(int32_t((uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]));
  } else if constexpr (Bitpix == -32) {
    // The bytes are assembled into an integer first and copied bit for bit, which keeps the result
    // independent of the machine's byte order and breaks no aliasing rule.
    const uint32_t u = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    float f;
    std::memcpy(&f, &u, 4);
    return double(f);
  } else {
    uint64_t u = 0;
    for (int k = 0; k < 8; ++k) u = (u << 8) | p[k];
    double d;
    std::memcpy(&d, &u, 8);
    return d;
  }
}

// The linear map of physical values onto 0..255 between two finite limits. A span
// that overflows is taken at half scale; one too small for its reciprocal leaves
// room for the two ends only.
class ByteScale {
 public:
  ByteScale() = default;  // no limits: everything maps to 0
  // From -1.5e308 to 1.5e308 the plain difference is infinite, while the halved span is 1.5e308
  // and still usable. Equal limits give a span of 0, so factor_ stays 0 and everything maps to 0.
  ByteScale(double lo, double hi) : lo_(lo), hi_(hi), halved_(!std::isfinite(hi - lo)) {
    const double span = halved_ ? hi * 0.5 - lo * 0.5 : hi - lo;
    // A span such as 5e-324 is above zero, but 255 divided by it is infinite; ends_ then replaces
    // the multiplication by a comparison.
    if (span > 0 && std::isfinite(255.0 / span)) factor_ = 255.0 / span;
    else ends_ = span > 0;
  }
  // NaN gives 0.
  uint8_t operator()(double v) const {
    // Has to come first, because fmax and fmin return their other argument for a NaN and would
    // turn a blank sample into a limit.
    if (std::isnan(v)) return 0;
    if (ends_) return v <= lo_ ? 0 : 255;
    // Clamping before the subtraction brings infinite samples to a limit, so they cannot reach the
    // arithmetic. When halved_ is set, both terms are halved to match the span behind factor_.
    const double c = std::fmin(std::fmax(v, lo_), hi_);
    return ClampToByte(halved_ ? (c * 0.5 - lo_ * 0.5) * factor_ : (c - lo_) * factor_);
  }

 private:
  double lo_ = 0, hi_ = 0, factor_ = 0;
  bool halved_ = false, ends_ = false;
};

// Scales samples wider than a byte to 0..255: the physical value (zero + scale x
// stored) is mapped linearly from the header's DATAMIN..DATAMAX, or from the range the
// finite values cover when the header gives no ordered pair. Blank (NaN) samples
// become 0, and so does every sample when not one value is finite.
template <int Bitpix>
void ScalePlanes(const uint8_t* data, uint64_t count, const Header& h, std::vector<uint8_t>& out) {
  // Bytes per sample: the sign of Bitpix only marks floating point, so -32 gives 4.
  constexpr uint64_t step = (Bitpix < 0 ? -Bitpix : Bitpix) / 8;
  const double zero = h.Zero.value_or(0.0), scale = h.Scale.value_or(1.0);
  ByteScale map;
  // Limits from the header spare the first pass over the data. They apply to physical values,
  // after zero and scale, just as the measured range does.
  if (h.Min && h.Max && *h.Max > *h.Min) {
    map = ByteScale(*h.Min, *h.Max);
  } else {
    // Starting with the limits crossed lets the first finite value set both. If none turns up, hi
    // stays below lo and the map keeps its default.
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (uint64_t i = 0; i < count; ++i) {
      const double v = zero + scale * Sample<Bitpix>(data + i * step);
      if (std::isfinite(v)) {
        if (v < lo) lo = v;
        if (v > hi) hi = v;
      }
    }
    if (hi >= lo) map = ByteScale(lo, hi);
  }
  out.resize(size_t(count));
  // Uses the same expression as the search for the range. With a zero of 32768 and a scale of 1,
  // the stored 16-bit value -32768 stands for 0.
  for (uint64_t i = 0; i < count; ++i) out[size_t(i)] = map(zero + scale * Sample<Bitpix>(data + i * step));
}

// One fixed-format card: the keyword in columns 1 to 8, "= ", the value right-justified
// to column 30 and an optional comment.
std::string ValueCard(const char* keyword, const std::string& value, const char* comment = nullptr) {
  std::string card = keyword;
  card.resize(8, ' ');
  card += "= ";
  // A "T" gets 19 blanks in front and ends in column 30. A value of 20 characters or more gets
  // none and runs past that column.
  card += std::string(value.size() < 20 ? 20 - value.size() : 0, ' ') + value;
  if (comment) card += std::string(" / ") + comment;
  // Fills the card up to 80 characters, or cuts a long comment off there; a card of another length
  // would shift all that follow.
  card.resize(kCard, ' ');
  return card;
}

}  // namespace

std::optional<int32_t> FitParser::GetCardInteger(const std::string& value) {
  std::string text = BareValue(value);
  // from_chars accepts a minus sign but no plus.
  if (!text.empty() && text[0] == '+') text.erase(0, 1);
  int32_t v = 0;
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, v);
  // The whole text has to be used up: "512 / pixels" gives 512, while "16." is refused because the
  // point is left over. Values outside 32 bits are refused as well.
  if (text.empty() || r.ec != std::errc() || r.ptr != end) return std::nullopt;
  return v;
}

std::optional<double> FitParser::GetCardReal(const std::string& value) {
  std::string text = BareValue(value);
  if (!text.empty() && text[0] == '+') text.erase(0, 1);
  // Fortran writes double precision exponents with a D, which from_chars does not know: 1.5D3
  // becomes 1.5E3 and reads as 1500.
  for (char& ch : text)
    if (ch == 'D' || ch == 'd') ch = 'E';
  double v = 0;
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, v);
  // from_chars also accepts "inf" and "nan", so the value itself has to be tested.
  if (text.empty() || r.ec != std::errc() || r.ptr != end || !std::isfinite(v)) return std::nullopt;
  return v;
}

bool FitParser::IsFit(const std::string& fileName) { return HeadMatches(fileName, &IsFit); }

// The size test comes first because IsSimpleCard reads all 80 bytes of the card.
bool FitParser::IsFit(const FileHead& head) { return head.FirstSize() >= kCard && IsSimpleCard(head.First()); }

bool FitParser::LoadPictureFromFile(const FileHead& head, CImage& host) {
  if (!IsFit(head)) return false;
  const std::string& fileName = head.Path();
  FileBytes file;
  if (!head.ReadAll(file)) return false;
  const ByteCursor cursor(file.Begin(), file.Size);
  Header h;
  // The first card is tested again because these bytes come from a read separate from the head's.
  if (file.Size < kCard || !IsSimpleCard(file.Begin()) || !ReadHeader(cursor, h)) return false;
  if (h.Bitpix == 0 || h.Axes == 0 || h.Width < 1 || h.Height < 1) return false;
  // A cube of one plane is a grey picture, as other readers show it.
  const uint32_t planes = h.Axes == 2 || h.Depth == 1 ? 1 : 3;
  // Multiplied in 64 bits: 65536 x 65536 samples already exceed 32 bits.
  const uint64_t perPlane = uint64_t(h.Width) * uint64_t(h.Height);
  if (!FormatSizePlausible(ImageFormatFit, h.Width, h.Height, int64_t(planes) * std::abs(h.Bitpix), file.Size))
    return false;
  const uint64_t sampleBytes = uint64_t(h.Bitpix < 0 ? -h.Bitpix : h.Bitpix) / 8;
  // Asks for the data of all planes in one piece, so a file that ends too early is refused before
  // any sample is read.
  const uint8_t* data = cursor.At(h.DataOffset, perPlane * planes * sampleBytes);
  if (!data) return false;

  std::vector<uint8_t> scaled;
  switch (h.Bitpix) {
    case 16: ScalePlanes<16>(data, perPlane * planes, h, scaled); break;
    case 32: ScalePlanes<32>(data, perPlane * planes, h, scaled); break;
    case -32: ScalePlanes<-32>(data, perPlane * planes, h, scaled); break;
    case -64: ScalePlanes<-64>(data, perPlane * planes, h, scaled); break;
    default: break;
  }
  // Eight-bit samples leave scaled empty and are copied straight from the file's bytes. data
  // therefore points into either file or scaled, and both have to live until the copy is done.
  if (!scaled.empty()) data = scaled.data();

  // Nothing before this line touches the host, so a file refused by the checks leaves the old
  // picture in place.
  if (!host.CreateNewImage(h.Width, h.Height, planes == 1 ? 8 : 24, 0)) return false;
  const int64_t width = h.Width, height = h.Height;
  for (uint32_t p = 0; p < planes; ++p) {
    // Planes are red, green, blue; memory holds blue, green, red.
    const int64_t channel = planes == 1 ? 0 : 2 - int64_t(p);
    for (int64_t r = 0; r < height; ++r) {
      const uint8_t* in = data + (int64_t(p) * height + r) * width;
      // The first row in the file is the bottom one: with a height of 3, r = 0 goes to memory row
      // 2.
      uint8_t* out = host.Pointer() + (height - 1 - r) * host.Stride();
      if (planes == 1) {
        std::memcpy(out, in, size_t(width));
      } else {
        for (int64_t x = 0; x < width; ++x) out[3 * x + channel] = in[x];
      }
    }
  }
  // Comes after the pixels, because it records the pixel format of the new image.
  Finish(host, fileName, ImageFormatFit);
  return true;
}

bool FitParser::SavePictureToFile(const std::string& fileName, CImage& host) {
  const int32_t format = host.PixelFormat();
  // Other pixel formats are refused here, before the output file is opened.
  if (!host.Pointer() || (format != PixelFormat24bppRGB && format != PixelFormat8bppGray)) return false;
  const bool colour = format == PixelFormat24bppRGB;
  const int64_t width = host.Width(), height = host.Height();

  // Fixed-format cards, NAXIS3 only where there is a third axis, and the data padded
  // to whole blocks: what standard readers and verifiers require.
  std::string header = ValueCard("SIMPLE", "T", "file does conform to FITS standard");
  header += ValueCard("BITPIX", "8");
  header += ValueCard("NAXIS", colour ? "3" : "2");
  header += ValueCard("NAXIS1", std::to_string(width));
  header += ValueCard("NAXIS2", std::to_string(height));
  if (colour) header += ValueCard("NAXIS3", "3");
  header += ValueCard("DATAMIN", "0");
  header += ValueCard("DATAMAX", "255");
  std::string end = "END";
  end.resize(kCard, ' ');
  header += end;
  // The cards fill at most 9 x 80 = 720 bytes, so the header takes one block. It is padded with
  // blanks, the data below with zeros.
  header.resize((header.size() + kBlock - 1) / kBlock * kBlock, ' ');

  const int planes = colour ? 3 : 1;
  AtomicFileWriter out(fileName);
  out.Write(header.data(), header.size());
  // Holds one channel of one row, since colour pixels lie interleaved in memory. Grey rows are
  // written directly, width bytes each, which leaves out the padding of the stride.
  std::vector<uint8_t> row(static_cast<size_t>(width));
  for (int p = 0; p < planes; ++p) {
    const int64_t channel = colour ? 2 - p : 0;
    // Runs from the last memory row to the first, the reverse of what loading does.
    for (int64_t r = height - 1; r >= 0; --r) {
      const uint8_t* in = host.Pointer() + r * host.Stride();
      if (colour) {
        for (int64_t x = 0; x < width; ++x) row[size_t(x)] = in[3 * x + channel];
        out.Write(row.data(), row.size());
      } else {
        out.Write(in, size_t(width));
      }
    }
  }
  const uint64_t dataBytes = uint64_t(width) * uint64_t(height) * uint64_t(planes);
  // A grey picture of 100 x 100 has 10000 bytes, 1360 past the third block, and gets 1520 zeros.
  // The outer remainder makes it 0 instead of a whole block when the data already fits exactly.
  out.Zeros(size_t((kBlock - dataBytes % kBlock) % kBlock));
  if (!out.Commit()) return false;
  // Reached only after a successful commit. An image that came from another format keeps that one.
  if (host.RawImageFormat() == 0) host.SetRawImageFormat(ImageFormatFit);
  return true;
}

// Does its own drawing, which lets it choose the interpolation. A null graphics skips only the
// drawing; size and bit count are filled in all the same.
bool FitParser::GetImageThumbAndInfo(const std::string& fileName, platform::GpGraphics* graphics, int32_t& width,
                                     int32_t& height, int32_t& colorBit) {
  CImage scratch;
  FitParser().LoadPictureFromFile(fileName, scratch);
  width = scratch.Width();
  height = scratch.Height();
  // Passed by reference to receive the target rectangle for the preview box; a side that comes
  // back as zero suppresses the drawing.
  int32_t left = 0, top = 0, w = 0, h = 0;
  Utility::FitRectangle(width, height, kPreviewBox, kPreviewBox, left, top, w, h);
  // Astronomical pictures are mostly smooth gradients: bicubic keeps them soft.
  if (graphics && graphics->Target() && scratch.Handle() != 0 && w > 0 && h > 0)
    scratch.Render(*graphics->Target(), left, top, w, h, 0, 0, 0, 0, platform::InterpolationMode::Bicubic,
                   graphics->PixelOffset(), 255, 0, true);
  // Gives the depth of the loaded image, 8 or 24 bits, and not the sample width in the file: a
  // 16-bit grey file reports 8.
  colorBit = Utility::GetPixelFormatBits(scratch.PixelFormat());
  return true;
}
