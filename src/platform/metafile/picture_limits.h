#pragma once
#include <cstddef>
#include <cstdint>

// What a metafile may ask of the reader, measured by what it holds. A few records can
// name any size and repeat a full-page drawing thousands of times; these bounds keep
// the picture to what its bytes can plausibly describe and the drawing to a fixed
// amount of work, whatever the header claims.
namespace platform::metafile {

// A picture may have kFreePixels plus kPixelsPerFileByte for each byte of its file,
// and never more than a 32-bit section holds.
constexpr int64_t kFreePixels = int64_t(1) << 22;  // 2048 x 2048
constexpr int64_t kPixelsPerFileByte = 256;
bool PictureFits(int64_t width, int64_t height, size_t fileBytes);

// The drawing work the records of one file may ask for in all: kFreeWork and
// kWorkPerFileByte for each byte of the file, so that a small file cannot keep the
// reader busy while a large one gets the drawing its records really describe. The
// records after the one that would pass it are not drawn. A unit is about one pixel filled in the picture
// and in its coverage; the other kinds of work are weighed against that (measured on
// full-page drawings).
constexpr int64_t kFreeWork = int64_t(1) << 26;
constexpr int64_t kWorkPerFileByte = 2048;
int64_t DrawingBudget(size_t fileBytes);
constexpr double kThinLinePixelWork = 6;
constexpr double kWideLinePixelWork = 2;
constexpr double kEdgeRowWork = 4;      // a path edge crossing one row while filling
constexpr double kActiveEdgeWork = 4;   // times the square of a row's crossing edges
constexpr double kBlitPixelWork = 4;    // a pixel of a block transfer, gradient or flood
constexpr double kGlyphWork = 64;       // making one glyph's outline, per pixel of its height
constexpr double kCallWork = 64;        // setting up any drawing call

}  // namespace platform::metafile
