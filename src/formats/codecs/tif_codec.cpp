#include "formats/codecs/tif_codec.h"

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <new>

#include "formats/byte_spans.h"
#include "formats/codecs/library_codecs.h"
#include "platform/io/file_head.h"
#include "formats/format_table.h"
#include "formats/image_format.h"
#include "image/cimage.h"
#include "base/pixel_math.h"
#include "image/utility_pixel.h"
#include "platform/dib_section.h"
#include "platform/pixel_access.h"

namespace TifCodec {
namespace {

// No single block of the library may pass this; strips and tiles of real files are
// far smaller.
constexpr tmsize_t kMostLibraryBlock = tmsize_t(256) << 20;
constexpr double kCentimetresPerInch = 2.54;
constexpr uint64_t kStripBytes = 8192;

// ---- The file: read from disk as the library asks, or written to memory ----

struct TiffFile {
  const FileHead* Head = nullptr;        // set when reading
  std::vector<uint8_t>* Out = nullptr;  // set when writing
  uint64_t Pos = 0;
  uint64_t Length() const { return Out ? Out->size() : Head->Size(); }
};

TiffFile& FileOf(thandle_t h) { return *static_cast<TiffFile*>(h); }

tmsize_t ReadProc(thandle_t h, void* buf, tmsize_t n) {
  TiffFile& f = FileOf(h);
  if (n <= 0 || f.Pos >= f.Length()) return 0;
  const uint64_t k = std::min<uint64_t>(uint64_t(n), f.Length() - f.Pos);
  if (f.Out) std::memcpy(buf, f.Out->data() + f.Pos, size_t(k));
  else if (!f.Head->ReadAt(f.Pos, buf, k)) return -1;
  f.Pos += k;
  return tmsize_t(k);
}

tmsize_t WriteProc(thandle_t h, void* buf, tmsize_t n) {
  TiffFile& f = FileOf(h);
  if (!f.Out || n < 0) return -1;
  try {
    if (f.Pos + uint64_t(n) > f.Out->size()) f.Out->resize(size_t(f.Pos + uint64_t(n)));
  } catch (const std::bad_alloc&) {
    return -1;
  }
  std::memcpy(f.Out->data() + f.Pos, buf, size_t(n));
  f.Pos += uint64_t(n);
  return n;
}

toff_t SeekProc(thandle_t h, toff_t offset, int whence) {
  TiffFile& f = FileOf(h);
  uint64_t base = 0;
  if (whence == SEEK_CUR) base = f.Pos;
  else if (whence == SEEK_END) base = f.Length();
  const uint64_t to = base + offset;
  if (to < base || to > (uint64_t(1) << 40)) return toff_t(-1);
  f.Pos = to;
  return to;
}

int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t h) { return FileOf(h).Length(); }

// Nothing is mapped: the library reads each strip or tile when it needs it, so opening
// holds the pixels and one strip, never the whole file.
int MapProc(thandle_t, void**, toff_t*) { return 0; }
void UnmapProc(thandle_t, void*, toff_t) {}

int Silent(TIFF*, void*, const char*, const char*, va_list) { return 1; }

class Tiff {
 public:
  Tiff(TiffFile& file, const char* mode) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) return;
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMostLibraryBlock);
    TIFFOpenOptionsSetErrorHandlerExtR(options, Silent, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, Silent, nullptr);
    tif_ = TIFFClientOpenExt("file", mode, &file, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc, MapProc,
                             UnmapProc, options);
    TIFFOpenOptionsFree(options);
  }
  ~Tiff() {
    if (tif_) TIFFClose(tif_);
  }
  Tiff(const Tiff&) = delete;
  Tiff& operator=(const Tiff&) = delete;
  TIFF* Get() const { return tif_; }

 private:
  TIFF* tif_ = nullptr;
};

// ---- Reading ----

// How the samples of a page that is read as stored land in the image's pixels.
enum class Layout { None, Packed, TwoBit, Grey16, Rgb, Rgba, GreyAlpha };

