/*
 * Runs image operations on generated pictures and compares a checksum of each result with a stored
 * table. RunTable groups the rows by operation and parameter set, then walks the formats and
 * selections the operation accepts. For each case Run clones a cached fixture, attaches a
 * selection, applies the operation with its parsed parameters and hashes the outcome. Fixtures,
 * masks and hash must stay deterministic, since a change to any of them can invalidate stored
 * rows. In print mode the rows are written out instead of compared.
 */
#include "support/golden_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <utility>

#include "platform/pixel_access.h"
#include "support/recording_message_box.h"

namespace golden {

namespace {

// Fmt is the index into this table, so the entries must keep the order of its values. RowText
// prints the names as bare words in a table row, so they have to match the enumerators.
struct FormatInfo { int32_t code; int bits; const char* name; };
const FormatInfo kFormats[kFormatCount] = {
    {PixelFormat1bppIndexed, 1, "Mono1"},   {PixelFormat4bppIndexed, 4, "Pal4"},
    {PixelFormat8bppIndexed, 8, "Pal8"},    {PixelFormat8bppGray, 8, "Grey8"},
    {PixelFormat16bppRGB555, 16, "Rgb555"}, {PixelFormat24bppRGB, 24, "Rgb24"},
    {PixelFormat32bppARGB, 32, "Argb32"}};
const char* const kSelectionNames[kSelectionCount] = {"Whole", "Box", "SoftEllipse", "Empty"};

// A well-mixed hash of a pixel position: the noise of the fixtures.
uint32_t Mix(uint32_t x, uint32_t y, uint32_t salt) {
  // Unsigned arithmetic wraps by definition, so the noise is the same on every platform.
  uint32_t h = (x * 0x9E3779B1u) ^ ((y + 0x7F4A7C15u) * 0x85EBCA77u) ^ (salt * 0xC2B2AE3Du);
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

// A slope with noise of 0 to 31 on top. With steps 12 and 9, the pixel (3, 2) has the base 36 + 18
// = 54 and lands between 54 and 85; larger sums stop at 255 instead of wrapping to dark.
uint8_t Channel(int32_t x, int32_t y, uint32_t salt, int32_t stepX, int32_t stepY) {
  return uint8_t(std::min(255, x * stepX + y * stepY + int32_t(Mix(uint32_t(x), uint32_t(y), salt) & 31)));
}

// The 32-bit FNV-1a hash. Word feeds the low byte first by shifting, so the result does not depend
// on the byte order of the machine.
struct Fnv {
  uint32_t h = 2166136261u;
  void Byte(uint8_t b) { h = (h ^ b) * 16777619u; }
  void Word(uint32_t v) { for (int i = 0; i < 4; ++i) Byte(uint8_t(v >> (8 * i))); }
};

std::string Hex(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08Xu", v);
  return buf;
}

// Yields a line that can be pasted into a table as it stands. The parameters are not escaped, so
// they must hold no quotes or backslashes.
std::string RowText(const char* key, const std::string& params, Fmt f, Sel s, uint32_t checksum) {
  return std::string("{\"") + key + "\", \"" + params + "\", " + NameOf(f) + ", " + NameOf(s) + ", " +
         Hex(checksum) + "},";
}

// Built on first use and then shared by all later cases, so a caller that wants to change the
// picture must clone it.
const CImage& CachedFixture(Fmt f) {
  static CImagePtr fixtures[kFormatCount];
  if (!fixtures[f]) fixtures[f] = Fixture(f);
  return *fixtures[f];
}

// Unset, empty and "0" mean off; any other text turns printing on.
bool Printing() {
  const char* v = std::getenv("TL_GOLDEN_PRINT");
  return v && *v && std::strcmp(v, "0") != 0;
}

}  // namespace

int32_t PixelFormatOf(Fmt f) { return kFormats[f].code; }
// kNoFormat has no entry in the table, so it is caught before the lookup.
const char* NameOf(Fmt f) { return f >= 0 && f < kFormatCount ? kFormats[f].name : "kNoFormat"; }
const char* NameOf(Sel s) { return kSelectionNames[s]; }

CImagePtr Fixture(Fmt f, int32_t w, int32_t h) {
  const FormatInfo& info = kFormats[f];
  CImagePtr img = CImage::New();
  if (!img->CreateNewImage(w, h, info.bits, 0)) return nullptr;
  if (f == Pal4) {
    ColorPalette p;
    p.Count = 16;
    // Entry 1, for example, has red 83 + 20 = 103, green 45 + 7 = 52 and blue 255 - 17 = 238,
    // which is 0xFF6734EE.
    for (uint32_t i = 0; i < 16; ++i)
      p.Entries[i] = 0xFF000000u | (((i * 83u + 20u) & 255u) << 16) | (((i * 45u + 7u) & 255u) << 8) |
                     ((255u - i * 17u) & 255u);
    img->SetPalette(p);
  } else if (f == Pal8) {
    // Distinct colours (the red byte alone differs), entry 200 transparent as a
    // converted GIF has one.
    ColorPalette p;
    p.Count = 256;
    p.Flags = 1;
    // The factor 53 is odd, so i * 53 + 17 takes each value modulo 256 exactly once; an even
    // factor would repeat red bytes.
    for (uint32_t i = 0; i < 256; ++i)
      p.Entries[i] = (i == 200 ? 0u : 0xFF000000u) | (((i * 53u + 17u) & 255u) << 16) |
                     (((i * 97u + 5u) & 255u) << 8) | ((i * 29u + 101u) & 255u);
    img->SetPalette(p);
  }
  // The bit count alone cannot tell Pal8 from Grey8, as both have 8.
  img->SetPixelFormat(info.code);
  static const uint8_t kAlpha[9] = {255, 0, 128, 255, 64, 200, 255, 1, 254};
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* row = img->Pointer() + int64_t(y) * img->Stride();
    for (int32_t x = 0; x < w; ++x) {
      const uint32_t noise = Mix(uint32_t(x), uint32_t(y), 7);
      switch (f) {
        case Mono1: platform::WriteIndex(row, x, 1, ((x * x + 3 * y) % 5 < 2) ^ (noise >> 31)); break;
        case Pal4: platform::WriteIndex(row, x, 4, uint32_t(x + 3 * y + int32_t(noise & 3)) & 15u); break;
        // Plants the transparent entry on a regular pattern, such as (9, 1) where 9 + 2 = 11, so
        // that it surely occurs.
        case Pal8: row[x] = (x + 2 * y) % 11 == 0 ? 200 : uint8_t(x * 19 + y * 53 + int32_t(noise & 15)); break;
        case Grey8: row[x] = Channel(x, y, 1, 12, 9); break;
        case Rgb555: {
          const uint16_t v = platform::PackRgb555(Channel(x, y, 2, 10, 12), Channel(x, y, 3, 15, 5),
                                                  Channel(x, y, 4, 5, 20));
          // Copied bytewise because row is a byte pointer and need not be viewed as 16-bit values.
          std::memcpy(row + 2 * x, &v, 2);
          break;
        }
        case Rgb24:
        case Argb32: {
          uint8_t* p = row + x * (info.bits / 8);
          // Bytes lie in the order blue, green, red. Salts and steps are those of the Rgb555 case,
          // so these formats show the same picture at different depths.
          p[0] = Channel(x, y, 4, 5, 20);
          p[1] = Channel(x, y, 3, 15, 5);
          p[2] = Channel(x, y, 2, 10, 12);
          if (f == Argb32) p[3] = kAlpha[(x + y) % 9];
          break;
        }
        default: break;
      }
    }
  }
  // Noise alone does not promise the extremes, so the first and last pixels are set to make the
  // grey picture span exactly 0 to 255.
  if (f == Grey8) {
    img->Pointer()[0] = 0;
    img->Pointer()[int64_t(h - 1) * img->Stride() + w - 1] = 255;
  }
  return img;
}

// Whole keeps the selection as CreateNewSelection left it; the other kinds overwrite every mask
// byte, Empty with zeros. The ASSERT leaves only this function, so a caller carries on after a
// failure.
void Select(CImage& img, CSelection& sel, Sel kind) {
  const int32_t w = img.Width(), h = img.Height();
  ASSERT_TRUE(sel.CreateNewSelection(w, h));
  if (kind != Whole) {
    const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0, rx = w * 0.42, ry = h * 0.42;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        uint8_t m = 0;
        if (kind == Box) {
          // Both edges count: a width of 40 selects columns 10 to 30.
          m = x >= w / 4 && x <= w * 3 / 4 && y >= h / 4 && y <= h * 3 / 4 ? 255 : 0;
        } else if (kind == SoftEllipse) {
          // Full inside 0.7 of the radii, fading to nothing at the ellipse.
          const double d = std::sqrt(((x - cx) / rx) * ((x - cx) / rx) + ((y - cy) / ry) * ((y - cy) / ry));
          // At d = 0.85 the ratio is 0.15 / 0.3 = 0.5, which rounds to 128; the clamp holds
          // everything within 0.7 at 255 and everything beyond 1 at 0.
          m = uint8_t(std::clamp((1.0 - d) / 0.3, 0.0, 1.0) * 255.0 + 0.5);
        }
        sel.Pointer()[int64_t(y) * sel.Stride() + x] = m;
      }
    sel.SetUseDefaultSetting(false);
  }
  sel.UpdateSelectionRegion();
  img.SetSelection(&sel);
}

