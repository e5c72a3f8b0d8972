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
  // The depth decides how a pixel is moved. Up to 8 bits it is an index that may share a byte with
  // its neighbours, so it goes through ReadIndex and WriteIndex. Above that it is a whole number
  // of bytes: 2 for Rgb555, 3 for Rgb24, 4 for Argb32. The caller must pass an image that has a
  // section and pixels, since both are used straight away.
  const int bits = img.Section()->BitCount();
  // Signed sizes keep the bounds w - 2 and h - 1 meaningful for tiny pictures. With w = 3 the
  // right bound is 1, no column passes both tests, and the whole picture is painted; an unsigned
  // width of 1 would wrap to a huge bound instead.
  const int32_t w = img.Width(), h = img.Height();
  // This is the pixel at x = 0 of the row the loop calls y = 0, so the source of the frame and the
  // rows painted below use the same origin. The loop writes pixels in place and does not replace
  // the buffer, which keeps this pointer good to the end.
  uint8_t* first = img.Pointer();
  // Pixels of 1 or 4 bits have no address of their own, so the corner is taken out as a number
  // once, before the walk. For deeper formats the 0 is a mere filler: they copy bytes from first
  // and do not look at index.
  const uint32_t index = bits <= 8 ? platform::ReadIndex(first, 0, bits) : 0;
  // The corner pixel is itself part of the frame, but what it receives is its own value, so the
  // colour being spread stays the same through the whole walk.
  for (int32_t y = 0; y < h; ++y) {
    // Widening y first makes the product 64-bit: row 50000 at a stride of 50000 bytes is
    // 2,500,000,000, past the 32-bit signed limit of 2,147,483,647. Rows are found by stride and
    // not by width because they can end in padding: 13 four-bit pixels fill 7 bytes, and the next
    // row starts later than that.
    uint8_t* row = img.Pointer() + int64_t(y) * img.Stride();
    // x counts pixels, not bytes. The write below turns it into a position that fits the depth, so
    // the frame is two pixels wide in each format.
    for (int32_t x = 0; x < w; ++x) {
      // A pixel is left alone when it lies inside all four borders. In a fixture 13 pixels wide,
      // columns 2 to 10 of the inner rows keep their content and columns 0, 1, 11 and 12 are
      // painted, while the first and last rows are painted from end to end. Skipping the middle
      // matters: if it were painted too, the picture would be one flat colour and a trim would
      // have no content to stop at.
      if (x >= 2 && x < w - 2 && y >= 1 && y < h - 1) continue;
      // Packed pixels must be written one index at a time. In a 4-bit row, column 11 shares byte 5
      // with column 10, which belongs to the content and has to survive. Deeper pixels are copied
      // whole from the corner: column 12 of an Rgb24 row starts at byte 36 and takes 3 bytes. An
      // Argb32 copy takes the alpha byte along, so the frame matches the corner in all four
      // channels.
      if (bits <= 8) platform::WriteIndex(row, x, bits, index);
      else std::memcpy(row + x * (bits / 8), first, size_t(bits / 8));
    }
  }
}

// The first member of an entry is the name by which the rows of the table below refer to it, so
// the two must be renamed together. The lambdas take their arguments from the parameter text by
// key, and a key here must be spelled as in the rows. The calls look at no return value: what gets
// pinned is the picture left behind in img. CropImage alone runs with all selections, as its
// result depends on what is selected. For Rotate, a COLORREF holds red in the low byte, so
// back=0x00FFFF is yellow.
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
       // The frame has to be painted before the trim, and it changes the picture for good, so the
       // TrimImage checksums cover both steps. A change to the frame's width or colour therefore
       // moves those rows, while the other operations run on unframed pixels.
       FrameWithTopLeftPixel(*img);
       // The sides go in the order left, top, right, bottom, the same as in the parameter text.
       // All four are flags of one type, so a swapped pair would still compile and show up just in
       // rows whose flags differ, such as base=2 with left and right on but top and bottom off.
       img->TrimImage(p.Int("base"), p.Bool("left"), p.Bool("top"), p.Bool("right"), p.Bool("bottom"));
     }},
};

