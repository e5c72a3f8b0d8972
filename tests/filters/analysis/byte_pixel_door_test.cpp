// The binarisations and thinnings walk one byte a pixel: a 1-bit or 4-bit picture is
// refused with a message, untouched and without events (its rows hold fewer bytes than
// pixels, so a pass over them would write past the rows).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "filters/analysis/edge_test_support.h"

namespace {

using edgetest::Events;
using edgetest::Picture;

TEST(BytePixelDoor, DepthsBelowAByteAreRefusedUntouched) {
  struct Op {
    const char* Caption;
    std::function<bool(CImage&)> Run;
  };
  const std::vector<Op> ops = {
      {"大律法", [](CImage& i) { return i.BinaryzationByOTSU(); }},
      {"Bernsen二值化", [](CImage& i) { return i.BinaryzationByBernsen(2, 2, 15); }},
      {"Wellner自适应二值化", [](CImage& i) { return i.BinaryzationByWellneradaptiveThreshold(4, 15); }},
      {"清除孤点", [](CImage& i) { return i.BinaryzationClearIsolatePoint(2, 2); }},
      {"基于索引表的细化", [](CImage& i) { return i.BinaryzationThinByIndexTable(); }},
      {"Hilditch细化", [](CImage& i) { return i.BinaryzationThinHilditch(); }},
      {"中轴变换", [](CImage& i) { return i.BinaryzationMAT(); }},
  };
  for (const int bits : {1, 4}) {
    for (const Op& op : ops) {
      SCOPED_TRACE(std::string(op.Caption) + " on " + std::to_string(bits) + " bits");
      Picture p(37, 9, bits);
      const size_t bytes = size_t(p.Img->Stride()) * size_t(p.Img->Height());
      for (size_t i = 0; i < bytes; ++i) p.Img->Pointer()[i] = uint8_t(i * 37 + 11);
      const std::vector<uint8_t> before = p.Bytes();
      Events log;
      p.Img->AddListener(&log);
      test::MessageBoxes().Clear();
      EXPECT_FALSE(op.Run(*p.Img));
      p.Img->RemoveListener(&log);
      EXPECT_EQ(p.Bytes(), before);
      EXPECT_TRUE(log.entries.empty());
      ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
      EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt,
                std::string("不能完成\"\"") + op.Caption + "\"\"命令,因为它不能用于1位或4位的图像.");
    }
  }
}

}  // namespace
