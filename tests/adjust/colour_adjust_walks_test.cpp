// The colour adjustments over their walks: bytes identical at any thread count, a
// 1 x 1 image, selections outside the image and the refusal of an empty one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "colour_adjust_test_helpers.h"
#include "image/ops/operation_frame.h"
#include "image/ops/thread_pool.h"

namespace {

using namespace adjust_test;

struct NamedOp {
  // Must match the adjustment's own caption exactly, because the refusal test builds the expected
  // message from it.
  const char* Caption;
  std::function<bool(CImage&)> Run;
};

// Operations added here run through all the tests of this file. Each needs settings that are valid
// for 24-bit and 32-bit pictures.
std::vector<NamedOp> ColourOps() {
  CImage::SelectiveColorValues v{};
  // The values run -30, -17, -4, 9, 22, -26 and so on within -30..30. The finished array is copied
  // into its lambda, which outlives this function.
  for (size_t k = 0; k < v.size(); ++k) v[k] = int32_t(k * 13 % 61) - 30;
  return {
      {"色相/饱和度", [](CImage& i) { return i.AdjustHLS(-75, 35, -20, false); }},
      {"色彩平衡", [](CImage& i) { return i.ColorBalance(30, -20, 10, -40, 50, 0, 20, -10, -60, true); }},
      {"黑白", [](CImage& i) { return i.BlackAndWhite(-50, 120, 40, 200, -100, 80, true, 222, 40); }},
      {"通道混合器", [](CImage& i) { return i.ChannelMixer(60, 30, 10, -5, 20, 80, 0, 3, -20, 40, 90, 7); }},
      {"渐变映射", [](CImage& i) {
         return i.GradientMap({int32_t(0xFF203040), int32_t(0xFFE0A010), -1}, {0.f, 0.4f, 1.f}, false, true);
       }},
      {"可选颜色", [v](CImage& i) { return i.SelectiveColor(v, false); }},
  };
}

// The multiplication is done in unsigned arithmetic and wraps; the shift keeps the top byte.
uint8_t Noise(int32_t x, int32_t y, int32_t i) { return uint8_t((x * 7919 + y * 104729 + i * 613) * 2654435761u >> 24); }

class ColourAdjustWalks : public ::testing::Test {
 protected:
  // Runs even when an ASSERT leaves the test early, so a thread count set by one test does not
  // reach the next one.
  void TearDown() override { ThreadPool::SetThreadCount(0); }
};

TEST_F(ColourAdjustWalks, BytesAreTheSameOnOneThreadAndOnMany) {
  for (const NamedOp& op : ColourOps())
    for (bool feathered : {false, true}) {
      // Holds two snapshots: index 0 from one thread, index 1 from four. Each run starts from a
      // newly made, identical picture.
      std::vector<Snapshot> results;
      for (int32_t threads : {1, 4}) {
        ThreadPool::SetThreadCount(threads);
        CImage img;
        ASSERT_TRUE(Make(img, PixelFormat32bppARGB, 301, 257, Noise));
        Selected sel(img);
        // Bands of six rows with one free row between them. The mask byte is the band's first row,
        // 5 to 243, so no pixel is fully selected and every band is blended.
        if (feathered)
          for (int32_t y = 5; y < 250; y += 7) sel.Select(img, 3, y, 290, y + 5, uint8_t(y));
        ASSERT_TRUE(op.Run(img));
        results.push_back(Take(img));
        img.SetSelection(nullptr);
      }
      EXPECT_EQ(results[0], results[1]) << op.Caption << (feathered ? " feathered" : "");
    }
}

TEST_F(ColourAdjustWalks, OnePixelImagesAndSelectionsBesideTheImage) {
  for (const NamedOp& op : ColourOps()) {
    CImage one;
    ASSERT_TRUE(Make(one, PixelFormat24bppRGB, 1, 1, [](int32_t, int32_t, int32_t i) { return uint8_t(60 + i * 50); }));
    Selected sel(one);
    // Only success is checked here: the point is that the walk copes with a single pixel, not
    // which colour comes out.
    EXPECT_TRUE(op.Run(one)) << op.Caption;
    one.SetSelection(nullptr);

    // A mask larger than the image, selected only beyond its right edge: the walk is
    // clipped to the image and nothing changes.
    CImage img;
    ASSERT_TRUE(Make(img, PixelFormat24bppRGB, 8, 4, Noise));
    CSelection wide;
    ASSERT_TRUE(wide.CreateNewSelection(20, 4));
    for (int32_t y = 0; y < 4; ++y)
      for (int32_t x = 12; x < 20; ++x) wide.Pointer()[y * wide.Stride() + x] = 255;
    // The mask bytes were written straight into the buffer, so the region is updated from them
    // before the image receives the selection.
    wide.SetUseDefaultSetting(false);
    wide.UpdateSelectionRegion();
    img.SetSelection(&wide);
    const Snapshot before = Take(img);
    // If the image already counts this selection as empty, the operation would be refused, which
    // the next test covers. Only the other case must succeed and change nothing.
    if (!img.IsSelectionEmpty()) {
      EXPECT_TRUE(op.Run(img)) << op.Caption;
      EXPECT_EQ(Take(img), before) << op.Caption;
    }
    // The image was given the address of wide, which is destroyed before img, so it is detached
    // first.
    img.SetSelection(nullptr);
  }
}

TEST_F(ColourAdjustWalks, AnEmptySelectionIsRefusedWithTheCaption) {
  for (const NamedOp& op : ColourOps()) {
    CImage img;
    ASSERT_TRUE(Make(img, PixelFormat24bppRGB, 6, 3, Noise));
    Selected sel(img);
    sel.Select(img, 0, 0, 0, 0, 0);  // a mask with nothing in it
    // The list of shown boxes is shared by all operations. Clearing it makes the count of one
    // below belong to this operation alone.
    test::MessageBoxes().Clear();
    EventLog log;
    img.AddListener(&log);
    const Snapshot before = Take(img);
    EXPECT_FALSE(op.Run(img)) << op.Caption;
    EXPECT_EQ(Take(img), before);
    // The refusal has to come before the step is announced, so listeners hear neither a start nor
    // an end.
    EXPECT_TRUE(log.Entries.empty()) << op.Caption;
    // Fatal on purpose: the next line reads element 0, which must exist.
    ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u) << op.Caption;
    EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt, EmptySelectionMessage(op.Caption));
    img.RemoveListener(&log);
    img.SetSelection(nullptr);
  }
}

}  // namespace
