// Operations whose working memory cannot be had refuse with the out-of-memory message and
// leave the picture as it was; their end event tells the document view to record nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "filters/blur_fixture.h"
#include "image/cimage.h"
#include "image/ops/operation_frame.h"
#include "image/selection/cselection.h"
#include "support/address_limit.h"
#include "support/recording_message_box.h"

namespace {

// A 20000 x 20000 colour picture under a 2 GB address limit: each blur's copy of the
// pixels (another 1.2 GB) cannot be had. (The box blur's small radii, whose 16-bit sums
// work in place, need no copy: radius 10 takes one at every lane level.)
TEST(OutOfMemory, BlursOfAHugePictureRefuseAndKeepIt) {
  if (!test::AddressLimitAvailable()) GTEST_SKIP() << "no address limit under the sanitizers";
  struct Case {
    const char* Caption;
    std::function<bool(CImage&)> Run;
  };
  const std::vector<Case> cases = {
      {"高斯模糊", [](CImage& i) { return i.GaussianBlur(5); }},
      {"方框模糊", [](CImage& i) { return i.BoxBlur(10); }},
      {"表面模糊", [](CImage& i) { return i.SurfaceBlur(5, 20); }},
      {"运动模糊", [](CImage& i) { return i.MotionBlur(30, 10); }},
  };
  const bool limited = test::WithAddressLimit(2ull << 30, [&] {
    CImage img;
    ASSERT_TRUE(img.CreateNewImage(20000, 20000, 24, 0));
    CSelection whole;  // the default state: everything selected
    img.SetSelection(&whole);
    blurtest::Events log;
    img.AddListener(&log);
    const int32_t marks[][2] = {{0, 0}, {19999, 0}, {10000, 10000}, {0, 19999}, {19999, 19999}};
    for (const auto& m : marks) img.Pointer()[int64_t(m[1]) * img.Stride() + m[0] * 3] = 200;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.Caption);
      test::MessageBoxes().Clear();
      log.Entries.clear();
      EXPECT_FALSE(c.Run(img));
      ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
      EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt,
                std::string("不能完成\"\"") + c.Caption + "\"\"命令,因为内存不足.");
      ASSERT_EQ(log.Entries.size(), 2u);
      EXPECT_EQ(log.Entries[1].Kind, kRefusedChange) << "nothing to record";
      for (const auto& m : marks) {
        const uint8_t* p = img.Pointer() + int64_t(m[1]) * img.Stride() + m[0] * 3;
        EXPECT_EQ(p[0], 200);
        EXPECT_EQ(p[1], 0);
        EXPECT_EQ(p[2], 0);
      }
    }
    img.RemoveListener(&log);
  });
  if (!limited) GTEST_SKIP() << "the address space could not be limited";
}

// An inner call leaves the refusal to the operation that made it: the failure reaches
// the outer frame, which shows the one message and ends both as refused.
TEST(OutOfMemory, InnerCallsLeaveTheRefusalToTheirCaller) {
  CImage img;
  ASSERT_TRUE(img.CreateNewImage(4, 4, 24, 0));
  CSelection whole;
  img.SetSelection(&whole);
  blurtest::Events log;
  img.AddListener(&log);
  test::MessageBoxes().Clear();
  const bool result = RunOperation(img, "外层", ChangeKind::Pixels, [&](OperationScope&) {
    InnerCallScope inner(img);
    return RunOperation(img, "内层", ChangeKind::Pixels, [](OperationScope&) -> bool { throw std::bad_alloc(); });
  });
  EXPECT_FALSE(result);
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
  EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt, "不能完成\"\"外层\"\"命令,因为内存不足.");
  ASSERT_EQ(log.Entries.size(), 4u);
  EXPECT_EQ(log.Entries[2].Kind, kRefusedChange);
  EXPECT_EQ(log.Entries[3].Kind, kRefusedChange);
  EXPECT_FALSE(log.Entries[3].Inner);
  img.RemoveListener(&log);
}

}  // namespace