struct Page {
  uint32_t Width = 0, Height = 0;
  uint16_t Bits = 1, Samples = 1, Planar = PLANARCONFIG_CONTIG, Photometric = PHOTOMETRIC_MINISBLACK;
  uint16_t Compression = COMPRESSION_NONE, Orientation = ORIENTATION_TOPLEFT, SampleFormat = SAMPLEFORMAT_UINT;
  uint16_t ExtraCount = 0;
  uint16_t FirstExtra = EXTRASAMPLE_UNSPECIFIED;
  float Resolution = 72.0f;
};

Page ReadPage(TIFF* tif) {
  Page p;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &p.Width);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &p.Height);
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &p.Bits);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &p.Samples);
  TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &p.Planar);
  TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &p.Compression);
  TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &p.Orientation);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &p.SampleFormat);
  uint16_t* extras = nullptr;
  if (TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &p.ExtraCount, &extras) && p.ExtraCount > 0 && extras)
    p.FirstExtra = extras[0];
  else p.ExtraCount = 0;
  // Files without a photometric tag are read as the library's own colour code reads them.
  if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &p.Photometric))
    p.Photometric = p.Samples - p.ExtraCount >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
  float x = 0;
  uint16_t unit = RESUNIT_INCH;
  TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
  if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &x) && std::isfinite(x) && x > 0 && unit != RESUNIT_NONE)
    p.Resolution = unit == RESUNIT_CENTIMETER ? float(double(x) * kCentimetresPerInch) : x;
  return p;
}

struct Plan {
  Layout Kind = Layout::None;
  int32_t Bits = 0;  // of the image
  int32_t DecodedFormat = 0;
  bool Invert = false;
  bool Associated = false;
};

Plan PlanRawRead(const Page& p) {
  Plan plan;
  if (p.Orientation != ORIENTATION_TOPLEFT || p.Compression == COMPRESSION_JPEG ||
      p.Compression == COMPRESSION_OJPEG || (p.SampleFormat != SAMPLEFORMAT_UINT && p.SampleFormat != SAMPLEFORMAT_VOID) ||
      (p.Planar != PLANARCONFIG_CONTIG && p.Samples > 1) || p.ExtraCount > p.Samples)
    return plan;
  const int colours = p.Samples - p.ExtraCount;
  const bool grey = p.Photometric == PHOTOMETRIC_MINISBLACK || p.Photometric == PHOTOMETRIC_MINISWHITE;
  plan.Invert = p.Photometric == PHOTOMETRIC_MINISWHITE;
  plan.Associated = p.FirstExtra == EXTRASAMPLE_ASSOCALPHA;
  if ((grey || p.Photometric == PHOTOMETRIC_PALETTE) && p.Samples == 1) {
    switch (p.Bits) {
      case 1: plan = {Layout::Packed, 1, PixelFormat1bppIndexed, plan.Invert, false}; break;
      case 2: plan = {Layout::TwoBit, 4, PixelFormat4bppIndexed, plan.Invert, false}; break;
      case 4: plan = {Layout::Packed, 4, PixelFormat4bppIndexed, plan.Invert, false}; break;
      case 8: plan = {Layout::Packed, 8, PixelFormat8bppIndexed, plan.Invert, false}; break;
      case 16:
        if (grey) plan = {Layout::Grey16, 24, PixelFormat16bppGrayScale, plan.Invert, false};
        break;
      default: break;
    }
  } else if (grey && colours == 1 && p.Samples >= 2 && p.Bits == 8) {
    plan.Kind = Layout::GreyAlpha;
    plan.Bits = 32;
    plan.DecodedFormat = PixelFormat32bppARGB;
  } else if (p.Photometric == PHOTOMETRIC_RGB && colours == 3 && p.Bits == 8) {
    // An extra sample of unspecified meaning is taken as alpha, as other viewers do.
    plan.Kind = p.Samples == 3 ? Layout::Rgb : Layout::Rgba;
    plan.Bits = p.Samples == 3 ? 24 : 32;
    plan.DecodedFormat = p.Samples == 3 ? PixelFormat24bppRGB : plan.Associated ? PixelFormat32bppPARGB : PixelFormat32bppARGB;
  }
  return plan;
}