// A null image gives 0, which RunTable prints as "no image". Size and format are hashed first, so
// equal bytes in another shape still differ.
uint32_t Checksum(const CImage* img) {
  if (!img) return 0;
  Fnv fnv;
  fnv.Word(uint32_t(img->Width()));
  fnv.Word(uint32_t(img->Height()));
  fnv.Word(uint32_t(img->PixelFormat()));
  if (!img->Pointer()) return fnv.h;
  const int bits = img->Section()->BitCount();
  if (bits <= 8) {
    const ColorPalette& p = img->Palette();
    fnv.Word(p.Flags);
    fnv.Word(p.Count);
    // The cap keeps a wrong Count from reading past the 256 entries.
    for (uint32_t i = 0; i < std::min<uint32_t>(p.Count, 256); ++i) fnv.Word(p.Entries[i]);
  }
  const int64_t rowBits = int64_t(img->Width()) * bits;
  const int64_t fullBytes = rowBits / 8;
  // Padding must not count, since its content is no part of the picture. A 1-bit row 13 pixels
  // wide has one full byte and 5 spare bits; the mask 0xFF << 3 then keeps the top five bits of
  // the second byte.
  const int spare = int(rowBits % 8);
  for (int32_t y = 0; y < img->Height(); ++y) {
    const uint8_t* row = img->Pointer() + int64_t(y) * img->Stride();
    for (int64_t i = 0; i < fullBytes; ++i) fnv.Byte(row[i]);
    if (spare) fnv.Byte(uint8_t(row[fullBytes] & (0xFF << (8 - spare))));
  }
  return fnv.h;
}

