#include "formats/codecs/gif_codec.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "formats/codecs/gif_frame_table.h"
#include "formats/codecs/library_codecs.h"
#include "formats/format_table.h"
#include "formats/image_format.h"
#include "image/cimage.h"
#include "image/utility_pixel.h"
#include "platform/dib_section.h"

namespace GifCodec {
namespace {

// Frame pixels decoded for one call, all frames together. An animation of many large
// frames stays far below; a file of thousands of frames that each claim the whole
// screen is stopped instead of running for minutes.
constexpr int64_t kMostFramePixels = int64_t(1) << 32;
constexpr int kMostDimension = 65535;
// One LZW code of at most 12 bits stands for at most 4096 pixels.
constexpr uint64_t kMostPixelsPerDataByte = 4096 * 8 / 12;
// Screens this small load however little image data the file holds.
constexpr uint64_t kScreenFreePixels = uint64_t(1) << 22;

// Bytes of compressed image data in the file, all images together, found by walking its
// blocks without decoding them (a file that breaks off counts what it holds).
uint64_t ImageDataBytes(const uint8_t* d, size_t size) {
  constexpr size_t kScreenEnd = 13;
  if (size < kScreenEnd) return 0;
  size_t p = kScreenEnd;
  if (d[10] & 0x80) p += 3 * (size_t(2) << (d[10] & 7));
  uint64_t data = 0;
  // Sub-blocks up to the empty one; their payload when `count` is set.
  auto blocks = [&](bool count) {
    while (p < size && d[p] != 0) {
      const size_t n = d[p];
      if (count) data += std::min(n, size - p - 1);
      p += 1 + n;
    }
    ++p;
  };
  while (p < size) {
    const uint8_t kind = d[p];
    if (kind == 0x21) {
      p += 2;
      blocks(false);
    } else if (kind == 0x2C) {
      if (p + 10 > size) break;
      const uint8_t flags = d[p + 9];
      p += 10;
      if (flags & 0x80) p += 3 * (size_t(2) << (flags & 7));
      p += 1;  // the code size
      blocks(true);
    } else {
      break;  // the end mark, or bytes that are no block
    }
  }
  return data;
}

struct MemoryInput {
  const uint8_t* Data;
  size_t Size;
  size_t Pos = 0;
};

int ReadInput(GifFileType* gif, GifByteType* out, int n) {
  MemoryInput* in = static_cast<MemoryInput*>(gif->UserData);
  const size_t k = std::min(size_t(n < 0 ? 0 : n), in->Size - in->Pos);
  std::memcpy(out, in->Data + in->Pos, k);
  in->Pos += k;
  return int(k);
}

// An open file of the library, closed on every way out.
class Decoder {
 public:
  Decoder(const uint8_t* data, size_t size) : input_{data, size} {
    int error = 0;
    gif_ = DGifOpen(&input_, ReadInput, &error);
  }
  ~Decoder() {
    int error = 0;
    if (gif_) DGifCloseFile(gif_, &error);
  }
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;
  GifFileType* Gif() const { return gif_; }

 private:
  MemoryInput input_;
  GifFileType* gif_ = nullptr;
};

GraphicsControlBlock NoControl() {
  GraphicsControlBlock g{};
  g.TransparentColor = NO_TRANSPARENT_COLOR;
  return g;
}

enum class Step { Next, Stop, Fail };

// Walks the records up to the end mark. onFrame is called at each image with the
// graphics control block that precedes it and must consume the image's data. False
// when the file breaks off or onFrame fails.
template <class OnFrame>
bool Walk(GifFileType* gif, OnFrame&& onFrame) {
  GraphicsControlBlock control = NoControl();
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) return false;
    switch (type) {
      case IMAGE_DESC_RECORD_TYPE: {
        if (DGifGetImageDesc(gif) == GIF_ERROR) return false;
        const Step s = onFrame(control);
        if (s != Step::Next) return s == Step::Stop;
        control = NoControl();
        break;
      }
      case EXTENSION_RECORD_TYPE: {
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
        if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] == 4) DGifExtensionToGCB(4, block + 1, &control);
        while (block)
          if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
        break;
      }
      case TERMINATE_RECORD_TYPE: return true;
      default: return false;
    }
  }
}

bool SkipImageData(GifFileType* gif) {
  int codeSize = 0;
  GifByteType* block = nullptr;
  if (DGifGetCode(gif, &codeSize, &block) == GIF_ERROR) return false;
  while (block)
    if (DGifGetCodeNext(gif, &block) == GIF_ERROR) return false;
  return true;
}

