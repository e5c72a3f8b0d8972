// GIF writing: one frame on one global colour table.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/io/atomic_file.h"
#include "formats/codecs/gif_codec.h"
#include "image/cimage.h"
#include "image/cpalette.h"
#include "image/utility_pixel.h"
#include "platform/pixel_access.h"

namespace GifCodec {
namespace {

// GIF keeps the screen and frame sizes in 16-bit fields, so 65535 is the longest side Encode
// accepts.
constexpr int kMostDimension = 65535;
// GIF pixels are either shown or transparent. Alpha 0 to 127 becomes the transparent index; 128
// and above is stored as the plain colour and the alpha is dropped.
constexpr uint8_t kHalfAlpha = 128;

// The library's output callback. UserData is the writer handed to EGifOpen, and returning fewer
// bytes than asked is how a failed write reaches the library as an error.
int WriteOutput(GifFileType* gif, const GifByteType* data, int n) {
  AtomicFileWriter* out = static_cast<AtomicFileWriter*>(gif->UserData);
  out->Write(data, size_t(n));
  return out->Ok() ? n : 0;
}

// Colours and indices on their way to WriteFile. Transparent is -1 for none; it may also equal
// Colors.size(), one past the last colour, when the transparent index has no colour of its own.
struct IndexedPicture {
  std::vector<GifColorType> Colors;
  int Transparent = -1;
  std::vector<uint8_t> Pixels;  // Width x Height indices; empty for palette images
};

// Gives one pixel as blue, green, red, alpha whatever the depth. Only 32-bit pixels bring their
// own alpha; 16- and 24-bit ones count as opaque, so they never lead to a transparent index.
void ReadColor(const uint8_t* row, int32_t x, int bits, uint8_t* bgra) {
  if (bits == 16) {
    int r, g, b;
    platform::UnpackRgb555(uint16_t(row[2 * x] | (row[2 * x + 1] << 8)), r, g, b);
    bgra[0] = uint8_t(b);
    bgra[1] = uint8_t(g);
    bgra[2] = uint8_t(r);
    bgra[3] = 255;
  } else if (bits == 24) {
    std::memcpy(bgra, row + 3 * x, 3);
    bgra[3] = 255;
  } else {
    std::memcpy(bgra, row + 4 * x, 4);
  }
}

// The nearest table entry (least squared distance, lowest index on ties) of every
// colour met, remembered per exact colour: a photo holds far fewer distinct colours
// than pixels. The search walks out from the colour's green level through the entries
// sorted by green and stops where green alone is farther than the best match.
class NearestTable {
 public:
  // Sets aside one index byte for each of the 2^24 colours (16 MB) and one bit each to say whether
  // it is filled in (2 MB). The separate bit is needed because 0 is a valid index. Indices are
  // kept in a byte, so the table must not exceed 256 entries.
  explicit NearestTable(const std::vector<platform::RgbQuad>& table)
      : index_(size_t(1) << 24), known_((size_t(1) << 24) / 64, 0) {
    for (size_t i = 0; i < table.size(); ++i) byGreen_.push_back({table[i].Green, table[i].Red, table[i].Blue, int(i)});
    std::sort(byGreen_.begin(), byGreen_.end(), [](const Entry& a, const Entry& b) { return a.G < b.G; });
  }
  // Searches on the first request for a colour and answers from memory afterwards. The upper key
  // bits pick the word and the low six the bit: key 65 is bit 1 of word 1.
  uint8_t Find(uint8_t r, uint8_t g, uint8_t b) {
    const uint32_t key = (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
    uint64_t& word = known_[key >> 6];
    const uint64_t bit = uint64_t(1) << (key & 63);
    if (!(word & bit)) {
      index_[key] = uint8_t(Search(r, g, b));
      word |= bit;
    }
    return index_[key];
  }

 private:
  struct Entry {
    int G, R, B, Index;
  };
  // Starts at the first entry whose green is not below g and moves up and down in turn. With a
  // best distance of 25 and g = 100, an entry of green 105 is still tried (25), while green 106
  // (36) ends the upward walk, since the entries beyond it are at least as far.
  int Search(int r, int g, int b) const {
    const int n = int(byGreen_.size());
    const int start = int(std::lower_bound(byGreen_.begin(), byGreen_.end(), g,
                                     [](const Entry& e, int v) { return e.G < v; }) - byGreen_.begin());
    int best = -1, bestIndex = 0;
    auto consider = [&](const Entry& e) {
      const int dr = e.R - r, dg = e.G - g, db = e.B - b;
      const int d = dr * dr + dg * dg + db * db;
      if (best < 0 || d < best || (d == best && e.Index < bestIndex)) {
        best = d;
        bestIndex = e.Index;
      }
    };
    for (int up = start, down = start - 1; up < n || down >= 0;) {
      bool moved = false;
      if (up < n) {
        const int dg = byGreen_[size_t(up)].G - g;
        // Equality must pass: an entry at exactly the best distance can still win the tie by its
        // lower index.
        if (best < 0 || dg * dg <= best) {
          consider(byGreen_[size_t(up++)]);
          moved = true;
        } else {
          // Closes this direction for good; the other one goes on until it is closed or used up as
          // well.
          up = n;
        }
      }
      if (down >= 0) {
        const int dg = g - byGreen_[size_t(down)].G;
        if (best < 0 || dg * dg <= best) {
          consider(byGreen_[size_t(down--)]);
          moved = true;
        } else {
          down = -1;
        }
      }
      if (!moved) break;
    }
    return bestIndex;
  }

  std::vector<Entry> byGreen_;
  std::vector<uint8_t> index_;
  std::vector<uint64_t> known_;
};

// The colours of a 16-, 24- or 32-bit image on at most 256 entries: its own colours
// when there are few enough, else those of a colour octree.
bool ReduceColors(const CImage& img, int bits, IndexedPicture& pic) {
  // The first pass collects up to 256 distinct opaque colours, counts the opaque pixels and notes
  // whether a transparent one occurs. The later passes must use the same alpha threshold, or the
  // counts and the lookups no longer match.
  const int32_t w = img.Width(), h = img.Height();
  const size_t n = size_t(w) * size_t(h);
  bool anyTransparent = false;
  size_t opaqueCount = 0;
  std::unordered_map<uint32_t, uint8_t> exact;
  bool fits = true;
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* row = img.Pointer() + int64_t(y) * img.Stride();
    for (int32_t x = 0; x < w; ++x) {
      uint8_t c[4];
      ReadColor(row, x, bits, c);
      if (c[3] < kHalfAlpha) {
        anyTransparent = true;
        continue;
      }
      ++opaqueCount;
      // Once a 257th colour is met the map is of no use, but the scan goes on because opaqueCount
      // sizes the strip for the octree.
      if (!fits) continue;
      const uint32_t key = Utility::PackColor(0, c[2], c[1], c[0]);
      if (exact.count(key)) continue;
      if (exact.size() >= 256) {
        fits = false;
        continue;
      }
      // The index is the map's size before the insertion, so colours are numbered 0, 1, 2 and so
      // on in order of appearance, up to 255.
      exact.emplace(key, uint8_t(exact.size()));
    }
  }
  // Transparency takes one of the 256 indices. An image with exactly 256 opaque colours and one
  // transparent pixel therefore goes to the octree with room for 255.
  const size_t room = anyTransparent ? 255 : 256;
  pic.Pixels.resize(n);
  if (fits && exact.size() <= room) {
    pic.Colors.resize(exact.size());
    for (const auto& [key, i] : exact) pic.Colors[i] = {uint8_t(key >> 16), uint8_t(key >> 8), uint8_t(key)};
    // The index right after the colours. If every pixel is transparent there are no colours and
    // this is 0.
    pic.Transparent = anyTransparent ? int(exact.size()) : -1;
    // Neighbouring pixels often share a colour, so the last lookup is kept. The start value has
    // its top byte set and so differs from the packed colours, which forces a lookup for the first
    // opaque pixel.
    uint32_t lastKey = 0xFFFFFFFFu;
    uint8_t lastIndex = 0;
    for (int32_t y = 0; y < h; ++y) {
      const uint8_t* row = img.Pointer() + int64_t(y) * img.Stride();
      uint8_t* out = pic.Pixels.data() + size_t(y) * size_t(w);
      for (int32_t x = 0; x < w; ++x) {
        uint8_t c[4];
        ReadColor(row, x, bits, c);
        if (c[3] < kHalfAlpha) {
          out[x] = uint8_t(pic.Transparent);
          continue;
        }
        const uint32_t key = Utility::PackColor(0, c[2], c[1], c[0]);
        if (key != lastKey) {
          lastKey = key;
          lastIndex = exact.at(key);
        }
        out[x] = lastIndex;
      }
    }
    return true;
  }
  // More colours: a table from the colour octree of the opaque pixels, each pixel on
  // its nearest entry (looked up once per distinct colour).
  CImage opaque;
  // The opaque pixels go side by side into an image one row high, which needs no stride handling.
  // Transparent pixels stay out so that their hidden colours take no table entries.
  if (!opaque.CreateNewImage(int32_t(std::max<size_t>(opaqueCount, 1)), 1, 24, 0)) return false;
  size_t count = 0;
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* row = img.Pointer() + int64_t(y) * img.Stride();
    for (int32_t x = 0; x < w; ++x) {
      uint8_t c[4];
      ReadColor(row, x, bits, c);
      if (c[3] >= kHalfAlpha) std::memcpy(opaque.Pointer() + 3 * count++, c, 3);
    }
  }
  CPalette octree;
  const std::vector<uint32_t> colors = octree.GetOctreePalette(opaque, int32_t(room), 8);
  opaque.DisposeResource();
  std::vector<platform::RgbQuad> table(colors.size());
  for (size_t i = 0; i < colors.size(); ++i) {
    // The same colour is stored twice in different byte order: blue first for the nearest search,
    // red first for the GIF table. Both lists must keep the same order, as the index found in one
    // is written for the other.
    table[i] = {uint8_t(colors[i]), uint8_t(colors[i] >> 8), uint8_t(colors[i] >> 16), 0};
    pic.Colors.push_back({uint8_t(colors[i] >> 16), uint8_t(colors[i] >> 8), uint8_t(colors[i])});
  }
  pic.Transparent = anyTransparent ? int(pic.Colors.size()) : -1;
  NearestTable nearest(table);
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* row = img.Pointer() + int64_t(y) * img.Stride();
    uint8_t* out = pic.Pixels.data() + size_t(y) * size_t(w);
    for (int32_t x = 0; x < w; ++x) {
      uint8_t c[4];
      ReadColor(row, x, bits, c);
      out[x] = c[3] < kHalfAlpha ? uint8_t(pic.Transparent) : nearest.Find(c[2], c[1], c[0]);
    }
  }
  return true;
}

