#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "image/cimage.h"
#include "image/selection/cselection.h"
#include "image/image_events.h"
#include "support/recording_message_box.h"

namespace painttest {

// Records an image's start and end events.
struct Events : IImageEvents {
  struct Entry { bool start; bool inner; std::string name; int32_t kind; };
  std::vector<Entry> entries;
  void ProgressStart(bool inner, const std::string& name, int32_t kind) override {
    entries.push_back({true, inner, name, kind});
  }
  void ProgressEnd(bool inner, const std::string& name, int32_t kind, const std::string&) override {
    entries.push_back({false, inner, name, kind});
  }
};

// An image of one format with its selection (the whole image until Select is called)
// and an event log.
struct Canvas {
  Canvas(int32_t w, int32_t h, int bits) {
    EXPECT_TRUE(img.CreateNewImage(w, h, bits, 0));
    EXPECT_TRUE(sel.CreateNewSelection(w, h));
    img.SetSelection(&sel);
    img.AddListener(&events);
    test::MessageBoxes().Clear();
  }
  ~Canvas() { img.RemoveListener(&events); }
  int Bpp() const { return img.PixelFormat() == PixelFormat8bppGray ? 1 : img.Stride() / img.Width() >= 4 ? 4 : 3; }
  uint8_t* At(int32_t x, int32_t y) { return img.Pointer() + int64_t(y) * img.Stride() + int64_t(x) * Bpp(); }
  void FillAll(std::initializer_list<uint8_t> pixel) {
    for (int32_t y = 0; y < img.Height(); ++y)
      for (int32_t x = 0; x < img.Width(); ++x) std::copy(pixel.begin(), pixel.end(), At(x, y));
  }
  // Mask value `m` on the inclusive rectangle, nothing elsewhere.
  void Select(int32_t l, int32_t t, int32_t r, int32_t b, uint8_t m = 255) {
    for (int32_t y = 0; y < sel.Height(); ++y) std::memset(sel.Pointer() + y * sel.Stride(), 0, size_t(sel.Width()));
    for (int32_t y = t; y <= b; ++y) std::memset(sel.Pointer() + y * sel.Stride() + l, m, size_t(r - l + 1));
    sel.SetUseDefaultSetting(false);
    sel.UpdateSelectionRegion();
    img.SetSelection(&sel);
  }
  // The selection moved wholly off the image.
  void SelectNothing() {
    Select(0, 0, 0, 0);
    sel.SetLeft(img.Width() + 10);
    img.SetSelection(&sel);
  }
  std::vector<uint8_t> Bytes() const {
    return std::vector<uint8_t>(img.Pointer(), img.Pointer() + int64_t(img.Stride()) * img.Height());
  }
  // One step with this caption: start then end, kind 0, the same inner flag.
  void ExpectOneStep(const std::string& caption) const {
    ASSERT_EQ(events.entries.size(), 2u);
    EXPECT_TRUE(events.entries[0].start);
    EXPECT_FALSE(events.entries[1].start);
    for (const auto& e : events.entries) {
      EXPECT_EQ(e.name, caption);
      EXPECT_EQ(e.kind, 0);
      EXPECT_EQ(e.inner, img.InnerCall());
    }
  }
  CImage img;
  CSelection sel;
  Events events;
};

}  // namespace painttest
