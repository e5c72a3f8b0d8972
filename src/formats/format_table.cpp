#include "formats/format_table.h"

#include "base/size_plausibility.h"

#include "formats/bmp_parser.h"
#include "formats/dds_parser.h"
#include "formats/dicom/dcm_parser.h"
#include "formats/emf_parser.h"
#include "formats/fit_parser.h"
#include "formats/pcd_parser.h"
#include "formats/sct_parser.h"
#include "formats/gif_parser.h"
#include "formats/ico_parser.h"
#include "formats/iff_parser.h"
#include "formats/jpg_parser.h"
#include "formats/png_parser.h"
#include "formats/pnm_parser.h"
#include "formats/ras_parser.h"
#include "formats/rsb_parser.h"
#include "formats/sgi_parser.h"
#include "formats/ska_parser.h"
#include "formats/wbm_parser.h"
#include "formats/xbm_parser.h"
#include "formats/xwd_parser.h"
#include "formats/wmf_parser.h"
#include "formats/pcx_parser.h"
#include "formats/psd_parser.h"
#include "formats/thumbnail_parser.h"
#include "formats/tga_parser.h"
#include "formats/tif_parser.h"
#include "formats/image_format.h"

namespace {

// The expansion column: the most decoded bytes one byte of a file can give.
constexpr uint64_t kStored = 1;            // pixels stored as they are
constexpr uint64_t kPcxRuns = 32;          // a two-byte run gives at most 63 bytes
constexpr uint64_t kPackBits = 64;         // a two-byte packet gives at most 128 bytes
constexpr uint64_t kDdsCutShort = 64;      // blocks need 8; a file cut short may still load
constexpr uint64_t kRasRuns = 86;          // a three-byte run gives at most 256 bytes
constexpr uint64_t kTgaRuns = 128;         // a packet of 1 + n bytes gives 128 pixels of n bytes
constexpr uint64_t kSgiSharedRows = 8192;  // rows may share one run; each costs an 8-byte entry
// Baseline Huffman coding spends at least a bit on every 8 x 8 block of a component,
// so real files hold at most about 512 pixels a byte; the margin covers arithmetic coding.
constexpr uint64_t kJpegBlocks = 4096 * 3;
// Deflate, LZW and fax codes make at most this many pixels of one byte of the file in
// any real picture (the library readers count a pixel as one byte).
constexpr uint64_t kLibraryStreams = 65536;
// One 12-bit LZW code stands for at most 4096 pixels of a GIF's screen.
constexpr uint64_t kLzwCodes = 4096;
// Run-length bitmaps can leave pixels out (delta moves, an early end); real encoders
// still spend a byte on every few hundred pixels.
constexpr uint64_t kRunLengthSkips = 65536;
// Metafiles are drawn, not decoded: only the memory cap bounds them.
constexpr uint64_t kDrawn = kMostPixelBytes;

bool SaveBmp(const std::string& fileName, CImage& host, const ImageSaveOptions& o) {
  return BmpParser().SavePictureToFile(fileName, host, o.Integer(0), o.Boolean(1), o.Boolean(2), o.Integer(3));
}

bool SaveJpg(const std::string& fileName, CImage& host, const ImageSaveOptions& o) {
  return JpgParser().SavePictureToFile(fileName, host, o.Integer(0, JpgParser::kDefaultQuality));
}

bool SaveIff(const std::string& fileName, CImage& host, const ImageSaveOptions& o) {
  return IffParser().SavePictureToFile(fileName, host, o.Boolean(0));
}

bool SaveTif(const std::string& fileName, CImage& host, const ImageSaveOptions& o) {
  return TifParser().SavePictureToFile(fileName, host, o.Integer(0, TifParser::kCompressionLzw));
}

bool SaveXbm(const std::string& fileName, CImage& host, const ImageSaveOptions&) {
  return XbmParser().SavePictureToFile(fileName, host, true);
}

bool SaveTga(const std::string& fileName, CImage& host, const ImageSaveOptions& o) {
  bool rle = o.Boolean(0);
  return TgaParser().SavePictureToFile(fileName, host, rle, o.Text(1), o.Text(2));
}

bool SaveDds(const std::string& fileName, CImage& host, const ImageSaveOptions& o) {
  return DdsParser().SavePictureToFile(fileName, host, o.Integer(0, DdsParser::kA8R8G8B8));
}

}  // namespace

