// Golden table of the colour modes: every conversion from every pixel format.
#include <gtest/gtest.h>

#include "image/cimage.h"
#include "support/golden_table.h"

namespace {

using namespace golden;

// Each entry ties an operation name to the pixel formats it applies to, its coverage and a lambda
// that turns the text parameters of a row into the real call. The lambda takes the image pointer
// by reference because the two families deliver differently: a Get call returns its result, which
// must be assigned back to img to become the image under test, while a Change call works on the
// object img already points to. The keys read here, such as "space" or "ignoreAlpha", are the ones
// the rows of that operation spell out, so renaming a key means changing both places.
const std::vector<Operation> kOps = {
    {"ChangeToGrayMode", kAllFormats, kWholeOnly,
     [](CImagePtr& img, const Params& p) { img->ChangeToGrayMode(p.Int("space")); }},
    {"GetRGB24Image", kAllFormats, kWholeOnly,
     [](CImagePtr& img, const Params& p) { img = img->GetRGB24Image(COLORREF(p.Int("back")), p.Bool("ignoreAlpha")); }},
    {"ChangeToRGB24Mode", kAllFormats, kWholeOnly,
     [](CImagePtr& img, const Params& p) { img->ChangeToRGB24Mode(COLORREF(p.Int("back")), p.Bool("ignoreAlpha")); }},
    {"GetRGB32Image", kAllFormats, kWholeOnly, [](CImagePtr& img, const Params&) { img = img->GetRGB32Image(); }},
    {"ChangeToRGBA32Mode", kAllFormats, kWholeOnly, [](CImagePtr& img, const Params&) { img->ChangeToRGBA32Mode(); }},
    // Only grey images have a black-and-white form; the change leaves others as they are.
    {"GetBitmapModeImage", Bit(Grey8), kWholeOnly,
     [](CImagePtr& img, const Params& p) { img = img->GetBitmapModeImage(p.Int("method"), p.Int("value")); }},
    {"ChangeToBitmapMode", kAllFormats, kWholeOnly,
     [](CImagePtr& img, const Params& p) { img->ChangeToBitmapMode(p.Int("method"), p.Int("value")); }},
    {"GetIndexedImage", kAllFormats, kWholeOnly,
     [](CImagePtr& img, const Params& p) {
       // The result replaces img even when there is none: the Pal8 rows are marked "no image" and
       // expect 0x00000000, so whatever uses img after this lambda has to cope with an empty
       // pointer. The palette is a single parameter, its colours joined by commas without spaces,
       // since spaces separate one key from the next. Its entries carry alpha in the top byte:
       // 0xFFFF0000 is opaque red, and 0x00FFFFFF in the last group of rows is an entry with zero
       // alpha, used together with opacity=1.
       img = img->GetIndexedImage(p.Colours("palette"), p.Int("dither"), p.Bool("exact"), p.Bool("opacity"),
                                  p.Int("amount"));
     }},
    {"ChangeToIndexMode", kAllFormats, kWholeOnly,
     [](CImagePtr& img, const Params& p) {
       // Takes the same five parameters as GetIndexedImage but assigns nothing, so img still holds
       // a picture when no conversion takes place. Pal8 shows the difference: the Get form yields
       // no image there, while this one leaves the source as it was and expects 0xBF010940, the
       // same value as the untouched Pal8 picture under ChangeToBitmapMode. Its rows use a palette
       // of their own, four colours ending in 0x00000000 with opacity=1, so apart from Grey8 their
       // values are not meant to equal those of the Get rows.
       img->ChangeToIndexMode(p.Colours("palette"), p.Int("dither"), p.Bool("exact"), p.Bool("opacity"),
                              p.Int("amount"));
     }},
};

// Many expected values are tied to each other, which helps to tell a wrong conversion from a
// changed source picture. GetRGB32Image and ChangeToRGBA32Mode agree for all seven formats, and
// ChangeToBitmapMode on Grey8 gives 0x707623D6, as GetBitmapModeImage does with method=2 value=32.
// Rows marked "unchanged" repeat one value per format, for example 0x48EA11B4 for Rgb24 and
// 0x4A4514E4 for Argb32, whichever operation ran. If such a value moves under every operation at
// once, look at the source picture or the way the value is computed before looking at a
// conversion.
TEST(ModeCases, GoldenTable) {
  // A row gives the operation, its parameters, the source format, the coverage and the expected
  // value. Rows that agree are as telling as those that differ. The grey working space alters
  // Pal4, Pal8, Rgb24 and Argb32, but not Mono1, Grey8 or Rgb555. The background colour alters
  // only Pal8 and Argb32, and with ignoreAlpha=1 Argb32 gives 0x48EA11B4, exactly the Rgb24
  // picture. Between dither 0, 2 and 3 with the same palette, Rgb24 and Argb32 change each time,
  // Pal4 only for 2, and Mono1, Grey8 and Rgb555 not at all. Grey8 gives 0x98A75165 for all the
  // indexed rows, whatever the palette.
  RunTable(kOps, {
    {"ChangeToGrayMode", "space=0", Mono1, Whole, 0x87EBEC4Fu},
    {"ChangeToGrayMode", "space=0", Pal4, Whole, 0xA427BB79u},
    {"ChangeToGrayMode", "space=0", Pal8, Whole, 0x2189C867u},
    {"ChangeToGrayMode", "space=0", Grey8, Whole, 0x28A27B50u},  // unchanged
    {"ChangeToGrayMode", "space=0", Rgb555, Whole, 0x08FF7F7Du},
    {"ChangeToGrayMode", "space=0", Rgb24, Whole, 0xB6524E0Au},
    {"ChangeToGrayMode", "space=0", Argb32, Whole, 0xE1EE8B02u},
    {"ChangeToGrayMode", "space=1", Mono1, Whole, 0x87EBEC4Fu},
    {"ChangeToGrayMode", "space=1", Pal4, Whole, 0x58A25F23u},
    {"ChangeToGrayMode", "space=1", Pal8, Whole, 0x117066CFu},
    {"ChangeToGrayMode", "space=1", Grey8, Whole, 0x28A27B50u},  // unchanged
    {"ChangeToGrayMode", "space=1", Rgb555, Whole, 0x08FF7F7Du},
    {"ChangeToGrayMode", "space=1", Rgb24, Whole, 0x7B397DBEu},
    {"ChangeToGrayMode", "space=1", Argb32, Whole, 0x645A256Du},
    {"ChangeToGrayMode", "space=2", Mono1, Whole, 0x87EBEC4Fu},
    {"ChangeToGrayMode", "space=2", Pal4, Whole, 0x9B291C84u},
    {"ChangeToGrayMode", "space=2", Pal8, Whole, 0x27C0B346u},
    {"ChangeToGrayMode", "space=2", Grey8, Whole, 0x28A27B50u},  // unchanged
    {"ChangeToGrayMode", "space=2", Rgb555, Whole, 0x08FF7F7Du},
    {"ChangeToGrayMode", "space=2", Rgb24, Whole, 0x155CCFF7u},
    {"ChangeToGrayMode", "space=2", Argb32, Whole, 0xBFFE474Au},
    {"ChangeToGrayMode", "space=3", Mono1, Whole, 0x87EBEC4Fu},
    {"ChangeToGrayMode", "space=3", Pal4, Whole, 0xE686A956u},
    {"ChangeToGrayMode", "space=3", Pal8, Whole, 0x9F97A70Fu},
    {"ChangeToGrayMode", "space=3", Grey8, Whole, 0x28A27B50u},  // unchanged
    {"ChangeToGrayMode", "space=3", Rgb555, Whole, 0x08FF7F7Du},
    {"ChangeToGrayMode", "space=3", Rgb24, Whole, 0xD726801Bu},
    {"ChangeToGrayMode", "space=3", Argb32, Whole, 0x1DAF48E0u},
    {"ChangeToGrayMode", "space=4", Mono1, Whole, 0x87EBEC4Fu},
    {"ChangeToGrayMode", "space=4", Pal4, Whole, 0x6BA673FCu},
    {"ChangeToGrayMode", "space=4", Pal8, Whole, 0x499632E3u},
    {"ChangeToGrayMode", "space=4", Grey8, Whole, 0x28A27B50u},  // unchanged
    {"ChangeToGrayMode", "space=4", Rgb555, Whole, 0x08FF7F7Du},
    {"ChangeToGrayMode", "space=4", Rgb24, Whole, 0xD318C3BEu},
    {"ChangeToGrayMode", "space=4", Argb32, Whole, 0x36252FF1u},
    {"GetRGB24Image", "back=0xFFFFFF ignoreAlpha=0", Mono1, Whole, 0x21667627u},
    {"GetRGB24Image", "back=0xFFFFFF ignoreAlpha=0", Pal4, Whole, 0xC885571Cu},
    {"GetRGB24Image", "back=0xFFFFFF ignoreAlpha=0", Pal8, Whole, 0x77E9AB1Cu},
    {"GetRGB24Image", "back=0xFFFFFF ignoreAlpha=0", Grey8, Whole, 0x472FA43Eu},
    {"GetRGB24Image", "back=0xFFFFFF ignoreAlpha=0", Rgb555, Whole, 0xE38DF6E1u},
    {"GetRGB24Image", "back=0xFFFFFF ignoreAlpha=0", Rgb24, Whole, 0x48EA11B4u},  // unchanged
    {"GetRGB24Image", "back=0xFFFFFF ignoreAlpha=0", Argb32, Whole, 0xA3FD560Fu},
    {"GetRGB24Image", "back=0x102030 ignoreAlpha=0", Mono1, Whole, 0x21667627u},
    {"GetRGB24Image", "back=0x102030 ignoreAlpha=0", Pal4, Whole, 0xC885571Cu},
    {"GetRGB24Image", "back=0x102030 ignoreAlpha=0", Pal8, Whole, 0x3E0296DDu},
    {"GetRGB24Image", "back=0x102030 ignoreAlpha=0", Grey8, Whole, 0x472FA43Eu},
    {"GetRGB24Image", "back=0x102030 ignoreAlpha=0", Rgb555, Whole, 0xE38DF6E1u},
    {"GetRGB24Image", "back=0x102030 ignoreAlpha=0", Rgb24, Whole, 0x48EA11B4u},  // unchanged
    {"GetRGB24Image", "back=0x102030 ignoreAlpha=0", Argb32, Whole, 0x1470E479u},
    {"GetRGB24Image", "back=0xFFFFFF ignoreAlpha=1", Mono1, Whole, 0x21667627u},
    {"GetRGB24Image", "back=0xFFFFFF ignoreAlpha=1", Pal4, Whole, 0xC885571Cu},
    {"GetRGB24Image", "back=0xFFFFFF ignoreAlpha=1", Pal8, Whole, 0x3BF239E6u},
    {"GetRGB24Image", "back=0xFFFFFF ignoreAlpha=1", Grey8, Whole, 0x472FA43Eu},
    {"GetRGB24Image", "back=0xFFFFFF ignoreAlpha=1", Rgb555, Whole, 0xE38DF6E1u},
    {"GetRGB24Image", "back=0xFFFFFF ignoreAlpha=1", Rgb24, Whole, 0x48EA11B4u},  // unchanged
    {"GetRGB24Image", "back=0xFFFFFF ignoreAlpha=1", Argb32, Whole, 0x48EA11B4u},
    {"ChangeToRGB24Mode", "back=-1 ignoreAlpha=0", Mono1, Whole, 0x21667627u},
    {"ChangeToRGB24Mode", "back=-1 ignoreAlpha=0", Pal4, Whole, 0xC885571Cu},
    {"ChangeToRGB24Mode", "back=-1 ignoreAlpha=0", Pal8, Whole, 0x689B6A9Du},
    {"ChangeToRGB24Mode", "back=-1 ignoreAlpha=0", Grey8, Whole, 0x472FA43Eu},
    {"ChangeToRGB24Mode", "back=-1 ignoreAlpha=0", Rgb555, Whole, 0xE38DF6E1u},
    {"ChangeToRGB24Mode", "back=-1 ignoreAlpha=0", Rgb24, Whole, 0x48EA11B4u},  // unchanged
    {"ChangeToRGB24Mode", "back=-1 ignoreAlpha=0", Argb32, Whole, 0x6718B448u},
    {"GetRGB32Image", "", Mono1, Whole, 0x21816538u},
    {"GetRGB32Image", "", Pal4, Whole, 0x4F12A45Du},
    {"GetRGB32Image", "", Pal8, Whole, 0xDBF5B31Cu},
    {"GetRGB32Image", "", Grey8, Whole, 0xF84E3AD7u},
    {"GetRGB32Image", "", Rgb555, Whole, 0x3ECCDE2Du},
    {"GetRGB32Image", "", Rgb24, Whole, 0xF49B4FE1u},
    {"GetRGB32Image", "", Argb32, Whole, 0x4A4514E4u},  // unchanged
    {"ChangeToRGBA32Mode", "", Mono1, Whole, 0x21816538u},
    {"ChangeToRGBA32Mode", "", Pal4, Whole, 0x4F12A45Du},
    {"ChangeToRGBA32Mode", "", Pal8, Whole, 0xDBF5B31Cu},
    {"ChangeToRGBA32Mode", "", Grey8, Whole, 0xF84E3AD7u},
    {"ChangeToRGBA32Mode", "", Rgb555, Whole, 0x3ECCDE2Du},
    {"ChangeToRGBA32Mode", "", Rgb24, Whole, 0xF49B4FE1u},
    {"ChangeToRGBA32Mode", "", Argb32, Whole, 0x4A4514E4u},  // unchanged
    {"GetBitmapModeImage", "method=0 value=32", Grey8, Whole, 0xD22E21A2u},
    {"GetBitmapModeImage", "method=1 value=32", Grey8, Whole, 0x10206A0Cu},
    {"GetBitmapModeImage", "method=2 value=32", Grey8, Whole, 0x707623D6u},
    {"GetBitmapModeImage", "method=2 value=16", Grey8, Whole, 0xE302782Fu},
    {"GetBitmapModeImage", "method=3 value=32", Grey8, Whole, 0x480E6BCAu},
    {"GetBitmapModeImage", "method=4 value=32", Grey8, Whole, 0x53A8227Fu},
    {"ChangeToBitmapMode", "method=2 value=32", Mono1, Whole, 0x14D9DF27u},  // unchanged
    {"ChangeToBitmapMode", "method=2 value=32", Pal4, Whole, 0x91E13756u},  // unchanged
    {"ChangeToBitmapMode", "method=2 value=32", Pal8, Whole, 0xBF010940u},  // unchanged
    {"ChangeToBitmapMode", "method=2 value=32", Grey8, Whole, 0x707623D6u},
    {"ChangeToBitmapMode", "method=2 value=32", Rgb555, Whole, 0xF3C6B3CBu},  // unchanged
    {"ChangeToBitmapMode", "method=2 value=32", Rgb24, Whole, 0x48EA11B4u},  // unchanged
    {"ChangeToBitmapMode", "method=2 value=32", Argb32, Whole, 0x4A4514E4u},  // unchanged
    {"GetIndexedImage", "palette=0xFF000000,0xFFFFFFFF,0xFFFF0000,0xFF00FF00,0xFF0000FF dither=0 exact=0 opacity=0 amount=32", Mono1, Whole, 0x22692B82u},
    {"GetIndexedImage", "palette=0xFF000000,0xFFFFFFFF,0xFFFF0000,0xFF00FF00,0xFF0000FF dither=0 exact=0 opacity=0 amount=32", Pal4, Whole, 0x12A7EE18u},
    {"GetIndexedImage", "palette=0xFF000000,0xFFFFFFFF,0xFFFF0000,0xFF00FF00,0xFF0000FF dither=0 exact=0 opacity=0 amount=32", Pal8, Whole, 0x00000000u},  // no image
    {"GetIndexedImage", "palette=0xFF000000,0xFFFFFFFF,0xFFFF0000,0xFF00FF00,0xFF0000FF dither=0 exact=0 opacity=0 amount=32", Grey8, Whole, 0x98A75165u},
    {"GetIndexedImage", "palette=0xFF000000,0xFFFFFFFF,0xFFFF0000,0xFF00FF00,0xFF0000FF dither=0 exact=0 opacity=0 amount=32", Rgb555, Whole, 0x91AEAEB0u},
    {"GetIndexedImage", "palette=0xFF000000,0xFFFFFFFF,0xFFFF0000,0xFF00FF00,0xFF0000FF dither=0 exact=0 opacity=0 amount=32", Rgb24, Whole, 0x7B33F995u},
    {"GetIndexedImage", "palette=0xFF000000,0xFFFFFFFF,0xFFFF0000,0xFF00FF00,0xFF0000FF dither=0 exact=0 opacity=0 amount=32", Argb32, Whole, 0x13D859E2u},
    {"GetIndexedImage", "palette=0xFF000000,0xFFFFFFFF,0xFFFF0000,0xFF00FF00,0xFF0000FF dither=2 exact=0 opacity=0 amount=32", Mono1, Whole, 0x22692B82u},
    {"GetIndexedImage", "palette=0xFF000000,0xFFFFFFFF,0xFFFF0000,0xFF00FF00,0xFF0000FF dither=2 exact=0 opacity=0 amount=32", Pal4, Whole, 0xDDED9D8Bu},
    {"GetIndexedImage", "palette=0xFF000000,0xFFFFFFFF,0xFFFF0000,0xFF00FF00,0xFF0000FF dither=2 exact=0 opacity=0 amount=32", Pal8, Whole, 0x00000000u},  // no image
    {"GetIndexedImage", "palette=0xFF000000,0xFFFFFFFF,0xFFFF0000,0xFF00FF00,0xFF0000FF dither=2 exact=0 opacity=0 amount=32", Grey8, Whole, 0x98A75165u},
    {"GetIndexedImage", "palette=0xFF000000,0xFFFFFFFF,0xFFFF0000,0xFF00FF00,0xFF0000FF dither=2 exact=0 opacity=0 amount=32", Rgb555, Whole, 0x91AEAEB0u},
    {"GetIndexedImage", "palette=0xFF000000,0xFFFFFFFF,0xFFFF0000,0xFF00FF00,0xFF0000FF dither=2 exact=0 opacity=0 amount=32", Rgb24, Whole, 0xB74AC534u},
    {"GetIndexedImage", "palette=0xFF000000,0xFFFFFFFF,0xFFFF0000,0xFF00FF00,0xFF0000FF dither=2 exact=0 opacity=0 amount=32", Argb32, Whole, 0x45F5C7D1u},
    {"GetIndexedImage", "palette=0xFF000000,0xFFFFFFFF,0xFFFF0000,0xFF00FF00,0xFF0000FF dither=3 exact=0 opacity=0 amount=32", Mono1, Whole, 0x22692B82u},
    {"GetIndexedImage", "palette=0xFF000000,0xFFFFFFFF,0xFFFF0000,0xFF00FF00,0xFF0000FF dither=3 exact=0 opacity=0 amount=32", Pal4, Whole, 0x12A7EE18u},
    {"GetIndexedImage", "palette=0xFF000000,0xFFFFFFFF,0xFFFF0000,0xFF00FF00,0xFF0000FF dither=3 exact=0 opacity=0 amount=32", Pal8, Whole, 0x00000000u},  // no image
    {"GetIndexedImage", "palette=0xFF000000,0xFFFFFFFF,0xFFFF0000,0xFF00FF00,0xFF0000FF dither=3 exact=0 opacity=0 amount=32", Grey8, Whole, 0x98A75165u},
    {"GetIndexedImage", "palette=0xFF000000,0xFFFFFFFF,0xFFFF0000,0xFF00FF00,0xFF0000FF dither=3 exact=0 opacity=0 amount=32", Rgb555, Whole, 0x91AEAEB0u},
    {"GetIndexedImage", "palette=0xFF000000,0xFFFFFFFF,0xFFFF0000,0xFF00FF00,0xFF0000FF dither=3 exact=0 opacity=0 amount=32", Rgb24, Whole, 0x9B2E8B7Au},
    {"GetIndexedImage", "palette=0xFF000000,0xFFFFFFFF,0xFFFF0000,0xFF00FF00,0xFF0000FF dither=3 exact=0 opacity=0 amount=32", Argb32, Whole, 0x991BF08Fu},
    {"GetIndexedImage", "palette=0xFF000000,0xFFFFFFFF,0xFF808080,0xFF00FF00,0x00FFFFFF dither=2 exact=1 opacity=1 amount=50", Mono1, Whole, 0x6BE479C2u},
    {"GetIndexedImage", "palette=0xFF000000,0xFFFFFFFF,0xFF808080,0xFF00FF00,0x00FFFFFF dither=2 exact=1 opacity=1 amount=50", Pal4, Whole, 0xD2CB89B1u},
    {"GetIndexedImage", "palette=0xFF000000,0xFFFFFFFF,0xFF808080,0xFF00FF00,0x00FFFFFF dither=2 exact=1 opacity=1 amount=50", Pal8, Whole, 0x00000000u},  // no image
    {"GetIndexedImage", "palette=0xFF000000,0xFFFFFFFF,0xFF808080,0xFF00FF00,0x00FFFFFF dither=2 exact=1 opacity=1 amount=50", Grey8, Whole, 0x98A75165u},
    {"GetIndexedImage", "palette=0xFF000000,0xFFFFFFFF,0xFF808080,0xFF00FF00,0x00FFFFFF dither=2 exact=1 opacity=1 amount=50", Rgb555, Whole, 0xDB29FCF0u},
    {"GetIndexedImage", "palette=0xFF000000,0xFFFFFFFF,0xFF808080,0xFF00FF00,0x00FFFFFF dither=2 exact=1 opacity=1 amount=50", Rgb24, Whole, 0x747656FBu},
    {"GetIndexedImage", "palette=0xFF000000,0xFFFFFFFF,0xFF808080,0xFF00FF00,0x00FFFFFF dither=2 exact=1 opacity=1 amount=50", Argb32, Whole, 0x8F8C36AFu},
    {"ChangeToIndexMode", "palette=0xFF000000,0xFFFFFFFF,0xFFFF0000,0x00000000 dither=2 exact=0 opacity=1 amount=32", Mono1, Whole, 0x1C08D3CFu},
    {"ChangeToIndexMode", "palette=0xFF000000,0xFFFFFFFF,0xFFFF0000,0x00000000 dither=2 exact=0 opacity=1 amount=32", Pal4, Whole, 0xF4EF1FC3u},
    {"ChangeToIndexMode", "palette=0xFF000000,0xFFFFFFFF,0xFFFF0000,0x00000000 dither=2 exact=0 opacity=1 amount=32", Pal8, Whole, 0xBF010940u},  // unchanged
    {"ChangeToIndexMode", "palette=0xFF000000,0xFFFFFFFF,0xFFFF0000,0x00000000 dither=2 exact=0 opacity=1 amount=32", Grey8, Whole, 0x98A75165u},
    {"ChangeToIndexMode", "palette=0xFF000000,0xFFFFFFFF,0xFFFF0000,0x00000000 dither=2 exact=0 opacity=1 amount=32", Rgb555, Whole, 0xACC350A1u},
    {"ChangeToIndexMode", "palette=0xFF000000,0xFFFFFFFF,0xFFFF0000,0x00000000 dither=2 exact=0 opacity=1 amount=32", Rgb24, Whole, 0x8D2F90EAu},
    {"ChangeToIndexMode", "palette=0xFF000000,0xFFFFFFFF,0xFFFF0000,0x00000000 dither=2 exact=0 opacity=1 amount=32", Argb32, Whole, 0xAF6BB60Au},
  });
}

}  // namespace
