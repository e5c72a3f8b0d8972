// Ink sketch, pastel and pencil sketch: their events as composites, their pixels
// against the formulas written out over the processed layer, and the pinned cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "filters/sketch/sketch_blends.h"
#include "filters/tent_reference.h"

namespace {

using blurtest::Canvas;
using blurtest::Plane;

// A canvas with the pixels and the mask of another.
void CopyInto(Canvas& from, Canvas& to) {
  std::memcpy(to.Img.Pointer(), from.Img.Pointer(), size_t(from.Img.Stride()) * size_t(from.Img.Height()));
  if (!from.Sel.UseDefaultSetting())
    to.Select([&](int32_t x, int32_t y) { return from.Sel.Pointer()[y * from.Sel.Stride() + x]; });
}

void InkLayer(CImage& img, int32_t coloring) {
  img.GaussianBlur(6);
  img.AdjustBrightnessAndContrast(coloring * 2 - 100, coloring * 2 - 100);
}

void PencilLayer(CImage& img, int32_t tip, int32_t range) {
  img.GaussianBlur(tip);
  img.AdjustBrightnessAndContrast(range, -range);
  img.Invert();
  img.Desaturate();
}

// The processed layer of c: the inner operations run on a twin of it.
std::vector<uint8_t> Processed(Canvas& c, int bits, const std::function<void(CImage&)>& layer) {
  Canvas twin(c.Img.Width(), c.Img.Height(), bits);
  CopyInto(c, twin);
  layer(twin.Img);
  return twin.Bytes();
}

constexpr int kInkWeights[5][5] = {
    {-1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1}, {-1, -1, 30, -1, -1}, {-1, -1, -1, -1, -1}, {-1, -1, -5, -1, -1},
};

int MaskAt(Canvas& c, int x, int y) { return c.Sel.UseDefaultSetting() ? 255 : c.Sel.Pointer()[y * c.Sel.Stride() + x]; }

std::vector<uint8_t> ExpectedInk(Canvas& c, const std::vector<uint8_t>& processed, int inkOutline) {
  const std::vector<uint8_t> src = c.Bytes();
  std::vector<uint8_t> out = processed;
  const int w = c.Img.Width(), h = c.Img.Height(), bpp = c.Bpp(), stride = c.Img.Stride();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int sums[3] = {0, 0, 0};
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
          if (x + dx < 0 || y + dy < 0 || x + dx >= w || y + dy >= h) continue;
          for (int k = 0; k < std::min(bpp, 3); ++k)
            sums[k] += kInkWeights[dy + 2][dx + 2] * src[size_t((y + dy) * stride + (x + dx) * bpp + k)];
        }
      for (int& s : sums) s = std::clamp(s, 0, 255);
      const int lightness = (std::max({sums[0], sums[1], sums[2]}) + std::min({sums[0], sums[1], sums[2]})) / 2;
      const int ink = bpp == 1 ? sums[0] : (lightness > inkOutline * 255 / 100 ? 255 : 0);
      for (int k = 0; k < std::min(bpp, 3); ++k) {
        const size_t at = size_t(y * stride + x * bpp + k);
        const int o = src[at], p = processed[at];
        const int r = std::min(o + p - o * p / 255, ink);
        out[at] = uint8_t(o + (r - o) * MaskAt(c, x, y) / 255);
      }
    }
  return out;
}

std::vector<uint8_t> ExpectedPencil(Canvas& c, const std::vector<uint8_t>& processed) {
  const std::vector<uint8_t> src = c.Bytes();
  std::vector<uint8_t> out = processed;
  const int bpp = c.Bpp(), stride = c.Img.Stride();
  for (int y = 0; y < c.Img.Height(); ++y)
    for (int x = 0; x < c.Img.Width(); ++x) {
      const uint8_t* o = &src[size_t(y * stride + x * bpp)];
      const int l = bpp == 1 ? o[0] : (std::max({o[0], o[1], o[2]}) + std::min({o[0], o[1], o[2]})) / 2;
      const int wv = processed[size_t(y * stride + x * bpp)];
      const int d = wv == 255 ? 255 : std::min(255, l + l * wv / (255 - wv));
      for (int k = 0; k < std::min(bpp, 3); ++k)
        out[size_t(y * stride + x * bpp + k)] = uint8_t(o[k] + (d - o[k]) * MaskAt(c, x, y) / 255);
    }
  return out;
}

