#include "formats/format_table.h"

#include "formats/bmp_parser.h"
#include "formats/dicom/dcm_parser.h"
#include "formats/ico_parser.h"
#include "formats/image_format.h"

namespace {

bool SaveBmp(const std::string& fileName, CImage& host, const ImageSaveOptions& o) {
  return BmpParser().SavePictureToFile(fileName, host, o.Integer(0), o.Boolean(1), o.Boolean(2), o.Integer(3));
}

}  // namespace

const std::vector<FormatEntry>& FormatTable() {
  using namespace ParserCalls;
  // Load order. A class that recognises a file but cannot read it answers False and
  // the next row is asked.
  static const std::vector<FormatEntry> table = {
      {ImageFormatBmp, &Recognise<BmpParser, &BmpParser::IsBmp>, &Load<BmpParser>, &SaveBmp},
      // ImageFormatJpg: JpgParser, writer option 0 quality
      // ImageFormatPng: PngParser
      // ImageFormatGif: GifParser, loads with the index
      // ImageFormatTif: TifParser, loads with the index, writer option 0 compression
      {ImageFormatIco, &Recognise<IcoParser, &IcoParser::IsIcon>, &LoadIndexed<IcoParser>, &Save<IcoParser>},
      // ImageFormatWmf: WmfParser (IsWmf with a scratch Placable)
      // ImageFormatEmf: EmfParser
      // ImageFormatPsd: PsdParser, no writer
      // ImageFormatTga: TgaParser, writer options 0 RLE, 1 StrAuthor, 2 StrComments
      // ImageFormatDds: DdsParser, writer option 0 DdsFormat (loaded before PCX)
      // ImageFormatPcx: PcxParser
      // ImageFormatPnm: PnmParser, writer option 0 PnmStoreWay
      // ImageFormatSct: SctParser
      // ImageFormatSgi: SgiParser, writer option 0 Compress
      // ImageFormatRas: RasParser, writer option 0 Compress
      // ImageFormatRsb: RsbParser
      // ImageFormatWbm: WbmParser
      // ImageFormatIff: IffParser, writer option 0 Compress
      // ImageFormatXbm: XbmParser, writer always asked for 16-bit items
      // ImageFormatXwd: XwdParser
      // ImageFormatSka: SkaParser
      // ImageFormatPcd: PcdParser, loads with Base 1, no writer
      // ImageFormatFit: FitParser
      {ImageFormatDcm, &Recognise<DcmParser, &DcmParser::IsDcm>, &Load<DcmParser>, nullptr},
      // ImageFormatThumbNail: ThumbNailParser, loads with the index
  };
  return table;
}

const FormatEntry* FindFormat(int32_t code) {
  for (const FormatEntry& e : FormatTable())
    if (e.Code == code) return &e;
  return nullptr;
}
