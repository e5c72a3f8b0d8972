// The bytes of the surface, radial, zoom and variable blurs, of the photocopy, of the
// tent blur's users (Gaussian, tilt-shift) and of the neon glow pinned on a picture wide
// enough for every strip and lane loop's full and partial parts, whole and under a soft
// selection, on one thread and on several. A faster loop must give these bytes.
// TL_GOLDEN_PRINT=1 prints the rows instead of checking them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "image/cimage.h"
#include "filters/map_filters_fixture.h"
#include "support/pinned_checksums.h"

namespace {

using namespace golden;

// A radius map with dark and bright patches, so radii change from pixel to pixel.
CImagePtr RadiusMap() {
  // The map is smaller than the picture and divides neither side: 263 = 7 * 37 + 4 and 71 = 3 * 23
  // + 2. A tiled run therefore has to cut a tile short both across and down, and a stretched one
  // has to scale by uneven factors.
  return maptest::MakeMap(37, 23, 24, [](int32_t x, int32_t y, int32_t ch) {
    // Patches 5 wide and 4 tall take a base of 0, 90 or 180, and a fine pattern adds 0 to 59, so
    // the three bands never overlap and the top value, 239, fits a byte. At x = 12, y = 9, ch = 1
    // the base is (2 + 2) % 3 * 90 = 90 and the pattern 232 % 60 = 52, which makes 142. The ch
    // term sets the channels apart, so the map is not grey and the way its colours are turned into
    // a radius shows in the checksums.
    return uint8_t(((x / 5 + y / 4) % 3) * 90 + (x * 7 + y * 13 + ch * 31) % 60);
  });
}

// A 263 x 71 picture of the format like a photograph's texture: each byte a walk along
// its row that mostly creeps by a level or two and now and then jumps, the rows seeded
// apart, alpha walking too.
CImagePtr Picture(Fmt format, int32_t height = 71) {
  // The width of 263 is 7 more than a multiple of 8, 16 and 32, so loops that step by that many
  // pixels are left with a remainder. The loops below overwrite the pixel bytes of each row;
  // padding after them, if the stride has it, stays as Fixture left it.
  CImagePtr img = Fixture(format, 263, height);
  const int32_t bpp = format == Argb32 ? 4 : (format == Rgb24 ? 3 : 1);
  // The seed is fixed and local, so each call for a format and height builds the same picture,
  // which the pinned checksums depend on. It must not be 0: the shifts and exclusive ors below
  // would then return 0 for ever.
  uint32_t s = 2463534242u;
  auto next = [&s] {
    // The three steps run left to right, each on the result of the one before. The state is
    // unsigned, so bits shifted out at the top are simply lost, with no signed overflow.
    s ^= s << 13, s ^= s >> 17, s ^= s << 5;
    return s;
  };
  // The generator runs on from row to row and is not seeded again, so any change to the number or
  // order of draws alters every pixel after it and with them the checksums. Since rows are filled
  // from the top, the first 71 rows of the 420-row picture hold the same pixels as the 71-row
  // picture of that format.
  for (int32_t y = 0; y < img->Height(); ++y) {
    uint8_t* p = img->Pointer() + int64_t(y) * img->Stride();
    // Four levels are drawn in each row whatever the format, and the braces fix their order from
    // left to right. A grey picture uses only the first and a 24-bit one the first three, but the
    // spare draws still move the generator on and must stay.
    int32_t level[4] = {int32_t(next() & 255), int32_t(next() & 255), int32_t(next() & 255), int32_t(next() & 255)};
    for (int32_t i = 0; i < img->Width() * bpp; ++i) {
      // One draw serves three uses: the low six bits decide on a jump, the top byte is the level
      // to jump to, and the bits from the eighth up choose the small step.
      const uint32_t r = next();
      // Each channel walks on its own, so a byte is close to the same channel of the pixel before
      // and not to the byte beside it. The reference is needed to carry the new level on to the
      // next pixel.
      int32_t& v = level[i % bpp];
      // About one byte in 64 jumps, which is some four times in a grey row of 263. For example,
      // 0xC8000040 has its low six bits clear and sets the level to 0xC8, or 200. Otherwise the
      // step is -2 to 2: 0x12345678 gives 0x123456 % 5 - 2 = -1, taking 100 to 99. The clamp holds
      // a walk at 0 or 255 where it would wrap round in the byte.
      v = (r & 63) == 0 ? int32_t(r >> 24) : std::clamp(v + int32_t((r >> 8) % 5) - 2, 0, 255);
      p[i] = uint8_t(v);
    }
  }
  return img;
}

// The 28 cases need 168 rows in kExpected, six for each: three formats, each whole and under the
// soft selection. A new or renamed case has to be entered in both lists under the same name. The
// list is built on the first call and lives until the program ends, so the returned reference
// stays good.
const std::vector<PinnedCase>& Cases() {
  // The arguments reach past the 71 rows on purpose in places: 90 and 140 for the surface blur and
  // 150 for the Gaussian are larger than the picture is tall. The radial and zoom centres lie near
  // the middle (130, 35), close to a corner (250, 3), and outside the picture, as at (-30, 40) and
  // (-500, 900).
  static const std::vector<PinnedCase> cases = {
      {"Surface 10 10", [](CImage& i) { i.SurfaceBlur(10, 10); }},
      {"Surface 3 2", [](CImage& i) { i.SurfaceBlur(3, 2); }},
      {"Surface 25 60", [](CImage& i) { i.SurfaceBlur(25, 60); }},
      {"Surface 90 255", [](CImage& i) { i.SurfaceBlur(90, 255); }},
      {"Surface 6 1000", [](CImage& i) { i.SurfaceBlur(6, 1000); }},
      {"Surface 140 30", [](CImage& i) { i.SurfaceBlur(140, 30); }},
      {"Radial 45 20", [](CImage& i) { i.RadialBlur(45, 20, 130, 35); }},
      {"Radial 300 4 off the image", [](CImage& i) { i.RadialBlur(300, 4, -30, 40); }},
      {"Radial -90 7", [](CImage& i) { i.RadialBlur(-90, 7, 250, 3); }},
      {"Radial 360 1", [](CImage& i) { i.RadialBlur(360, 1, 100, 30); }},
      {"Zoom 50 50", [](CImage& i) { i.ZoomBlur(50, 50, 130, 35); }},
      {"Zoom 2000 7 far off", [](CImage& i) { i.ZoomBlur(2000, 7, -500, 900); }},
      {"Zoom 300 30", [](CImage& i) { i.ZoomBlur(300, 30, 10, 60); }},
      {"Zoom 32768 3", [](CImage& i) { i.ZoomBlur(32768, 3, 200, 20); }},
      {"Variable stretched 20 40",
       [](CImage& i) {
         // The map is made anew inside the run, so nothing carries over between formats,
         // selections or thread counts, and it lives until the blur has returned.
         CImagePtr map = RadiusMap();
         i.VariableBlur(*map, 20, 40, true);
       }},
      {"Variable tiled 150 0",
       [](CImage& i) {
         CImagePtr map = RadiusMap();
         i.VariableBlur(*map, 150, 0, false);
       }},
      {"Box 7", [](CImage& i) { i.BoxBlur(7); }},
      {"PhotoCopy 16 20", [](CImage& i) { i.PhotoCopy(16, 20, 0xFFFFFF, 0); }},
      {"PhotoCopy 3 95 colours", [](CImage& i) { i.PhotoCopy(3, 95, 0x2040C0, 0x10F080); }},
      {"PhotoCopy 51 2", [](CImage& i) { i.PhotoCopy(51, 2, 0xFFFFFF, 0x3366AA); }},
      {"PhotoCopy 1 150", [](CImage& i) { i.PhotoCopy(1, 150, 0, 0xFFFFFF); }},
      {"Gaussian 10", [](CImage& i) { i.GaussianBlur(10); }},
      {"Gaussian 150", [](CImage& i) { i.GaussianBlur(150); }},
      {"TiltShift 10 45 10 0", [](CImage& i) { i.TiltShift(10, 45, 10, 0); }},
      {"TiltShift 40 -30 25 15", [](CImage& i) { i.TiltShift(40, -30, 25, 15); }},
      {"Neon 10 10", [](CImage& i) { i.Neon(10, 10); }},
      {"Neon 1 0", [](CImage& i) { i.Neon(1, 0); }},
      {"Neon 60 40", [](CImage& i) { i.Neon(60, 40); }},
  };
  return cases;
}

// Each row gives a case's name, the format, the selection and the checksum. The surface, radial,
// zoom, variable, box and Gaussian values also stand in kWalkPicture in blur_cases.cpp, so an
// intended change to one of those blurs means new values in both places. The photocopy, tilt-shift
// and neon rows have no counterpart there.
const std::vector<PinnedRow> kExpected = {
    {"Surface 10 10", Grey8, Whole, 0x5AEC005Du},
    {"Surface 10 10", Grey8, SoftEllipse, 0xBE7FE4CAu},
    {"Surface 10 10", Rgb24, Whole, 0x1679E069u},
    {"Surface 10 10", Rgb24, SoftEllipse, 0xD957A4EEu},
    {"Surface 10 10", Argb32, Whole, 0xE74370B5u},
    {"Surface 10 10", Argb32, SoftEllipse, 0xD75F30B5u},
    {"Surface 3 2", Grey8, Whole, 0xE700DDE6u},
    {"Surface 3 2", Grey8, SoftEllipse, 0xCCC8C90Du},
    {"Surface 3 2", Rgb24, Whole, 0xC0479739u},
    {"Surface 3 2", Rgb24, SoftEllipse, 0x0AAD6289u},
    {"Surface 3 2", Argb32, Whole, 0x77B2127Cu},
    {"Surface 3 2", Argb32, SoftEllipse, 0xCD51E5D1u},
    {"Surface 25 60", Grey8, Whole, 0x1880B240u},
    {"Surface 25 60", Grey8, SoftEllipse, 0x01F1AB79u},
    {"Surface 25 60", Rgb24, Whole, 0xBC310BA4u},
    {"Surface 25 60", Rgb24, SoftEllipse, 0x3FAC5B6Cu},
    {"Surface 25 60", Argb32, Whole, 0xAB5D636Du},
    {"Surface 25 60", Argb32, SoftEllipse, 0xA65613AAu},
    {"Surface 90 255", Grey8, Whole, 0x06B9B614u},
    {"Surface 90 255", Grey8, SoftEllipse, 0x64AD76AEu},
    {"Surface 90 255", Rgb24, Whole, 0xF673436Au},
    {"Surface 90 255", Rgb24, SoftEllipse, 0x12042C99u},
    {"Surface 90 255", Argb32, Whole, 0x951960D8u},
    {"Surface 90 255", Argb32, SoftEllipse, 0x689BDCBDu},
    {"Surface 6 1000", Grey8, Whole, 0x4AC3B426u},
    {"Surface 6 1000", Grey8, SoftEllipse, 0x19C377B2u},
    {"Surface 6 1000", Rgb24, Whole, 0x30701103u},
    {"Surface 6 1000", Rgb24, SoftEllipse, 0x744F18B6u},
    {"Surface 6 1000", Argb32, Whole, 0x41A6A6E5u},
    {"Surface 6 1000", Argb32, SoftEllipse, 0xC9688728u},
    {"Surface 140 30", Grey8, Whole, 0x71443248u},
    {"Surface 140 30", Grey8, SoftEllipse, 0x0B2D7AE9u},
    {"Surface 140 30", Rgb24, Whole, 0x01F796C5u},
    {"Surface 140 30", Rgb24, SoftEllipse, 0x8BB88855u},
    {"Surface 140 30", Argb32, Whole, 0xD715AA75u},
    {"Surface 140 30", Argb32, SoftEllipse, 0xE000BC2Cu},
    {"Radial 45 20", Grey8, Whole, 0x0E0017A1u},
    {"Radial 45 20", Grey8, SoftEllipse, 0x89D2C978u},
    {"Radial 45 20", Rgb24, Whole, 0xEAB28E29u},
    {"Radial 45 20", Rgb24, SoftEllipse, 0x92B8A091u},
    {"Radial 45 20", Argb32, Whole, 0x527A640Cu},
    {"Radial 45 20", Argb32, SoftEllipse, 0xB1E9C4E0u},
    {"Radial 300 4 off the image", Grey8, Whole, 0x1DFC67E4u},
    {"Radial 300 4 off the image", Grey8, SoftEllipse, 0x3ECCB415u},
    {"Radial 300 4 off the image", Rgb24, Whole, 0xFF5CBCE2u},
    {"Radial 300 4 off the image", Rgb24, SoftEllipse, 0xC4C4505Du},
    {"Radial 300 4 off the image", Argb32, Whole, 0x7F2B5BCCu},
    {"Radial 300 4 off the image", Argb32, SoftEllipse, 0xB6CD83C6u},
    {"Radial -90 7", Grey8, Whole, 0x38CE8C51u},
    {"Radial -90 7", Grey8, SoftEllipse, 0xA8AA7EC5u},
    {"Radial -90 7", Rgb24, Whole, 0x2C419C27u},
    {"Radial -90 7", Rgb24, SoftEllipse, 0xFB47673Du},
    {"Radial -90 7", Argb32, Whole, 0xF8AF2EDFu},
    {"Radial -90 7", Argb32, SoftEllipse, 0x469FDB6Fu},
    {"Radial 360 1", Grey8, Whole, 0xB53AD8B4u},
    {"Radial 360 1", Grey8, SoftEllipse, 0xAAA66F82u},
    {"Radial 360 1", Rgb24, Whole, 0x28CED91Cu},
    {"Radial 360 1", Rgb24, SoftEllipse, 0xD21B7266u},
    {"Radial 360 1", Argb32, Whole, 0xEABB133Cu},
    {"Radial 360 1", Argb32, SoftEllipse, 0xE5C8A46Au},
    {"Zoom 50 50", Grey8, Whole, 0xA2ECF56Eu},
    {"Zoom 50 50", Grey8, SoftEllipse, 0x4502A228u},
    {"Zoom 50 50", Rgb24, Whole, 0xCA3B83EEu},
    {"Zoom 50 50", Rgb24, SoftEllipse, 0xCB93A1ECu},
    {"Zoom 50 50", Argb32, Whole, 0x509A1F70u},
    {"Zoom 50 50", Argb32, SoftEllipse, 0x513EE5F3u},
    {"Zoom 2000 7 far off", Grey8, Whole, 0x47F454A3u},
    {"Zoom 2000 7 far off", Grey8, SoftEllipse, 0xCDC5192Du},
    {"Zoom 2000 7 far off", Rgb24, Whole, 0x5323B4CBu},
    {"Zoom 2000 7 far off", Rgb24, SoftEllipse, 0xAFC66A3Au},
    {"Zoom 2000 7 far off", Argb32, Whole, 0xEC62D981u},
    {"Zoom 2000 7 far off", Argb32, SoftEllipse, 0x16F87B27u},
    {"Zoom 300 30", Grey8, Whole, 0xF4A34226u},
    {"Zoom 300 30", Grey8, SoftEllipse, 0xF81137CBu},
    {"Zoom 300 30", Rgb24, Whole, 0xA050DB50u},
    {"Zoom 300 30", Rgb24, SoftEllipse, 0x7110B96Au},
    {"Zoom 300 30", Argb32, Whole, 0xB9675BDDu},
    {"Zoom 300 30", Argb32, SoftEllipse, 0x8BDE87FCu},
    {"Zoom 32768 3", Grey8, Whole, 0x2E63C4C5u},
    {"Zoom 32768 3", Grey8, SoftEllipse, 0xABAEC946u},
    {"Zoom 32768 3", Rgb24, Whole, 0x6D6A25E7u},
    {"Zoom 32768 3", Rgb24, SoftEllipse, 0x7F92E0CFu},
    {"Zoom 32768 3", Argb32, Whole, 0x683AF4F3u},
    {"Zoom 32768 3", Argb32, SoftEllipse, 0x8A15B341u},
    {"Variable stretched 20 40", Grey8, Whole, 0x9CEDC39Fu},
    {"Variable stretched 20 40", Grey8, SoftEllipse, 0x6D5137FAu},
    {"Variable stretched 20 40", Rgb24, Whole, 0xB221118Cu},
    {"Variable stretched 20 40", Rgb24, SoftEllipse, 0x8B576D5Cu},
    {"Variable stretched 20 40", Argb32, Whole, 0x105EEEC4u},
    {"Variable stretched 20 40", Argb32, SoftEllipse, 0x10889C85u},
    {"Variable tiled 150 0", Grey8, Whole, 0x16639915u},
    {"Variable tiled 150 0", Grey8, SoftEllipse, 0x8A5AFE24u},
    {"Variable tiled 150 0", Rgb24, Whole, 0x83DCC64Eu},
    {"Variable tiled 150 0", Rgb24, SoftEllipse, 0x0B2672FBu},
    {"Variable tiled 150 0", Argb32, Whole, 0x9F02BEA9u},
    {"Variable tiled 150 0", Argb32, SoftEllipse, 0xC9DEB5FBu},
    {"Box 7", Grey8, Whole, 0xFBC9F0F2u},
    {"Box 7", Grey8, SoftEllipse, 0xD86993EFu},
    {"Box 7", Rgb24, Whole, 0xF86E9932u},
    {"Box 7", Rgb24, SoftEllipse, 0xB0D7A9B6u},
    {"Box 7", Argb32, Whole, 0x3FE238BAu},
    {"Box 7", Argb32, SoftEllipse, 0x66FE79D2u},
    {"PhotoCopy 16 20", Grey8, Whole, 0x8D15B4E6u},
    {"PhotoCopy 16 20", Grey8, SoftEllipse, 0xCD8B7FB8u},
    {"PhotoCopy 16 20", Rgb24, Whole, 0xD665695Eu},
    {"PhotoCopy 16 20", Rgb24, SoftEllipse, 0x4A98CDDEu},
    {"PhotoCopy 16 20", Argb32, Whole, 0x4B066316u},
    {"PhotoCopy 16 20", Argb32, SoftEllipse, 0x45628450u},
    {"PhotoCopy 3 95 colours", Grey8, Whole, 0x59C10B80u},
    {"PhotoCopy 3 95 colours", Grey8, SoftEllipse, 0x9EE9258Eu},
    {"PhotoCopy 3 95 colours", Rgb24, Whole, 0x1AB37F56u},
    {"PhotoCopy 3 95 colours", Rgb24, SoftEllipse, 0x411B1CF5u},
    {"PhotoCopy 3 95 colours", Argb32, Whole, 0x137B0B5Bu},
    {"PhotoCopy 3 95 colours", Argb32, SoftEllipse, 0x80CB32DDu},
    {"PhotoCopy 51 2", Grey8, Whole, 0x62E924C9u},
    {"PhotoCopy 51 2", Grey8, SoftEllipse, 0x260AF21Bu},
    {"PhotoCopy 51 2", Rgb24, Whole, 0x34A2F067u},
    {"PhotoCopy 51 2", Rgb24, SoftEllipse, 0x9C3B7A2Au},
    {"PhotoCopy 51 2", Argb32, Whole, 0xBB575963u},
    {"PhotoCopy 51 2", Argb32, SoftEllipse, 0x5266898Cu},
    {"PhotoCopy 1 150", Grey8, Whole, 0xF22E0C8Cu},
    {"PhotoCopy 1 150", Grey8, SoftEllipse, 0xCE9AF713u},
    {"PhotoCopy 1 150", Rgb24, Whole, 0x8D952BC8u},
    {"PhotoCopy 1 150", Rgb24, SoftEllipse, 0x8D17F7CDu},
    {"PhotoCopy 1 150", Argb32, Whole, 0x9700E803u},
    {"PhotoCopy 1 150", Argb32, SoftEllipse, 0xBD80F2AEu},
    {"Gaussian 10", Grey8, Whole, 0xD58EDE0Eu},
    {"Gaussian 10", Grey8, SoftEllipse, 0xDB11E3E0u},
    {"Gaussian 10", Rgb24, Whole, 0x3F42EA2Eu},
    {"Gaussian 10", Rgb24, SoftEllipse, 0xB0135441u},
    {"Gaussian 10", Argb32, Whole, 0x4098D9C4u},
    {"Gaussian 10", Argb32, SoftEllipse, 0x5A43E8A6u},
    {"Gaussian 150", Grey8, Whole, 0x7166823Eu},
    {"Gaussian 150", Grey8, SoftEllipse, 0xE0CF9CD6u},
    {"Gaussian 150", Rgb24, Whole, 0x5EF7F068u},
    {"Gaussian 150", Rgb24, SoftEllipse, 0x03CEF78Du},
    {"Gaussian 150", Argb32, Whole, 0x6D50A3FCu},
    {"Gaussian 150", Argb32, SoftEllipse, 0x75F08FDBu},
    {"TiltShift 10 45 10 0", Grey8, Whole, 0x4A1C4F7Du},
    {"TiltShift 10 45 10 0", Grey8, SoftEllipse, 0xA357BB47u},
    {"TiltShift 10 45 10 0", Rgb24, Whole, 0xB34EB909u},
    {"TiltShift 10 45 10 0", Rgb24, SoftEllipse, 0x79867700u},
    {"TiltShift 10 45 10 0", Argb32, Whole, 0xBE6FF90Du},
    {"TiltShift 10 45 10 0", Argb32, SoftEllipse, 0x67574AE8u},
    {"TiltShift 40 -30 25 15", Grey8, Whole, 0x273C005Du},
    {"TiltShift 40 -30 25 15", Grey8, SoftEllipse, 0x18A85D22u},
    {"TiltShift 40 -30 25 15", Rgb24, Whole, 0xD86A9B8Au},
    {"TiltShift 40 -30 25 15", Rgb24, SoftEllipse, 0x00A7AD78u},
    {"TiltShift 40 -30 25 15", Argb32, Whole, 0x6BEBC02Du},
    {"TiltShift 40 -30 25 15", Argb32, SoftEllipse, 0x219F6175u},
    {"Neon 10 10", Grey8, Whole, 0x8F633A5Bu},
    {"Neon 10 10", Grey8, SoftEllipse, 0x01DBCFB1u},
    {"Neon 10 10", Rgb24, Whole, 0xF88DF633u},
    {"Neon 10 10", Rgb24, SoftEllipse, 0xED3A688Bu},
    {"Neon 10 10", Argb32, Whole, 0x2EE8AD41u},
    {"Neon 10 10", Argb32, SoftEllipse, 0x56599D2Eu},
    {"Neon 1 0", Grey8, Whole, 0x4AB9FC2Fu},
    {"Neon 1 0", Grey8, SoftEllipse, 0x9A5CD719u},
    {"Neon 1 0", Rgb24, Whole, 0x1858D476u},
    {"Neon 1 0", Rgb24, SoftEllipse, 0xE740E191u},
    {"Neon 1 0", Argb32, Whole, 0xC9CF7FCBu},
    {"Neon 1 0", Argb32, SoftEllipse, 0x887D8256u},
    {"Neon 60 40", Grey8, Whole, 0xF17B0050u},
    {"Neon 60 40", Grey8, SoftEllipse, 0x0EB52AFAu},
    {"Neon 60 40", Rgb24, Whole, 0x21B9C08Cu},
    {"Neon 60 40", Rgb24, SoftEllipse, 0xA372E4A9u},
    {"Neon 60 40", Argb32, Whole, 0x8089BEF4u},
    {"Neon 60 40", Argb32, SoftEllipse, 0x4C40F9C6u},
};

// The same picture tall enough that the photocopy blurs its planes in bands of row walks
// and the tent blur's windows lie inside the picture across and down.
const std::vector<PinnedCase>& TallCases() {
  // Three of these names also occur in Cases() with the same arguments, but the picture differs
  // and so do the checksums. This list therefore belongs with kTallExpected alone.
  static const std::vector<PinnedCase> cases = {
      {"PhotoCopy 16 20", [](CImage& i) { i.PhotoCopy(16, 20, 0xFFFFFF, 0); }},
      {"PhotoCopy 51 2", [](CImage& i) { i.PhotoCopy(51, 2, 0xFFFFFF, 0x3366AA); }},
      {"Gaussian 10", [](CImage& i) { i.GaussianBlur(10); }},
      {"TiltShift 100 20 25 -10", [](CImage& i) { i.TiltShift(100, 20, 25, -10); }},
  };
  return cases;
}

// Four cases make 24 rows. Gaussian 10 on whole grey is 0x1CE5316B here against 0xD58EDE0E for the
// 71-row picture. The Gaussian rows are repeated in kTallWalkPicture in blur_cases.cpp and change
// together with them.
const std::vector<PinnedRow> kTallExpected = {
    {"PhotoCopy 16 20", Grey8, Whole, 0xD0B5E07Fu},
    {"PhotoCopy 16 20", Grey8, SoftEllipse, 0x21BD1DB1u},
    {"PhotoCopy 16 20", Rgb24, Whole, 0xEB9AB6FEu},
    {"PhotoCopy 16 20", Rgb24, SoftEllipse, 0xD1FE6E4Cu},
    {"PhotoCopy 16 20", Argb32, Whole, 0x356F76CAu},
    {"PhotoCopy 16 20", Argb32, SoftEllipse, 0x11551366u},
    {"PhotoCopy 51 2", Grey8, Whole, 0xE2072BC4u},
    {"PhotoCopy 51 2", Grey8, SoftEllipse, 0x58274B13u},
    {"PhotoCopy 51 2", Rgb24, Whole, 0x3955F621u},
    {"PhotoCopy 51 2", Rgb24, SoftEllipse, 0x8D3E4C53u},
    {"PhotoCopy 51 2", Argb32, Whole, 0xD03E46E8u},
    {"PhotoCopy 51 2", Argb32, SoftEllipse, 0xADFD1B13u},
    {"Gaussian 10", Grey8, Whole, 0x1CE5316Bu},
    {"Gaussian 10", Grey8, SoftEllipse, 0xD0E65EBEu},
    {"Gaussian 10", Rgb24, Whole, 0xEFE3DBF6u},
    {"Gaussian 10", Rgb24, SoftEllipse, 0x63D7ED41u},
    {"Gaussian 10", Argb32, Whole, 0xDD4E9A88u},
    {"Gaussian 10", Argb32, SoftEllipse, 0x4A7AA3B0u},
    {"TiltShift 100 20 25 -10", Grey8, Whole, 0x6290E32Fu},
    {"TiltShift 100 20 25 -10", Grey8, SoftEllipse, 0x10AC2091u},
    {"TiltShift 100 20 25 -10", Rgb24, Whole, 0x9B04FBC8u},
    {"TiltShift 100 20 25 -10", Rgb24, SoftEllipse, 0x43486D89u},
    {"TiltShift 100 20 25 -10", Argb32, Whole, 0x4311BF49u},
    {"TiltShift 100 20 25 -10", Argb32, SoftEllipse, 0x99EB6636u},
};

TEST(BlurDistortChecksums, BytesStayTheSameOnAnyThreadCount) {
  // The picture is built afresh for each checksum because the cases change it in place; a shared
  // one would feed one filter's output to the next. One thread and five are held to the same rows,
  // so a result that depends on how the work is divided fails.
  ExpectPinned(
      Cases(), kExpected,
      [](const PinnedCase& c, Fmt f, Sel s) { return ChecksumAfter(Picture(f), s, c.run); },
      {.threadCounts = {1, 5}});
}

TEST(BlurDistortChecksums, TallPictureBytesStayTheSameOnAnyThreadCount) {
  // Only the height differs from the test above: the same walk goes on for 420 rows.
  ExpectPinned(
      TallCases(), kTallExpected,
      [](const PinnedCase& c, Fmt f, Sel s) { return ChecksumAfter(Picture(f, 420), s, c.run); },
      {.threadCounts = {1, 5}});
}

// The tent blur's and the photocopy's wide paths against their plain loops, on a picture
// whose rows and strips end in part sets of lanes.
TEST(BlurDistortChecksums, WideLanesGiveThePlainBytes) {
  // These cases have no pinned rows, since the wide and plain forms are compared with each other.
  // An intended change of output needs no new numbers here, but both forms must change alike, and
  // a mistake common to both would show only in the checksum tests. With 300, no pixel of the 517
  // by 389 picture has that many neighbours on both sides, across or down.
  const std::vector<PinnedCase> cases = {
      {"Gaussian 7", [](CImage& i) { i.GaussianBlur(7); }},
      {"Gaussian 300", [](CImage& i) { i.GaussianBlur(300); }},
      {"TiltShift 12 30 20 5", [](CImage& i) { i.TiltShift(12, 30, 20, 5); }},
      {"PhotoCopy 9 30", [](CImage& i) { i.PhotoCopy(9, 30, 0xFFFFFF, 0x203040); }},
  };
  // Both sides are odd, 517 = 64 * 8 + 5 and 389 = 48 * 8 + 5, so steps of eight pixels or rows
  // leave five over. In 24-bit a row has 1551 bytes, which is 15 more than a multiple of 32.
  ExpectLanesMatchPlain(cases, [](Fmt f) { return NoisyRamps(f, 517, 389, 99, 2, 3, 63); });
}

}  // namespace
