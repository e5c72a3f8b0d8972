/*
 * Gathers the raw bytes of one grey or RGB frame, or of three colour passes, into planes and
 * rearranges them into a bitmap. BeginFrame vets a frame and picks its plane, AppendFrameBytes
 * fills that plane, and PackDib converts the planes once each needed frame has begun. They share
 * one ScanPicture, whose Layout comes from the first frame and sizes all later work. BeginFrame
 * has to succeed before bytes are appended, because it sets Current.
 */
#include "platform/scanner_frames.h"

#include <algorithm>
#include <cstring>

#include "platform/dib_section.h"

namespace platform::scan {

namespace {

constexpr size_t kHeaderSize = 40;

bool IsColourPass(FrameFormat f) { return f == FrameFormat::Red || f == FrameFormat::Green || f == FrameFormat::Blue; }

// Grey and RGB frames share plane 0 with the red pass, so PictureComplete can test Started[0]
// whatever the format.
int32_t PlaneOf(FrameFormat f) {
  switch (f) {
    case FrameFormat::Green: return 1;
    case FrameFormat::Blue: return 2;
    default: return 0;
  }
}

// Format and LastFrame are left out on purpose: they differ between the passes of one picture.
bool SameLayout(const FrameParameters& a, const FrameParameters& b) {
  return a.BytesPerLine == b.BytesPerLine && a.PixelsPerLine == b.PixelsPerLine && a.Lines == b.Lines &&
         a.Depth == b.Depth;
}

void Put32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}

// A sample of a line reduced to 8 bits: 16-bit samples keep their top byte, 1-bit
// ones become 0 or 255.
uint8_t Sample(const uint8_t* line, int64_t index, int32_t depth) {
  if (depth == 8) return line[index];
  if (depth == 16) {
    // Copied rather than cast, since a line may start at an odd address.
    uint16_t v;
    std::memcpy(&v, line + 2 * index, 2);
    return uint8_t(v >> 8);
  }
  // The leftmost pixel is the top bit: index 10 reads byte 1, shifted right by 7 - 2 = 5.
  return (line[index >> 3] >> (7 - (index & 7))) & 1 ? 255 : 0;
}

void GreyRow(const uint8_t* line, int32_t width, int32_t depth, uint8_t* out) {
  if (depth == 8) {
    std::memcpy(out, line, size_t(width));
  } else if (depth == 16) {
    for (int32_t x = 0; x < width; ++x) out[x] = Sample(line, x, 16);
  } else {
    // Both keep set bits black: the colour table's entry 1 is black.
    const size_t bytes = size_t((width + 7) / 8);
    std::memcpy(out, line, bytes);
    // Clears the unused bits after the last pixel: width 10 takes 2 bytes, and the mask 0xC0 keeps
    // the top two bits of the second.
    if (width % 8) out[bytes - 1] &= uint8_t(0xFF << (8 - width % 8));
  }
}

}  // namespace

int64_t MinimumBytesPerLine(const FrameParameters& p) {
  // Ten pixels at depth 1 need 2 bytes in grey, but 30 bits and so 4 bytes in RGB. The 64-bit
  // product keeps huge widths from overflowing.
  const int64_t channels = p.Format == FrameFormat::Rgb ? 3 : 1;
  return (int64_t(p.PixelsPerLine) * channels * p.Depth + 7) / 8;
}

FrameFault CheckFrame(const FrameParameters& p, int64_t cap) {
  if (p.Depth != 1 && p.Depth != 8 && p.Depth != 16) return FrameFault::BadParameters;
  if (p.PixelsPerLine <= 0 || p.BytesPerLine <= 0 || p.Lines == 0 || p.Lines < -1) return FrameFault::BadParameters;
  if (int64_t(p.BytesPerLine) < MinimumBytesPerLine(p)) return FrameFault::ShortLine;
  if (p.Lines > 0 && int64_t(p.BytesPerLine) * p.Lines > cap) return FrameFault::TooLarge;
  // With an unknown height the check above is skipped, so at least one line has to fit the cap.
  if (int64_t(p.BytesPerLine) > cap) return FrameFault::TooLarge;
  return FrameFault::None;
}

FrameFault BeginFrame(ScanPicture& picture, const FrameParameters& p, int64_t cap) {
  if (const FrameFault f = CheckFrame(p, cap); f != FrameFault::None) return f;
  const bool first = !picture.Started[0] && !picture.Started[1] && !picture.Started[2];
  if (first) {
    // Later passes are compared with this copy. They may come in any colour order, but each colour
    // only once.
    picture.Layout = p;
  } else if (!IsColourPass(p.Format) || !IsColourPass(picture.Layout.Format) || !SameLayout(p, picture.Layout)) {
    return FrameFault::FrameOrder;
  }
  const int32_t plane = PlaneOf(p.Format);
  if (picture.Started[plane]) return FrameFault::FrameOrder;
  if (p.Lines > 0) {
    // Every frame of a picture has the same size: this one and those before it.
    const int64_t frameBytes = int64_t(p.BytesPerLine) * p.Lines;
    // With a cap of 1024 MiB and passes of 400 MiB, the first two are accepted and the third is
    // refused, as 3 x 400 exceeds the cap.
    const int64_t frames = 1 + int64_t(picture.Started[0]) + picture.Started[1] + picture.Started[2];
    if (frames * frameBytes > cap) return FrameFault::TooLarge;
    picture.Planes[plane].reserve(size_t(frameBytes));
  }
  // Set only after every check, so a refused frame neither counts as begun nor redirects the bytes
  // that follow.
  picture.Started[plane] = true;
  picture.Current = plane;
  return FrameFault::None;
}