// The values pin palettes as well as pixels if they come from Checksum, which ignores row padding
// and unused bits at the end of a row. When many rows fail at once, look at the fixture tests
// first, since a changed fixture shifts the results of the operations run on it.
TEST(GeometryCases, GoldenTable) {
  // A row gives operation, parameters, format, selection and checksum. Rows marked unchanged carry
  // the checksum of the bare fixture: CropImage on Mono1 gives 0x14D9DF27 both for Whole and for
  // Empty, so cropping with nothing selected must leave the picture as it is. The Resample methods
  // are 5 nearest, 3 bilinear, 4 bicubic, 6 hq bilinear and 7 hq bicubic. From a width of 13, the
  // rows with 20 and 26 widen the picture and those with 7 narrow it; 6 is tried on narrowing,
  // where it can differ from 3.
  RunTable(kOps, {
    {"FlipHorizontal", "", Mono1, Whole, 0x9127E36Au},
    {"FlipHorizontal", "", Pal4, Whole, 0x8C438ED6u},
    {"FlipHorizontal", "", Pal8, Whole, 0x1E89754Cu},
    {"FlipHorizontal", "", Grey8, Whole, 0x1F4A0614u},
    {"FlipHorizontal", "", Rgb555, Whole, 0x6FE9D7BBu},
    {"FlipHorizontal", "", Rgb24, Whole, 0xF43E55E4u},
    {"FlipHorizontal", "", Argb32, Whole, 0xDF915234u},
    {"FlipVertical", "", Mono1, Whole, 0x326EC807u},
    {"FlipVertical", "", Pal4, Whole, 0x73003016u},
    {"FlipVertical", "", Pal8, Whole, 0xB8F03E54u},
    {"FlipVertical", "", Grey8, Whole, 0x17597F6Cu},
    {"FlipVertical", "", Rgb555, Whole, 0xAEA5281Bu},
    {"FlipVertical", "", Rgb24, Whole, 0x16D448C4u},
    {"FlipVertical", "", Argb32, Whole, 0xB805F3A4u},
    {"MirrorX", "leftToRight=1", Mono1, Whole, 0xED0CE21Eu},
    {"MirrorX", "leftToRight=1", Pal4, Whole, 0x320DC630u},
    {"MirrorX", "leftToRight=1", Pal8, Whole, 0xA7E75A7Eu},
    {"MirrorX", "leftToRight=1", Grey8, Whole, 0xA5862165u},
    {"MirrorX", "leftToRight=1", Rgb555, Whole, 0x9417A74Bu},
    {"MirrorX", "leftToRight=1", Rgb24, Whole, 0xDBD63307u},
    {"MirrorX", "leftToRight=1", Argb32, Whole, 0xA5B440C1u},
    {"MirrorX", "leftToRight=0", Mono1, Whole, 0x10FFE763u},
    {"MirrorX", "leftToRight=0", Pal4, Whole, 0xBD49D0ECu},
    {"MirrorX", "leftToRight=0", Pal8, Whole, 0xBFE1886Au},
    {"MirrorX", "leftToRight=0", Grey8, Whole, 0xF7005F09u},
    {"MirrorX", "leftToRight=0", Rgb555, Whole, 0x17603EEBu},
    {"MirrorX", "leftToRight=0", Rgb24, Whole, 0x74B159E3u},
    {"MirrorX", "leftToRight=0", Argb32, Whole, 0xE21B5305u},
    {"MirrorY", "topToBottom=1", Mono1, Whole, 0xA90F4315u},
    {"MirrorY", "topToBottom=1", Pal4, Whole, 0x54C35B35u},
    {"MirrorY", "topToBottom=1", Pal8, Whole, 0x9D8F1774u},
    {"MirrorY", "topToBottom=1", Grey8, Whole, 0x044AB201u},
    {"MirrorY", "topToBottom=1", Rgb555, Whole, 0x75C05A1Eu},
    {"MirrorY", "topToBottom=1", Rgb24, Whole, 0x53413512u},
    {"MirrorY", "topToBottom=1", Argb32, Whole, 0xC69D274Cu},
    {"MirrorY", "topToBottom=0", Mono1, Whole, 0xF0667215u},
    {"MirrorY", "topToBottom=0", Pal4, Whole, 0x236E6365u},
    {"MirrorY", "topToBottom=0", Pal8, Whole, 0x61122CA0u},
    {"MirrorY", "topToBottom=0", Grey8, Whole, 0x1E2F00C9u},
    {"MirrorY", "topToBottom=0", Rgb555, Whole, 0x30F9C836u},
    {"MirrorY", "topToBottom=0", Rgb24, Whole, 0x9921C586u},
    {"MirrorY", "topToBottom=0", Argb32, Whole, 0x7FF8165Cu},
    {"Rotate90", "", Mono1, Whole, 0xF03FD5B2u},
    {"Rotate90", "", Pal4, Whole, 0x55A2221Fu},
    {"Rotate90", "", Pal8, Whole, 0xF55F0FA8u},
    {"Rotate90", "", Grey8, Whole, 0x111E4F70u},
    {"Rotate90", "", Rgb555, Whole, 0xAB38D097u},
    {"Rotate90", "", Rgb24, Whole, 0x238BDF98u},
    {"Rotate90", "", Argb32, Whole, 0x1D205804u},
    {"Rotate180", "", Mono1, Whole, 0xF58C074Au},
    {"Rotate180", "", Pal4, Whole, 0x80B4ADA6u},
    {"Rotate180", "", Pal8, Whole, 0x12AB9E68u},
    {"Rotate180", "", Grey8, Whole, 0xC4E896F8u},
    {"Rotate180", "", Rgb555, Whole, 0x6F961CABu},
    {"Rotate180", "", Rgb24, Whole, 0xB335EEC4u},
    {"Rotate180", "", Argb32, Whole, 0xCF18B8A4u},
    {"Rotate270", "", Mono1, Whole, 0xAE398764u},
    {"Rotate270", "", Pal4, Whole, 0xA8E3C57Du},
    {"Rotate270", "", Pal8, Whole, 0x160C1D00u},
    {"Rotate270", "", Grey8, Whole, 0x9EF36428u},
    {"Rotate270", "", Rgb555, Whole, 0xC5C7D33Fu},
    {"Rotate270", "", Rgb24, Whole, 0x6F8E0F28u},
    {"Rotate270", "", Argb32, Whole, 0x301FC414u},
    {"Rotate", "angle=30 back=0x00FFFF", Mono1, Whole, 0x109D25E4u},
    {"Rotate", "angle=30 back=0x00FFFF", Pal4, Whole, 0x8853C037u},
    {"Rotate", "angle=30 back=0x00FFFF", Pal8, Whole, 0xF7B8304Bu},
    {"Rotate", "angle=30 back=0x00FFFF", Grey8, Whole, 0xD881C1E1u},
    {"Rotate", "angle=30 back=0x00FFFF", Rgb555, Whole, 0x09479B34u},
    {"Rotate", "angle=30 back=0x00FFFF", Rgb24, Whole, 0x0E7F860Fu},
    {"Rotate", "angle=30 back=0x00FFFF", Argb32, Whole, 0xFEBEC569u},
    {"Rotate", "angle=-45 back=0x000000", Mono1, Whole, 0x590899CFu},
    {"Rotate", "angle=-45 back=0x000000", Pal4, Whole, 0xAC3B9EE7u},
    {"Rotate", "angle=-45 back=0x000000", Pal8, Whole, 0x205DB642u},
    {"Rotate", "angle=-45 back=0x000000", Grey8, Whole, 0x36457CE9u},
    {"Rotate", "angle=-45 back=0x000000", Rgb555, Whole, 0x1EDB4503u},
    {"Rotate", "angle=-45 back=0x000000", Rgb24, Whole, 0x915F3302u},
    {"Rotate", "angle=-45 back=0x000000", Argb32, Whole, 0xEE7DB597u},
    {"Rotate", "angle=135 back=0x804020", Mono1, Whole, 0x81E01105u},
    {"Rotate", "angle=135 back=0x804020", Pal4, Whole, 0xDD8C9E0Fu},
    {"Rotate", "angle=135 back=0x804020", Pal8, Whole, 0x955B3EB8u},
    {"Rotate", "angle=135 back=0x804020", Grey8, Whole, 0x49D36876u},
    {"Rotate", "angle=135 back=0x804020", Rgb555, Whole, 0x9A279B09u},
    {"Rotate", "angle=135 back=0x804020", Rgb24, Whole, 0xECA0BA2Fu},
    {"Rotate", "angle=135 back=0x804020", Argb32, Whole, 0x17CDC73Au},
    {"Resample", "width=20 height=14 method=5", Mono1, Whole, 0x5BA277A7u},
    {"Resample", "width=20 height=14 method=5", Pal4, Whole, 0x09CA770Au},
    {"Resample", "width=20 height=14 method=5", Pal8, Whole, 0x4B660111u},
    {"Resample", "width=20 height=14 method=5", Grey8, Whole, 0xE56380A6u},
    {"Resample", "width=20 height=14 method=5", Rgb555, Whole, 0x8E189077u},
    {"Resample", "width=20 height=14 method=5", Rgb24, Whole, 0x46CFDBC1u},
    {"Resample", "width=20 height=14 method=5", Argb32, Whole, 0x080C454Bu},
    {"Resample", "width=7 height=5 method=5", Mono1, Whole, 0x2F7688F7u},
    {"Resample", "width=7 height=5 method=5", Pal4, Whole, 0x059ED902u},
    {"Resample", "width=7 height=5 method=5", Pal8, Whole, 0xFDD11BDFu},
    {"Resample", "width=7 height=5 method=5", Grey8, Whole, 0xC88A3866u},
    {"Resample", "width=7 height=5 method=5", Rgb555, Whole, 0x8818C821u},
    {"Resample", "width=7 height=5 method=5", Rgb24, Whole, 0x7FDA2AC7u},
    {"Resample", "width=7 height=5 method=5", Argb32, Whole, 0x8AE540CAu},
    {"Resample", "width=20 height=14 method=3", Mono1, Whole, 0xA87E8727u},
    {"Resample", "width=20 height=14 method=3", Pal4, Whole, 0x7BF477ECu},
    {"Resample", "width=20 height=14 method=3", Pal8, Whole, 0xE7BCC471u},
    {"Resample", "width=20 height=14 method=3", Grey8, Whole, 0xE82C27A7u},
    {"Resample", "width=20 height=14 method=3", Rgb555, Whole, 0xB0F6D0CCu},
    {"Resample", "width=20 height=14 method=3", Rgb24, Whole, 0x02684AD4u},
    {"Resample", "width=20 height=14 method=3", Argb32, Whole, 0x83B38CD1u},
    {"Resample", "width=20 height=14 method=4", Mono1, Whole, 0xB3E1D43Fu},
    {"Resample", "width=20 height=14 method=4", Pal4, Whole, 0x940D01FBu},
    {"Resample", "width=20 height=14 method=4", Pal8, Whole, 0x1C0211C6u},
    {"Resample", "width=20 height=14 method=4", Grey8, Whole, 0xE6A8B44Bu},
    {"Resample", "width=20 height=14 method=4", Rgb555, Whole, 0x7ED1851Fu},
    {"Resample", "width=20 height=14 method=4", Rgb24, Whole, 0x77048E69u},
    {"Resample", "width=20 height=14 method=4", Argb32, Whole, 0x4412CAE5u},
    {"Resample", "width=7 height=5 method=6", Mono1, Whole, 0xC3FB4885u},
    {"Resample", "width=7 height=5 method=6", Pal4, Whole, 0xCC1170BFu},
    {"Resample", "width=7 height=5 method=6", Pal8, Whole, 0xEBBC750Bu},
    {"Resample", "width=7 height=5 method=6", Grey8, Whole, 0x2A83DB6Cu},
    {"Resample", "width=7 height=5 method=6", Rgb555, Whole, 0x28C316EAu},
    {"Resample", "width=7 height=5 method=6", Rgb24, Whole, 0x73F1C669u},
    {"Resample", "width=7 height=5 method=6", Argb32, Whole, 0xCF71C808u},
    {"Resample", "width=7 height=5 method=7", Mono1, Whole, 0x5CED08C5u},
    {"Resample", "width=7 height=5 method=7", Pal4, Whole, 0xA2A2BE7Fu},
    {"Resample", "width=7 height=5 method=7", Pal8, Whole, 0x94E8916Du},
    {"Resample", "width=7 height=5 method=7", Grey8, Whole, 0x25D6DA95u},
    {"Resample", "width=7 height=5 method=7", Rgb555, Whole, 0xE0589144u},
    {"Resample", "width=7 height=5 method=7", Rgb24, Whole, 0x6033BFCFu},
    {"Resample", "width=7 height=5 method=7", Argb32, Whole, 0x13B59CABu},
    {"Resample", "width=26 height=4 method=7", Mono1, Whole, 0xA7110A20u},
    {"Resample", "width=26 height=4 method=7", Pal4, Whole, 0x8CD68B13u},
    {"Resample", "width=26 height=4 method=7", Pal8, Whole, 0x32EDDF5Cu},
    {"Resample", "width=26 height=4 method=7", Grey8, Whole, 0x77854641u},
    {"Resample", "width=26 height=4 method=7", Rgb555, Whole, 0xA77D8CE9u},
    {"Resample", "width=26 height=4 method=7", Rgb24, Whole, 0x2C4C1063u},
    {"Resample", "width=26 height=4 method=7", Argb32, Whole, 0xC4F6F8ACu},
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
    {"CropImage", "", Grey8, Whole, 0x28A27B50u},  // unchanged
    {"CropImage", "", Grey8, Box, 0x7C85C886u},
    {"CropImage", "", Grey8, SoftEllipse, 0xA98BEAE0u},
    {"CropImage", "", Grey8, Empty, 0x28A27B50u},  // unchanged
    {"CropImage", "", Rgb555, Whole, 0xF3C6B3CBu},  // unchanged
    {"CropImage", "", Rgb555, Box, 0x86B2D560u},
    {"CropImage", "", Rgb555, SoftEllipse, 0xC038B5A1u},
    {"CropImage", "", Rgb555, Empty, 0xF3C6B3CBu},  // unchanged
    {"CropImage", "", Rgb24, Whole, 0x48EA11B4u},  // unchanged
    {"CropImage", "", Rgb24, Box, 0x20521FDFu},
    {"CropImage", "", Rgb24, SoftEllipse, 0x45BEADEDu},
    {"CropImage", "", Rgb24, Empty, 0x48EA11B4u},  // unchanged
    {"CropImage", "", Argb32, Whole, 0x4A4514E4u},  // unchanged
    {"CropImage", "", Argb32, Box, 0x2818B4AEu},
    {"CropImage", "", Argb32, SoftEllipse, 0xA231C5BEu},
    {"CropImage", "", Argb32, Empty, 0x4A4514E4u},  // unchanged
    {"TrimImage", "base=1 left=1 top=1 right=1 bottom=1", Mono1, Whole, 0x675ACD5Au},
    {"TrimImage", "base=1 left=1 top=1 right=1 bottom=1", Pal4, Whole, 0x0A0498A6u},
    {"TrimImage", "base=1 left=1 top=1 right=1 bottom=1", Pal8, Whole, 0xA1BF5DFFu},
    {"TrimImage", "base=1 left=1 top=1 right=1 bottom=1", Grey8, Whole, 0x37177D19u},
    {"TrimImage", "base=1 left=1 top=1 right=1 bottom=1", Rgb555, Whole, 0x434D14BDu},
    {"TrimImage", "base=1 left=1 top=1 right=1 bottom=1", Rgb24, Whole, 0xF8B974A4u},
    {"TrimImage", "base=1 left=1 top=1 right=1 bottom=1", Argb32, Whole, 0xCCF21FACu},
    {"TrimImage", "base=2 left=1 top=0 right=1 bottom=0", Mono1, Whole, 0x675ACD5Au},
    {"TrimImage", "base=2 left=1 top=0 right=1 bottom=0", Pal4, Whole, 0x0A0498A6u},
    {"TrimImage", "base=2 left=1 top=0 right=1 bottom=0", Pal8, Whole, 0x27CFB0BFu},
    {"TrimImage", "base=2 left=1 top=0 right=1 bottom=0", Grey8, Whole, 0xB0FB31F3u},
    {"TrimImage", "base=2 left=1 top=0 right=1 bottom=0", Rgb555, Whole, 0x434D14BDu},
    {"TrimImage", "base=2 left=1 top=0 right=1 bottom=0", Rgb24, Whole, 0xE7BD8DD4u},
    {"TrimImage", "base=2 left=1 top=0 right=1 bottom=0", Argb32, Whole, 0xADA6DD3Eu},
    {"TrimImage", "base=0 left=1 top=1 right=1 bottom=1", Mono1, Whole, 0x675ACD5Au},
    {"TrimImage", "base=0 left=1 top=1 right=1 bottom=1", Pal4, Whole, 0x0A0498A6u},
    {"TrimImage", "base=0 left=1 top=1 right=1 bottom=1", Pal8, Whole, 0xA1BF5DFFu},
    {"TrimImage", "base=0 left=1 top=1 right=1 bottom=1", Grey8, Whole, 0x37177D19u},
    {"TrimImage", "base=0 left=1 top=1 right=1 bottom=1", Rgb555, Whole, 0x434D14BDu},
    {"TrimImage", "base=0 left=1 top=1 right=1 bottom=1", Rgb24, Whole, 0x311C981Cu},
    {"TrimImage", "base=0 left=1 top=1 right=1 bottom=1", Argb32, Whole, 0x191DF12Au},
  });
}

}  // namespace