const std::vector<FormatEntry>& FormatTable() {
  using namespace ParserCalls;
  // Load order. A class that recognises a file but cannot read it answers False and
  // the next row is asked.
  static const std::vector<FormatEntry> table = {
      {ImageFormatBmp, kRunLengthSkips, &BmpParser::IsBmp, &Load<BmpParser>, &SaveBmp, &Thumb<BmpParser>},
      {ImageFormatJpg, kJpegBlocks, &JpgParser::IsJpg, &Load<JpgParser>, &SaveJpg, &Thumb<JpgParser>},
      {ImageFormatPng, kLibraryStreams, &PngParser::IsPng, &Load<PngParser>, &Save<PngParser>, &Thumb<PngParser>},
      {ImageFormatGif, kLzwCodes, &GifParser::IsGif, &LoadIndexed<GifParser>, &Save<GifParser>, &ThumbIndexed<GifParser>},
      // Writer option 0: the compression choice.
      {ImageFormatTif, kLibraryStreams, &TifParser::IsTif, &LoadIndexed<TifParser>, &SaveTif, &ThumbIndexed<TifParser>},
      {ImageFormatIco, kStored, &IcoParser::IsIcon, &LoadIndexed<IcoParser>, &Save<IcoParser>, &ThumbIndexed<IcoParser>},
      {ImageFormatWmf, kDrawn, &WmfParser::IsWmfFile, &Load<WmfParser>, &Save<WmfParser>, &Thumb<WmfParser>},
      {ImageFormatEmf, kDrawn, &EmfParser::IsEmf, &Load<EmfParser>, &Save<EmfParser>, &Thumb<EmfParser>},
      {ImageFormatPsd, kPackBits, &PsdParser::IsPsd, &Load<PsdParser>, nullptr, &Thumb<PsdParser>},
      {ImageFormatTga, kTgaRuns, &TgaParser::IsTGA, &Load<TgaParser>, &SaveTga, &Thumb<TgaParser>},
      {ImageFormatDds, kDdsCutShort, &DdsParser::IsDds, &Load<DdsParser>, &SaveDds, &Thumb<DdsParser>},
      {ImageFormatPcx, kPcxRuns, &PcxParser::IsPcx, &Load<PcxParser>, &Save<PcxParser>, &Thumb<PcxParser>},
      {ImageFormatPnm, kStored, &PnmParser::IsPnm, &Load<PnmParser>, &PnmParser::SaveWithOptions, &Thumb<PnmParser>},
      {ImageFormatSct, kStored, &SctParser::IsSct, &Load<SctParser>, &Save<SctParser>, &Thumb<SctParser>},
      {ImageFormatSgi, kSgiSharedRows, &SgiParser::IsSgi, &Load<SgiParser>, &SgiParser::SaveWithOptions, &Thumb<SgiParser>},
      {ImageFormatRas, kRasRuns, &RasParser::IsRas, &Load<RasParser>, &RasParser::SaveWithOptions, &Thumb<RasParser>},
      {ImageFormatRsb, kStored, &RsbParser::IsRsb, &Load<RsbParser>, &Save<RsbParser>, &Thumb<RsbParser>},
      {ImageFormatWbm, kStored, &WbmParser::IsWbm, &Load<WbmParser>, &Save<WbmParser>, &Thumb<WbmParser>},
      {ImageFormatIff, kPackBits, &IffParser::IsIff, &Load<IffParser>, &SaveIff, &Thumb<IffParser>},
      // The writer always stores 16-bit items.
      {ImageFormatXbm, kStored, &XbmParser::IsXbm, &Load<XbmParser>, &SaveXbm, &Thumb<XbmParser>},
      {ImageFormatXwd, kStored, &XwdParser::IsXwd, &Load<XwdParser>, &Save<XwdParser>, &Thumb<XwdParser>},
      {ImageFormatSka, kStored, &SkaParser::IsSka, &Load<SkaParser>, &Save<SkaParser>, &Thumb<SkaParser>},
      {ImageFormatPcd, kStored, &PcdParser::IsPcd, &PcdParser::LoadBase, nullptr, &Thumb<PcdParser>},
      {ImageFormatFit, kStored, &FitParser::IsFit, &Load<FitParser>, &Save<FitParser>, &Thumb<FitParser>},
      {ImageFormatDcm, kStored, &DcmParser::IsDcm, &Load<DcmParser>, nullptr, &Thumb<DcmParser>},
      {ImageFormatThumbNail, kJpegBlocks, &ThumbNailParser::IsThumbNail,
       &LoadIndexed<ThumbNailParser>, nullptr, &ThumbIndexed<ThumbNailParser>},
  };
  return table;
}

const FormatEntry* FindFormat(int32_t code) {
  for (const FormatEntry& e : FormatTable())
    if (e.Code == code) return &e;
  return nullptr;
}

bool FormatSizePlausible(int32_t code, int64_t width, int64_t height, int64_t bitsPerPixel, uint64_t fileSize) {
  const FormatEntry* format = FindFormat(code);
  return format && SizePlausible(width, height, bitsPerPixel, fileSize, format->Expansion);
}