inline uint8_t Unpremultiply(uint8_t c, uint8_t a) {
  if (a == 0) return 0;
  return a == 255 ? c : ClampToByte(double(c) * 255.0 / double(a));
}

// n pixels of a decoded row (starting with pixel x0 of the page) into the image row.
void ConvertRun(const Plan& plan, const Page& page, const uint8_t* src, uint32_t x0, uint32_t n, uint8_t* dst) {
  const uint32_t spp = page.Samples;
  switch (plan.Kind) {
    case Layout::Packed: {
      // Tiles are multiples of 16 pixels wide, so every run starts on a byte.
      const size_t start = size_t(x0) * size_t(plan.Bits) / 8;
      const size_t bytes = (size_t(n) * size_t(plan.Bits) + 7) / 8;
      std::memcpy(dst + start, src, bytes);
      if (plan.Invert)
        for (size_t i = 0; i < bytes; ++i) dst[start + i] = uint8_t(~dst[start + i]);
      break;
    }
    case Layout::TwoBit:
      for (uint32_t i = 0; i < n; ++i) {
        uint32_t v = (src[i >> 2] >> (6 - 2 * (i & 3))) & 3u;
        if (plan.Invert) v ^= 3u;
        platform::WriteIndex(dst, int32_t(x0 + i), 4, v);
      }
      break;
    case Layout::Grey16:
      for (uint32_t i = 0; i < n; ++i) {
        uint16_t s;
        std::memcpy(&s, src + 2 * size_t(i), 2);
        uint8_t v = uint8_t(s >> 8);
        if (plan.Invert) v = uint8_t(255 - v);
        uint8_t* d = dst + 3 * size_t(x0 + i);
        d[0] = d[1] = d[2] = v;
      }
      break;
    case Layout::Rgb:
      for (uint32_t i = 0; i < n; ++i) {
        const uint8_t* s = src + size_t(i) * spp;
        uint8_t* d = dst + 3 * size_t(x0 + i);
        d[0] = s[2];
        d[1] = s[1];
        d[2] = s[0];
      }
      break;
    case Layout::Rgba:
      for (uint32_t i = 0; i < n; ++i) {
        const uint8_t* s = src + size_t(i) * spp;
        uint8_t* d = dst + 4 * size_t(x0 + i);
        const uint8_t a = s[3];
        d[0] = plan.Associated ? Unpremultiply(s[2], a) : s[2];
        d[1] = plan.Associated ? Unpremultiply(s[1], a) : s[1];
        d[2] = plan.Associated ? Unpremultiply(s[0], a) : s[0];
        d[3] = a;
      }
      break;
    case Layout::GreyAlpha:
      for (uint32_t i = 0; i < n; ++i) {
        const uint8_t* s = src + size_t(i) * spp;
        uint8_t g = plan.Invert ? uint8_t(255 - s[0]) : s[0];
        const uint8_t a = s[1];
        if (plan.Associated) g = Unpremultiply(g, a);
        uint8_t* d = dst + 4 * size_t(x0 + i);
        d[0] = d[1] = d[2] = g;
        d[3] = a;
      }
      break;
    case Layout::None: break;
  }
}