// The order decides who wins: given values go in first, and defaults only fill gaps. "r=3" with
// the defaults "r=1 e=2" gives r=3 and e=2.
Params::Params(const std::string& text, const std::string& defaults) {
  Parse(text, false);
  Parse(defaults, true);
}

// Items are split at white space, so a value cannot contain any. The set of seen names belongs to
// one call, so a name in both text and defaults is no duplicate. Only the last error is kept,
// which is enough for Run to fail the case.
void Params::Parse(const std::string& text, bool isDefault) {
  std::set<std::string> seen;
  std::istringstream in(text);
  std::string item;
  while (in >> item) {
    const size_t eq = item.find('=');
    if (eq == std::string::npos || eq == 0) {
      error_ = "not name=value: " + item;
      continue;
    }
    const std::string name = item.substr(0, eq);
    if (!seen.insert(name).second) error_ = "given twice: " + item;
    if (isDefault) values_.emplace(name, item.substr(eq + 1));
    else values_[name] = item.substr(eq + 1);
  }
}

// Notes the name as read, which Unread relies on. A missing name fails the test but yields "0", so
// the operation can still parse something and finish.
const std::string& Params::Raw(const std::string& name) const {
  static const std::string kNone = "0";
  const auto it = values_.find(name);
  if (it == values_.end()) {
    ADD_FAILURE() << "parameter " << name << " is missing";
    return kNone;
  }
  read_.insert(name);
  return it->second;
}

namespace {
// An empty text gives an empty list and a trailing comma adds nothing, but "1,,2" yields an empty
// item that the number parsers report.
std::vector<std::string> Split(const std::string& list) {
  std::vector<std::string> out;
  std::string item;
  std::istringstream in(list);
  while (std::getline(in, item, ',')) out.push_back(item);
  return out;
}

// Base 0 lets the prefix choose: "0x10" is 16, "010" is octal 8. Trailing characters fail the
// test, yet the part already read is returned.
int64_t ParseInteger(const std::string& s) {
  char* end = nullptr;
  const long long v = std::strtoll(s.c_str(), &end, 0);
  if (s.empty() || *end) ADD_FAILURE() << "not an integer: " << s;
  return v;
}
}  // namespace

int32_t Params::Int(const std::string& name) const { return int32_t(ParseInteger(Raw(name))); }

std::vector<int32_t> Params::Ints(const std::string& name) const {
  std::vector<int32_t> out;
  // Going through uint32_t keeps the bit pattern of values above the signed range: 0xFF000000
  // becomes -16777216.
  for (const std::string& s : Split(Raw(name))) out.push_back(int32_t(uint32_t(ParseInteger(s))));
  return out;
}

std::vector<uint32_t> Params::Colours(const std::string& name) const {
  std::vector<uint32_t> out;
  for (const std::string& s : Split(Raw(name))) out.push_back(uint32_t(ParseInteger(s)));
  return out;
}