// Keeps the image's own indices, so Pixels stays empty and WriteFile reads them from the image.
// The pixels are scanned for the highest index in use, because it may lie beyond the palette.
void PaletteColors(const CImage& img, int bits, IndexedPicture& pic) {
  const ColorPalette& p = img.Palette();
  uint32_t most = 0;
  for (int32_t y = 0; y < img.Height(); ++y) {
    const uint8_t* row = img.Pointer() + int64_t(y) * img.Stride();
    for (int32_t x = 0; x < img.Width(); ++x) most = std::max(most, platform::ReadIndex(row, x, bits));
  }
  const uint32_t count = std::min<uint32_t>(p.Count, 1u << bits);
  // The table covers each index that occurs. With 3 palette entries and a highest pixel of 9 it
  // gets 10 entries, and 3 to 9 become opaque black.
  const uint32_t n = std::max(count, most + 1);
  pic.Colors.resize(n);
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t e = i < count ? p.Entries[i] : 0xFF000000u;
    pic.Colors[i] = {uint8_t(e >> 16), uint8_t(e >> 8), uint8_t(e)};
    // GIF allows one transparent index, so the first entry below the threshold gets it; later ones
    // are written as ordinary colours.
    if (pic.Transparent < 0 && i < count && (e >> 24) < kHalfAlpha) pic.Transparent = int(i);
  }
}