bool ReadRows(TIFF* tif, const Plan& plan, const Page& page, CImage& img) {
  if (TIFFIsTiled(tif)) {
    uint32_t tw = 0, th = 0;
    TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tw);
    TIFFGetField(tif, TIFFTAG_TILELENGTH, &th);
    const tmsize_t tileBytes = TIFFTileSize(tif);
    const tmsize_t rowBytes = TIFFTileRowSize(tif);
    if (tw == 0 || th == 0 || tileBytes <= 0 || rowBytes <= 0 || tileBytes > kMostLibraryBlock) return false;
    if (uint64_t(rowBytes) * th > uint64_t(tileBytes)) return false;
    std::vector<uint8_t> tile(static_cast<size_t>(tileBytes));
    for (uint32_t y = 0; y < page.Height; y += th)
      for (uint32_t x = 0; x < page.Width; x += tw) {
        if (TIFFReadTile(tif, tile.data(), x, y, 0, 0) < 0) return false;
        const uint32_t n = std::min(tw, page.Width - x);
        for (uint32_t r = 0; r < th && y + r < page.Height; ++r)
          ConvertRun(plan, page, tile.data() + size_t(r) * size_t(rowBytes), x, n,
                     img.Pointer() + int64_t(y + r) * img.Stride());
      }
    return true;
  }
  const tmsize_t lineBytes = TIFFScanlineSize(tif);
  if (lineBytes <= 0 || lineBytes > kMostLibraryBlock) return false;
  std::vector<uint8_t> line(static_cast<size_t>(lineBytes));
  for (uint32_t y = 0; y < page.Height; ++y) {
    if (TIFFReadScanline(tif, line.data(), y, 0) < 0) return false;
    ConvertRun(plan, page, line.data(), 0, page.Width, img.Pointer() + int64_t(y) * img.Stride());
  }
  return true;
}

// The colour map; 16-bit entries give their high byte, except in files that wrote
// 8-bit values into the 16-bit fields (all entries below 256), as other readers allow.
ColorPalette ColorMapOf(TIFF* tif, uint16_t bits) {
  const uint32_t n = 1u << bits;
  uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
  if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &r, &g, &b) || !r || !g || !b) return LibraryCodecs::GreyLevels(n);
  bool eightBit = true;
  for (uint32_t i = 0; i < n; ++i)
    if (r[i] > 255 || g[i] > 255 || b[i] > 255) eightBit = false;
  ColorPalette p;
  p.Count = n;
  const int shift = eightBit ? 0 : 8;
  for (uint32_t i = 0; i < n; ++i)
    p.Entries[i] = Utility::PackColor(255, uint8_t(r[i] >> shift), uint8_t(g[i] >> shift), uint8_t(b[i] >> shift));
  return p;
}

bool DecodeRaw(TIFF* tif, const Plan& plan, const Page& page, CImage& img) {
  if (!img.CreateNewImage(int32_t(page.Width), int32_t(page.Height), plan.Bits, 0)) return false;
  if (!ReadRows(tif, plan, page, img)) return false;
  const bool palette = page.Photometric == PHOTOMETRIC_PALETTE;
  // Bilevel pages keep the image's own black and white whatever colours the file names.
  if (plan.Bits == 4 || plan.Bits == 8) {
    const uint16_t storedBits = page.Bits;
    img.SetPalette(palette ? ColorMapOf(tif, storedBits) : LibraryCodecs::GreyLevels(1u << storedBits));
  }
  switch (plan.Bits) {
    case 1: img.SetPixelFormat(PixelFormat1bppIndexed); break;
    case 4: img.SetPixelFormat(PixelFormat4bppIndexed); break;
    case 8: img.SetPixelFormat(img.Palette().Count == 256 && Utility::IsGrayPalette(img.Palette())
                                   ? PixelFormat8bppGray : PixelFormat8bppIndexed); break;
    case 24: img.SetPixelFormat(PixelFormat24bppRGB); break;
    default: img.SetPixelFormat(PixelFormat32bppARGB); break;
  }
  return true;
}