// Decodes the current image's rows and hands each to sink(y, indices) in picture
// order (interlaced images arrive in four passes).
template <class Sink>
bool DecodeRows(GifFileType* gif, std::vector<uint8_t>& line, Sink&& sink) {
  const int w = gif->Image.Width, h = gif->Image.Height;
  if (w <= 0 || h <= 0) return SkipImageData(gif);
  line.resize(size_t(w));
  auto row = [&](int y) {
    if (DGifGetLine(gif, line.data(), w) == GIF_ERROR) return false;
    sink(y, line.data());
    return true;
  };
  if (gif->Image.Interlace) {
    static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
      for (int y = kStart[pass]; y < h; y += kStep[pass])
        if (!row(y)) return false;
  } else {
    for (int y = 0; y < h; ++y)
      if (!row(y)) return false;
  }
  return true;
}

const ColorMapObject* FrameColorMap(const GifFileType* gif) {
  const ColorMapObject* map = gif->Image.ColorMap ? gif->Image.ColorMap : gif->SColorMap;
  if (!map || !map->Colors || map->ColorCount < 1 || map->ColorCount > 256) return nullptr;
  return map;
}

// ARGB of every index: the colour table's entries; indices past its end show black.
// Without any table the indices are taken as grey levels.
void ColorsOf(const ColorMapObject* map, uint32_t* table) {
  for (int i = 0; i < 256; ++i) {
    if (!map) table[i] = Utility::PackColor(255, uint8_t(i), uint8_t(i), uint8_t(i));
    else if (i < map->ColorCount)
      table[i] = Utility::PackColor(255, map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue);
    else table[i] = 0xFF000000u;
  }
}

ColorPalette PaletteOf(const ColorMapObject* map, int transparent) {
  ColorPalette p;
  p.Count = uint32_t(map->ColorCount);
  ColorsOf(map, p.Entries);
  for (uint32_t i = p.Count; i < 256; ++i) p.Entries[i] = 0;
  if (transparent >= 0 && transparent < map->ColorCount) {
    p.Entries[transparent] &= 0x00FFFFFFu;
    p.Flags = 1;
  }
  return p;
}

// The clipped place of the current image on the screen.
struct Place {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Empty() const { return Right <= Left || Bottom <= Top; }
};

Place PlaceOf(const GifImageDesc& d, int32_t w, int32_t h) {
  Place p;
  p.Left = std::clamp<int32_t>(d.Left, 0, w);
  p.Top = std::clamp<int32_t>(d.Top, 0, h);
  p.Right = std::clamp<int32_t>(int32_t(std::min<int64_t>(int64_t(d.Left) + d.Width, w)), 0, w);
  p.Bottom = std::clamp<int32_t>(int32_t(std::min<int64_t>(int64_t(d.Top) + d.Height, h)), 0, h);
  return p;
}

class FrameDecoder {
 public:
  FrameDecoder(GifFileType* gif, size_t fileSize, uint64_t dataBytes, int32_t target, CImage& img)
      : gif_(gif), fileSize_(fileSize), dataBytes_(dataBytes), target_(target), img_(img) {}

  bool Run() {
    bool done = false;
    Walk(gif_, [&](const GraphicsControlBlock& control) {
      if (index_ == 0 && !SetUpScreen()) return Step::Fail;
      if (!Budget()) return Step::Fail;
      if (index_ == target_) {
        done = target_ == 0 ? FirstFrame(control) : LastFrame(control);
        return done ? Step::Stop : Step::Fail;
      }
      if (!Compose(control, true)) return Step::Fail;
      ++index_;
      return Step::Next;
    });
    return done;
  }

 private:
  bool SetUpScreen() {
    w_ = gif_->SWidth;
    h_ = gif_->SHeight;
    // Some writers leave the screen size 0; the first image then sets it.
    if (w_ <= 0 || h_ <= 0) {
      w_ = int32_t(std::min<int64_t>(int64_t(gif_->Image.Left) + gif_->Image.Width, kMostDimension));
      h_ = int32_t(std::min<int64_t>(int64_t(gif_->Image.Top) + gif_->Image.Height, kMostDimension));
    }
    if (!FormatSizePlausible(ImageFormatGif, w_, h_, 8, fileSize_)) return false;
    if (int64_t(w_) * h_ * 4 > platform::kMaxSectionBytes) return false;
    // The screen is made before the first row is decoded: the file's image data must be
    // able to stand for it, so a comment of 64 KB never claims a screen of 256 MB.
    const uint64_t pixels = uint64_t(w_) * uint64_t(h_);
    return pixels <= kScreenFreePixels || pixels <= dataBytes_ * kMostPixelsPerDataByte;
  }