bool WriteFile(const CImage& img, int bits, const IndexedPicture& pic, AtomicFileWriter& out) {
  const int32_t w = img.Width(), h = img.Height();
  // Colour tables hold a power of two entries.
  int size = 2;
  // A transparent index just past the colours needs an entry too: 4 colours with Transparent 4
  // make 5 used and a table of 8, whereas Transparent 2 among 4 colours stays at 4.
  const int used = int(pic.Colors.size()) + (pic.Transparent >= int(pic.Colors.size()) ? 1 : 0);
  while (size < used) size *= 2;
  std::vector<GifColorType> table(size_t(size), GifColorType{0, 0, 0});
  std::copy(pic.Colors.begin(), pic.Colors.end(), table.begin());
  ColorMapObject* map = GifMakeMapObject(size, table.data());
  if (!map) return false;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, WriteOutput, &error);
  if (!gif) {
    GifFreeMapObject(map);
    return false;
  }
  // Must come before the screen descriptor, which writes the signature. The graphics control block
  // that carries transparency belongs to GIF89a.
  EGifSetGifVersion(gif, pic.Transparent >= 0);
  bool ok = EGifPutScreenDesc(gif, w, h, 8, 0, map) == GIF_OK;
  // The library took its own copy of the map with the screen descriptor, so this one is released
  // here on success and failure alike.
  GifFreeMapObject(map);
  if (ok && pic.Transparent >= 0) {
    // A graphics control block applies to the image that follows it, so it goes out before the
    // image descriptor.
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSAL_UNSPECIFIED;
    control.TransparentColor = pic.Transparent;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_OK;
  }
  // Without a local colour map the frame uses the global table; the rows are not interlaced and go
  // out from top to bottom.
  ok = ok && EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
  std::vector<GifPixelType> line(static_cast<size_t>(w));
  for (int32_t y = 0; ok && y < h; ++y) {
    if (!pic.Pixels.empty()) {
      std::memcpy(line.data(), pic.Pixels.data() + size_t(y) * size_t(w), size_t(w));
    } else {
      const uint8_t* row = img.Pointer() + int64_t(y) * img.Stride();
      for (int32_t x = 0; x < w; ++x) line[size_t(x)] = GifPixelType(platform::ReadIndex(row, x, bits));
    }
    ok = EGifPutLine(gif, line.data(), w) == GIF_OK;
  }
  // Closing writes the end mark and frees the library's state whatever happened.
  if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
  // The last bytes leave during the close, so the writer is asked again here. Committing the file
  // is left to the caller.
  return ok && out.Ok();
}

}  // namespace

// Images of up to 8 bits keep their indices, deeper ones are reduced first. The checks and the
// reduction come before the first output, so a refusal there leaves the writer untouched.
bool Encode(const CImage& img, AtomicFileWriter& out) {
  const int bits = Utility::GetPixelFormatBits(img.PixelFormat());
  if (!img.Pointer() || bits == 0) return false;
  if (img.Width() > kMostDimension || img.Height() > kMostDimension) return false;
  IndexedPicture pic;
  if (bits <= 8) PaletteColors(img, bits, pic);
  else if (!ReduceColors(img, bits, pic)) return false;
  return WriteFile(img, bits, pic, out);
}

}  // namespace GifCodec