// Pages the library converts to colour itself (YCbCr, JPEG, CMYK, planar, rotated and
// the rest). Its colour comes with alpha multiplied in, which is taken out again.
bool DecodeConverted(TIFF* tif, const Page& page, bool anyDepth, CImage& img, int32_t& decodedFormat) {
  char message[1024] = {};
  TIFFRGBAImage rgba{};
  if (!TIFFRGBAImageOK(tif, message) || !TIFFRGBAImageBegin(&rgba, tif, 0, message)) return false;
  const bool alpha = rgba.alpha != 0;
  const bool wide = page.Bits > 8;
  if (page.Photometric == PHOTOMETRIC_SEPARATED) decodedFormat = PixelFormat32bppCMYK;
  else if (alpha) decodedFormat = wide ? PixelFormat64bppARGB : PixelFormat32bppARGB;
  else if (wide) decodedFormat = page.Samples - page.ExtraCount == 1 ? PixelFormat16bppGrayScale : PixelFormat48bppRGB;
  else decodedFormat = PixelFormat24bppRGB;
  const bool refused = decodedFormat == PixelFormat48bppRGB || decodedFormat == PixelFormat64bppARGB ||
                       (decodedFormat == PixelFormat32bppCMYK && wide);
  const int64_t pixels = int64_t(page.Width) * int64_t(page.Height);
  bool ok = (!refused || anyDepth) && pixels * 4 <= platform::kMaxSectionBytes;
  std::vector<uint32_t> raster;
  if (ok) ok = img.CreateNewImage(int32_t(page.Width), int32_t(page.Height), alpha ? 32 : 24, 0);
  if (ok && !alpha) {
    try {
      raster.resize(size_t(pixels));
    } catch (const std::bad_alloc&) {
      ok = false;
    }
  }
  if (ok) {
    rgba.req_orientation = ORIENTATION_TOPLEFT;
    // 32-bit rows have no padding, so the library can fill the image itself.
    uint32_t* out = alpha ? reinterpret_cast<uint32_t*>(img.Pointer()) : raster.data();
    ok = TIFFRGBAImageGet(&rgba, out, page.Width, page.Height) != 0;
  }
  TIFFRGBAImageEnd(&rgba);
  if (!ok) return false;
  for (uint32_t y = 0; y < page.Height; ++y) {
    uint8_t* row = img.Pointer() + int64_t(y) * img.Stride();
    if (alpha) {
      for (uint32_t x = 0; x < page.Width; ++x) {
        uint8_t* p = row + 4 * size_t(x);
        const uint8_t r = p[0], a = p[3];
        p[0] = Unpremultiply(p[2], a);
        p[1] = Unpremultiply(p[1], a);
        p[2] = Unpremultiply(r, a);
      }
    } else {
      const uint32_t* src = raster.data() + size_t(y) * page.Width;
      for (uint32_t x = 0; x < page.Width; ++x) {
        row[3 * x] = uint8_t(TIFFGetB(src[x]));
        row[3 * x + 1] = uint8_t(TIFFGetG(src[x]));
        row[3 * x + 2] = uint8_t(TIFFGetR(src[x]));
      }
    }
  }
  img.SetPixelFormat(alpha ? PixelFormat32bppARGB : PixelFormat24bppRGB);
  return true;
}

// The most bytes one byte of a strip gives under the codes whose worst case is known:
// a two-byte PackBits packet gives 128, a deflate match of 258 bytes takes about two
// bits, and one LZW code of 9 to 12 bits stands for at most 4096 bytes. 0 for the rest.
uint64_t MostExpansion(uint16_t compression) {
  switch (compression) {
    case COMPRESSION_NONE: return 1;
    case COMPRESSION_PACKBITS: return 64;
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE: return 1040;
    case COMPRESSION_LZW: return 4096;
    default: return 0;
  }
}

