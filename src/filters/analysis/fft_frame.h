#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "filters/analysis/fft_kernel.h"
#include "platform/zeroed_allocator.h"

class CImage;

// The frame of the frequency-domain operations: each colour channel of the whole image
// laid into the top-left corner of a zero plane whose sides are powers of two, the
// two-dimensional transform as columns then rows (the inverse as rows then columns),
// and the way back to bytes. Lines are transformed in blocks of kLanes on the thread
// pool; each line's arithmetic is its own, so the bytes do not depend on the threads.
namespace fft {

inline constexpr int32_t kLanes = int32_t(kBlockLanes);

// Which bytes of a pixel are worked: blue, green and red of 24- and 32-bit pixels
// (alpha is never touched), else the one byte of each pixel. Channels is 0 for images
// of fewer than 8 bits per pixel, whose rows hold fewer bytes than pixels.
struct ChannelLayout {
  int32_t BytesPerPixel = 1;
  int32_t Channels = 0;
};
ChannelLayout ChannelsOf(const CImage& img);

// A plane of Rows x Cols.Size floats (real, and imaginary when complex), row-major,
// zero where nothing was loaded. Rows may be fewer than the padded height when an
// operation reads only the top rows of its result.
struct Plane {
  using Floats = std::vector<float, platform::ZeroedAllocator<float>>;
  PaddedSide Cols, PadRows;
  int32_t Rows = 0;
  Floats Re, Im;
  size_t Index(int32_t row, int32_t col) const { return size_t(row) * size_t(Cols.Size) + size_t(col); }
  float* ReRow(int32_t row) { return Re.data() + Index(row, 0); }
  float* ImRow(int32_t row) { return Im.data() + Index(row, 0); }
};

// One plane per channel of `img`, padded to powers of two. complex adds the imaginary
// plane; rows is how many plane rows are kept (the padded height for a full plane).
std::vector<Plane> MakePlanes(const CImage& img, const ChannelLayout& layout, bool complex, int32_t rows);

// Copies channel bytes of every pixel into the real plane (and, with fillImag, the
// imaginary plane too).
void LoadChannels(const CImage& img, const ChannelLayout& layout, std::vector<Plane>& planes, bool fillImag);

// Plane parts from this size on are written by the column pass past the caches: the row
// pass comes to a row only after the whole part is written, and a part this large has
// left the caches by then, so storing through them would only read every line first.
inline constexpr size_t kStreamedPartBytes = size_t(16) << 20;

// Transforms columns [0, columns) of every complex plane, length PadRows.Size.
void ColumnPass(std::vector<Plane>& planes, int32_t columns, bool inverse, const Forms& forms);

// The same transforms with the block's lane buffers filled by fill(channel, first, lanes,
// order, re, im) (element n of lane l at order[n] * lanes + l, every one of the length
// elements set; the lanes are columns first ..) in place of the gather from the planes,
// and handed to take(channel, first, lanes, re, im) (natural order) in place of the
// write back.
template <class Fill, class Take>
void ColumnPassThrough(std::vector<Plane>& planes, int32_t columns, bool inverse, Fill&& fill, Take&& take,
                       const Forms& forms);

// Gathers a column block of the plane (columns first ..) into lane buffers in `order`,
// as ColumnPass does.
void GatherColumns(Plane& p, int32_t first, int32_t lanes, const int32_t* order, float* re, float* im,
                   const Forms& forms);
// Writes a column block's lane buffers (natural order) back into its plane, all Rows.
void StoreColumns(Plane& p, int32_t first, int32_t lanes, const float* re, const float* im,
                  const Forms& forms);

// Fills a column block's lane buffers from the image: element y of lane l is channel
// byte ch of pixel (first + l, y) for y below the image's height, zero beyond; the
// imaginary part the same with fillImag, else zero. The order of ColumnPassThrough.
void GatherImageColumns(const CImage& img, const ChannelLayout& layout, int32_t ch, int32_t first, int32_t lanes,
                        const int32_t* order, int32_t length, bool fillImag, float* re, float* im,
                        const Forms& forms);

// Transforms the listed rows of every complex plane, length Cols.Size.
void RowPass(std::vector<Plane>& planes, const std::vector<int32_t>& rows, bool inverse,
             const Forms& forms);

// The same transforms, but each block's results are handed to take(channel, first, lanes,
// re, im) in its lane buffers (element n of lane l at n * lanes + l; the lanes are the
// rows rows[first] ..) instead of being written back, for a caller that only reads them.
template <class Take>
void RowPassTo(std::vector<Plane>& planes, const std::vector<int32_t>& rows, bool inverse, Take&& take,
               const Forms& forms);

// The rows 0 .. count - 1.
std::vector<int32_t> AllRows(int32_t count);

// Gathers `lanes` sequences into an interleaved lane buffer, element n of lane l taken
// from src(l) + n * step and put at position order[n] (natural order when order is
// null); count elements a lane, the rest of the buffer's `length` elements zero.
void GatherLanes(const float* const* src, size_t step, int32_t lanes, int32_t count, const int32_t* order,
                 int32_t length, float* buf, const Forms& forms);
// Zeros elements count .. length - 1 of `L` interleaved lanes, at their places in order
// (natural order when order is null).
void ZeroTail(float* buf, size_t L, int32_t count, int32_t length, const int32_t* order);
// Writes element n of each lane back to dst(l) + n * step for n < count.
void ScatterLanes(const float* buf, int32_t lanes, int32_t count, float* const* dst, size_t step,
                  const Forms& forms);

// A line buffer for the calling thread of at least `floats` floats, kept between calls
// so that live previews allocate nothing.
float* LaneBuffer(int which, size_t floats);

// Runs fn(channel, first, count) over blocks of kLanes lines of `lines`, for every
// channel, on the thread pool.
template <class Fn>
void ForEachLineBlock(int32_t channels, int32_t lines, Fn&& fn);

// A float result of the frame to a byte: rounded (halves to even) and clamped; NaN is 0.
uint8_t ResultToByte(double v);

// A block of `lanes` filtered columns back into its pixels: ResultToByte of element
// y * lanes + l of re times scale (in floats: the inverse's last step, InverseScale) to
// out[y * stride + l * bpp] for y < rows (out at the channel's byte of the block's first
// pixel).
void WriteResultColumns(const float* re, float scale, int32_t lanes, int32_t rows, uint8_t* out, int64_t stride,
                        int32_t bpp, const Forms& forms);

}  // namespace fft

#include "filters/analysis/fft_frame_inl.h"