std::vector<float> Params::Floats(const std::string& name) const {
  std::vector<float> out;
  for (const std::string& s : Split(Raw(name))) {
    char* end = nullptr;
    out.push_back(std::strtof(s.c_str(), &end));
    if (s.empty() || *end) ADD_FAILURE() << "not a number: " << s;
  }
  return out;
}

// Covers given names and defaults alike, so both a misspelt parameter and a default the operation
// ignores come to light.
std::vector<std::string> Params::Unread() const {
  std::vector<std::string> out;
  for (const auto& [name, value] : values_)
    if (!read_.count(name)) out.push_back(name);
  return out;
}

// The clone protects the cached fixture from the operation. Unread can be asked only after apply,
// because reading is what marks a parameter. Recorded message boxes are dropped so that they do
// not pile up into later cases.
uint32_t Run(const Operation& op, const std::string& params, Fmt format, Sel selection) {
  CImagePtr img = CachedFixture(format).CloneImage();
  CSelection sel;
  Select(*img, sel, selection);
  const Params p(params, op.defaults);
  EXPECT_EQ(p.Error(), "") << op.key << " " << params;
  op.apply(img, p);
  for (const std::string& name : p.Unread()) ADD_FAILURE() << op.key << ": parameter " << name << " is not used";
  test::MessageBoxes().Clear();
  return Checksum(img);
}

void RunTable(const std::vector<Operation>& ops, const std::vector<Row>& rows) {
  std::map<std::string, const Operation*> byKey;
  for (const Operation& op : ops) EXPECT_TRUE(byKey.emplace(op.key, &op).second) << "operation " << op.key << " twice";

  // The parameter sets in the order of the table, each with the rows given for it.
  using Cell = std::pair<Fmt, Sel>;
  std::vector<std::pair<std::string, std::string>> sets;
  std::map<std::pair<std::string, std::string>, std::map<Cell, uint32_t>> given;
  for (const Row& r : rows) {
    const auto id = std::make_pair(std::string(r.key), std::string(r.params));
    // Must come before given[id], which creates the entry; the other way round no set would ever
    // be listed.
    if (!given.count(id)) sets.push_back(id);
    std::map<Cell, uint32_t>& cells = given[id];
    // Such a row only announces a parameter set. Its cases are then run without stored checksums,
    // and print mode supplies the rows.
    if (r.format == kNoFormat) continue;
    EXPECT_TRUE(cells.emplace(Cell{r.format, r.selection}, r.checksum).second)
        << "two rows for " << RowText(r.key, r.params, r.format, r.selection, r.checksum);
  }

  const bool print = Printing();
  if (print) {
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    std::printf("    // Golden rows of %s.%s\n", t ? t->test_suite_name() : "?", t ? t->name() : "?");
  }
  for (const auto& id : sets) {
    const auto found = byKey.find(id.first);
    if (found == byKey.end()) {
      ADD_FAILURE() << "no operation " << id.first;
      continue;
    }
    const Operation& op = *found->second;
    const std::map<Cell, uint32_t>& cells = given[id];
    for (int32_t f = 0; f < kFormatCount; ++f)
      for (int32_t s = 0; s < kSelectionCount; ++s) {
        const Fmt fmt = Fmt(f);
        const Sel sel = Sel(s);
        const bool accepted = (op.formats & Bit(fmt)) && (op.selections & Bit(sel));
        const auto cell = cells.find(Cell{fmt, sel});
        // A row for a combination the operation refuses would never be compared, so it fails the
        // test instead of lingering unnoticed.
        if (!accepted) {
          if (cell != cells.end())
            ADD_FAILURE() << op.key << " does not take this case: "
                          << RowText(op.key, id.second, fmt, sel, cell->second);
          continue;
        }
        SCOPED_TRACE(std::string(op.key) + " \"" + id.second + "\" on " + NameOf(fmt) + ", " + NameOf(sel));
        const uint32_t actual = Run(op, id.second, fmt, sel);
        const std::string row = RowText(op.key, id.second, fmt, sel, actual);
        // Printing replaces the comparison, so old checksums are not tested in this mode. The
        // notes point out cases where the operation gave no image or left the picture as it was.
        if (print) {
          std::string note;
          if (actual == 0) note = "  // no image";
          else if (actual == Checksum(&CachedFixture(fmt))) note = "  // unchanged";
          std::printf("    %s%s\n", row.c_str(), note.c_str());
        } else if (cell == cells.end()) {
          ADD_FAILURE() << "no row for this case (TL_GOLDEN_PRINT=1 prints them): " << row;
        } else {
          // Compared as text so that a failure shows both checksums in the form the table uses.
          EXPECT_EQ(Hex(cell->second), Hex(actual)) << "now " << row;
        }
      }
  }
}

}  // namespace golden