// True when the strips or tiles the page names can decode to its samples: their
// bytes inside the file, each counted once however many strips share it, times what
// their code can make of a byte. A small file that claims a picture of gigabytes is
// refused before its pixels are allocated.
bool StripDataPlausible(TIFF* tif, const Page& p, uint64_t fileSize) {
  const uint64_t expansion = MostExpansion(p.Compression);
  // Subsampled colour stores fewer samples than the page has pixels.
  if (expansion == 0 || p.Photometric == PHOTOMETRIC_YCBCR) return true;
  const uint64_t rowBytes = (uint64_t(p.Width) * p.Bits * p.Samples + 7) / 8;
  const uint64_t needed = rowBytes * p.Height;
  const uint32_t strips = TIFFNumberOfStrips(tif);
  // The offsets are in the file, four bytes or more each.
  if (strips == 0 || strips > fileSize / 4) return false;
  ByteSpans spans;
  spans.reserve(strips);
  for (uint32_t i = 0; i < strips; ++i) {
    int error = 0;
    const uint64_t start = TIFFGetStrileOffsetWithErr(tif, i, &error);
    const uint64_t length = TIFFGetStrileByteCountWithErr(tif, i, &error);
    if (error) return false;
    if (start < fileSize) spans.emplace_back(start, start + std::min(length, fileSize - start));
  }
  const uint64_t held = DistinctBytes(spans);
  return held >= (needed + expansion - 1) / expansion;
}

bool Decode(TIFF* tif, size_t fileSize, int32_t page, bool anyDepth, CImage& img, Decoded& info) {
  if (page > 0 && !TIFFSetDirectory(tif, tdir_t(page))) return false;
  const Page p = ReadPage(tif);
  info.Resolution = p.Resolution;
  if (p.Width == 0 || p.Height == 0 || p.Width > 0x7FFFFFFF || p.Height > 0x7FFFFFFF) return false;
  if (!FormatSizePlausible(ImageFormatTif, p.Width, p.Height, 8, fileSize)) return false;
  // A code the library cannot decode gives no pixels: refused before they are allocated.
  if (!TIFFIsCODECConfigured(p.Compression)) return false;
  if (!StripDataPlausible(tif, p, fileSize)) return false;
  const Plan plan = PlanRawRead(p);
  if (plan.Kind != Layout::None) {
    info.DecodedFormat = plan.DecodedFormat;
    return DecodeRaw(tif, plan, p, img);
  }
  return DecodeConverted(tif, p, anyDepth, img, info.DecodedFormat);
}

// ---- Writing ----

