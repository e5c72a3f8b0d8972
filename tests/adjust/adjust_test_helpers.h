#pragma once
// Pictures, selections and an event log for the adjustment tests.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "adjust/tone_table.h"
#include "image/cimage.h"
#include "image/image_events.h"
#include "image/pixel_format.h"
#include "image/selection/cselection.h"
#include "support/recording_message_box.h"

namespace adjust_test {

struct EventLog : IImageEvents {
  struct Entry {
    bool Start;
    bool Inner;
    std::string Name;
    int32_t Kind;
  };
  std::vector<Entry> Entries;
  void ProgressStart(bool inner, const std::string& name, int32_t kind) override {
    Entries.push_back({true, inner, name, kind});
  }
  void ProgressEnd(bool inner, const std::string& name, int32_t kind, const std::string&) override {
    Entries.push_back({false, inner, name, kind});
  }
  // "+name" for outer starts, "-name" for outer ends, inner events in brackets.
  std::string Script() const {
    std::string s;
    for (const Entry& e : Entries) {
      if (!s.empty()) s.append(" ");
      if (e.Inner) s.append("(");
      s.append(e.Start ? "+" : "-");
      s.append(e.Name);
      if (e.Inner) s.append(")");
    }
    return s;
  }
};

// Pixel bytes of every row (padding included) and, for indexed images, the palette
// entries (the only images whose palette means anything).
struct Snapshot {
  std::vector<uint8_t> Bytes;
  std::vector<uint32_t> Palette;
  bool operator==(const Snapshot&) const = default;
};
inline Snapshot Take(const CImage& img) {
  Snapshot s;
  s.Bytes.assign(img.Pointer(), img.Pointer() + size_t(img.Stride()) * size_t(img.Height()));
  const int32_t f = img.PixelFormat();
  if (f == PixelFormat1bppIndexed || f == PixelFormat4bppIndexed || f == PixelFormat8bppIndexed)
    s.Palette.assign(img.Palette().Entries, img.Palette().Entries + 256);
  return s;
}

// An image of a format code whose every pixel byte is byteAt(x, y, i) (i the byte of
// the pixel; for 1- and 4-bit images the whole byte of the row at x). Grey images are
// 8-bit pictures with the grey code.
inline bool Make(CImage& img, int32_t format, int32_t w, int32_t h,
                 const std::function<uint8_t(int32_t, int32_t, int32_t)>& byteAt) {
  int32_t bits = 24, bpp = 3;
  switch (format) {
    case PixelFormat1bppIndexed: bits = 1; bpp = 0; break;
    case PixelFormat4bppIndexed: bits = 4; bpp = 0; break;
    case PixelFormat8bppIndexed:
    case PixelFormat8bppGray: bits = 8; bpp = 1; break;
    case PixelFormat32bppARGB: bits = 32; bpp = 4; break;
    default: break;
  }
  if (!img.CreateNewImage(w, h, bits, 0)) return false;
  img.SetPixelFormat(format);
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* row = img.Pointer() + int64_t(y) * img.Stride();
    if (bpp == 0) {
      for (int32_t x = 0; x < img.Stride(); ++x) row[x] = byteAt(x, y, 0);
    } else {
      for (int32_t x = 0; x < w; ++x)
        for (int32_t i = 0; i < bpp; ++i) row[x * bpp + i] = byteAt(x, y, i);
    }
  }
  return true;
}

// A palette of `count` entries, entry i = (i * 16 + 3, 255 - i * 9, i * 5) with alpha
// 0xF0 (so an alpha change shows).
inline ColorPalette TestPalette(uint32_t count) {
  ColorPalette p;
  p.Count = count;
  p.Flags = 0;
  for (uint32_t i = 0; i < 256; ++i)
    p.Entries[i] = 0xF0000000u | ((i * 16 + 3) & 255) << 16 | ((255 - i * 9) & 255) << 8 | ((i * 5) & 255);
  return p;
}

// A selection of one image: nothing selected until Select marks rectangles.
struct Selected {
  CSelection Sel;
  explicit Selected(CImage& img) {
    EXPECT_TRUE(Sel.CreateNewSelection(img.Width(), img.Height()));
    img.SetSelection(&Sel);
  }
  void Select(CImage& img, int32_t l, int32_t t, int32_t r, int32_t b, uint8_t value = 255) {
    for (int32_t y = t; y <= b; ++y) std::memset(Sel.Pointer() + y * Sel.Stride() + l, value, size_t(r - l + 1));
    Sel.SetUseDefaultSetting(false);
    Sel.UpdateSelectionRegion();
    img.SetSelection(&Sel);
  }
};

}  // namespace adjust_test