struct Case {
  int Bits, A, B;
  bool Soft;
};
// (bits, first parameter, second parameter, soft mask)
const Case kCases[] = {{24, 10, 10, false}, {24, 60, 75, true}, {32, 0, 50, true},
                       {32, 100, 30, false}, {8, 10, 90, true},  {8, 55, 0, false}};

void Prepare(Canvas& c, const Case& k) {
  c.Noise(uint32_t(k.A * 3 + k.B + k.Bits));
  c.Img.GaussianBlur(1);  // edges of every strength, not only noise
  if (k.Soft) c.Select([](int32_t x, int32_t y) { return x < 2 ? 0 : std::min(255, (x * 37 + y * 23) % 290); });
}

TEST(InkSketch, MatchesTheMeasureAndScreenOverItsLayer) {
  for (const Case& k : kCases)
    for (bool pastel : {false, true}) {
      Canvas c(29, 23, k.Bits);
      Prepare(c, k);
      const std::vector<uint8_t> want =
          ExpectedInk(c, Processed(c, k.Bits, [&](CImage& i) { InkLayer(i, k.B); }), k.A);
      int32_t outline = k.A, coloring = k.B;
      EXPECT_TRUE(pastel ? c.Img.Pastel(outline, coloring) : c.Img.InkSketch(outline, coloring));
      EXPECT_TRUE(c.Bytes() == want) << k.Bits << " bits " << k.A << "/" << k.B << (pastel ? " pastel" : "");
      EXPECT_EQ(outline, k.A);
      EXPECT_EQ(coloring, k.B);
    }
}

TEST(PencilSketch, MatchesTheDodgeOverItsLayer) {
  const int tips[] = {2, 1, 6, 20, 3, 0};
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const Case& k = kCases[i];
    const int range = k.B / 5 - 10;
    Canvas c(29, 23, k.Bits);
    Prepare(c, k);
    const std::vector<uint8_t> want =
        ExpectedPencil(c, Processed(c, k.Bits, [&](CImage& img) { PencilLayer(img, tips[i], range); }));
    int32_t tip = tips[i], r = range;
    EXPECT_TRUE(c.Img.PencilSketch(tip, r));
    EXPECT_TRUE(c.Bytes() == want) << k.Bits << " bits, tip " << tips[i] << ", range " << range;
    EXPECT_EQ(tip, tips[i]);
    EXPECT_EQ(r, range);
  }
}

// The layer under both is the tent blur: the processed layer made from the tent
// reference gives the same bytes.
TEST(SketchLayers, RestOnTheTentBlur) {
  for (int radius : {6, 3}) {
    Canvas c(31, 19, 24);
    c.Noise(uint32_t(radius));
    const Plane old = blurtest::PlaneOf(c);
    std::vector<bool> unused;
    const Plane blur = blurtest::TentPass(blurtest::TentPass(old, radius, true, unused), radius, false, unused);
    Canvas twin(31, 19, 24);
    for (int y = 0; y < 19; ++y)
      for (int x = 0; x < 31; ++x)
        for (int k = 0; k < 3; ++k) twin.At(x, y)[k] = uint8_t(blur.Get(x, y, k));
    std::vector<uint8_t> want;
    int32_t a = 20, b = 35;
    if (radius == 6) {
      twin.Img.AdjustBrightnessAndContrast(b * 2 - 100, b * 2 - 100);
      want = ExpectedInk(c, twin.Bytes(), a);
      EXPECT_TRUE(c.Img.InkSketch(a, b));
    } else {
      int32_t range = 4;
      twin.Img.AdjustBrightnessAndContrast(range, -range);
      twin.Img.Invert();
      twin.Img.Desaturate();
      want = ExpectedPencil(c, twin.Bytes());
      EXPECT_TRUE(c.Img.PencilSketch(radius, range));
    }
    EXPECT_TRUE(c.Bytes() == want) << radius;
  }
}

