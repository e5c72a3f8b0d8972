// Golden table of resampling, turns, flips, crop and trim from every pixel format.
#include <gtest/gtest.h>

#include <cstring>

#include "image/cimage.h"
#include "image/geometry/trim_base_point.h"
#include "platform/pixel_access.h"
#include "support/golden_table.h"

namespace {

using namespace golden;

// Gives the image a frame (two columns left and right, one row above and below) of
// its top-left pixel, so that a trim has borders to take away.
void FrameWithTopLeftPixel(CImage& img) {
  const int bits = img.Section()->BitCount();
  const int32_t w = img.Width(), h = img.Height();
  uint8_t* first = img.Pointer();
  const uint32_t index = bits <= 8 ? platform::ReadIndex(first, 0, bits) : 0;
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* row = img.Pointer() + int64_t(y) * img.Stride();
    for (int32_t x = 0; x < w; ++x) {
      if (x >= 2 && x < w - 2 && y >= 1 && y < h - 1) continue;
      if (bits <= 8) platform::WriteIndex(row, x, bits, index);
      else std::memcpy(row + x * (bits / 8), first, size_t(bits / 8));
    }
  }
}

const std::vector<Operation> kOps = {
    {"FlipHorizontal", kAllFormats, kWholeOnly, [](CImagePtr& img, const Params&) { img->FlipHorizontal(); }},
    {"FlipVertical", kAllFormats, kWholeOnly, [](CImagePtr& img, const Params&) { img->FlipVertical(); }},
    {"MirrorX", kAllFormats, kWholeOnly,
     [](CImagePtr& img, const Params& p) { img->MirrorX(p.Bool("leftToRight")); }},
    {"MirrorY", kAllFormats, kWholeOnly,
     [](CImagePtr& img, const Params& p) { img->MirrorY(p.Bool("topToBottom")); }},
    {"Rotate90", kAllFormats, kWholeOnly, [](CImagePtr& img, const Params&) { img->Rotate90(); }},
    {"Rotate180", kAllFormats, kWholeOnly, [](CImagePtr& img, const Params&) { img->Rotate180(); }},
    {"Rotate270", kAllFormats, kWholeOnly, [](CImagePtr& img, const Params&) { img->Rotate270(); }},
    {"Rotate", kAllFormats, kWholeOnly,
     [](CImagePtr& img, const Params& p) { img->Rotate(p.Int("angle"), COLORREF(p.Int("back"))); }},
    {"Resample", kAllFormats, kWholeOnly,
     [](CImagePtr& img, const Params& p) { img->Resample(p.Int("width"), p.Int("height"), p.Int("method")); }},
    {"CropImage", kAllFormats, kAllSelections, [](CImagePtr& img, const Params&) { img->CropImage(); }},
    {"TrimImage", kAllFormats, kWholeOnly,
     [](CImagePtr& img, const Params& p) {
       FrameWithTopLeftPixel(*img);
       img->TrimImage(p.Int("base"), p.Bool("left"), p.Bool("top"), p.Bool("right"), p.Bool("bottom"));
     }},
};

