/*
 * Translates between PNG files and the editor's images through libpng. Decoding checks the claimed
 * size against the file's length, picks the target format, creates the image and has the library
 * fill its rows from a block buffer. Encoding writes a palette, grey or colour file row by row.
 * Each public function owns a job struct with the library handles and buffers, while a Run
 * function holds the jump target, so a library error becomes a false return and the job's
 * destructor still runs.
 */
#include "formats/codecs/png_codec.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

#include "platform/io/atomic_file.h"
#include "platform/io/file_head.h"
#include "formats/codecs/library_codecs.h"
#include "image/cimage.h"
#include "base/pixel_math.h"
#include "image/utility_pixel.h"
#include "platform/pixel_access.h"

namespace PngCodec {
namespace {

// Deflate turns one byte into at most 1032; a file claiming more image data than its
// size allows is refused before the library sets up its rows.
constexpr uint64_t kMostInflateRatio = 1040;
constexpr double kMetresPerInch = 0.0254;
constexpr int kCompressionLevel = 6;

// libpng requires that an error handler does not return; the jump lands at the setjmp of RunDecode
// or RunEncode.
[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

// The file read block by block, so that opening holds the pixels and one block, never
// the whole file.
struct FileInput {
  static constexpr size_t kBlock = 256 * 1024;
  const FileHead* File = nullptr;
  uint64_t Size = 0, Pos = 0;
  std::vector<uint8_t> Block;
  uint64_t BlockStart = 0;
  size_t BlockSize = 0;

  // A request beyond the end fails before anything is copied. Pos never passes Size, so the
  // subtraction cannot wrap.
  bool Read(uint8_t* out, size_t n) {
    if (n > Size - Pos) return false;
    while (n > 0) {
      if (Pos < BlockStart || Pos >= BlockStart + BlockSize) {
        BlockStart = Pos;
        BlockSize = size_t(std::min<uint64_t>(kBlock, Size - Pos));
        Block.resize(kBlock);
        if (!File->ReadAt(BlockStart, Block.data(), BlockSize)) {
          // Marks the buffer as empty, since its contents no longer match BlockStart; a later read
          // loads it again.
          BlockSize = 0;
          return false;
        }
      }
      const size_t offset = size_t(Pos - BlockStart);
      const size_t take = std::min(n, BlockSize - offset);
      std::memcpy(out, Block.data() + offset, take);
      out += take;
      n -= take;
      Pos += take;
    }
    return true;
  }
};

void ReadInput(png_structp png, png_bytep out, size_t n) {
  if (!static_cast<FileInput*>(png_get_io_ptr(png))->Read(out, n)) png_error(png, "file cut short");
}

// Everything a decode needs lives here, outside the function that calls setjmp, so a
// library error that jumps back skips no destructor.
struct ReadJob {
  png_structp Png = nullptr;
  png_infop Info = nullptr;
  FileInput Input;
  std::vector<png_bytep> Rows;
  std::vector<uint8_t> Packed;  // 2-bit palette rows before they are widened
  ~ReadJob() {
    if (Png) png_destroy_read_struct(&Png, Info ? &Info : nullptr, nullptr);
  }
};

// How a file's colour type and depth land in the editor's formats.
struct Target {
  int32_t Bits = 0;
  int32_t DecodedFormat = 0;
  bool TwoBitPalette = false;
};

// Registers library transformations as it chooses, so it must run between png_read_info and
// png_read_update_info. Bits left at 0, for wide colour without narrowWide or an unknown colour
// type, tells RunDecode to stop.
Target ChooseTarget(png_structp png, int colorType, int depth, bool hasTrns, bool narrowWide) {
  Target t;
  const bool wide = depth == 16;
  switch (colorType) {
    case PNG_COLOR_TYPE_PALETTE:
      // 2-bit files take a 4-bit image and are widened after reading. Transparency needs no
      // transformation here, as FilePalette puts it into the entries' alpha.
      t.Bits = depth == 1 ? 1 : depth <= 4 ? 4 : 8;
      t.DecodedFormat = depth == 1 ? PixelFormat1bppIndexed : depth <= 4 ? PixelFormat4bppIndexed : PixelFormat8bppIndexed;
      t.TwoBitPalette = depth == 2;
      return t;
    case PNG_COLOR_TYPE_GRAY:
      if (hasTrns) {
        t.DecodedFormat = wide ? PixelFormat64bppARGB : PixelFormat32bppARGB;
        if (wide && !narrowWide) return t;
        png_set_expand(png);
        png_set_tRNS_to_alpha(png);
        if (wide) png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        png_set_bgr(png);
        t.Bits = 32;
      } else if (depth == 1) {
        t.Bits = 1;
        t.DecodedFormat = PixelFormat1bppIndexed;
      } else if (!wide) {
        png_set_expand_gray_1_2_4_to_8(png);
        t.Bits = 8;
        t.DecodedFormat = PixelFormat8bppIndexed;
      } else {
        // Wide grey is accepted even without narrowWide, cut to its top bytes: sample 0xABCD
        // becomes 0xAB in all three channels. Being equal, they need no swap to blue first.
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        t.Bits = 24;
        t.DecodedFormat = PixelFormat16bppGrayScale;
      }
      return t;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      t.DecodedFormat = wide ? PixelFormat64bppARGB : PixelFormat32bppARGB;
      if (wide && !narrowWide) return t;
      if (wide) png_set_strip_16(png);
      png_set_gray_to_rgb(png);
      png_set_bgr(png);
      t.Bits = 32;
      return t;
    case PNG_COLOR_TYPE_RGB:
    case PNG_COLOR_TYPE_RGB_ALPHA: {
      const bool alpha = colorType == PNG_COLOR_TYPE_RGB_ALPHA || hasTrns;
      t.DecodedFormat = wide ? (alpha ? PixelFormat64bppARGB : PixelFormat48bppRGB)
                             : (alpha ? PixelFormat32bppARGB : PixelFormat24bppRGB);
      if (wide && !narrowWide) return t;
      if (wide) png_set_strip_16(png);
      if (hasTrns) png_set_tRNS_to_alpha(png);
      png_set_bgr(png);
      t.Bits = alpha ? 32 : 24;
      return t;
    }
    default: return t;
  }
}

// The transparency table may be shorter than the colour table: with 16 colours and 3 alpha values,
// entries 3 to 15 become opaque.
ColorPalette FilePalette(png_structp png, png_infop info) {
  ColorPalette p;
  png_colorp entries = nullptr;
  int count = 0;
  if (!png_get_PLTE(png, info, &entries, &count) || !entries) count = 0;
  png_bytep alpha = nullptr;
  int alphaCount = 0;
  if (!png_get_tRNS(png, info, &alpha, &alphaCount, nullptr) || !alpha) alphaCount = 0;
  p.Count = uint32_t(std::clamp(count, 0, 256));
  for (uint32_t i = 0; i < p.Count; ++i) {
    const uint8_t a = int(i) < alphaCount ? alpha[i] : 255;
    if (a != 255) p.Flags |= 1;
    p.Entries[i] = Utility::PackColor(a, entries[i].red, entries[i].green, entries[i].blue);
  }
  return p;
}

// Only the horizontal density is used: 2835 pixels per metre times 0.0254 is about 72 dpi. A pure
// aspect ratio, which has another unit, or a zero gives the default.
float FileResolution(png_structp png, png_infop info) {
  png_uint_32 x = 0, y = 0;
  int unit = 0;
  if (png_get_pHYs(png, info, &x, &y, &unit) && unit == PNG_RESOLUTION_METER && x > 0)
    return float(double(x) * kMetresPerInch);
  return 72.0f;
}

// Packed 2-bit indices to 4-bit nibbles, one row.
void WidenTwoBitRow(const uint8_t* in, int32_t width, uint8_t* out) {
  // The leftmost pixel sits in the top bits: x = 5 reads byte 1 shifted right by 4.
  for (int32_t x = 0; x < width; ++x)
    platform::WriteIndex(out, x, 4, (in[x >> 2] >> (6 - 2 * (x & 3))) & 3u);
}

// A library error jumps back to the setjmp without running destructors, so buffers belong in job,
// not in locals here.
bool RunDecode(ReadJob& job, bool narrowWide, CImage& img, Decoded& result) {
  if (setjmp(png_jmpbuf(job.Png))) return false;
  png_set_read_fn(job.Png, &job.Input, ReadInput);
  // The pixel-memory cap and the file size below are the real limits; the library's
  // own default of a million pixels a side would refuse valid long strips.
  png_set_user_limits(job.Png, 0x7FFFFFFF, 0x7FFFFFFF);
  png_read_info(job.Png, job.Info);

  const png_uint_32 width = png_get_image_width(job.Png, job.Info);
  const png_uint_32 height = png_get_image_height(job.Png, job.Info);
  const int depth = png_get_bit_depth(job.Png, job.Info);
  const int colorType = png_get_color_type(job.Png, job.Info);
  const int channels = png_get_channels(job.Png, job.Info);
  const bool hasTrns = png_get_valid(job.Png, job.Info, PNG_INFO_tRNS) != 0;
  if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) return false;
  // Bytes of one row as stored in the file, plus its filter byte: 10 RGB pixels at 8 bits give 30
  // + 1 = 31.
  const uint64_t rawRow = (uint64_t(width) * uint64_t(channels) * uint64_t(depth) + 7) / 8 + 1;
  // Dividing by the height avoids a product that could overflow. A 100-byte file may claim 108096
  // bytes, so with 1000 rows each may take up to 108.
  if (rawRow > (uint64_t(job.Input.Size) * kMostInflateRatio + 4096) / height) return false;

  const Target target = ChooseTarget(job.Png, colorType, depth, hasTrns, narrowWide);
  // Stored before the refusal below, so the caller can still tell what the file held.
  result.DecodedFormat = target.DecodedFormat;
  if (target.Bits == 0) return false;
  // These two calls must follow the choice of transformations and precede the reading: the first
  // lets png_read_image merge interlaced passes, the second makes png_get_rowbytes report the
  // transformed row.
  png_set_interlace_handling(job.Png);
  png_read_update_info(job.Png, job.Info);
  if (!img.CreateNewImage(int32_t(width), int32_t(height), target.Bits, 0)) return false;

  const size_t rowBytes = png_get_rowbytes(job.Png, job.Info);
  const size_t stride = size_t(img.Stride());
  job.Rows.resize(height);
  if (target.TwoBitPalette) {
    if (rowBytes != (size_t(width) + 3) / 4) return false;
    job.Packed.resize(rowBytes * height);
    for (png_uint_32 y = 0; y < height; ++y) job.Rows[y] = job.Packed.data() + size_t(y) * rowBytes;
  } else {
    // The library writes rowBytes into each row, so a longer row would run into the next one or
    // past the last.
    if (rowBytes > stride) return false;
    for (png_uint_32 y = 0; y < height; ++y) job.Rows[y] = img.Pointer() + size_t(y) * stride;
  }
  // Whatever follows the image data (text, time, the end mark) is not needed, so a
  // file damaged only there still opens.
  png_read_image(job.Png, job.Rows.data());
  // Widening waits for the whole read, since interlaced passes fill the packed rows piece by
  // piece.
  if (target.TwoBitPalette)
    for (png_uint_32 y = 0; y < height; ++y) WidenTwoBitRow(job.Rows[y], int32_t(width), img.Pointer() + y * stride);

  if (colorType == PNG_COLOR_TYPE_PALETTE) {
    img.SetPalette(FilePalette(job.Png, job.Info));
  } else if (target.Bits == 8) {
    img.SetPalette(LibraryCodecs::GreyLevels(256));
  } else if (target.Bits == 1) {
    img.SetPalette(LibraryCodecs::GreyLevels(2));
  }
  // The palette must be set by now, because the 8-bit case inspects it to tell grey from indexed.
  switch (target.Bits) {
    case 1: img.SetPixelFormat(PixelFormat1bppIndexed); break;
    case 4: img.SetPixelFormat(PixelFormat4bppIndexed); break;
    case 8: img.SetPixelFormat(Utility::IsGrayPalette(img.Palette()) && img.Palette().Count == 256
                                   ? PixelFormat8bppGray : PixelFormat8bppIndexed); break;
    case 24: img.SetPixelFormat(PixelFormat24bppRGB); break;
    default: img.SetPixelFormat(PixelFormat32bppARGB); break;
  }
  result.Resolution = FileResolution(job.Png, job.Info);
  return true;
}

// ---- Writing ----

void WriteOutput(png_structp png, png_bytep data, size_t n) {
  AtomicFileWriter* out = static_cast<AtomicFileWriter*>(png_get_io_ptr(png));
  out->Write(data, n);
  if (!out->Ok()) png_error(png, "write failed");
}
// Needed though empty: given a null flush function, libpng falls back to one that treats the io
// pointer as a stdio FILE.
void FlushOutput(png_structp) {}

struct WriteJob {
  png_structp Png = nullptr;
  png_infop Info = nullptr;
  std::vector<uint8_t> Row;
  ColorPalette Palette;
  ~WriteJob() {
    if (Png) png_destroy_write_struct(&Png, Info ? &Info : nullptr);
  }
};

// The number of palette entries the file needs: the palette's own, or more when some
// pixel points past it (those show black).
int PaletteEntriesNeeded(const CImage& img, int bits) {
  uint32_t most = 0;
  for (int32_t y = 0; y < img.Height(); ++y) {
    const uint8_t* row = img.Pointer() + int64_t(y) * img.Stride();
    for (int32_t x = 0; x < img.Width(); ++x) most = std::max(most, platform::ReadIndex(row, x, bits));
  }
  const uint32_t count = std::min<uint32_t>(img.Palette().Count, 1u << bits);
  // A 4-bit image with 3 entries and a pixel of index 5 needs 6. The result is at least 1, even
  // for an empty palette.
  return int(std::max(count, most + 1));
}

// Alpha is checked because the grey file written here carries no transparency; a translucent ramp
// goes out as a palette image.
bool IsOpaqueGreyRamp(const ColorPalette& p) {
  if (p.Count != 256 || !Utility::IsGrayPalette(p)) return false;
  for (uint32_t i = 0; i < 256; ++i)
    if ((p.Entries[i] >> 24) != 255) return false;
  return true;
}

bool RunEncode(WriteJob& job, const CImage& img, AtomicFileWriter& out) {
  if (setjmp(png_jmpbuf(job.Png))) return false;
  png_set_write_fn(job.Png, &out, WriteOutput, FlushOutput);
  png_set_compression_level(job.Png, kCompressionLevel);
  const int32_t bits = Utility::GetPixelFormatBits(img.PixelFormat());
  const png_uint_32 w = png_uint_32(img.Width()), h = png_uint_32(img.Height());
  const bool grey = bits == 8 && IsOpaqueGreyRamp(img.Palette());
  if (bits <= 8 && !grey) {
    png_set_IHDR(job.Png, job.Info, w, h, bits, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    const int n = PaletteEntriesNeeded(img, bits);
    png_color entries[256] = {};
    png_byte alpha[256] = {};
    int lastTranslucent = -1;
    for (int i = 0; i < n; ++i) {
      const uint32_t e = uint32_t(i) < img.Palette().Count ? img.Palette().Entries[i] : 0xFF000000u;
      entries[i] = {png_byte(e >> 16), png_byte(e >> 8), png_byte(e)};
      alpha[i] = png_byte(e >> 24);
      if (alpha[i] != 255) lastTranslucent = i;
    }
    png_set_PLTE(job.Png, job.Info, entries, n);
    // The transparency table may stop at the last entry that is not opaque, as readers take the
    // rest as 255: if only entry 3 is clear, 4 bytes are written.
    if (lastTranslucent >= 0) png_set_tRNS(job.Png, job.Info, alpha, lastTranslucent + 1, nullptr);
  } else {
    const int type = grey ? PNG_COLOR_TYPE_GRAY : bits == 32 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
    png_set_IHDR(job.Png, job.Info, w, h, 8, type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
  }
  const double dpi = img.Resolution();
  if (dpi > 0) {
    // 96 dpi gives about 3779.5, stored as 3780. The floor of 1 keeps a tiny resolution from
    // rounding to 0, which FileResolution would ignore; the ceiling is the largest integer PNG
    // allows.
    const double ppm = std::min(double(0x7FFFFFFF), std::max(1.0, double(RoundHalfEven(dpi / kMetresPerInch))));
    png_set_pHYs(job.Png, job.Info, png_uint_32(ppm), png_uint_32(ppm), PNG_RESOLUTION_METER);
  }
  png_write_info(job.Png, job.Info);
  // Image rows hold blue first while PNG stores red first; the library swaps them as it writes.
  if (bits >= 16) png_set_bgr(job.Png);
  if (bits == 16) job.Row.resize(size_t(w) * 3);
  for (png_uint_32 y = 0; y < h; ++y) {
    const uint8_t* row = img.Pointer() + int64_t(y) * img.Stride();
    if (bits == 16) {
      // The editor's 16-bit pixels are X1R5G5B5; the file gets them widened.
      for (png_uint_32 x = 0; x < w; ++x) {
        int r, g, b;
        platform::UnpackRgb555(uint16_t(row[2 * x] | (row[2 * x + 1] << 8)), r, g, b);
        // Blue goes first because the swap set above applies to this row too.
        job.Row[3 * x] = uint8_t(b);
        job.Row[3 * x + 1] = uint8_t(g);
        job.Row[3 * x + 2] = uint8_t(r);
      }
      row = job.Row.data();
    }
    png_write_row(job.Png, row);
  }
  png_write_end(job.Png, job.Info);
  return out.Ok();
}

}  // namespace

bool Decode(const FileHead& file, bool narrowWide, CImage& img, Decoded& info) {
  info = Decoded{};
  ReadJob job;
  job.Input.File = &file;
  job.Input.Size = file.Size();
  job.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (job.Png) job.Info = png_create_info_struct(job.Png);
  // RunDecode can fail after the image was created, so a partly filled picture is dropped here.
  if (!job.Png || !job.Info || !RunDecode(job, narrowWide, img, info)) {
    img.DisposeResource();
    return false;
  }
  return true;
}

bool Encode(const CImage& img, AtomicFileWriter& out) {
  const int32_t bits = Utility::GetPixelFormatBits(img.PixelFormat());
  // An image without pixels or of unknown depth is turned down before anything reaches the writer.
  if (!img.Pointer() || bits == 0) return false;
  WriteJob job;
  job.Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (job.Png) job.Info = png_create_info_struct(job.Png);
  return job.Png && job.Info && RunEncode(job, img, out);
}

}  // namespace PngCodec
