#include "formats/format_table.h"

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
      {ImageFormatBmp, &Recognise<BmpParser, &BmpParser::IsBmp>, &Load<BmpParser>, &SaveBmp, &Thumb<BmpParser>},
      {ImageFormatJpg, &Recognise<JpgParser, &JpgParser::IsJpg>, &Load<JpgParser>, &SaveJpg, &Thumb<JpgParser>},
      {ImageFormatPng, &Recognise<PngParser, &PngParser::IsPng>, &Load<PngParser>, &Save<PngParser>, &Thumb<PngParser>},
      {ImageFormatGif, &Recognise<GifParser, &GifParser::IsGif>, &LoadIndexed<GifParser>, &Save<GifParser>, &ThumbIndexed<GifParser>},
      // Writer option 0: the compression choice.
      {ImageFormatTif, &Recognise<TifParser, &TifParser::IsTif>, &LoadIndexed<TifParser>, &SaveTif, &ThumbIndexed<TifParser>},
      {ImageFormatIco, &Recognise<IcoParser, &IcoParser::IsIcon>, &LoadIndexed<IcoParser>, &Save<IcoParser>, &ThumbIndexed<IcoParser>},
      {ImageFormatWmf, &Recognise<WmfParser, &WmfParser::IsWmfFile>, &Load<WmfParser>, &Save<WmfParser>, &Thumb<WmfParser>},
      {ImageFormatEmf, &Recognise<EmfParser, &EmfParser::IsEmf>, &Load<EmfParser>, &Save<EmfParser>, &Thumb<EmfParser>},
      {ImageFormatPsd, &Recognise<PsdParser, &PsdParser::IsPsd>, &Load<PsdParser>, nullptr, &Thumb<PsdParser>},
      {ImageFormatTga, &Recognise<TgaParser, &TgaParser::IsTGA>, &Load<TgaParser>, &SaveTga, &Thumb<TgaParser>},
      {ImageFormatDds, &Recognise<DdsParser, &DdsParser::IsDds>, &Load<DdsParser>, &SaveDds, &Thumb<DdsParser>},
      {ImageFormatPcx, &Recognise<PcxParser, &PcxParser::IsPcx>, &Load<PcxParser>, &Save<PcxParser>, &Thumb<PcxParser>},
      {ImageFormatPnm, &Recognise<PnmParser, &PnmParser::IsPnm>, &Load<PnmParser>, &PnmParser::SaveWithOptions, &Thumb<PnmParser>},
      {ImageFormatSct, &Recognise<SctParser, &SctParser::IsSct>, &Load<SctParser>, &Save<SctParser>, &Thumb<SctParser>},
      {ImageFormatSgi, &Recognise<SgiParser, &SgiParser::IsSgi>, &Load<SgiParser>, &SgiParser::SaveWithOptions, &Thumb<SgiParser>},
      {ImageFormatRas, &Recognise<RasParser, &RasParser::IsRas>, &Load<RasParser>, &RasParser::SaveWithOptions, &Thumb<RasParser>},
      {ImageFormatRsb, &Recognise<RsbParser, &RsbParser::IsRsb>, &Load<RsbParser>, &Save<RsbParser>, &Thumb<RsbParser>},
      {ImageFormatWbm, &Recognise<WbmParser, &WbmParser::IsWbm>, &Load<WbmParser>, &Save<WbmParser>, &Thumb<WbmParser>},
      {ImageFormatIff, &Recognise<IffParser, &IffParser::IsIff>, &Load<IffParser>, &SaveIff, &Thumb<IffParser>},
      // The writer always stores 16-bit items.
      {ImageFormatXbm, &Recognise<XbmParser, &XbmParser::IsXbm>, &Load<XbmParser>, &SaveXbm, &Thumb<XbmParser>},
      {ImageFormatXwd, &Recognise<XwdParser, &XwdParser::IsXwd>, &Load<XwdParser>, &Save<XwdParser>, &Thumb<XwdParser>},
      {ImageFormatSka, &Recognise<SkaParser, &SkaParser::IsSka>, &Load<SkaParser>, &Save<SkaParser>, &Thumb<SkaParser>},
      {ImageFormatPcd, &Recognise<PcdParser, &PcdParser::IsPcd>, &PcdParser::LoadBase, nullptr, &Thumb<PcdParser>},
      {ImageFormatFit, &Recognise<FitParser, &FitParser::IsFit>, &Load<FitParser>, &Save<FitParser>, &Thumb<FitParser>},
      {ImageFormatDcm, &Recognise<DcmParser, &DcmParser::IsDcm>, &Load<DcmParser>, nullptr, &Thumb<DcmParser>},
      {ImageFormatThumbNail, &Recognise<ThumbNailParser, &ThumbNailParser::IsThumbNail>,
       &LoadIndexed<ThumbNailParser>, nullptr, &ThumbIndexed<ThumbNailParser>},
  };
  return table;
}

const FormatEntry* FindFormat(int32_t code) {
  for (const FormatEntry& e : FormatTable())
    if (e.Code == code) return &e;
  return nullptr;
}