uint32_t Brightness(uint32_t argb) { return ((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF); }

void SetColorMap(TIFF* tif, const ColorPalette& palette, uint32_t n) {
  std::vector<uint16_t> r(n), g(n), b(n);
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t e = i < palette.Count ? palette.Entries[i] : 0;
    r[i] = uint16_t(((e >> 16) & 0xFF) * 257);
    g[i] = uint16_t(((e >> 8) & 0xFF) * 257);
    b[i] = uint16_t((e & 0xFF) * 257);
  }
  TIFFSetField(tif, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
}

bool WriteImage(TIFF* tif, const CImage& img, uint16_t compression) {
  const int32_t bits = Utility::GetPixelFormatBits(img.PixelFormat());
  const uint32_t w = uint32_t(img.Width()), h = uint32_t(img.Height());
  const ColorPalette& palette = img.Palette();
  uint16_t bps = 8, spp = 1, photometric = PHOTOMETRIC_MINISBLACK;
  if (bits == 1) {
    bps = 1;
    // The file's two tones must show as the palette does: a palette whose first entry
    // is the lighter one is written as min-is-white.
    if (palette.Count >= 2 && Brightness(palette.Entries[0]) > Brightness(palette.Entries[1]))
      photometric = PHOTOMETRIC_MINISWHITE;
  } else if (bits == 4) {
    bps = 4;
    photometric = PHOTOMETRIC_PALETTE;
  } else if (bits == 8) {
    if (!(palette.Count == 256 && Utility::IsGrayPalette(palette))) photometric = PHOTOMETRIC_PALETTE;
  } else if (bits == 24) {
    spp = 3;
    photometric = PHOTOMETRIC_RGB;
  } else {
    spp = 4;
    photometric = PHOTOMETRIC_RGB;
  }
  if (!TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w) || !TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h) ||
      !TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bps) || !TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, spp) ||
      !TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, photometric) ||
      !TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) ||
      !TIFFSetField(tif, TIFFTAG_COMPRESSION, compression))
    return false;
  if (photometric == PHOTOMETRIC_PALETTE) SetColorMap(tif, palette, 1u << bps);
  if (spp == 4) {
    const uint16_t extra = EXTRASAMPLE_UNASSALPHA;
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
  }
  const float dpi = img.Resolution();
  if (std::isfinite(dpi) && dpi > 0) {
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, dpi);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, dpi);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  }
  // Photographs shrink by a quarter when LZW or Deflate codes the differences of
  // neighbouring samples rather than the samples; indices and packed bits have no such
  // neighbours.
  const bool dictionary = compression == COMPRESSION_LZW || compression == COMPRESSION_ADOBE_DEFLATE ||
                          compression == COMPRESSION_DEFLATE;
  if (dictionary && bps == 8 && photometric != PHOTOMETRIC_PALETTE)
    TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
  // Strips of about 8 KB, as readers expect them: a reader holds one strip at a time,
  // and a dictionary coder starts afresh far less often than with a row a strip.
  const uint64_t rowBytes = (uint64_t(w) * spp * bps + 7) / 8;
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP,
               uint32_t(std::clamp<uint64_t>(kStripBytes / std::max<uint64_t>(rowBytes, 1), 1, std::max<uint32_t>(h, 1))));

  std::vector<uint8_t> row(size_t(w) * spp + 4);
  for (uint32_t y = 0; y < h; ++y) {
    const uint8_t* src = img.Pointer() + int64_t(y) * img.Stride();
    if (bits <= 8) {
      std::memcpy(row.data(), src, (size_t(w) * bps + 7) / 8);
    } else {
      for (uint32_t x = 0; x < w; ++x) {
        uint8_t* d = row.data() + size_t(x) * spp;
        if (bits == 16) {
          int r, g, b;
          platform::UnpackRgb555(uint16_t(src[2 * x] | (src[2 * x + 1] << 8)), r, g, b);
          d[0] = uint8_t(r);
          d[1] = uint8_t(g);
          d[2] = uint8_t(b);
          d[3] = 255;
        } else {
          const uint8_t* s = src + size_t(x) * (bits == 24 ? 3 : 4);
          d[0] = s[2];
          d[1] = s[1];
          d[2] = s[0];
          if (spp == 4) d[3] = s[3];
        }
      }
    }
    if (TIFFWriteScanline(tif, row.data(), y, 0) < 0) return false;
  }
  return TIFFWriteDirectory(tif) != 0;
}

}  // namespace

int32_t CountPages(const FileHead& head) {
  TiffFile file{&head};
  Tiff tiff(file, "r");
  if (!tiff.Get()) return 0;
  const tdir_t n = TIFFNumberOfDirectories(tiff.Get());
  return int32_t(std::min<uint64_t>(n, uint64_t(LibraryCodecs::kMostFrames)));
}

bool DecodePage(const FileHead& head, int32_t page, bool anyDepth, CImage& img, Decoded& info) {
  info = Decoded{};
  TiffFile file{&head};
  Tiff tiff(file, "r");
  const bool ok = tiff.Get() && page >= 0 && Decode(tiff.Get(), size_t(head.Size()), page, anyDepth, img, info);
  if (!ok) img.DisposeResource();
  return ok;
}

bool Encode(const CImage& img, uint16_t compression, std::vector<uint8_t>& out) {
  out.clear();
  if (!img.Pointer() || Utility::GetPixelFormatBits(img.PixelFormat()) == 0) return false;
  TiffFile file;
  file.Out = &out;
  Tiff tiff(file, "w");
  return tiff.Get() && WriteImage(tiff.Get(), img, compression);
}

}  // namespace TifCodec
