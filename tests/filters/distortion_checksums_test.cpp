// The bytes of the resampled distortions pinned on a picture wide enough for every row
// loop's full and partial strides, whole and under a soft selection, on one thread and
// on four. A faster mapping or sampler must give these bytes.
#include <gtest/gtest.h>

#include <vector>

#include "image/cimage.h"
#include "image/ops/thread_pool.h"
#include "image/selection/cselection.h"
#include "support/pinned_checksums.h"

namespace {

using namespace golden;

// The table is a function-local static, built on the first call and then handed out by reference,
// so both thread counts of the test run the same 23 cases. A case's name ties it to its pins and
// is spelled the same in kExpected: renaming a case means renaming its six rows there.
const std::vector<PinnedCase>& Cases() {
  // Read as a point, the last two arguments of Wave, Pinch, Twist and Kaleidoscope are 130, 35
  // near the middle of the 263 x 71 picture, 20, 60 and 10, 50 towards a corner, or -40, 90 and
  // 300, -20 outside it. The lambdas capture nothing, so a case can run any number of times and in
  // any order with the same arguments.
  static const std::vector<PinnedCase> cases = {
      {"Wave 10 10 0", [](CImage& i) { i.Wave(10, 10, 0, false, 130, 35); }},
      {"Wave 37 3 200 off-centre", [](CImage& i) { i.Wave(37, 3, 200, false, -40, 90); }},
      {"Wave reflective 2 10 0", [](CImage& i) { i.Wave(2, 10, 0, true, 130, 35); }},
      {"Wave reflective 1 5 77", [](CImage& i) { i.Wave(1, 5, 77, true, 300, -20); }},
      {"Polar to polar 45", [](CImage& i) { i.Polar(45, true); }},
      {"Polar to polar 300", [](CImage& i) { i.Polar(300, true); }},
      {"Polar to rectangular 45", [](CImage& i) { i.Polar(45, false); }},
      {"Polar to rectangular 0", [](CImage& i) { i.Polar(0, false); }},
      {"Pinch 45", [](CImage& i) { i.Pinch(45, 130, 35); }},
      {"Pinch -80", [](CImage& i) { i.Pinch(-80, 20, 60); }},
      {"Twist 30 100", [](CImage& i) { i.Twist(30, 100, 130, 35); }},
      {"Twist -150 170", [](CImage& i) { i.Twist(-150, 170, 10, 50); }},
      {"Twist 0 100", [](CImage& i) { i.Twist(0, 100, 130, 35); }},
      {"Kaleidoscope", [](CImage& i) { i.Kaleidoscope(5, 45, 0, 1, 130, 35); }},
      {"Ripple rows triangle wrap", [](CImage& i) { i.Ripple(5, 20, 0, 0, 0, 0); }},
      {"Ripple rows sine repeat", [](CImage& i) { i.Ripple(9, 7, 90, 0, 1, 1); }},
      {"Ripple columns sine repeat", [](CImage& i) { i.Ripple(5, 20, 0, 1, 1, 1); }},
      {"Ripple columns triangle wrap", [](CImage& i) { i.Ripple(12, 13, 250, 1, 0, 0); }},
      {"Lens 40 30 4", [](CImage& i) { i.LensDistortion(40, 30, 4, 0, 0, 0xFFFFFF); }},
      {"Lens -70 90 -60 off-centre", [](CImage& i) { i.LensDistortion(-70, 90, -60, 131, -20, 0x00336699); }},
      {"Lens 100 -100 100", [](CImage& i) { i.LensDistortion(100, -100, 100, 0, 0, 0); }},
      {"Shear", [](CImage& i) { i.Shear({{255, 0}, {0, 255}}, false); }},
      {"Tile", [](CImage& i) { i.Tile(30, 40, 8); }},
  };
  return cases;
}

// Each call builds its own picture and selection, so no case starts from another's output and the
// sum depends only on the case, the format and the selection. That is what lets one pinned row
// stand for every run of its case, whatever ran before it.
uint32_t ChecksumOf(const PinnedCase& c, Fmt format, Sel selection) {
  // 263 is 8 * 32 + 7, so a loop taking 8, 16 or 32 pixels at a time makes full strides and still
  // has 7 pixels left over. 71 rows are 4 * 17 + 3, which four threads cannot share out evenly.
  // The size and the numbers after it fix the input bytes: changing one of them changes the
  // picture under every case, and the whole of kExpected has to be pinned again.
  CImagePtr img = NoisyRamps(format, 263, 71, 12345, 3, 5, 31);
  // The selection is owned here rather than inside Select, so it is still alive while the case
  // runs on the picture that was set up with it.
  CSelection sel;
  Select(*img, sel, selection);
  // The case's lambda drops whatever the filter returns. A filter that refuses to run is therefore
  // noticed only through its checksum, which is then that of the untouched picture.
  c.run(*img);
  return Checksum(img);
}

// One row for each case, format and selection, in the order of Cases(), with the format changing
// slower than the selection: 23 cases * 3 formats * 2 selections = 138 rows. The thread count has
// no column, since the same sum must come out on one thread and on four. A new case needs six rows
// here, from Grey8 Whole to Argb32 SoftEllipse. A sum that changes means that output bytes
// changed, if only by one rounding step in one pixel.
const std::vector<PinnedRow> kExpected = {
    {"Wave 10 10 0", Grey8, Whole, 0xE9AA1A07u},
    {"Wave 10 10 0", Grey8, SoftEllipse, 0x6C0D57ACu},
    {"Wave 10 10 0", Rgb24, Whole, 0x2F01762Eu},
    {"Wave 10 10 0", Rgb24, SoftEllipse, 0xFA62ED72u},
    {"Wave 10 10 0", Argb32, Whole, 0x4A04F6ADu},
    {"Wave 10 10 0", Argb32, SoftEllipse, 0x05D18A83u},
    {"Wave 37 3 200 off-centre", Grey8, Whole, 0x31B91A82u},
    {"Wave 37 3 200 off-centre", Grey8, SoftEllipse, 0xF184F9C7u},
    {"Wave 37 3 200 off-centre", Rgb24, Whole, 0xF28C2E06u},
    {"Wave 37 3 200 off-centre", Rgb24, SoftEllipse, 0xC3B68318u},
    {"Wave 37 3 200 off-centre", Argb32, Whole, 0xEEBD470Bu},
    {"Wave 37 3 200 off-centre", Argb32, SoftEllipse, 0x0F1E7843u},
    {"Wave reflective 2 10 0", Grey8, Whole, 0x26D789CEu},
    {"Wave reflective 2 10 0", Grey8, SoftEllipse, 0x79B46912u},
    {"Wave reflective 2 10 0", Rgb24, Whole, 0x8E4EA9B0u},
    {"Wave reflective 2 10 0", Rgb24, SoftEllipse, 0xF967541Fu},
    {"Wave reflective 2 10 0", Argb32, Whole, 0x827D028Eu},
    {"Wave reflective 2 10 0", Argb32, SoftEllipse, 0xD96599BBu},
    {"Wave reflective 1 5 77", Grey8, Whole, 0xC51E4544u},
    {"Wave reflective 1 5 77", Grey8, SoftEllipse, 0x5BDFE829u},
    {"Wave reflective 1 5 77", Rgb24, Whole, 0x1BC3D3D4u},
    {"Wave reflective 1 5 77", Rgb24, SoftEllipse, 0x8A3CA361u},
    {"Wave reflective 1 5 77", Argb32, Whole, 0x60163BE9u},
    {"Wave reflective 1 5 77", Argb32, SoftEllipse, 0xC1C8BF10u},
    {"Polar to polar 45", Grey8, Whole, 0x6B43A49Du},
    {"Polar to polar 45", Grey8, SoftEllipse, 0xFED96133u},
    {"Polar to polar 45", Rgb24, Whole, 0x78E6D4E4u},
    {"Polar to polar 45", Rgb24, SoftEllipse, 0xECAE789Cu},
    {"Polar to polar 45", Argb32, Whole, 0x75F4156Du},
    {"Polar to polar 45", Argb32, SoftEllipse, 0x46E96750u},
    {"Polar to polar 300", Grey8, Whole, 0x0F5B83F2u},
    {"Polar to polar 300", Grey8, SoftEllipse, 0xE465D4A7u},
    {"Polar to polar 300", Rgb24, Whole, 0x3B8DDA51u},
    {"Polar to polar 300", Rgb24, SoftEllipse, 0x358C6E40u},
    {"Polar to polar 300", Argb32, Whole, 0xDC2F19DAu},
    {"Polar to polar 300", Argb32, SoftEllipse, 0x7A68956Au},
    {"Polar to rectangular 45", Grey8, Whole, 0x4DBA677Fu},
    {"Polar to rectangular 45", Grey8, SoftEllipse, 0x5E5D9190u},
    {"Polar to rectangular 45", Rgb24, Whole, 0x95A6046Bu},
    {"Polar to rectangular 45", Rgb24, SoftEllipse, 0x6B7043A6u},
    {"Polar to rectangular 45", Argb32, Whole, 0xAED52C53u},
    {"Polar to rectangular 45", Argb32, SoftEllipse, 0x0C1BC684u},
    {"Polar to rectangular 0", Grey8, Whole, 0x71D56377u},
    {"Polar to rectangular 0", Grey8, SoftEllipse, 0x8D5BC7C5u},
    {"Polar to rectangular 0", Rgb24, Whole, 0xEE21472Bu},
    {"Polar to rectangular 0", Rgb24, SoftEllipse, 0x0C8DEABFu},
    {"Polar to rectangular 0", Argb32, Whole, 0xA6542EC2u},
    {"Polar to rectangular 0", Argb32, SoftEllipse, 0x260647E5u},
    {"Pinch 45", Grey8, Whole, 0xFA6BB3C0u},
    {"Pinch 45", Grey8, SoftEllipse, 0x6E5D0994u},
    {"Pinch 45", Rgb24, Whole, 0x89E61840u},
    {"Pinch 45", Rgb24, SoftEllipse, 0x909E06A2u},
    {"Pinch 45", Argb32, Whole, 0x567F6916u},
    {"Pinch 45", Argb32, SoftEllipse, 0xB2A3C59Fu},
    {"Pinch -80", Grey8, Whole, 0x79E49207u},
    {"Pinch -80", Grey8, SoftEllipse, 0x7E9869A5u},
    {"Pinch -80", Rgb24, Whole, 0x621D58EEu},
    {"Pinch -80", Rgb24, SoftEllipse, 0xB2F5CC92u},
    {"Pinch -80", Argb32, Whole, 0x111CF735u},
    {"Pinch -80", Argb32, SoftEllipse, 0x52C79537u},
    {"Twist 30 100", Grey8, Whole, 0xCC8928A1u},
    {"Twist 30 100", Grey8, SoftEllipse, 0x6AAD21F0u},
    {"Twist 30 100", Rgb24, Whole, 0x5DC9125Fu},
    {"Twist 30 100", Rgb24, SoftEllipse, 0x89FCBBEFu},
    {"Twist 30 100", Argb32, Whole, 0x074D2C28u},
    {"Twist 30 100", Argb32, SoftEllipse, 0x24543FC8u},
    {"Twist -150 170", Grey8, Whole, 0xD5C6B9C0u},
    {"Twist -150 170", Grey8, SoftEllipse, 0x5C3C4235u},
    {"Twist -150 170", Rgb24, Whole, 0x4D647E2Du},
    {"Twist -150 170", Rgb24, SoftEllipse, 0x15CBB1CAu},
    {"Twist -150 170", Argb32, Whole, 0x2A5759A6u},
    {"Twist -150 170", Argb32, SoftEllipse, 0x88394CFCu},
    {"Twist 0 100", Grey8, Whole, 0x70BD5AA2u},
    {"Twist 0 100", Grey8, SoftEllipse, 0x1811E2A3u},
    {"Twist 0 100", Rgb24, Whole, 0xD482F694u},
    {"Twist 0 100", Rgb24, SoftEllipse, 0xA8262BF9u},
    {"Twist 0 100", Argb32, Whole, 0x3F26B64Au},
    {"Twist 0 100", Argb32, SoftEllipse, 0x117DA562u},
    {"Kaleidoscope", Grey8, Whole, 0xA0754253u},
    {"Kaleidoscope", Grey8, SoftEllipse, 0x2246BF48u},
    {"Kaleidoscope", Rgb24, Whole, 0xD3E10E58u},
    {"Kaleidoscope", Rgb24, SoftEllipse, 0xCB53D01Cu},
    {"Kaleidoscope", Argb32, Whole, 0x9D965E1Bu},
    {"Kaleidoscope", Argb32, SoftEllipse, 0xAD3A4973u},
    {"Ripple rows triangle wrap", Grey8, Whole, 0x225A8DA2u},
    {"Ripple rows triangle wrap", Grey8, SoftEllipse, 0x184CD9C3u},
    {"Ripple rows triangle wrap", Rgb24, Whole, 0x51796571u},
    {"Ripple rows triangle wrap", Rgb24, SoftEllipse, 0xAE3FF252u},
    {"Ripple rows triangle wrap", Argb32, Whole, 0x0B152786u},
    {"Ripple rows triangle wrap", Argb32, SoftEllipse, 0x548D326Eu},
    {"Ripple rows sine repeat", Grey8, Whole, 0xF6566C65u},
    {"Ripple rows sine repeat", Grey8, SoftEllipse, 0x58C4A124u},
    {"Ripple rows sine repeat", Rgb24, Whole, 0x70F0397Du},
    {"Ripple rows sine repeat", Rgb24, SoftEllipse, 0xF53099EEu},
    {"Ripple rows sine repeat", Argb32, Whole, 0x44059D07u},
    {"Ripple rows sine repeat", Argb32, SoftEllipse, 0x2D2A062Au},
    {"Ripple columns sine repeat", Grey8, Whole, 0xDFBEDF2Bu},
    {"Ripple columns sine repeat", Grey8, SoftEllipse, 0x6EAD44CCu},
    {"Ripple columns sine repeat", Rgb24, Whole, 0x5D63686Fu},
    {"Ripple columns sine repeat", Rgb24, SoftEllipse, 0xFD50E146u},
    {"Ripple columns sine repeat", Argb32, Whole, 0x98F1D94Au},
    {"Ripple columns sine repeat", Argb32, SoftEllipse, 0x3FD08571u},
    {"Ripple columns triangle wrap", Grey8, Whole, 0x233E21C1u},
    {"Ripple columns triangle wrap", Grey8, SoftEllipse, 0x9C599C93u},
    {"Ripple columns triangle wrap", Rgb24, Whole, 0xA165A816u},
    {"Ripple columns triangle wrap", Rgb24, SoftEllipse, 0xCAEBC667u},
    {"Ripple columns triangle wrap", Argb32, Whole, 0x9B18F3ACu},
    {"Ripple columns triangle wrap", Argb32, SoftEllipse, 0xAD4BD055u},
    {"Lens 40 30 4", Grey8, Whole, 0x0E959DD7u},
    {"Lens 40 30 4", Grey8, SoftEllipse, 0x3AE52CFFu},
    {"Lens 40 30 4", Rgb24, Whole, 0xCD710375u},
    {"Lens 40 30 4", Rgb24, SoftEllipse, 0x8F32D6D1u},
    {"Lens 40 30 4", Argb32, Whole, 0x78F90CA2u},
    {"Lens 40 30 4", Argb32, SoftEllipse, 0xAFEC2062u},
    {"Lens -70 90 -60 off-centre", Grey8, Whole, 0x1300C5BBu},
    {"Lens -70 90 -60 off-centre", Grey8, SoftEllipse, 0xFE5DB0C6u},
    {"Lens -70 90 -60 off-centre", Rgb24, Whole, 0xC63EA88Au},
    {"Lens -70 90 -60 off-centre", Rgb24, SoftEllipse, 0x36C34BCDu},
    {"Lens -70 90 -60 off-centre", Argb32, Whole, 0x0BBF7213u},
    {"Lens -70 90 -60 off-centre", Argb32, SoftEllipse, 0x190BC6DCu},
    {"Lens 100 -100 100", Grey8, Whole, 0x2D1579A8u},
    {"Lens 100 -100 100", Grey8, SoftEllipse, 0x2FA4FDD2u},
    {"Lens 100 -100 100", Rgb24, Whole, 0xD9FC05CBu},
    {"Lens 100 -100 100", Rgb24, SoftEllipse, 0xA681A255u},
    {"Lens 100 -100 100", Argb32, Whole, 0xBA02785Bu},
    {"Lens 100 -100 100", Argb32, SoftEllipse, 0x23DC453Eu},
    {"Shear", Grey8, Whole, 0xE3C48F7Cu},
    {"Shear", Grey8, SoftEllipse, 0x3F67BCA8u},
    {"Shear", Rgb24, Whole, 0x63B6C76Bu},
    {"Shear", Rgb24, SoftEllipse, 0x5C41584Bu},
    {"Shear", Argb32, Whole, 0x8CE4AF4Cu},
    {"Shear", Argb32, SoftEllipse, 0xD8438D61u},
    {"Tile", Grey8, Whole, 0xC2AA1A45u},
    {"Tile", Grey8, SoftEllipse, 0x14DF331Au},
    {"Tile", Rgb24, Whole, 0x6E210AB6u},
    {"Tile", Rgb24, SoftEllipse, 0x92DCB2C8u},
    {"Tile", Argb32, Whole, 0x6880499Bu},
    {"Tile", Argb32, SoftEllipse, 0x0781AB16u},
};

// Both passes are held to the same table. A sum that is wrong on four threads only points to work
// that depends on how the rows are split, such as a row reading what another has already written;
// one that is wrong on both points to the mapping or the sampler itself.
TEST(DistortionChecksums, BytesStayTheSameOnAnyThreadCount) {
  for (int32_t threads : {1, 4}) {
    // The thread count is not passed to ExpectPinned, so the trace is what puts it into a
    // failure's message.
    SCOPED_TRACE(threads);
    // The count is set on ThreadPool itself and not on a picture, so it has to be in place before
    // the first case of the pass runs.
    ThreadPool::SetThreadCount(threads);
    // The formats and selections listed here must cover those in kExpected: 23 cases in 3 formats
    // under 2 selections make 138 sums a pass, one for each row, and 276 over both passes.
    ExpectPinned(Cases(), {Grey8, Rgb24, Argb32}, {Whole, SoftEllipse}, ChecksumOf, kExpected);
  }
  // The setting outlives the loop. Without this line, later tests in the same process would go on
  // with the four threads of the last pass.
  ThreadPool::SetThreadCount(0);
}

}  // namespace