struct Composite {
  std::string Caption;
  std::vector<std::string> Inner;
  std::function<bool(CImage&)> Run;
  std::function<void(CImage&)> Layer;
};

std::vector<Composite> Composites() {
  return {
      {"素描", {"高斯模糊", "亮度对比度"},
       [](CImage& i) { int32_t a = 10, b = 30; return i.InkSketch(a, b); }, [](CImage& i) { InkLayer(i, 30); }},
      {"彩色蜡笔", {"高斯模糊", "亮度对比度"},
       [](CImage& i) { int32_t a = 10, b = 30; return i.Pastel(a, b); }, [](CImage& i) { InkLayer(i, 30); }},
      {"铅笔勾画", {"高斯模糊", "亮度对比度", "反相", "去色"},
       [](CImage& i) { int32_t t = 2, r = 3; return i.PencilSketch(t, r); }, [](CImage& i) { PencilLayer(i, 2, 3); }},
  };
}

// One outer step around the inner ones; a caller's InnerCall comes back on the end
// event and on the image, so a composite can itself be an inner step.
TEST(SketchComposites, RecordOneStepAndKeepTheCallersInnerCall) {
  for (const Composite& op : Composites())
    for (bool callerInner : {false, true}) {
      Canvas c(17, 11, 24);
      c.Noise(8);
      c.Img.SetInnerCall(callerInner);
      EXPECT_TRUE(op.Run(c.Img));
      EXPECT_EQ(c.Img.InnerCall(), callerInner);
      const auto& first = c.Log.Entries.front();
      const auto& last = c.Log.Entries.back();
      EXPECT_TRUE(first.Start && !last.Start);
      EXPECT_EQ(first.Name, op.Caption);
      EXPECT_EQ(last.Name, op.Caption);
      EXPECT_EQ(first.Inner, callerInner);
      EXPECT_EQ(last.Inner, callerInner);
      // The operations called directly, in order (their own inner steps below them).
      std::vector<std::string> direct;
      int depth = 0;
      for (size_t i = 1; i + 1 < c.Log.Entries.size(); ++i) {
        const auto& e = c.Log.Entries[i];
        EXPECT_TRUE(e.Inner) << op.Caption << " " << e.Name;
        if (e.Start && depth++ == 0) direct.push_back(e.Name);
        if (!e.Start) --depth;
      }
      EXPECT_EQ(depth, 0);
      EXPECT_EQ(direct, op.Inner);
      EXPECT_EQ(c.Log.Steps(), callerInner ? 0 : 1) << op.Caption;
    }
}

// Formats without a path of their own: the inner operations do what they do alone, and
// the composite adds nothing to it.
TEST(SketchComposites, OtherFormatsGetOnlyTheInnerOperations) {
  for (const Composite& op : Composites())
    for (int bits : {16, 4, 1}) {
      Canvas c(11, 7, bits);
      c.RawPattern();
      Canvas twin(11, 7, bits);
      CopyInto(c, twin);
      op.Layer(twin.Img);
      EXPECT_TRUE(op.Run(c.Img));
      EXPECT_TRUE(c.Bytes() == twin.Bytes()) << op.Caption << " " << bits;
      EXPECT_EQ(c.Log.Steps(), 1);
    }
}