TEST(GeometryCases, GoldenTable) {
  RunTable(kOps, {
    {"FlipHorizontal", "", Mono1, Whole, 0x9127E36Au},
    {"FlipHorizontal", "", Pal4, Whole, 0x8C438ED6u},
    {"FlipHorizontal", "", Pal8, Whole, 0x1E89754Cu},
    {"FlipHorizontal", "", Grey8, Whole, 0x0BE61FB2u},
    {"FlipHorizontal", "", Rgb555, Whole, 0x10C122ECu},
    {"FlipHorizontal", "", Rgb24, Whole, 0x1DA1E049u},
    {"FlipHorizontal", "", Argb32, Whole, 0x554FC4F3u},
    {"FlipVertical", "", Mono1, Whole, 0x326EC807u},
    {"FlipVertical", "", Pal4, Whole, 0x73003016u},
    {"FlipVertical", "", Pal8, Whole, 0xB8F03E54u},
    {"FlipVertical", "", Grey8, Whole, 0x1155C9D2u},
    {"FlipVertical", "", Rgb555, Whole, 0xEA2ADF0Cu},
    {"FlipVertical", "", Rgb24, Whole, 0x370B87B1u},
    {"FlipVertical", "", Argb32, Whole, 0xB97CC53Fu},
    {"MirrorX", "leftToRight=1", Mono1, Whole, 0xED0CE21Eu},
    {"MirrorX", "leftToRight=1", Pal4, Whole, 0x320DC630u},
    {"MirrorX", "leftToRight=1", Pal8, Whole, 0xA7E75A7Eu},
    {"MirrorX", "leftToRight=1", Grey8, Whole, 0xA622E0A5u},
    {"MirrorX", "leftToRight=1", Rgb555, Whole, 0x100B70BBu},
    {"MirrorX", "leftToRight=1", Rgb24, Whole, 0x44D00095u},
    {"MirrorX", "leftToRight=1", Argb32, Whole, 0x6842C20Bu},
    {"MirrorX", "leftToRight=0", Mono1, Whole, 0x10FFE763u},
    {"MirrorX", "leftToRight=0", Pal4, Whole, 0xBD49D0ECu},
    {"MirrorX", "leftToRight=0", Pal8, Whole, 0xBFE1886Au},
    {"MirrorX", "leftToRight=0", Grey8, Whole, 0x767F3925u},
    {"MirrorX", "leftToRight=0", Rgb555, Whole, 0x32D11D3Bu},
    {"MirrorX", "leftToRight=0", Rgb24, Whole, 0xBD89EED1u},
    {"MirrorX", "leftToRight=0", Argb32, Whole, 0x75CA496Fu},
    {"MirrorY", "topToBottom=1", Mono1, Whole, 0xA90F4315u},
    {"MirrorY", "topToBottom=1", Pal4, Whole, 0x54C35B35u},
    {"MirrorY", "topToBottom=1", Pal8, Whole, 0x9D8F1774u},
    {"MirrorY", "topToBottom=1", Grey8, Whole, 0x128BB95Du},
    {"MirrorY", "topToBottom=1", Rgb555, Whole, 0x1236CDACu},
    {"MirrorY", "topToBottom=1", Rgb24, Whole, 0x336D3236u},
    {"MirrorY", "topToBottom=1", Argb32, Whole, 0x1CEB9230u},
    {"MirrorY", "topToBottom=0", Mono1, Whole, 0xF0667215u},
    {"MirrorY", "topToBottom=0", Pal4, Whole, 0x236E6365u},
    {"MirrorY", "topToBottom=0", Pal8, Whole, 0x61122CA0u},
    {"MirrorY", "topToBottom=0", Grey8, Whole, 0xB481036Du},
    {"MirrorY", "topToBottom=0", Rgb555, Whole, 0xA1B8F788u},
    {"MirrorY", "topToBottom=0", Rgb24, Whole, 0x8169D482u},
    {"MirrorY", "topToBottom=0", Argb32, Whole, 0x471675E8u},
    {"Rotate90", "", Mono1, Whole, 0xF03FD5B2u},
    {"Rotate90", "", Pal4, Whole, 0x55A2221Fu},
    {"Rotate90", "", Pal8, Whole, 0xF55F0FA8u},
    {"Rotate90", "", Grey8, Whole, 0x8B56E3EEu},
    {"Rotate90", "", Rgb555, Whole, 0xC3550880u},
    {"Rotate90", "", Rgb24, Whole, 0xC6FFBFD9u},
    {"Rotate90", "", Argb32, Whole, 0x532B73E3u},
    {"Rotate180", "", Mono1, Whole, 0xF58C074Au},
    {"Rotate180", "", Pal4, Whole, 0x80B4ADA6u},
    {"Rotate180", "", Pal8, Whole, 0x12AB9E68u},
    {"Rotate180", "", Grey8, Whole, 0xBE951F46u},
    {"Rotate180", "", Rgb555, Whole, 0x2BDC55A0u},
    {"Rotate180", "", Rgb24, Whole, 0x52E0BD8Du},
    {"Rotate180", "", Argb32, Whole, 0x5780EE2Bu},
    {"Rotate270", "", Mono1, Whole, 0xAE398764u},
    {"Rotate270", "", Pal4, Whole, 0xA8E3C57Du},
    {"Rotate270", "", Pal8, Whole, 0x160C1D00u},
    {"Rotate270", "", Grey8, Whole, 0xE40E3E3Eu},
    {"Rotate270", "", Rgb555, Whole, 0x51FD4DD0u},
    {"Rotate270", "", Rgb24, Whole, 0x3706B1B1u},
    {"Rotate270", "", Argb32, Whole, 0x6A48901Fu},
    {"Rotate", "angle=30 back=0x00FFFF", Mono1, Whole, 0x109D25E4u},
    {"Rotate", "angle=30 back=0x00FFFF", Pal4, Whole, 0x8853C037u},
    {"Rotate", "angle=30 back=0x00FFFF", Pal8, Whole, 0xF7B8304Bu},
    {"Rotate", "angle=30 back=0x00FFFF", Grey8, Whole, 0xABADE5A4u},
    {"Rotate", "angle=30 back=0x00FFFF", Rgb555, Whole, 0xB9E63DA8u},
    {"Rotate", "angle=30 back=0x00FFFF", Rgb24, Whole, 0x61236747u},
    {"Rotate", "angle=30 back=0x00FFFF", Argb32, Whole, 0xF109022Du},
    {"Rotate", "angle=-45 back=0x000000", Mono1, Whole, 0x590899CFu},
    {"Rotate", "angle=-45 back=0x000000", Pal4, Whole, 0xAC3B9EE7u},
    {"Rotate", "angle=-45 back=0x000000", Pal8, Whole, 0x205DB642u},
    {"Rotate", "angle=-45 back=0x000000", Grey8, Whole, 0x372FA5BEu},
    {"Rotate", "angle=-45 back=0x000000", Rgb555, Whole, 0x8CAEF183u},
    {"Rotate", "angle=-45 back=0x000000", Rgb24, Whole, 0xFA8F1F8Cu},
    {"Rotate", "angle=-45 back=0x000000", Argb32, Whole, 0x28EFF903u},
    {"Rotate", "angle=135 back=0x804020", Mono1, Whole, 0x81E01105u},
    {"Rotate", "angle=135 back=0x804020", Pal4, Whole, 0xDD8C9E0Fu},
    {"Rotate", "angle=135 back=0x804020", Pal8, Whole, 0x955B3EB8u},
    {"Rotate", "angle=135 back=0x804020", Grey8, Whole, 0xAFE14AB2u},
    {"Rotate", "angle=135 back=0x804020", Rgb555, Whole, 0x49FC8598u},
    {"Rotate", "angle=135 back=0x804020", Rgb24, Whole, 0x1C708B72u},
    {"Rotate", "angle=135 back=0x804020", Argb32, Whole, 0xCF63FB6Bu},
    {"Resample", "width=20 height=14 method=5", Mono1, Whole, 0x5BA277A7u},
    {"Resample", "width=20 height=14 method=5", Pal4, Whole, 0x09CA770Au},
    {"Resample", "width=20 height=14 method=5", Pal8, Whole, 0x4B660111u},
    {"Resample", "width=20 height=14 method=5", Grey8, Whole, 0xA6ABA93Eu},
    {"Resample", "width=20 height=14 method=5", Rgb555, Whole, 0xE302C7F6u},
    {"Resample", "width=20 height=14 method=5", Rgb24, Whole, 0xECA46280u},
    {"Resample", "width=20 height=14 method=5", Argb32, Whole, 0x84FF5FA2u},
    {"Resample", "width=7 height=5 method=5", Mono1, Whole, 0x2F7688F7u},
    {"Resample", "width=7 height=5 method=5", Pal4, Whole, 0x059ED902u},
    {"Resample", "width=7 height=5 method=5", Pal8, Whole, 0xFDD11BDFu},
    {"Resample", "width=7 height=5 method=5", Grey8, Whole, 0x54A58871u},
    {"Resample", "width=7 height=5 method=5", Rgb555, Whole, 0xED8CDFF9u},
    {"Resample", "width=7 height=5 method=5", Rgb24, Whole, 0xCDACA539u},
    {"Resample", "width=7 height=5 method=5", Argb32, Whole, 0x14E10B0Eu},
    {"Resample", "width=20 height=14 method=3", Mono1, Whole, 0xA87E8727u},
    {"Resample", "width=20 height=14 method=3", Pal4, Whole, 0x7BF477ECu},
    {"Resample", "width=20 height=14 method=3", Pal8, Whole, 0xE7BCC471u},
    {"Resample", "width=20 height=14 method=3", Grey8, Whole, 0x2DA248DEu},
    {"Resample", "width=20 height=14 method=3", Rgb555, Whole, 0x4F6DC445u},
    {"Resample", "width=20 height=14 method=3", Rgb24, Whole, 0xA641B7A4u},
    {"Resample", "width=20 height=14 method=3", Argb32, Whole, 0x3DE773BCu},
    {"Resample", "width=20 height=14 method=4", Mono1, Whole, 0xB3E1D43Fu},
    {"Resample", "width=20 height=14 method=4", Pal4, Whole, 0x940D01FBu},
    {"Resample", "width=20 height=14 method=4", Pal8, Whole, 0x1C0211C6u},
    {"Resample", "width=20 height=14 method=4", Grey8, Whole, 0xF8253C6Fu},
    {"Resample", "width=20 height=14 method=4", Rgb555, Whole, 0xC4B74C31u},
    {"Resample", "width=20 height=14 method=4", Rgb24, Whole, 0xBEE456B9u},
    {"Resample", "width=20 height=14 method=4", Argb32, Whole, 0x96609FB6u},
    {"Resample", "width=7 height=5 method=6", Mono1, Whole, 0xC3FB4885u},
    {"Resample", "width=7 height=5 method=6", Pal4, Whole, 0xCC1170BFu},
    {"Resample", "width=7 height=5 method=6", Pal8, Whole, 0xEBBC750Bu},
    {"Resample", "width=7 height=5 method=6", Grey8, Whole, 0x1446EBD9u},
    {"Resample", "width=7 height=5 method=6", Rgb555, Whole, 0xD8E34B49u},
    {"Resample", "width=7 height=5 method=6", Rgb24, Whole, 0xDC0857CBu},
    {"Resample", "width=7 height=5 method=6", Argb32, Whole, 0x6D1E2A81u},
    {"Resample", "width=7 height=5 method=7", Mono1, Whole, 0x5CED08C5u},
    {"Resample", "width=7 height=5 method=7", Pal4, Whole, 0xA2A2BE7Fu},
    {"Resample", "width=7 height=5 method=7", Pal8, Whole, 0x94E8916Du},
    {"Resample", "width=7 height=5 method=7", Grey8, Whole, 0x14F9790Au},
    {"Resample", "width=7 height=5 method=7", Rgb555, Whole, 0x83BBCB5Du},
    {"Resample", "width=7 height=5 method=7", Rgb24, Whole, 0x5DC669A5u},
    {"Resample", "width=7 height=5 method=7", Argb32, Whole, 0x5E26A483u},
    {"Resample", "width=26 height=4 method=7", Mono1, Whole, 0xA7110A20u},
    {"Resample", "width=26 height=4 method=7", Pal4, Whole, 0x8CD68B13u},
    {"Resample", "width=26 height=4 method=7", Pal8, Whole, 0x32EDDF5Cu},
    {"Resample", "width=26 height=4 method=7", Grey8, Whole, 0x06D7A067u},
    {"Resample", "width=26 height=4 method=7", Rgb555, Whole, 0x74FDF693u},
    {"Resample", "width=26 height=4 method=7", Rgb24, Whole, 0x9D260711u},
    {"Resample", "width=26 height=4 method=7", Argb32, Whole, 0x2CF2CA72u},
    {"CropImage", "", Mono1, Whole, 0x14D9DF27u},  // unchanged
    {"CropImage", "", Mono1, Box, 0x0D4DE4F5u},
    {"CropImage", "", Mono1, SoftEllipse, 0x3EBF102Eu},
    {"CropImage", "", Mono1, Empty, 0x14D9DF27u},  // unchanged
    {"CropImage", "", Pal4, Whole, 0x91E13756u},  // unchanged
    {"CropImage", "", Pal4, Box, 0x4276CCC7u},
    {"CropImage", "", Pal4, SoftEllipse, 0x45278DC5u},
    {"CropImage", "", Pal4, Empty, 0x91E13756u},  // unchanged
    {"CropImage", "", Pal8, Whole, 0xBF010940u},  // unchanged
    {"CropImage", "", Pal8, Box, 0x4F738775u},
    {"CropImage", "", Pal8, SoftEllipse, 0x934FB831u},
    {"CropImage", "", Pal8, Empty, 0xBF010940u},  // unchanged
    {"CropImage", "", Grey8, Whole, 0x3EEBC696u},  // unchanged
    {"CropImage", "", Grey8, Box, 0x2BCD13B6u},
    {"CropImage", "", Grey8, SoftEllipse, 0xF99E4662u},
    {"CropImage", "", Grey8, Empty, 0x3EEBC696u},  // unchanged
    {"CropImage", "", Rgb555, Whole, 0xD5822A28u},  // unchanged
    {"CropImage", "", Rgb555, Box, 0xEFF68803u},
    {"CropImage", "", Rgb555, SoftEllipse, 0x5762B954u},
    {"CropImage", "", Rgb555, Empty, 0xD5822A28u},  // unchanged
    {"CropImage", "", Rgb24, Whole, 0x85FFA2B5u},  // unchanged
    {"CropImage", "", Rgb24, Box, 0xA637B024u},
    {"CropImage", "", Rgb24, SoftEllipse, 0x0CAF5021u},
    {"CropImage", "", Rgb24, Empty, 0x85FFA2B5u},  // unchanged
    {"CropImage", "", Argb32, Whole, 0xCC2E511Fu},  // unchanged
    {"CropImage", "", Argb32, Box, 0x14C5894Bu},
    {"CropImage", "", Argb32, SoftEllipse, 0xB6DF5FAAu},
    {"CropImage", "", Argb32, Empty, 0xCC2E511Fu},  // unchanged
    {"TrimImage", "base=1 left=1 top=1 right=1 bottom=1", Mono1, Whole, 0x675ACD5Au},
    {"TrimImage", "base=1 left=1 top=1 right=1 bottom=1", Pal4, Whole, 0x0A0498A6u},
    {"TrimImage", "base=1 left=1 top=1 right=1 bottom=1", Pal8, Whole, 0xA1BF5DFFu},
    {"TrimImage", "base=1 left=1 top=1 right=1 bottom=1", Grey8, Whole, 0xAF504D73u},
    {"TrimImage", "base=1 left=1 top=1 right=1 bottom=1", Rgb555, Whole, 0x8F2E3B6Cu},
    {"TrimImage", "base=1 left=1 top=1 right=1 bottom=1", Rgb24, Whole, 0xDBF33EAEu},
    {"TrimImage", "base=1 left=1 top=1 right=1 bottom=1", Argb32, Whole, 0x3778D66Cu},
    {"TrimImage", "base=2 left=1 top=0 right=1 bottom=0", Mono1, Whole, 0x675ACD5Au},
    {"TrimImage", "base=2 left=1 top=0 right=1 bottom=0", Pal4, Whole, 0x0A0498A6u},
    {"TrimImage", "base=2 left=1 top=0 right=1 bottom=0", Pal8, Whole, 0x27CFB0BFu},
    {"TrimImage", "base=2 left=1 top=0 right=1 bottom=0", Grey8, Whole, 0x61FFD011u},
    {"TrimImage", "base=2 left=1 top=0 right=1 bottom=0", Rgb555, Whole, 0x8F2E3B6Cu},
    {"TrimImage", "base=2 left=1 top=0 right=1 bottom=0", Rgb24, Whole, 0x67162A9Eu},
    {"TrimImage", "base=2 left=1 top=0 right=1 bottom=0", Argb32, Whole, 0x41657F06u},
    {"TrimImage", "base=0 left=1 top=1 right=1 bottom=1", Mono1, Whole, 0x675ACD5Au},
    {"TrimImage", "base=0 left=1 top=1 right=1 bottom=1", Pal4, Whole, 0x0A0498A6u},
    {"TrimImage", "base=0 left=1 top=1 right=1 bottom=1", Pal8, Whole, 0xA1BF5DFFu},
    {"TrimImage", "base=0 left=1 top=1 right=1 bottom=1", Grey8, Whole, 0xAF504D73u},
    {"TrimImage", "base=0 left=1 top=1 right=1 bottom=1", Rgb555, Whole, 0x8F2E3B6Cu},
    {"TrimImage", "base=0 left=1 top=1 right=1 bottom=1", Rgb24, Whole, 0x80B43316u},
    {"TrimImage", "base=0 left=1 top=1 right=1 bottom=1", Argb32, Whole, 0x8FAEA1F2u},
  });
}

}  // namespace