  bool Budget() {
    work_ += int64_t(std::max(gif_->Image.Width, 0)) * std::max(gif_->Image.Height, 0);
    return work_ <= kMostFramePixels;
  }

  // Frame 0 as stored: the indices on the frame's colour table. The screen outside
  // the frame shows its transparent index, else the background index.
  bool FirstFrame(const GraphicsControlBlock& control) {
    const ColorMapObject* map = FrameColorMap(gif_);
    const int transparent = control.TransparentColor;
    const Place place = PlaceOf(gif_->Image, w_, h_);
    const GifImageDesc d = gif_->Image;
    if (!map) {
      if (!img_.CreateNewImage(w_, h_, 32, 0)) return false;
      uint32_t colors[256];
      ColorsOf(nullptr, colors);
      const bool ok = DecodeRows(gif_, line_, [&](int y, const uint8_t* idx) {
        const int64_t cy = int64_t(d.Top) + y;
        if (cy < place.Top || cy >= place.Bottom) return;
        uint8_t* row = img_.Pointer() + cy * img_.Stride();
        for (int32_t cx = place.Left; cx < place.Right; ++cx) {
          const uint8_t v = idx[cx - d.Left];
          if (v != transparent) std::memcpy(row + 4 * cx, &colors[v], 4);
        }
      });
      img_.SetPixelFormat(PixelFormat32bppARGB);
      return ok;
    }
    if (!img_.CreateNewImage(w_, h_, 8, 0)) return false;
    int fill = 0;
    if (transparent >= 0 && transparent < 256) fill = transparent;
    else if (map == gif_->SColorMap && gif_->SBackGroundColor < map->ColorCount) fill = gif_->SBackGroundColor;
    if (fill != 0) img_.FillSolidColor(uint8_t(fill));
    const bool ok = DecodeRows(gif_, line_, [&](int y, const uint8_t* idx) {
      const int64_t cy = int64_t(d.Top) + y;
      if (cy < place.Top || cy >= place.Bottom || place.Empty()) return;
      std::memcpy(img_.Pointer() + cy * img_.Stride() + place.Left, idx + (place.Left - d.Left),
                  size_t(place.Right - place.Left));
    });
    img_.SetPalette(PaletteOf(map, transparent));
    img_.SetPixelFormat(PixelFormat8bppIndexed);
    return ok;
  }

  // Draws the current image on the screen; with dispose its disposal follows.
  bool Compose(const GraphicsControlBlock& control, bool dispose) {
    if (screen_.empty()) screen_.assign(size_t(w_) * size_t(h_), 0);
    const GifImageDesc d = gif_->Image;
    const Place place = PlaceOf(d, w_, h_);
    const int mode = dispose ? control.DisposalMode : DISPOSE_DO_NOT;
    if (mode == DISPOSE_PREVIOUS) Save(place);
    uint32_t colors[256];
    ColorsOf(FrameColorMap(gif_), colors);
    const int transparent = control.TransparentColor;
    const bool ok = DecodeRows(gif_, line_, [&](int y, const uint8_t* idx) {
      const int64_t cy = int64_t(d.Top) + y;
      if (cy < place.Top || cy >= place.Bottom) return;
      uint32_t* row = screen_.data() + size_t(cy) * size_t(w_);
      for (int32_t cx = place.Left; cx < place.Right; ++cx) {
        const uint8_t v = idx[cx - d.Left];
        if (v != transparent) row[cx] = colors[v];
      }
    });
    if (!ok) return false;
    if (mode == DISPOSE_BACKGROUND) {
      for (int32_t y = place.Top; y < place.Bottom; ++y)
        std::fill_n(screen_.data() + size_t(y) * size_t(w_) + size_t(place.Left), size_t(place.Right - place.Left), 0u);
    } else if (mode == DISPOSE_PREVIOUS) {
      Restore(place);
    }
    return true;
  }