// A flat colour picture of level v measures 2v inside, 18v at a corner, 22v on the
// last row but one and 32v on the last (the -5 two rows below drops out).
TEST(InkSketch, FlatAreasInkByTheirMeasure) {
  auto run = [](int level, int32_t outline, int32_t coloring, int bits, int mask) {
    auto c = std::make_unique<Canvas>(9, 9, bits);
    std::fill(c->Img.Pointer(), c->Img.Pointer() + c->Img.Stride() * 9, uint8_t(level));
    // A hole of `mask` at (4, 4) in a full selection.
    if (mask != 255) c->Select([&](int32_t x, int32_t y) { return x == 4 && y == 4 ? mask : 255; });
    EXPECT_TRUE(c->Img.InkSketch(outline, coloring));
    return c;
  };
  // InkOutline 10: T = 25.
  EXPECT_EQ(run(12, 10, 50, 24, 255)->At(4, 4)[1], 0);
  EXPECT_NE(run(13, 10, 50, 24, 255)->At(4, 4)[1], 0);
  auto two = run(2, 10, 50, 24, 255);
  EXPECT_EQ(two->At(4, 4)[0], 0);
  EXPECT_NE(two->At(0, 0)[0], 0);
  EXPECT_EQ(two->At(4, 7)[0], 0);
  EXPECT_NE(two->At(4, 8)[0], 0);
  EXPECT_EQ(two->At(4, 0)[0], 0);  // top row: 12v
  // Coloring 50 leaves the layer flat: screen of 100 with 100.
  EXPECT_EQ(run(100, 10, 50, 24, 255)->At(4, 4)[2], 161);
  EXPECT_EQ(run(100, 10, 50, 32, 255)->At(4, 4)[2], 161);
  // InkOutline 100 inks every colour pixel; mask 128 over a source of 200 gives 100.
  EXPECT_EQ(run(200, 100, 50, 24, 128)->At(4, 4)[0], 100);
  EXPECT_EQ(run(200, 100, 50, 24, 255)->At(0, 0)[0], 0);
  EXPECT_EQ(run(200, 100, 50, 24, 0)->At(4, 4)[0], 200);
  // Grey pictures ignore InkOutline.
  for (int level : {3, 100})
    EXPECT_EQ(run(level, 0, 40, 8, 255)->Bytes(), run(level, 100, 40, 8, 255)->Bytes()) << level;
}

TEST(SketchBlends, PinnedValues) {
  EXPECT_EQ(ScreenBlend(100, 100), 161);
  EXPECT_EQ(ScreenBlend(255, 17), 255);
  EXPECT_EQ(ScreenBlend(0, 93), 93);
  struct Dodge {
    int L, W, Want;
  };
  for (const Dodge& d : {Dodge{100, 155, 255}, Dodge{100, 128, 200}, Dodge{50, 200, 231}, Dodge{0, 255, 255},
                         Dodge{0, 254, 0}, Dodge{255, 0, 255}, Dodge{255, 254, 255}})
    EXPECT_EQ(ColourDodge(d.L, d.W), d.Want) << d.L << "," << d.W;
}

// Flat areas meet their own inverse and go white; a pixel of mask 0 keeps its bytes.
TEST(PencilSketch, FlatAreasGoWhite) {
  for (int bits : {24, 32, 8}) {
    Canvas c(8, 6, bits);
    std::fill(c.Img.Pointer(), c.Img.Pointer() + c.Img.Stride() * 6, uint8_t(40));
    c.Select([&](int32_t x, int32_t y) { return x == 5 && y == 2 ? 0 : 255; });
    int32_t tip = 2, range = 0;
    EXPECT_TRUE(c.Img.PencilSketch(tip, range));
    for (int k = 0; k < std::min(c.Bpp(), 3); ++k) {
      EXPECT_EQ(c.At(3, 3)[k], 255) << bits;
      EXPECT_EQ(c.At(5, 2)[k], 40) << bits;
    }
  }
}

}  // namespace
