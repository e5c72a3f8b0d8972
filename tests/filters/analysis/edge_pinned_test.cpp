/*
 * Pins the edge detectors to small results that can be worked out by hand. Tests draw a simple
 * picture, run a detector on it in place, either directly, through Find or in a loop over
 * Detectors(), and compare the pixels with literal numbers. Isolated pixels show the weights,
 * steps show direction and clamping, and uniform pictures show how the border is treated. Other
 * tests cover what surrounds the arithmetic: blending by the selection mask, the refusal of an
 * empty selection, the start and end events, and formats that pass through unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filters/analysis/edge_delta_kernels.h"
#include "filters/analysis/edge_test_support.h"

// The worked numbers of the detectors, the blend, the refusal and the formats they
// leave alone.

namespace {

using edgetest::Detector;
using edgetest::Detectors;
using edgetest::Events;
using edgetest::Grey;
using edgetest::Picture;

// An unknown name fails the test but still returns the first detector, so the caller has something
// valid to run and the failure names the missing entry.
const Detector& Find(const std::string& name) {
  for (const Detector& d : Detectors())
    if (name == d.Name) return d;
  ADD_FAILURE() << name;
  return Detectors()[0];
}

struct Expect {
  int32_t Dx, Dy, Value;  // offset from the isolated pixel
};

// An isolated pixel of `value` at (6, 6) of a black 13 x 13 image.
TEST(EdgePinned, IsolatedPixel) {
  struct Case {
    const char* Name;
    int Value;
    std::vector<Expect> At;
    std::vector<Expect> At24 = {};  // where 24-bit images differ
  };
  // Most values follow from the weights. For a pixel of 20, laplacian gives 4 * 20 = 80 at the
  // centre, and sobel gives 2 * 20 = 40 beside it and the root of 20² + 20², 28.28, so 28, at the
  // corner. Kirsch at 60 shows the order of steps: 5 * 60 = 300 is clamped to 255 in 8-bit and
  // 32-bit images, while 24-bit ones divide first and get 300 / 4 = 75. Clamping before the
  // division would give 63.
  const std::vector<Case> cases = {
      {"laplacian", 20, {{0, 0, 80}, {-1, 0, 0}, {0, 1, 0}, {1, 1, 0}}},
      {"laplacian_enhanced", 20, {{0, 0, 160}, {-1, 0, 0}, {1, 1, 0}}},
      {"gauss_laplacian", 20, {{0, 0, 255}, {-1, 0, 160}, {0, 1, 160}, {1, 1, 0}, {2, 0, 0}, {0, -2, 0}}},
      {"sobel", 20, {{0, 0, 0}, {-1, 0, 40}, {-1, -1, 28}, {2, 0, 0}}},
      {"prewitt", 20, {{0, 0, 0}, {-1, 0, 20}, {1, 1, 28}}},
      {"robinson", 20, {{0, 0, 0}, {-1, 0, 40}, {-1, 1, 40}}},
      // 24-bit: the largest response divided by 4, truncated (5 x 21 = 105 gives 26).
      {"kirsch", 20, {{0, 0, 0}, {-1, 0, 100}, {1, -1, 100}, {2, 0, 0}}, {{0, 0, 0}, {-1, 0, 25}, {1, -1, 25}, {2, 0, 0}}},
      {"kirsch", 21, {{0, 0, 0}, {0, 1, 105}, {-1, -1, 105}}, {{0, 0, 0}, {0, 1, 26}, {-1, -1, 26}}},
      {"kirsch", 60, {{-1, 0, 255}, {1, 1, 255}}, {{-1, 0, 75}, {1, 1, 75}}},
      {"roberts", 20, {{0, 0, 20}, {-1, 0, 20}, {0, -1, 20}, {-1, -1, 20}, {1, 0, 0}, {0, 1, 0}}},
      {"difference", 20, {{0, 0, 0}, {-1, -1, 20}, {0, -1, 20}, {1, 0, 20}, {1, 1, 20}, {2, 0, 0}}},
      {"homogenity", 20, {{0, 0, 20}, {-1, -1, 20}, {0, 1, 20}, {1, 0, 20}, {2, 2, 0}}},
      {"nevitia", 100, {{0, 0, 0}, {-2, -2, 19}, {1, 0, 19}, {0, 2, 19}, {2, -1, 19}, {3, 0, 0}, {0, -3, 0}}},
      {"detail", 100, {{0, 0, 0}, {-1, 0, 69}, {0, 1, 69}, {2, 0, 18}, {0, -2, 18}, {1, 1, 0}}},
      {"coarse", 100, {{0, 0, 0}, {1, 0, 23}, {0, -1, 23}, {1, 1, 30}, {-1, 1, 30}, {2, 0, 31}, {0, -2, 31},
                       {2, 1, 34}, {-1, 2, 34}, {2, 2, 33}, {-2, 2, 33}, {3, 0, 0}, {3, 3, 0}}},
  };
  for (const Case& c : cases) {
    for (int32_t bits : {8, 24, 32}) {
      // The pixel has six black pixels on every side and the listed offsets reach at most 3, so
      // every position checked lies inside the picture.
      Picture p(13, 13, bits);
      p.Set(6, 6, c.Value);
      ASSERT_TRUE(Find(c.Name).Run(*p.Img));
      // The separate list counts only for 24-bit images and only when it is filled; otherwise all
      // three formats must give the same numbers.
      for (const Expect& e : bits == 24 && !c.At24.empty() ? c.At24 : c.At)
        for (int ch = 0; ch < std::min(p.Bpp(), 3); ++ch)
          EXPECT_EQ(p.Get(6 + e.Dx, 6 + e.Dy, ch), e.Value) << c.Name << " bits " << bits << " at " << e.Dx << "," << e.Dy;
    }
  }
}

std::vector<int> Row(const Picture& p, int32_t y) {
  std::vector<int> r;
  for (int32_t x = 0; x < p.Img->Width(); ++x) r.push_back(p.Get(x, y));
  return r;
}
std::vector<int> Column(const Picture& p, int32_t x) {
  std::vector<int> c;
  for (int32_t y = 0; y < p.Img->Height(); ++y) c.push_back(p.Get(x, y));
  return c;
}

TEST(EdgePinned, Steps) {
  for (const char* name : {"prewitt", "sobel", "roberts"}) {
    Picture p = Grey(8, 4, [](int32_t x, int32_t) { return x < 4 ? 255 : 0; });
    ASSERT_TRUE(Find(name).Run(*p.Img));
    EXPECT_EQ(p.Get(3, 1), 255) << name;
  }
  {
    // The response is signed, so a bright line gives one edge and not two. Row 5 has bright above
    // and dark below and reads 255; row 3 has the opposite and reads 0. The vertical detector sees
    // no change along a row and stays at 0.
    Picture p = Grey(12, 9, [](int32_t, int32_t y) { return y == 4 ? 255 : 0; });
    Picture q = Grey(12, 9, [](int32_t, int32_t y) { return y == 4 ? 255 : 0; });
    ASSERT_TRUE(p.Img->EdgeHorizontal());
    ASSERT_TRUE(q.Img->EdgeVertical());
    for (int32_t y = 0; y < 9; ++y) {
      EXPECT_EQ(Row(p, y), std::vector<int>(12, y == 5 ? 255 : 0)) << y;
      EXPECT_EQ(Row(q, y), std::vector<int>(12, 0)) << y;
    }
  }
  {
    // The same sign rule across columns: bright on the left and dark on the right marks both
    // columns next to the step, 5 and 6, and the mirrored picture gives nothing.
    Picture p = Grey(12, 9, [](int32_t x, int32_t) { return x <= 5 ? 255 : 0; });
    Picture q = Grey(12, 9, [](int32_t x, int32_t) { return x <= 5 ? 0 : 255; });
    ASSERT_TRUE(p.Img->EdgeVertical());
    ASSERT_TRUE(q.Img->EdgeVertical());
    for (int32_t y = 0; y < 9; ++y) {
      EXPECT_EQ(Row(p, y), (std::vector<int>{0, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0, 0})) << y;
      EXPECT_EQ(Row(q, y), std::vector<int>(12, 0)) << y;
    }
  }
  // The step lies between columns 3 and 4 and reaches two columns to each side. At height 255 the
  // inner pair hits the ceiling of 255, while the outer pair stays just below it at 249.
  for (const auto& [high, expected] :
       std::vector<std::pair<int, std::vector<int>>>{{20, {0, 0, 19, 39, 39, 19, 0, 0, 0, 0}},
                                                     {255, {0, 0, 249, 255, 255, 249, 0, 0, 0, 0}}}) {
    // A structured binding cannot be captured by name in C++17, so the lambda takes a copy under
    // the same name.
    Picture p = Grey(10, 7, [high = high](int32_t x, int32_t) { return x <= 3 ? 0 : high; });
    ASSERT_TRUE(p.Img->EdgeNevitia());
    for (int32_t y = 0; y < 7; ++y) EXPECT_EQ(Row(p, y), expected) << high << " row " << y;
  }
}

TEST(EdgePinned, DeltaKernelsAndBlackBorder) {
  // The last argument is the radius, so 2 gives 2 * 2 + 1 = 5 weights. Derivative weights are
  // mirrored with opposite signs around 0, which makes them cancel on a uniform area; smoothing
  // weights are mirrored around a peak of 1024.
  EXPECT_EQ(DeltaDerivativeKernel(0.2, 2, 2), (std::vector<int32_t>{319, 236, 0, -236, -319}));
  EXPECT_EQ(DeltaSmoothingKernel(0.3, 3, 2), (std::vector<int32_t>{772, 954, 1024, 954, 772}));
  EXPECT_EQ(DeltaDerivativeKernel(1, 1, 2), (std::vector<int32_t>{186, 710, 0, -710, -186}));

  Picture detail = Grey(12, 8, [](int32_t, int32_t) { return 255; });
  ASSERT_TRUE(detail.Img->EdgeDetail(1, 1, 2));
  // Outside the image counts as black, so even a uniform 255 responds near the border. With the
  // weights 710 and 186 over 1024, row 0 gets 176 + 46 = 222 from the vertical direction. Column 1
  // adds 46 from the horizontal one, and the root of 222² + 46² is 226.7, so 227. In the corner
  // 222 meets 222 and the result is clamped to 255.
  EXPECT_EQ(Row(detail, 0), (std::vector<int>{255, 227, 222, 222, 222, 222, 222, 222, 222, 222, 227, 255}));
  // One row further in, only the outer weight still reaches the black border: 46, and where two
  // borders meet the root of 46² + 46², which is 65.
  EXPECT_EQ(Row(detail, 1), (std::vector<int>{227, 65, 46, 46, 46, 46, 46, 46, 46, 46, 65, 227}));
  EXPECT_EQ(Row(detail, 3), (std::vector<int>{222, 46, 0, 0, 0, 0, 0, 0, 0, 0, 46, 222}));
  EXPECT_EQ(Column(detail, 0), (std::vector<int>{255, 227, 222, 222, 222, 222, 227, 255}));

  Picture coarse = Grey(12, 8, [](int32_t, int32_t) { return 255; });
  ASSERT_TRUE(coarse.Img->EdgeCoarse(0.3, 3, 0.2, 2, 2));
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 12; ++x) {
      // Radius 2 needs a 5 x 5 window. Only for columns 2 to 9 and rows 2 to 5 does it lie wholly
      // inside the picture, where the uniform values cancel to 0.
      const bool outer = x < 2 || y < 2 || x > 9 || y > 5;
      EXPECT_EQ(coarse.Get(x, y), outer ? 255 : 0) << x << "," << y;
    }

  // Per-product truncation: 176 + 46, not 223.
  Picture step = Grey(12, 8, [](int32_t x, int32_t) { return x <= 5 ? 0 : 255; });
  Picture coarseStep = Grey(12, 8, [](int32_t x, int32_t) { return x <= 5 ? 0 : 255; });
  ASSERT_TRUE(step.Img->EdgeDetail(1, 1, 2));
  ASSERT_TRUE(coarseStep.Img->EdgeCoarse(0.3, 3, 0.2, 2, 2));
  // Rows 2 to 5 keep their distance from the top and bottom borders, so only the step and the
  // black right border show.
  for (int32_t y = 2; y <= 5; ++y) {
    EXPECT_EQ(Row(step, y), (std::vector<int>{0, 0, 0, 0, 46, 222, 222, 46, 0, 0, 46, 222})) << y;
    const std::vector<int> r = Row(coarseStep, y);
    // Columns 0 to 7 are compared because their windows end at column 9 at the latest, clear of
    // the right border.
    EXPECT_EQ(std::vector<int>(r.begin(), r.begin() + 8), (std::vector<int>{0, 0, 0, 0, 255, 255, 255, 255})) << y;
  }
}

TEST(EdgePinned, BlendByTheMaskAndAMovedSelection) {
  // A uniform 100 gives 0 everywhere; weight 128 keeps half of the old value.
  Picture p(10, 6, 24);
  p.Fill(100);
  p.Select(2, 1, 5, 3, 128);
  ASSERT_TRUE(p.Img->EdgeSobel());
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 10; ++x) {
      const bool in = x >= 2 && x <= 5 && y >= 1 && y <= 3;
      ASSERT_EQ(p.Get(x, y, 2), in ? 50 : 100) << x << "," << y;
    }

  // The mask lies 3 right and 2 down of the image: mask (0..3, 0..2) covers image
  // (3..6, 2..4). Two separate areas make the vertical detector's box larger than
  // either; the pixels of the box outside them keep their value.
  for (const char* name : {"vertical", "sobel"}) {
    Picture q = Grey(12, 8, [](int32_t x, int32_t) { return x <= 5 ? 255 : 0; });
    q.Sel->SetLeft(3);
    q.Sel->SetTop(2);
    std::memset(q.Sel->Pointer(), 0, size_t(q.Sel->Stride()) * size_t(q.Sel->Height()));
    // Sets mask columns 0 to 3 in rows 0 to 2; the single byte after the loop is the second area.
    for (int32_t y = 0; y <= 2; ++y) std::memset(q.Sel->Pointer() + y * q.Sel->Stride(), 255, 4);
    q.Sel->Pointer()[4 * q.Sel->Stride() + 7] = 255;  // image (10, 6)
    q.Sel->SetUseDefaultSetting(false);
    // The mask bytes were written through the pointer, so the region is updated from them before
    // the image receives the selection.
    q.Sel->UpdateSelectionRegion();
    q.Img->SetSelection(q.Sel.get());
    const std::vector<uint8_t> before = q.Bytes();
    ASSERT_TRUE(Find(name).Run(*q.Img));
    for (int32_t y = 0; y < 8; ++y)
      for (int32_t x = 0; x < 12; ++x) {
        // Pixel (4, 5) shows the point of the two areas: it lies in the box around both but in
        // neither, so it keeps its 255 although the detector's own result there is 0.
        const bool in = (x >= 3 && x <= 6 && y >= 2 && y <= 4) || (x == 10 && y == 6);
        const int old = before[size_t(y * q.Img->Stride() + x)];
        const int edge = (x == 5 || x == 6) ? 255 : 0;
        ASSERT_EQ(q.Get(x, y), in ? edge : old) << name << " at " << x << "," << y;
      }
  }
}

TEST(EdgePinned, EmptySelectionIsRefusedWithTheCaption) {
  const std::string sobel = "不能完成\"\"索贝尔\"\"命令,因为所选区域是空的.";
  int characters = 0;
  // Counts characters and not bytes: UTF-8 continuation bytes have the top bits 10 and are
  // skipped, so a Chinese character of three bytes counts once.
  for (unsigned char c : sobel) characters += (c & 0xC0) != 0x80;
  EXPECT_EQ(characters, 24);
  for (const Detector& d : Detectors()) {
    // Cleared for each detector, so the count of one message below belongs to this run alone.
    test::MessageBoxes().Clear();
    Picture p(6, 4, 24);
    p.Set(1, 1, 90);
    p.Select(0, 0, 0, 0, 0);  // nothing selected
    Events ev;
    p.Img->AddListener(&ev);
    const std::vector<uint8_t> before = p.Bytes();
    EXPECT_FALSE(d.Run(*p.Img)) << d.Name;
    EXPECT_TRUE(ev.entries.empty()) << d.Name;
    EXPECT_EQ(p.Bytes(), before) << d.Name;
    ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u) << d.Name;
    const MessageBox::Request& r = test::MessageBoxes().Shown[0];
    EXPECT_EQ(r.Prompt, "不能完成\"\"" + std::string(d.Caption) + "\"\"命令,因为所选区域是空的.");
    EXPECT_EQ(r.Title, MessageBox::kDefaultTitle);
    EXPECT_EQ(r.CheckText, "");
    EXPECT_EQ(r.IconId, 0);
  }
}

TEST(EdgePinned, EventsAndOtherFormats) {
  for (const Detector& d : Detectors()) {
    Picture p(5, 5, 32);
    Events ev;
    p.Img->AddListener(&ev);
    ASSERT_TRUE(d.Run(*p.Img));
    ASSERT_EQ(ev.entries.size(), 2u) << d.Name;
    EXPECT_TRUE(ev.entries[0].start);
    for (const auto& e : ev.entries) {
      EXPECT_EQ(e.name, d.Caption);
      EXPECT_EQ(e.kind, 0);
      EXPECT_EQ(e.info, "");
    }
    // An indexed image and the low-colour ones: a step with no change, and true.
    for (int32_t bits : {1, 4, 8, 16}) {
      Picture q(9, 5, bits);
      // An 8-bit picture is otherwise processed as grey, so the format has to be set to indexed
      // for it to be left alone.
      if (bits == 8) q.Img->SetPixelFormat(PixelFormat8bppIndexed);
      for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < q.Img->Stride(); ++x) q.Img->Pointer()[y * q.Img->Stride() + x] = uint8_t(x * 37 + y);
      const std::vector<uint8_t> before = q.Bytes();
      Events qe;
      q.Img->AddListener(&qe);
      EXPECT_TRUE(d.Run(*q.Img)) << d.Name << bits;
      EXPECT_EQ(q.Bytes(), before) << d.Name << bits;
      // Even without a change the run reports its start and its end, just as on a supported
      // format.
      EXPECT_EQ(qe.entries.size(), 2u) << d.Name << bits;
    }
  }
}

TEST(EdgePinned, TinyImagesInEveryFormat) {
  const std::vector<std::pair<int32_t, int32_t>> sizes = {{1, 1}, {1, 7}, {7, 1}, {2, 2}, {4, 4}};
  for (const Detector& d : Detectors()) {
    const bool black = std::string(d.Name) == "coarse" || std::string(d.Name) == "detail";
    for (const auto& [w, h] : sizes)
      for (int32_t bits : {8, 24, 32}) {
        Picture p(w, h, bits);
        // A uniform image has no edge, its border included; the delta functions see a
        // black border, so they get a black image.
        p.Fill(black ? 0 : 77);
        // Alpha is set after the fill to a value of its own, so the check below can tell kept
        // alpha from cleared alpha.
        if (bits == 32)
          for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) p.At(x, y)[3] = 99;
        ASSERT_TRUE(d.Run(*p.Img));
        for (int32_t y = 0; y < h; ++y)
          for (int32_t x = 0; x < w; ++x) {
            for (int c = 0; c < std::min(p.Bpp(), 3); ++c) ASSERT_EQ(p.Get(x, y, c), 0) << d.Name << w << "x" << h;
            if (bits == 32) {
              ASSERT_EQ(p.Get(x, y, 3), 99);
            }
          }
      }
  }
  // Radii larger than the image read only the black border.
  Picture big(3, 2, 8), small(3, 2, 8);
  big.Set(1, 1, 200);
  small.Set(1, 1, 200);
  // Pixels of a 3 x 2 picture are at most 2 apart, so radius 3 already reaches all of them. Equal
  // bytes at radius 5000 show that the extra weights add nothing and that the near ones do not
  // depend on the radius.
  ASSERT_TRUE(big.Img->EdgeDetail(1, 1, 5000));
  ASSERT_TRUE(small.Img->EdgeDetail(1, 1, 3));
  EXPECT_EQ(big.Bytes(), small.Bytes());
  // A negative radius is accepted as well; here only the return value is checked, not the pixels.
  ASSERT_TRUE(big.Img->EdgeCoarse(0.3, 3, 0.2, 2, -4));
  ASSERT_TRUE(big.Img->EdgeCoarse(0, 3, 0, 2, 2));  // frequency 0: the sine's limit
}

}  // namespace
