/*
 * Gives tests pictures to run edge detectors on, a recorder for progress events, and a table of
 * the detectors with a reader for their stored bytes. A Picture owns an image and the selection
 * attached to it, so one object carries both the pixels and the mask. Grey builds one from a
 * function of x and y. Detectors wraps each filter as a call on a CImage, so one loop can run them
 * all, and the Name of an entry, given to Fixture, leads to its file.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "image/cimage.h"
#include "image/image_events.h"
#include "image/selection/cselection.h"
#include "support/recording_message_box.h"

namespace edgetest {

// An image with its selection attached (the default state: everything selected).
struct Picture {
  CImagePtr Img = CImage::New();
  // Held by pointer, so moving a Picture, as a return by value may do, keeps the address that Img
  // was given in SetSelection.
  std::unique_ptr<CSelection> Sel = std::make_unique<CSelection>();

  Picture(int32_t w, int32_t h, int32_t bits) {
    // EXPECT rather than ASSERT, because ASSERT returns from the function and cannot be used in a
    // constructor; after a failure construction carries on.
    EXPECT_TRUE(Img->CreateNewImage(w, h, bits, 0));
    EXPECT_TRUE(Sel->CreateNewSelection(w, h));
    Img->SetSelection(Sel.get());
  }
  int32_t Bpp() const {
    return Img->PixelFormat() == PixelFormat32bppARGB ? 4 : (Img->PixelFormat() == PixelFormat24bppRGB ? 3 : 1);
  }
  // Rows are Stride bytes apart, not Width times Bpp: with 3 bytes a pixel and a stride of 16,
  // pixel (2, 1) starts at 16 + 6 = 22.
  uint8_t* At(int32_t x, int32_t y) const { return Img->Pointer() + int64_t(y) * Img->Stride() + int64_t(x) * Bpp(); }
  // Sets every colour channel of a pixel to v.
  void Set(int32_t x, int32_t y, int v) const {
    // Stops at three channels, so the fourth byte of a 32-bit pixel keeps its value. The cast
    // wraps: 256 is stored as 0.
    for (int c = 0; c < std::min(Bpp(), 3); ++c) At(x, y)[c] = uint8_t(v);
  }
  int Get(int32_t x, int32_t y, int c = 0) const { return At(x, y)[c]; }
  void Fill(int v) const {
    for (int32_t y = 0; y < Img->Height(); ++y)
      for (int32_t x = 0; x < Img->Width(); ++x) Set(x, y, v);
  }
  // Selects the mask rectangle (inclusive) with weight m, the rest unselected.
  void Select(int32_t l, int32_t t, int32_t r, int32_t b, uint8_t m = 255) const {
    std::memset(Sel->Pointer(), 0, size_t(Sel->Stride()) * size_t(Sel->Height()));
    // Both ends count: l = 2 and r = 4 set 3 bytes a row. The rectangle must lie inside the mask,
    // since nothing is clipped here.
    for (int32_t y = t; y <= b; ++y) std::memset(Sel->Pointer() + y * Sel->Stride() + l, m, size_t(r - l + 1));
    Sel->SetUseDefaultSetting(false);
    Sel->UpdateSelectionRegion();
    Img->SetSelection(Sel.get());
  }
  std::vector<uint8_t> Bytes() const {
    // Copies whole strides, so comparing two results also compares the padding at the row ends.
    return std::vector<uint8_t>(Img->Pointer(), Img->Pointer() + size_t(Img->Stride()) * size_t(Img->Height()));
  }
};

// A grey image with value(x, y) at each pixel.
inline Picture Grey(int32_t w, int32_t h, const std::function<int(int32_t, int32_t)>& value) {
  Picture p(w, h, 8);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) p.Set(x, y, value(x, y));
  return p;
}

// Start and end events of an image.
struct Events : IImageEvents {
  struct Entry { bool start; std::string name; int32_t kind; std::string info; };
  std::vector<Entry> entries;
  void ProgressStart(bool, const std::string& name, int32_t kind) override { entries.push_back({true, name, kind, ""}); }
  void ProgressEnd(bool, const std::string& name, int32_t kind, const std::string& info) override {
    entries.push_back({false, name, kind, info});
  }
};

// One detector as the menu calls it.
struct Detector {
  const char* Name;     // also the fixture's file name
  const char* Caption;
  std::function<bool(CImage&)> Run;
};

// Built at the first call and shared afterwards. The two Laplacian entries have the same Caption,
// so only Name tells them apart.
inline const std::vector<Detector>& Detectors() {
  static const std::vector<Detector> all = {
      {"laplacian", "拉普拉斯", [](CImage& i) { return i.EdgeLaplacian(false); }},
      {"laplacian_enhanced", "拉普拉斯", [](CImage& i) { return i.EdgeLaplacian(true); }},
      {"gauss_laplacian", "高斯拉普拉斯", [](CImage& i) { return i.EdgeGaussLaplacian(); }},
      {"prewitt", "蒲瑞维特", [](CImage& i) { return i.EdgePrewitt(); }},
      {"sobel", "索贝尔", [](CImage& i) { return i.EdgeSobel(); }},
      {"roberts", "罗伯特", [](CImage& i) { return i.EdgeRoberts(); }},
      {"kirsch", "Kirsch", [](CImage& i) { return i.EdgeKirsch(); }},
      {"robinson", "Robinson", [](CImage& i) { return i.EdgeRobinson(); }},
      {"difference", "Difference", [](CImage& i) { return i.EdgeDifference(); }},
      {"homogenity", "Homogenity", [](CImage& i) { return i.EdgeHomogenity(); }},
      {"horizontal", "水平检测", [](CImage& i) { return i.EdgeHorizontal(); }},
      {"vertical", "垂直检测", [](CImage& i) { return i.EdgeVertical(); }},
      {"nevitia", "Nevitia", [](CImage& i) { return i.EdgeNevitia(); }},
      {"coarse", "粗分δ函数", [](CImage& i) { return i.EdgeCoarse(0.3, 3, 0.2, 2, 2); }},
      {"detail", "细分δ函数", [](CImage& i) { return i.EdgeDetail(1, 1, 2); }},
  };
  return all;
}

// A missing file fails the running test but does not stop it; the result is then an empty vector.
inline std::vector<uint8_t> Fixture(const std::string& name) {
  std::ifstream f(std::string(TL_FIXTURES_DIR) + "/edges/" + name + ".bin", std::ios::binary);
  EXPECT_TRUE(f.good()) << name;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

}  // namespace edgetest
