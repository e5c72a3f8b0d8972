#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "format_test_support.h"
#include "platform/dc.h"
#include "platform/dib_section.h"
#include "platform/gp_bitmap.h"

class CImage;

// Pieces shared by the tests of the PNG, GIF and TIFF readers and writers.
namespace library_formats_test {

using formats_test::Bytes;

// The pixels as R, G, B, A with the palette's own alpha for palette images (the
// common helper shows them opaque).
Bytes PaletteRgba(const CImage& img);

// Largest channel difference between two R, G, B, A pixel lists, where the colour of
// a pixel counts only while `expected` shows it (alpha above 0).
int VisibleDifference(const Bytes& seen, const Bytes& expected, size_t* where = nullptr);

// Damaged copies of a fixture (cut short, bits flipped, 32-bit fields set to extreme
// values anywhere in the first `headerBytes`) through load(path, img); `repair`, when
// given, mends each copy's checksums so the damage reaches past them. Each must be
// refused with no pixels left, or give a whole picture no larger than the file could
// hold; never a crash or an overrun (the sanitizer build checks that).
using Loader = std::function<bool(const std::string&, CImage&)>;
void Mutate(const std::string& fixture, int cases, uint32_t seed, size_t headerBytes, const Loader& load,
            const std::function<void(Bytes&)>& repair = nullptr);

// A 128 x 128 32-bit surface to preview on, cleared to 0.
struct PreviewSurface {
  PreviewSurface();
  std::unique_ptr<platform::DibSection> Section;
  platform::Dc Dc;
  platform::GpGraphics Graphics{&Dc};
  // Pixels that are no longer 0.
  int DrawnPixels() const;
};

// The bytes of a file written at `path` by `save`, after it was given `old` first.
struct SaveOutcome {
  bool Saved = false;
  Bytes After;
};
SaveOutcome SaveOver(const std::string& path, const Bytes& old, const std::function<bool(const std::string&)>& save);

}  // namespace library_formats_test
