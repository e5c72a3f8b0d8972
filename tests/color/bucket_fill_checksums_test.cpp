// The bytes of the paint bucket's two steps pinned: the flood from a seed (contiguous
// and anywhere, three tolerances, soft edge on and off) restricted to the selection
// and filled at full and half opacity, and the solid fill's blends over a noisy
// picture, whole and under a soft selection, on one thread and on three. A faster flood
// or blend must give these bytes. TL_GOLDEN_PRINT=1 prints the rows instead.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "base/byte_lanes.h"
#include "image/cimage.h"
#include "image/selection/cselection.h"
#include "support/pinned_checksums.h"

namespace {

using namespace golden;

// A COLORREF keeps red in its lowest byte, then green, then blue: kRed is R255 G0 B0, and kOchre,
// 0x2080C0, is R192 G128 B32.
constexpr COLORREF kRed = 0x000000FF, kOchre = 0x002080C0;
// The seed is the exact centre of the 263 x 71 picture that ChecksumOf makes: (263 - 1) / 2 is 131
// and (71 - 1) / 2 is 35. A smaller picture needs another seed.
constexpr int32_t kSeedX = 131, kSeedY = 35;

// The selection's mask bytes after a step, folded into the picture's checksum.
uint32_t MaskSum(const CSelection& sel) {
  // This is 32-bit FNV-1a, starting from its offset basis; a mask with no pixels returns this
  // value unchanged. The unsigned product wraps at 32 bits, as the hash intends.
  uint32_t h = 2166136261u;
  // Rows are found by the stride but read only up to the width, so padding bytes at a row's end
  // stay out of the sum. Each byte is mixed in before the multiplication, which makes the sum
  // depend on where a byte lies and not just on its value. The row offset is worked out in 64 bits
  // so that it cannot overflow on a large mask.
  for (int32_t y = 0; y < sel.Height(); ++y)
    for (int32_t x = 0; x < sel.Width(); ++x) h = (h ^ sel.Pointer()[int64_t(y) * sel.Stride() + x]) * 16777619u;
  return h;
}

// One bucket click as the tool makes it: the flood from the seed in a fresh mask, the
// selection cut down to it, the fill over what is left.
uint32_t BucketMask = 0;
// ASSERT_TRUE returns from the function when it fails, which gtest allows only in a function
// returning void; the mask's sum therefore leaves through BucketMask. After such an early return
// BucketMask still holds the 0 that ChecksumOf put there.
void Bucket(CImage& img, int32_t tolerance, bool contiguous, bool soft, uint8_t opacity) {
  // A reference to the picture's own selection, not a copy: the cut below changes it in place, and
  // MaskSum reads the result from the same object. The picture must have a selection at this
  // point, for the whole picture as well as for the ellipse.
  CSelection& sel = *img.Selection();
  CSelection flood;
  // The flood's mask gets the selection's size, so that the two masks match pixel for pixel when
  // one is cut down to the other.
  ASSERT_TRUE(flood.CreateNewSelection(sel.Width(), sel.Height()));
  // The edge setting has to be made before the flood is added, since the flood is what it acts on.
  // It shows in the pinned rows at tolerance 32, where soft and hard differ, while at tolerance 0
  // they give the same sums.
  flood.SetAntiAlias(soft);
  flood.AddMagicWnd(img, kSeedX, kSeedY, tolerance, contiguous, false);
  sel.PaintBucketSelection(flood);
  // The picture is handed the very object it gave out above, now with the reduced mask. This comes
  // after the cut and before the fill, which must work under the new mask.
  img.SetSelection(&sel);
  // Blend number 0 is the normal blend, as the names in Cases() show; opacity is the strength of
  // the fill, 255 for full and 128 for about half.
  img.FillWithColor(kRed, opacity, 0, true);
  // Taken from the selection after the cut, so a flood that reaches the wrong pixels shows here
  // even where the filled picture happens to come out the same.
  BucketMask = MaskSum(sel);
}

const std::vector<PinnedCase>& Cases() {
  // The cases are given pointers from c_str(). A deque leaves its strings where they are when more
  // are added at the end, while a growing vector would move them and leave pointers to short
  // strings dangling.
  static std::deque<std::string> names;
  static std::vector<PinnedCase> cases;
  // The list is built on the first call and kept; both tests below get the same cases from it.
  if (!cases.empty()) return cases;
  // Two reaches, three tolerances, two edges and two opacities make 24 flood cases, with the
  // opacity changing fastest. The rows of kExpected follow the same order.
  for (const bool contiguous : {true, false})
    for (const int32_t tolerance : {0, 32, 255})
      for (const bool soft : {true, false})
        for (const int32_t opacity : {255, 128}) {
          // The name is put together from the case's settings, for instance "flood 32 soft 128",
          // and is what the rows of kExpected carry. A change in the wording here needs the same
          // change there.
          names.push_back(std::string(contiguous ? "flood" : "global") + " " + std::to_string(tolerance) +
                          (soft ? " soft " : " hard ") + std::to_string(opacity));
          // The settings are captured by value because the case runs long after these loops have
          // ended; references to the loop variables would dangle by then.
          cases.push_back({names.back().c_str(), [=](CImage& i) { Bucket(i, tolerance, contiguous, soft, uint8_t(opacity)); }});
        }
  // These seven fill straight through the selection the picture comes with, without a flood, and
  // leave BucketMask alone. The third argument is the blend's number: 0 normal, 4 multiply, 7
  // darker colour, 10 screen, 15 overlay, 28 hue. The last is false in the cases named "laid
  // over"; between the two normal fills at 128 it changes the pinned sums of Argb32 only, not
  // those of Grey8 and Rgb24.
  const std::vector<PinnedCase> fills = {
      {"fill normal 128", [](CImage& i) { i.FillWithColor(kOchre, 128, 0, true); }},
      {"fill multiply 200", [](CImage& i) { i.FillWithColor(kOchre, 200, 4, true); }},
      {"fill overlay 255", [](CImage& i) { i.FillWithColor(kOchre, 255, 15, true); }},
      {"fill darker colour 90", [](CImage& i) { i.FillWithColor(kOchre, 90, 7, true); }},
      {"fill hue 255", [](CImage& i) { i.FillWithColor(kOchre, 255, 28, true); }},
      {"fill laid over 128", [](CImage& i) { i.FillWithColor(kOchre, 128, 0, false); }},
      {"fill screen laid over 255", [](CImage& i) { i.FillWithColor(kOchre, 255, 10, false); }},
  };
  // The fills go after the 24 floods, which makes 31 cases.
  cases.insert(cases.end(), fills.begin(), fills.end());
  return cases;
}

// Gentle ramps with a little noise, so that the floods take areas of many shapes.
uint32_t ChecksumOf(const PinnedCase& c, Fmt format, Sel selection) {
  // Only Bucket writes this sum, so it is cleared for each case; otherwise a plain fill would be
  // mixed with the mask of the flood that ran before it.
  BucketMask = 0;
  // The odd size leaves rests for the code under test: 263 is 8 * 32 + 7, so a row of grey bytes
  // does not end on a step of 32, and 71 rows do not divide evenly among three threads.
  const uint32_t sum = ChecksumAfter(NoisyRamps(format, 263, 71, 12345, 1, 2, 15), selection, c.run);
  // For a plain fill the mask's sum is 0 and the picture's checksum comes back as it is. For a
  // flood, a changed mask sum changes the result even when the picture's bytes agree, because
  // multiplying by an odd number modulo 2 to the 32 keeps different values different.
  return sum ^ (BucketMask * 31u);
}

// One row for each case, format and selection: 31 * 3 * 2 is 186. Equal sums in neighbouring rows
// are real results, not copies to be thinned out. At tolerance 0 the contiguous flood gives the
// same sum under the whole selection and under the ellipse, with a soft or a hard edge. For Rgb24
// the global search at tolerance 0 matches the flood as well, while for Grey8 it does not.
const std::vector<PinnedRow> kExpected = {
    {"flood 0 soft 255", Grey8, Whole, 0xB64D9523u},
    {"flood 0 soft 255", Grey8, SoftEllipse, 0xB64D9523u},
    {"flood 0 soft 255", Rgb24, Whole, 0x523D18A0u},
    {"flood 0 soft 255", Rgb24, SoftEllipse, 0x523D18A0u},
    {"flood 0 soft 255", Argb32, Whole, 0x5392D069u},
    {"flood 0 soft 255", Argb32, SoftEllipse, 0x5392D069u},
    {"flood 0 soft 128", Grey8, Whole, 0xC3A9A3F4u},
    {"flood 0 soft 128", Grey8, SoftEllipse, 0xC3A9A3F4u},
    {"flood 0 soft 128", Rgb24, Whole, 0x22250BE6u},
    {"flood 0 soft 128", Rgb24, SoftEllipse, 0x22250BE6u},
    {"flood 0 soft 128", Argb32, Whole, 0x5C671CCBu},
    {"flood 0 soft 128", Argb32, SoftEllipse, 0x5C671CCBu},
    {"flood 0 hard 255", Grey8, Whole, 0xB64D9523u},
    {"flood 0 hard 255", Grey8, SoftEllipse, 0xB64D9523u},
    {"flood 0 hard 255", Rgb24, Whole, 0x523D18A0u},
    {"flood 0 hard 255", Rgb24, SoftEllipse, 0x523D18A0u},
    {"flood 0 hard 255", Argb32, Whole, 0x5392D069u},
    {"flood 0 hard 255", Argb32, SoftEllipse, 0x5392D069u},
    {"flood 0 hard 128", Grey8, Whole, 0xC3A9A3F4u},
    {"flood 0 hard 128", Grey8, SoftEllipse, 0xC3A9A3F4u},
    {"flood 0 hard 128", Rgb24, Whole, 0x22250BE6u},
    {"flood 0 hard 128", Rgb24, SoftEllipse, 0x22250BE6u},
    {"flood 0 hard 128", Argb32, Whole, 0x5C671CCBu},
    {"flood 0 hard 128", Argb32, SoftEllipse, 0x5C671CCBu},
    {"flood 32 soft 255", Grey8, Whole, 0x96F3E87Cu},
    {"flood 32 soft 255", Grey8, SoftEllipse, 0xC288F764u},
    {"flood 32 soft 255", Rgb24, Whole, 0x3221691Cu},
    {"flood 32 soft 255", Rgb24, SoftEllipse, 0x3DDCFA6Cu},
    {"flood 32 soft 255", Argb32, Whole, 0xD6D9FBA0u},
    {"flood 32 soft 255", Argb32, SoftEllipse, 0x9ED6E8DDu},
    {"flood 32 soft 128", Grey8, Whole, 0x4E7FF7ACu},
    {"flood 32 soft 128", Grey8, SoftEllipse, 0x27D156F1u},
    {"flood 32 soft 128", Rgb24, Whole, 0x638B036Bu},
    {"flood 32 soft 128", Rgb24, SoftEllipse, 0x0064B7B7u},
    {"flood 32 soft 128", Argb32, Whole, 0x3D75BD8Au},
    {"flood 32 soft 128", Argb32, SoftEllipse, 0x3E2282EAu},
    {"flood 32 hard 255", Grey8, Whole, 0xB7F40E6Du},
    {"flood 32 hard 255", Grey8, SoftEllipse, 0xB40DBD01u},
    {"flood 32 hard 255", Rgb24, Whole, 0xA2F55C58u},
    {"flood 32 hard 255", Rgb24, SoftEllipse, 0xA2F55C58u},
    {"flood 32 hard 255", Argb32, Whole, 0xC1701AAAu},
    {"flood 32 hard 255", Argb32, SoftEllipse, 0xC1701AAAu},
    {"flood 32 hard 128", Grey8, Whole, 0x0333EFFFu},
    {"flood 32 hard 128", Grey8, SoftEllipse, 0x386CD2D8u},
    {"flood 32 hard 128", Rgb24, Whole, 0xC36853C2u},
    {"flood 32 hard 128", Rgb24, SoftEllipse, 0xC36853C2u},
    {"flood 32 hard 128", Argb32, Whole, 0xB071512Bu},
    {"flood 32 hard 128", Argb32, SoftEllipse, 0xB071512Bu},
    {"flood 255 soft 255", Grey8, Whole, 0xC97092E7u},
    {"flood 255 soft 255", Grey8, SoftEllipse, 0xF9F5FE05u},
    {"flood 255 soft 255", Rgb24, Whole, 0xDE6D5561u},
    {"flood 255 soft 255", Rgb24, SoftEllipse, 0xF66F1602u},
    {"flood 255 soft 255", Argb32, Whole, 0xD3C60427u},
    {"flood 255 soft 255", Argb32, SoftEllipse, 0xE2F8479Au},
    {"flood 255 soft 128", Grey8, Whole, 0x9EF12755u},
    {"flood 255 soft 128", Grey8, SoftEllipse, 0x38FB14ACu},
    {"flood 255 soft 128", Rgb24, Whole, 0xF54429C0u},
    {"flood 255 soft 128", Rgb24, SoftEllipse, 0x166ECC2Eu},
    {"flood 255 soft 128", Argb32, Whole, 0x5DC6915Cu},
    {"flood 255 soft 128", Argb32, SoftEllipse, 0xEF1315CDu},
    {"flood 255 hard 255", Grey8, Whole, 0xC97092E7u},
    {"flood 255 hard 255", Grey8, SoftEllipse, 0xF9F5FE05u},
    {"flood 255 hard 255", Rgb24, Whole, 0xAD10D780u},
    {"flood 255 hard 255", Rgb24, SoftEllipse, 0xFF550B70u},
    {"flood 255 hard 255", Argb32, Whole, 0xC494FD86u},
    {"flood 255 hard 255", Argb32, SoftEllipse, 0x97D65AB2u},
    {"flood 255 hard 128", Grey8, Whole, 0x9EF12755u},
    {"flood 255 hard 128", Grey8, SoftEllipse, 0x38FB14ACu},
    {"flood 255 hard 128", Rgb24, Whole, 0xDDF45848u},
    {"flood 255 hard 128", Rgb24, SoftEllipse, 0x52A57246u},
    {"flood 255 hard 128", Argb32, Whole, 0x5BFE7BEAu},
    {"flood 255 hard 128", Argb32, SoftEllipse, 0x91D1E5F8u},
    {"global 0 soft 255", Grey8, Whole, 0x2811122Fu},
    {"global 0 soft 255", Grey8, SoftEllipse, 0xFBF0FD93u},
    {"global 0 soft 255", Rgb24, Whole, 0x523D18A0u},
    {"global 0 soft 255", Rgb24, SoftEllipse, 0x523D18A0u},
    {"global 0 soft 255", Argb32, Whole, 0x6DFF10BFu},
    {"global 0 soft 255", Argb32, SoftEllipse, 0x6DFF10BFu},
    {"global 0 soft 128", Grey8, Whole, 0x756D5136u},
    {"global 0 soft 128", Grey8, SoftEllipse, 0x6E1A39C1u},
    {"global 0 soft 128", Rgb24, Whole, 0x22250BE6u},
    {"global 0 soft 128", Rgb24, SoftEllipse, 0x22250BE6u},
    {"global 0 soft 128", Argb32, Whole, 0xC09AE63Fu},
    {"global 0 soft 128", Argb32, SoftEllipse, 0xC09AE63Fu},
    {"global 0 hard 255", Grey8, Whole, 0x2811122Fu},
    {"global 0 hard 255", Grey8, SoftEllipse, 0xFBF0FD93u},
    {"global 0 hard 255", Rgb24, Whole, 0x523D18A0u},
    {"global 0 hard 255", Rgb24, SoftEllipse, 0x523D18A0u},
    {"global 0 hard 255", Argb32, Whole, 0x6DFF10BFu},
    {"global 0 hard 255", Argb32, SoftEllipse, 0x6DFF10BFu},
    {"global 0 hard 128", Grey8, Whole, 0x756D5136u},
    {"global 0 hard 128", Grey8, SoftEllipse, 0x6E1A39C1u},
    {"global 0 hard 128", Rgb24, Whole, 0x22250BE6u},
    {"global 0 hard 128", Rgb24, SoftEllipse, 0x22250BE6u},
    {"global 0 hard 128", Argb32, Whole, 0xC09AE63Fu},
    {"global 0 hard 128", Argb32, SoftEllipse, 0xC09AE63Fu},
    {"global 32 soft 255", Grey8, Whole, 0xAA665933u},
    {"global 32 soft 255", Grey8, SoftEllipse, 0x029925F2u},
    {"global 32 soft 255", Rgb24, Whole, 0x7725B678u},
    {"global 32 soft 255", Rgb24, SoftEllipse, 0x0E4ED610u},
    {"global 32 soft 255", Argb32, Whole, 0x139EC9FBu},
    {"global 32 soft 255", Argb32, SoftEllipse, 0x44140DF9u},
    {"global 32 soft 128", Grey8, Whole, 0x0BDA206Eu},
    {"global 32 soft 128", Grey8, SoftEllipse, 0x0AE08FA2u},
    {"global 32 soft 128", Rgb24, Whole, 0x29275362u},
    {"global 32 soft 128", Rgb24, SoftEllipse, 0x9D1D4046u},
    {"global 32 soft 128", Argb32, Whole, 0xABB2204Fu},
    {"global 32 soft 128", Argb32, SoftEllipse, 0xBECEFA95u},
    {"global 32 hard 255", Grey8, Whole, 0x19F5E12Eu},
    {"global 32 hard 255", Grey8, SoftEllipse, 0xF6C16C59u},
    {"global 32 hard 255", Rgb24, Whole, 0xE46CCFBCu},
    {"global 32 hard 255", Rgb24, SoftEllipse, 0xE46CCFBCu},
    {"global 32 hard 255", Argb32, Whole, 0x6E809F2Du},
    {"global 32 hard 255", Argb32, SoftEllipse, 0xAB6F0E08u},
    {"global 32 hard 128", Grey8, Whole, 0x08F2D8CBu},
    {"global 32 hard 128", Grey8, SoftEllipse, 0x86A04C2Du},
    {"global 32 hard 128", Rgb24, Whole, 0xB7AABD6Cu},
    {"global 32 hard 128", Rgb24, SoftEllipse, 0xB7AABD6Cu},
    {"global 32 hard 128", Argb32, Whole, 0x667BD65Au},
    {"global 32 hard 128", Argb32, SoftEllipse, 0x2A802C50u},
    {"global 255 soft 255", Grey8, Whole, 0xC97092E7u},
    {"global 255 soft 255", Grey8, SoftEllipse, 0xF9F5FE05u},
    {"global 255 soft 255", Rgb24, Whole, 0x3C9BD030u},
    {"global 255 soft 255", Rgb24, SoftEllipse, 0xF66F1602u},
    {"global 255 soft 255", Argb32, Whole, 0x3394146Bu},
    {"global 255 soft 255", Argb32, SoftEllipse, 0xE2F8479Au},
    {"global 255 soft 128", Grey8, Whole, 0x9EF12755u},
    {"global 255 soft 128", Grey8, SoftEllipse, 0x38FB14ACu},
    {"global 255 soft 128", Rgb24, Whole, 0x7D7314E8u},
    {"global 255 soft 128", Rgb24, SoftEllipse, 0x166ECC2Eu},
    {"global 255 soft 128", Argb32, Whole, 0x9BBBCDF0u},
    {"global 255 soft 128", Argb32, SoftEllipse, 0xEF1315CDu},
    {"global 255 hard 255", Grey8, Whole, 0xC97092E7u},
    {"global 255 hard 255", Grey8, SoftEllipse, 0xF9F5FE05u},
    {"global 255 hard 255", Rgb24, Whole, 0xF2A15F50u},
    {"global 255 hard 255", Rgb24, SoftEllipse, 0xC09B9C47u},
    {"global 255 hard 255", Argb32, Whole, 0x5FDACEFDu},
    {"global 255 hard 255", Argb32, SoftEllipse, 0x15669383u},
    {"global 255 hard 128", Grey8, Whole, 0x9EF12755u},
    {"global 255 hard 128", Grey8, SoftEllipse, 0x38FB14ACu},
    {"global 255 hard 128", Rgb24, Whole, 0xB110C181u},
    {"global 255 hard 128", Rgb24, SoftEllipse, 0x9F1BC40Du},
    {"global 255 hard 128", Argb32, Whole, 0xBCD95A48u},
    {"global 255 hard 128", Argb32, SoftEllipse, 0x268F288Au},
    {"fill normal 128", Grey8, Whole, 0xCBE0A9B7u},
    {"fill normal 128", Grey8, SoftEllipse, 0x9E1F4412u},
    {"fill normal 128", Rgb24, Whole, 0x55CC1BF3u},
    {"fill normal 128", Rgb24, SoftEllipse, 0xC73A69E1u},
    {"fill normal 128", Argb32, Whole, 0x357D627Bu},
    {"fill normal 128", Argb32, SoftEllipse, 0x4B2AD37Bu},
    {"fill multiply 200", Grey8, Whole, 0xEFB5F9E2u},
    {"fill multiply 200", Grey8, SoftEllipse, 0xDBA1BDE7u},
    {"fill multiply 200", Rgb24, Whole, 0x342CBB65u},
    {"fill multiply 200", Rgb24, SoftEllipse, 0x8C97BD4Fu},
    {"fill multiply 200", Argb32, Whole, 0x5C2F2F78u},
    {"fill multiply 200", Argb32, SoftEllipse, 0x20B846B9u},
    {"fill overlay 255", Grey8, Whole, 0xE0A0786Cu},
    {"fill overlay 255", Grey8, SoftEllipse, 0xD2E6F62Bu},
    {"fill overlay 255", Rgb24, Whole, 0x7C2CE20Bu},
    {"fill overlay 255", Rgb24, SoftEllipse, 0xB624F40Du},
    {"fill overlay 255", Argb32, Whole, 0x48D8051Eu},
    {"fill overlay 255", Argb32, SoftEllipse, 0x10C45C7Fu},
    {"fill darker colour 90", Grey8, Whole, 0xF09FEE44u},
    {"fill darker colour 90", Grey8, SoftEllipse, 0xD99F43ABu},
    {"fill darker colour 90", Rgb24, Whole, 0x25CC3133u},
    {"fill darker colour 90", Rgb24, SoftEllipse, 0x3D7CF282u},
    {"fill darker colour 90", Argb32, Whole, 0xA831A7DCu},
    {"fill darker colour 90", Argb32, SoftEllipse, 0x89FA74F0u},
    {"fill hue 255", Grey8, Whole, 0x833627A4u},
    {"fill hue 255", Grey8, SoftEllipse, 0x833627A4u},
    {"fill hue 255", Rgb24, Whole, 0x8A820E0Bu},
    {"fill hue 255", Rgb24, SoftEllipse, 0xCFDEDADCu},
    {"fill hue 255", Argb32, Whole, 0xB8FABFD5u},
    {"fill hue 255", Argb32, SoftEllipse, 0x8BA78061u},
    {"fill laid over 128", Grey8, Whole, 0xCBE0A9B7u},
    {"fill laid over 128", Grey8, SoftEllipse, 0x9E1F4412u},
    {"fill laid over 128", Rgb24, Whole, 0x55CC1BF3u},
    {"fill laid over 128", Rgb24, SoftEllipse, 0xC73A69E1u},
    {"fill laid over 128", Argb32, Whole, 0x61DD1335u},
    {"fill laid over 128", Argb32, SoftEllipse, 0x1161E7A3u},
    {"fill screen laid over 255", Grey8, Whole, 0x669958E8u},
    {"fill screen laid over 255", Grey8, SoftEllipse, 0xCC5B1CE6u},
    {"fill screen laid over 255", Rgb24, Whole, 0xE17F07C5u},
    {"fill screen laid over 255", Rgb24, SoftEllipse, 0xEF5EF9C7u},
    {"fill screen laid over 255", Argb32, Whole, 0x2EE00F43u},
    {"fill screen laid over 255", Argb32, SoftEllipse, 0xD2830913u},
};

// Each row is checked on one thread and again on three against the same number, so a result that
// depends on how the work is divided fails here. The wide forms run as far as the processor and
// the environment's cap allow.
TEST(BucketFillChecksums, BytesStayTheSame) {
  ExpectPinned(Cases(), kExpected, ChecksumOf, PinnedRuns{{Grey8, Rgb24, Argb32}, {Whole, SoftEllipse}, {1, 3}});
}

// The plain loops, where the processor has no wide lanes, give the same bytes.
TEST(BucketFillChecksums, SameBytesWithoutTheWideLanes) {
  // The cap holds for as long as this object lives, so it needs a name and must stand before the
  // run; an unnamed temporary would be gone at the end of its own statement and the wide forms
  // would run again.
  const Simd::ScopedCap plainOnly(Simd::kPlain);
  // The rows are those of the test above, which ties the plain loops and the wide forms to the
  // same bytes. When a sum fails in only one of the two tests, the forms disagree with each other;
  // one thread is enough for that comparison.
  ExpectPinned(Cases(), kExpected, ChecksumOf, PinnedRuns{{Grey8, Rgb24, Argb32}, {Whole, SoftEllipse}, {1}});
}

}  // namespace
