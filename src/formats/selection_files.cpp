// Selection files: the run-length .Sel file and masks kept as grey pictures.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "platform/io/atomic_file.h"
#include "formats/bmp_parser.h"
#include "platform/io/byte_cursor.h"
#include "platform/io/file_bytes.h"
#include "formats/gif_parser.h"
#include "image/cimage.h"
#include "image/selection/cselection.h"
#include "platform/dib_section.h"

namespace {

constexpr uint32_t kSelMagic = 987654321;
constexpr int32_t kLongestRun = 63;
// Bytes up to this value stand for themselves; a byte above it counts a run of the
// byte that follows.
constexpr uint8_t kRunBase = 192;
constexpr size_t kSelHeaderSize = 12;

// Codes one row of `n` bytes (padding included): runs never cross into the next row.
void EncodeRow(const uint8_t* row, int32_t n, std::vector<uint8_t>& out) {
  out.clear();
  for (int32_t x = 0; x < n;) {
    const uint8_t v = row[x];
    int32_t run = 1;
    while (run < kLongestRun && x + run < n && row[x + run] == v) ++run;
    if (run == 1 && v < kRunBase) {
      out.push_back(v);
    } else {
      out.push_back(uint8_t(kRunBase + run));
      out.push_back(v);
    }
    x += run;
  }
}

// Fills one row of `n` bytes. A run that would pass the row's end is cut there, so
// the next row starts on the next code. False when the data end first.
bool DecodeRow(ByteCursor& in, uint8_t* row, int32_t n) {
  for (int32_t x = 0; x < n;) {
    if (!in.Has(1)) return false;
    const uint8_t code = in.U8();
    if (code <= kRunBase) {
      row[x++] = code;
      continue;
    }
    if (!in.Has(1)) return false;
    const uint8_t v = in.U8();
    const int32_t run = std::min<int32_t>(code - kRunBase, n - x);
    std::memset(row + x, v, size_t(run));
    x += run;
  }
  return true;
}

// The mask rows of a .Sel file, checked against the file before anything is made.
bool DecodeSelFile(const FileBytes& file, int32_t& width, int32_t& height, std::vector<uint8_t>& mask) {
  ByteCursor in(file.Begin(), file.Size);
  in.Skip(4);
  width = in.I32();
  height = in.I32();
  if (!in.Ok() || width < 1 || height < 1) return false;
  const int64_t stride = platform::SectionStride(width, 8);
  if (stride * height > platform::kMaxSectionBytes) return false;
  // Two bytes of data make at most 63 mask bytes.
  if (uint64_t(stride) * uint64_t(height) * 2 > uint64_t(in.Remaining()) * kLongestRun) return false;
  try {
    mask.resize(size_t(stride) * size_t(height));
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int32_t y = 0; y < height; ++y)
    if (!DecodeRow(in, mask.data() + size_t(y) * size_t(stride), int32_t(stride))) return false;
  return true;
}

// A grey picture of a BMP or GIF file (the GIF's first frame).
bool LoadGreyPicture(const std::string& fileName, CImage& picture) {
  bool loaded = false;
  if (BmpParser().IsBmp(fileName)) {
    loaded = BmpParser().LoadPictureFromFile(fileName, picture);
  } else if (GifParser().IsGif(fileName)) {
    int32_t frame = 0;
    loaded = GifParser().LoadPictureFromFile(fileName, picture, frame);
  }
  if (!loaded) return false;
  picture.ChangeToGrayMode(0);
  return picture.PixelFormat() == PixelFormat8bppGray;
}

}  // namespace

bool CSelection::SaveSelctionToFile(const std::string& fileName, bool compress, bool saveAsGif) {
  if (!Pointer()) return false;
  if (compress) {
    AtomicFileWriter out(fileName);
    out.U32(kSelMagic);
    out.I32(width_);
    out.I32(height_);
    std::vector<uint8_t> coded;
    coded.reserve(size_t(stride_) * 2);
    for (int32_t y = 0; y < height_ && out.Ok(); ++y) {
      EncodeRow(Pointer() + int64_t(y) * stride_, stride_, coded);
      out.Write(coded.data(), coded.size());
    }
    return out.Commit();
  }
  // The mask's own bytes as an 8-bit picture on the grey ramp.
  CImage picture;
  if (!picture.CreateNewImage(width_, height_, 8, 0) || picture.Stride() != stride_) return false;
  std::memcpy(picture.Pointer(), Pointer(), size_t(stride_) * size_t(height_));
  if (saveAsGif) return GifParser().SavePictureToFile(fileName, picture);
  return BmpParser().SavePictureToFile(fileName, picture, 0, false, false, 0);
}

bool CSelection::LoadSelctionFromFile(const std::string& fileName) {
  FileBytes head;
  if (!ReadFileBytes(fileName, 4, head)) return false;
  if (head.Size == 4 && ByteCursor::LoadU32(head.Begin()) == kSelMagic) {
    FileBytes file;
    int32_t w = 0, h = 0;
    std::vector<uint8_t> mask;
    if (!ReadWholeFile(fileName, file) || file.Size < kSelHeaderSize || !DecodeSelFile(file, w, h, mask)) return false;
    if (!CreateNewSelection(w, h)) return false;
    std::memcpy(Pointer(), mask.data(), mask.size());
  } else {
    CImage picture;
    if (!LoadGreyPicture(fileName, picture)) return false;
    if (!CreateNewSelection(picture.Width(), picture.Height())) return false;
    // Grey level into mask byte, one for one.
    platform::Dc::BitBlt(*hdc_, 0, 0, width_, height_, *picture.Hdc(), 0, 0);
  }
  useDefaultSetting_ = true;
  left_ = top_ = 0;
  return width_ != 0;
}