  void Save(const Place& p) {
    saved_.clear();
    for (int32_t y = p.Top; y < p.Bottom; ++y) {
      const uint32_t* row = screen_.data() + size_t(y) * size_t(w_);
      saved_.insert(saved_.end(), row + p.Left, row + p.Right);
    }
  }
  void Restore(const Place& p) {
    const uint32_t* from = saved_.data();
    for (int32_t y = p.Top; y < p.Bottom; ++y, from += p.Right - p.Left)
      std::copy(from, from + (p.Right - p.Left), screen_.data() + size_t(y) * size_t(w_) + size_t(p.Left));
  }

  // Frame k > 0: the composed screen, indexed on the frame's colour table (with the
  // colours of earlier frames added) wherever what it shows fits one table, else ARGB.
  bool LastFrame(const GraphicsControlBlock& control) {
    const ColorMapObject* map = FrameColorMap(gif_);
    ColorPalette palette = map ? PaletteOf(map, control.TransparentColor) : ColorPalette{};
    if (!Compose(control, false)) return false;
    std::unordered_map<uint32_t, uint8_t> indexOf;
    int transparent = -1;
    if (map && control.TransparentColor >= 0 && control.TransparentColor < map->ColorCount)
      transparent = control.TransparentColor;
    if (GifFrameTable::Fit(screen_.data(), screen_.size(), palette, transparent)) {
      for (int i = int(palette.Count) - 1; i >= 0; --i)
        if (i != transparent) indexOf[palette.Entries[i]] = uint8_t(i);
      if (!img_.CreateNewImage(w_, h_, 8, 0)) return false;
      Indices(indexOf, transparent, &img_);
      img_.SetPalette(palette);
      img_.SetPixelFormat(PixelFormat8bppIndexed);
      return true;
    }
    if (!img_.CreateNewImage(w_, h_, 32, 0)) return false;
    // ARGB values in memory are blue, green, red, alpha: the image's byte order.
    for (int32_t y = 0; y < h_; ++y)
      std::memcpy(img_.Pointer() + int64_t(y) * img_.Stride(), screen_.data() + size_t(y) * size_t(w_), size_t(w_) * 4);
    img_.SetPixelFormat(PixelFormat32bppARGB);
    return true;
  }

  // Maps the screen onto the table; without a target only checks that it can.
  bool Indices(const std::unordered_map<uint32_t, uint8_t>& indexOf, int transparent, CImage* target) const {
    uint32_t lastColor = 0;
    uint8_t lastIndex = 0;
    bool haveLast = false;
    for (int32_t y = 0; y < h_; ++y) {
      const uint32_t* src = screen_.data() + size_t(y) * size_t(w_);
      uint8_t* dst = target ? target->Pointer() + int64_t(y) * target->Stride() : nullptr;
      for (int32_t x = 0; x < w_; ++x) {
        const uint32_t c = src[x];
        uint8_t v;
        if ((c >> 24) == 0) {
          if (transparent < 0) return false;
          v = uint8_t(transparent);
        } else if (haveLast && c == lastColor) {
          v = lastIndex;
        } else {
          const auto it = indexOf.find(c);
          if (it == indexOf.end()) return false;
          v = it->second;
          lastColor = c;
          lastIndex = v;
          haveLast = true;
        }
        if (dst) dst[x] = v;
      }
    }
    return true;
  }

  GifFileType* gif_;
  size_t fileSize_;
  uint64_t dataBytes_;
  int32_t target_;
  CImage& img_;
  int32_t index_ = 0;
  int32_t w_ = 0, h_ = 0;
  int64_t work_ = 0;
  std::vector<uint32_t> screen_, saved_;
  std::vector<uint8_t> line_;
};

}  // namespace

int32_t CountFrames(const uint8_t* data, size_t size) {
  Decoder decoder(data, size);
  if (!decoder.Gif()) return 0;
  int32_t count = 0;
  Walk(decoder.Gif(), [&](const GraphicsControlBlock&) {
    if (!SkipImageData(decoder.Gif())) return Step::Fail;
    return ++count >= LibraryCodecs::kMostFrames ? Step::Stop : Step::Next;
  });
  return count;
}

bool DecodeFrame(const uint8_t* data, size_t size, int32_t frame, CImage& img) {
  Decoder decoder(data, size);
  const bool ok =
      decoder.Gif() && frame >= 0 && FrameDecoder(decoder.Gif(), size, ImageDataBytes(data, size), frame, img).Run();
  if (!ok) img.DisposeResource();
  return ok;
}

}  // namespace GifCodec
