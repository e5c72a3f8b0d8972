#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "image/cimage.h"
#include "image/image_events.h"
#include "image/utility_pixel.h"

namespace modetest {

// Records the start and end events of an image.
struct Events : IImageEvents {
  struct Entry { bool start; bool inner; std::string name; int32_t kind; std::string info; };
  std::vector<Entry> entries;
  void ProgressStart(bool inner, const std::string& name, int32_t kind) override {
    entries.push_back({true, inner, name, kind, ""});
  }
  void ProgressEnd(bool inner, const std::string& name, int32_t kind, const std::string& info) override {
    entries.push_back({false, inner, name, kind, info});
  }
};

// One mode change: a start and an end of kind 2 with the caption and no info.
inline void ExpectOneModeStep(const Events& ev, const std::string& caption) {
  ASSERT_EQ(ev.entries.size(), 2u);
  EXPECT_TRUE(ev.entries[0].start);
  EXPECT_FALSE(ev.entries[1].start);
  for (const Events::Entry& e : ev.entries) {
    EXPECT_EQ(e.name, caption);
    EXPECT_EQ(e.kind, 2);
    EXPECT_EQ(e.info, "");
  }
}

inline CImagePtr Make(int32_t w, int32_t h, int bits) {
  CImagePtr img = CImage::New();
  EXPECT_TRUE(img->CreateNewImage(w, h, bits, 0));
  return img;
}

inline uint8_t* At(const CImage& img, int32_t x, int32_t y, int bpp) {
  return img.Pointer() + int64_t(y) * img.Stride() + int64_t(x) * bpp;
}

inline void SetBgra(CImage& img, int32_t x, int32_t y, int b, int g, int r, int a) {
  uint8_t* p = At(img, x, y, 4);
  p[0] = uint8_t(b); p[1] = uint8_t(g); p[2] = uint8_t(r); p[3] = uint8_t(a);
}
inline void SetBgr(CImage& img, int32_t x, int32_t y, int b, int g, int r) {
  uint8_t* p = At(img, x, y, 3);
  p[0] = uint8_t(b); p[1] = uint8_t(g); p[2] = uint8_t(r);
}

// A palette record with the given ARGB entries.
inline ColorPalette PaletteOf(const std::vector<uint32_t>& entries, uint32_t flags = 0) {
  ColorPalette p;
  p.Flags = flags;
  p.Count = uint32_t(entries.size());
  for (size_t i = 0; i < entries.size() && i < 256; ++i) p.Entries[i] = entries[i];
  return p;
}

// Gives an image the file properties a loaded document has, to see that they stay.
inline void GiveFileProperties(CImage& img) {
  img.SetFileName("/tmp/照片.png");
  img.SetResolution(300.0f);
  img.SetPropertyBuffer({1, 2, 3});
  img.SetPropertyCount(1);
}
inline void ExpectFileProperties(const CImage& img) {
  EXPECT_EQ(img.FileName(), "/tmp/照片.png");
  EXPECT_EQ(img.Resolution(), 300.0f);
  EXPECT_EQ(img.GetPropertyBuffer(), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(img.PropertyCount(), 1);
}

}  // namespace modetest
