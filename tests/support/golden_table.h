#pragma once
// Golden tables for image operations: each row names an operation, its parameters,
// a fixture format and a selection, and pins a checksum of the result. A table run
// also checks that every parameter set has a row for every format and selection the
// operation accepts, so a new format or selection case cannot be left out silently.
//
// Filling a table: write one placeholder row per parameter set ({"Key", "a=1 b=2"}),
// run the test with TL_GOLDEN_PRINT=1 and paste the rows it prints. Rows whose result
// equals the untouched fixture, or that produce no image, are marked with a comment,
// which makes results that look wrong easy to spot before they are pinned.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "image/cimage.h"
#include "image/selection/cselection.h"

namespace golden {

// Every pixel format an image can have, in a fixed order.
enum Fmt : int32_t { Mono1, Pal4, Pal8, Grey8, Rgb555, Rgb24, Argb32, kFormatCount, kNoFormat = -1 };
using FormatSet = uint32_t;
constexpr FormatSet Bit(Fmt f) { return FormatSet(1) << f; }
constexpr FormatSet kAllFormats = (FormatSet(1) << kFormatCount) - 1;
// The formats the fills and gradients paint (others are left as they are).
constexpr FormatSet kPaintedFormats = Bit(Grey8) | Bit(Rgb24) | Bit(Argb32);

int32_t PixelFormatOf(Fmt f);
const char* NameOf(Fmt f);

// The standard selections: the whole image (the default state of a view's selection),
// a rectangle off the byte boundaries, an ellipse whose edge fades over a few pixels,
// and a selection without any selected pixel.
enum Sel : int32_t { Whole, Box, SoftEllipse, Empty, kSelectionCount };
using SelectionSet = uint32_t;
constexpr SelectionSet Bit(Sel s) { return SelectionSet(1) << s; }
constexpr SelectionSet kWholeOnly = Bit(Whole);
constexpr SelectionSet kAllSelections = (SelectionSet(1) << kSelectionCount) - 1;
const char* NameOf(Sel s);

// The fixture size: odd width (a partial last byte for 1 and 4 bits, padding for the
// others) and a height that is no multiple of a dither tile.
constexpr int32_t kFixtureWidth = 13, kFixtureHeight = 9;

// A small deterministic image of the format: gradients with noise over every
// channel, 32-bit alpha from clear to opaque, indexed palettes with distinct colours
// (the 8-bit one with a transparent entry that the pixels use).
CImagePtr Fixture(Fmt f, int32_t width = kFixtureWidth, int32_t height = kFixtureHeight);

// Gives the image the selection (made in `sel` at the image's size).
void Select(CImage& img, CSelection& sel, Sel kind);

// FNV-1a over width, height, pixel format, the palette of 1- to 8-bit images (flags,
// count, entries) and the bytes that hold pixels (row padding and the unused bits
// of a partial last byte left out). No image gives 0.
uint32_t Checksum(const CImage* img);
inline uint32_t Checksum(const CImagePtr& img) { return Checksum(img.get()); }

// The parameters of a row: "name=value" pairs split by spaces; a value is a decimal or
// 0x-hex integer, or a comma list of them (floats for Floats). The row's pairs stand
// over the operation's defaults. A name (given or defaulted) the operation does not read
// is reported, so a misspelt parameter cannot pass unnoticed.
class Params {
 public:
  explicit Params(const std::string& text, const std::string& defaults = "");
  int32_t Int(const std::string& name) const;
  bool Bool(const std::string& name) const { return Int(name) != 0; }
  std::vector<int32_t> Ints(const std::string& name) const;
  std::vector<float> Floats(const std::string& name) const;
  std::vector<uint32_t> Colours(const std::string& name) const;
  // Names given but never read; empty when the text could be parsed and all were used.
  std::vector<std::string> Unread() const;
  const std::string& Error() const { return error_; }

 private:
  const std::string& Raw(const std::string& name) const;
  void Parse(const std::string& text, bool isDefault);
  std::map<std::string, std::string> values_;
  mutable std::set<std::string> read_;
  std::string error_;
};

// Applies the operation to `img` (a clone of the fixture carrying the selection); an
// operation that makes a new image puts it in `img` (nullptr when it gives none).
using Apply = std::function<void(CImagePtr& img, const Params& p)>;

struct Operation {
  const char* key;
  FormatSet formats;
  SelectionSet selections;
  Apply apply;
  const char* defaults = "";  // parameters a row need not give
};

struct Row {
  const char* key;
  const char* params;
  Fmt format = kNoFormat;  // kNoFormat: a parameter set still without expected values
  Sel selection = Whole;
  uint32_t checksum = 0;
};

// The checksum of one case.
uint32_t Run(const Operation& op, const std::string& params, Fmt format, Sel selection);

// Checks every row against its operation, and that each parameter set of the table
// has exactly one row per accepted format and selection. With TL_GOLDEN_PRINT set it
// prints the full rows of the table instead and fails nothing.
void RunTable(const std::vector<Operation>& ops, const std::vector<Row>& rows);

}  // namespace golden
