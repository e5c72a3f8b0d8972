#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "image/cimage.h"
#include "image/image_events.h"
#include "image/selection/cselection.h"
#include "support/recording_message_box.h"

namespace blurtest {

// Records an image's start and end events.
struct Events : IImageEvents {
  struct Entry {
    bool Start;
    bool Inner;
    std::string Name;
    int32_t Kind;
    std::string Info;
  };
  std::vector<Entry> Entries;
  void ProgressStart(bool inner, const std::string& name, int32_t kind) override {
    Entries.push_back({true, inner, name, kind, ""});
  }
  void ProgressEnd(bool inner, const std::string& name, int32_t kind, const std::string& info) override {
    Entries.push_back({false, inner, name, kind, info});
  }
  // The steps a document view would record: end events of outer operations.
  int Steps() const {
    int n = 0;
    for (const Entry& e : Entries) n += !e.Start && !e.Inner;
    return n;
  }
};

// An image with its selection (the whole image until Select) and an event log.
struct Canvas {
  CImage Img;
  CSelection Sel;
  Events Log;
  Canvas(int32_t w, int32_t h, int32_t bits) {
    EXPECT_TRUE(Img.CreateNewImage(w, h, bits, 0));
    EXPECT_TRUE(Sel.CreateNewSelection(w, h));
    Img.SetSelection(&Sel);
    Img.AddListener(&Log);
    test::MessageBoxes().Clear();
  }
  ~Canvas() { Img.RemoveListener(&Log); }
  int32_t Bpp() const {
    switch (Img.PixelFormat()) {
      case PixelFormat32bppARGB: return 4;
      case PixelFormat24bppRGB: return 3;
      case PixelFormat16bppRGB555: case PixelFormat16bppRGB565: case PixelFormat16bppARGB1555: return 2;
      default: return 1;
    }
  }
  uint8_t* At(int32_t x, int32_t y) { return Img.Pointer() + int64_t(y) * Img.Stride() + int64_t(x) * Bpp(); }
  // Pixels from a deterministic generator; on 32-bit images alpha ranges over clear
  // blocks, partial and opaque values.
  void Noise(uint32_t seed) {
    uint32_t s = seed * 2654435761u + 1;
    for (int32_t y = 0; y < Img.Height(); ++y)
      for (int32_t x = 0; x < Img.Width(); ++x) {
        uint8_t* p = At(x, y);
        for (int32_t c = 0; c < Bpp(); ++c) {
          s = s * 1664525u + 1013904223u;
          p[c] = uint8_t(s >> 24);
        }
        if (Bpp() == 4 && (x / 4 + y / 3) % 5 == 0) p[3] = 0;
        if (Bpp() == 4 && (x / 5 + y / 2) % 4 == 1) p[3] = 255;
      }
  }
  // Every byte of the pixel block, padding included, from a fixed pattern: a picture
  // of any format, also those no filter has a path for.
  void RawPattern() {
    for (int32_t y = 0; y < Img.Height(); ++y)
      for (int32_t x = 0; x < Img.Stride(); ++x) Img.Pointer()[y * Img.Stride() + x] = uint8_t(x * 31 + y * 7);
  }
  // Mask bytes m(x, y) from `mask` (0 = not selected), out of the default state.
  template <class MaskFn>
  void Select(MaskFn mask) {
    for (int32_t y = 0; y < Sel.Height(); ++y)
      for (int32_t x = 0; x < Sel.Width(); ++x) Sel.Pointer()[y * Sel.Stride() + x] = uint8_t(mask(x, y));
    Sel.SetUseDefaultSetting(false);
    Sel.UpdateSelectionRegion();
    Img.SetSelection(&Sel);
  }
  // The whole pixel block, row padding included (no operation may touch it).
  std::vector<uint8_t> Bytes() const {
    return std::vector<uint8_t>(Img.Pointer(), Img.Pointer() + int64_t(Img.Stride()) * Img.Height());
  }
};

}  // namespace blurtest