FrameFault AppendFrameBytes(ScanPicture& picture, const uint8_t* data, size_t size, int64_t cap) {
  if (picture.Current < 0) return FrameFault::FrameOrder;
  std::vector<uint8_t>& plane = picture.Planes[picture.Current];
  const FrameParameters& p = picture.Layout;
  if (p.Lines > 0) {
    // Cannot wrap below zero, because each append is cut to the room left. Once the plane is full,
    // size becomes 0 and the call still succeeds.
    const size_t room = size_t(int64_t(p.BytesPerLine) * p.Lines) - plane.size();
    size = std::min(size, room);
  } else {
    if (picture.Received + int64_t(size) > cap) return FrameFault::TooLarge;
    if (plane.size() + size > plane.capacity()) {
      // Grow by doubling, but never reserve beyond what the cap still allows.
      const int64_t left = cap - (picture.Received - int64_t(plane.size()));
      const int64_t want = std::max<int64_t>(int64_t(plane.size() + size), 2 * int64_t(plane.capacity()));
      plane.reserve(size_t(std::min(want, left)));
    }
  }
  plane.insert(plane.end(), data, data + size);
  picture.Received += int64_t(size);
  return FrameFault::None;
}

bool PictureComplete(const ScanPicture& picture) {
  if (!picture.Started[0]) return false;
  if (!IsColourPass(picture.Layout.Format)) return true;
  return picture.Started[1] && picture.Started[2];
}

int32_t CompleteLines(const ScanPicture& picture) {
  const int32_t planes = IsColourPass(picture.Layout.Format) ? 3 : 1;
  if (picture.Layout.BytesPerLine <= 0) return 0;
  // The shortest plane decides: passes of 10, 10 and 9 lines give 9, and a partial last line is
  // dropped. Starting at INT32_MAX keeps the result within the return type.
  int64_t lines = INT32_MAX;
  for (int32_t i = 0; i < planes; ++i)
    lines = std::min<int64_t>(lines, int64_t(picture.Planes[i].size()) / picture.Layout.BytesPerLine);
  return int32_t(lines);
}

std::vector<uint8_t> PackDib(const ScanPicture& picture) {
  if (!PictureComplete(picture)) return {};
  const FrameParameters& p = picture.Layout;
  const int32_t width = p.PixelsPerLine;
  const int32_t height = CompleteLines(picture);
  if (height <= 0) return {};
  const bool grey = p.Format == FrameFormat::Gray;
  const int bits = grey ? (p.Depth == 1 ? 1 : 8) : 24;
  const int32_t colours = grey ? (p.Depth == 1 ? 2 : 256) : 0;
  const int64_t stride = platform::SectionStride(width, bits);
  if (stride <= 0 || stride * height > platform::kMaxSectionBytes) return {};
  const size_t offset = kHeaderSize + 4 * size_t(colours);
  // Zero-filled, so row padding and the header fields not written below stay 0.
  std::vector<uint8_t> dib(offset + size_t(stride * height), 0);

  uint8_t* h = dib.data();
  Put32(h, uint32_t(kHeaderSize));
  Put32(h + 4, uint32_t(width));
  Put32(h + 8, uint32_t(-height));
  // This field and the next are 16 bits wide; their values fit the low byte and the high byte is
  // already 0.
  h[12] = 1;  // planes
  h[14] = uint8_t(bits);
  Put32(h + 20, uint32_t(stride * height));
  Put32(h + 32, uint32_t(colours));
  // Opaque entries, as the editor's own colour tables carry them.
  if (p.Depth == 1 && grey) {
    Put32(h + kHeaderSize, 0xFFFFFFFF);
    Put32(h + kHeaderSize + 4, 0xFF000000);
  } else {
    // Equal blue, green and red make the ramp: entry 128 becomes 0xFF808080.
    for (int32_t i = 0; i < colours; ++i) Put32(h + kHeaderSize + 4 * i, 0xFF000000u | uint32_t(i) * 0x010101u);
  }

  // Source rows advance by the device's line length and target rows by the bitmap's stride; the
  // two may differ.
  const size_t bpl = size_t(p.BytesPerLine);
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* out = dib.data() + offset + size_t(stride) * size_t(y);
    const size_t at = bpl * size_t(y);
    if (grey) {
      GreyRow(picture.Planes[0].data() + at, width, p.Depth, out);
    } else if (p.Format == FrameFormat::Rgb) {
      const uint8_t* line = picture.Planes[0].data() + at;
      if (p.Depth == 8) {
        // The device sends red first, while the bitmap stores blue first.
        for (int32_t x = 0; x < width; ++x) {
          out[3 * x] = line[3 * x + 2];
          out[3 * x + 1] = line[3 * x + 1];
          out[3 * x + 2] = line[3 * x];
        }
      } else {
        for (int32_t x = 0; x < width; ++x)
          for (int32_t c = 0; c < 3; ++c) out[3 * x + 2 - c] = Sample(line, 3 * int64_t(x) + c, p.Depth);
      }
    } else {
      // Plane 0, red, goes to byte 2 of each pixel and plane 2, blue, to byte 0.
      for (int32_t c = 0; c < 3; ++c) {
        const uint8_t* line = picture.Planes[c].data() + at;
        for (int32_t x = 0; x < width; ++x) out[3 * x + 2 - c] = Sample(line, x, p.Depth);
      }
    }
  }
  return dib;
}

}  // namespace platform::scan
