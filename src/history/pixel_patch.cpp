/*
 * Finds the box of bytes in which two images differ, stores the wrapped byte difference in raw_,
 * and later adds or subtracts it to move an image between the two states. Pack compresses raw_ in
 * bands of rows and leaves them in ready_; TakePacked then moves them to packed_ and frees raw_.
 * ApplyFrom reads raw_ when it is there and unpacks packed_ otherwise, so a patch with changed
 * rows must keep at least one of the two. The box and pixel size are fixed in Between, and packing
 * and unpacking both derive their band and plane sizes from them.
 */
#include "history/pixel_patch.h"

#include <zstd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "image/cimage.h"
#include "image/ops/row_bands.h"
#include "image/ops/thread_pool.h"

namespace {

// About this many bytes of difference a packed band holds.
constexpr int64_t kChunkBytes = int64_t(1) << 20;
// The fastest level: packing has to keep up with the operations, and unpacking is the
// undo's own time.
constexpr int kPackLevel = 1;

// Missing pixels fail first, so Section is read only for images that have them. Equal strides let
// one byte offset serve both images.
bool SameLayout(const CImage& a, const CImage& b) {
  return a.Pointer() && b.Pointer() && a.Width() == b.Width() && a.Height() == b.Height() &&
         a.Stride() == b.Stride() && a.PixelFormat() == b.PixelFormat() &&
         a.Section()->BitCount() == b.Section()->BitCount();
}

// Compares eight bytes at a time, then byte by byte inside the first unequal group. Equal rows
// would give n, so Between calls it only after memcmp has found a difference.
int64_t FirstDifference(const uint8_t* a, const uint8_t* b, int64_t n) {
  int64_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t x, y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    if (x != y) break;
  }
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

// The same from the end of the row; the index returned is inclusive, and equal rows would give -1.
int64_t LastDifference(const uint8_t* a, const uint8_t* b, int64_t n) {
  int64_t i = n;
  for (; i >= 8; i -= 8) {
    uint64_t x, y;
    std::memcpy(&x, a + i - 8, 8);
    std::memcpy(&y, b + i - 8, 8);
    if (x != y) break;
  }
  while (i > 0 && a[i - 1] == b[i - 1]) --i;
  return i - 1;
}

// The rows and bytes one band of rows found changed.
struct Span {
  // The starting values are neutral for min and max, so a band without changes leaves the merged
  // box as it is.
  int32_t Top = INT32_MAX, Bottom = -1;
  int64_t Left = INT64_MAX, Right = -1;
};

}  // namespace

std::shared_ptr<PixelPatch> PixelPatch::Between(const CImage& before, const CImage& after) {
  if (!SameLayout(before, after)) return nullptr;
  std::shared_ptr<PixelPatch> patch(new (std::nothrow) PixelPatch());
  if (!patch) return nullptr;
  PixelPatch& p = *patch;
  p.width_ = after.Width();
  p.height_ = after.Height();
  p.stride_ = after.Stride();
  p.format_ = after.PixelFormat();
  const int bits = after.Section()->BitCount();
  // 24 bits give 3 bytes; 1 or 4 bits share a byte between pixels, so the byte is the unit there.
  p.pixelBytes_ = bits >= 8 ? bits / 8 : 1;

  const int64_t stride = p.stride_;
  const int32_t per = RowsPerBand(2 * stride);
  const int32_t bands = int32_t((int64_t(p.height_) + per - 1) / per);
  std::vector<Span> spans(size_t(std::max(bands, 0)));
  ThreadPool::Run(bands, [&](int32_t band) {
    // Each band writes only its own span, so the threads need no lock; the spans are merged after
    // Run.
    Span& s = spans[size_t(band)];
    const int32_t end = int32_t(std::min<int64_t>(p.height_, int64_t(band + 1) * per));
    for (int32_t y = band * per; y < end; ++y) {
      const uint8_t* a = before.Pointer() + y * stride;
      const uint8_t* b = after.Pointer() + y * stride;
      if (std::memcmp(a, b, size_t(stride)) == 0) continue;
      s.Top = std::min(s.Top, y);
      // Rows are visited downwards, so the latest changed row is also the lowest.
      s.Bottom = y;
      s.Left = std::min(s.Left, FirstDifference(a, b, stride));
      s.Right = std::max(s.Right, LastDifference(a, b, stride));
    }
  });
  Span box;
  for (const Span& s : spans) {
    box.Top = std::min(box.Top, s.Top);
    box.Bottom = std::max(box.Bottom, s.Bottom);
    box.Left = std::min(box.Left, s.Left);
    box.Right = std::max(box.Right, s.Right);
  }
  // The patch keeps rows_ at 0, which ApplyFrom takes as nothing to add.
  if (box.Bottom < 0) return patch;  // nothing changed
  // Whole pixels, so the planes of a packed patch stay apart.
  const int64_t pb = p.pixelBytes_;
  // With 4-byte pixels, changed bytes 5 to 9 widen to 4 to 11. The right edge is held to the
  // stride, whose tail may be shorter than a pixel.
  const int64_t left = box.Left / pb * pb;
  const int64_t right = std::min(stride - 1, (box.Right / pb + 1) * pb - 1);
  p.top_ = box.Top;
  p.rows_ = box.Bottom - box.Top + 1;
  p.byteLeft_ = int32_t(left);
  p.byteCount_ = int32_t(right - left + 1);
  if (p.byteCount_ % p.pixelBytes_ != 0) p.pixelBytes_ = 1;  // a stride that is no whole count of pixels
  p.raw_.reset(new (std::nothrow) uint8_t[size_t(p.RawBytes())]);
  if (!p.raw_) return nullptr;
  ForEachRowBand(p.rows_, 3 * int64_t(p.byteCount_), [&](int32_t r0, int32_t r1) {
    for (int32_t r = r0; r < r1; ++r) {
      const int64_t at = int64_t(p.top_ + r) * stride + p.byteLeft_;
      const uint8_t* a = before.Pointer() + at;
      const uint8_t* b = after.Pointer() + at;
      uint8_t* d = p.raw_.get() + int64_t(r) * p.byteCount_;
      // The cast wraps: 250 before and 4 after store 10, and 250 + 10 gives 4 again while 4 - 10
      // gives 250.
      for (int32_t j = 0; j < p.byteCount_; ++j) d[j] = uint8_t(b[j] - a[j]);
    }
  });
  return patch;
}

PixelPatch::~PixelPatch() = default;

int64_t PixelPatch::Bytes() const {
  int64_t total = raw_ ? RawBytes() : 0;
  for (const Chunk& c : packed_) total += int64_t(c.Size);
  return total;
}

int32_t PixelPatch::ChunkRows() const {
  // A box 4000 bytes wide gets 262 rows a band, and one wider than a chunk gets one row. Pack and
  // ForEachPackedRow both size their buffers by this, so it must give the same answer for the life
  // of the patch.
  return int32_t(std::clamp<int64_t>(kChunkBytes / std::max<int64_t>(byteCount_, 1), 1, std::max(rows_, 1)));
}

namespace {

// A null flag means the work cannot be stopped. Relaxed order is enough because no other data is
// published through the flag.
bool Stopped(const std::atomic<bool>* stop) { return stop && stop->load(std::memory_order_relaxed); }

// d = from + s (forward) or from - s; in place when from is d.
inline void AddRow(uint8_t* d, const uint8_t* from, const uint8_t* s, int32_t n, bool forward) {
  if (from == d) {
    if (forward)
      for (int32_t j = 0; j < n; ++j) d[j] = uint8_t(d[j] + s[j]);
    else
      for (int32_t j = 0; j < n; ++j) d[j] = uint8_t(d[j] - s[j]);
  } else if (forward) {
    for (int32_t j = 0; j < n; ++j) d[j] = uint8_t(from[j] + s[j]);
  } else {
    for (int32_t j = 0; j < n; ++j) d[j] = uint8_t(from[j] - s[j]);
  }
}

}  // namespace

bool PixelPatch::ApplyFrom(const uint8_t* from, CImage& img, bool forward, const std::atomic<bool>* stop) const {
  if (!img.Pointer() || img.Width() != width_ || img.Height() != height_ || img.Stride() != stride_ ||
      img.PixelFormat() != format_)
    return false;
  uint8_t* to = img.Pointer();
  // Without a separate source the patch works in place, and the pixels outside the box are already
  // right.
  if (!from) from = to;
  if (from != to) CopyOutside(to, from, stop);
  if (rows_ > 0) {
    if (raw_)
      ApplyRaw(to, from, forward, stop);
    else if (!ApplyPacked(to, from, forward, stop))
      return false;
  }
  // Bands that stop early report nothing themselves, so the flag is read once more here.
  return !Stopped(stop);
}

void PixelPatch::CopyOutside(uint8_t* to, const uint8_t* from, const std::atomic<bool>* stop) const {
  const int64_t stride = stride_;
  // One past the last byte of the box. Bytes from byteLeft_ up to here are left for the apply
  // step, which computes them from the source.
  const int32_t right = byteLeft_ + byteCount_;
  ForEachRowBand(height_, stride, [&](int32_t y0, int32_t y1) {
    if (Stopped(stop)) return;
    for (int32_t y = y0; y < y1; ++y) {
      uint8_t* d = to + y * stride;
      const uint8_t* s = from + y * stride;
      if (y < top_ || y >= top_ + rows_) {
        std::memcpy(d, s, size_t(stride));
      } else {
        std::memcpy(d, s, size_t(byteLeft_));
        std::memcpy(d + right, s + right, size_t(stride - right));
      }
    }
  });
}

void PixelPatch::ApplyRaw(uint8_t* to, const uint8_t* from, bool forward, const std::atomic<bool>* stop) const {
  ForEachRowBand(rows_, 2 * int64_t(byteCount_), [&](int32_t r0, int32_t r1) {
    if (Stopped(stop)) return;
    for (int32_t r = r0; r < r1; ++r) {
      // Rows of raw_ are packed tightly at byteCount_ apart, while the picture's are a stride
      // apart; 64-bit offsets keep large pictures from overflowing.
      const int64_t at = int64_t(top_ + r) * stride_ + byteLeft_;
      AddRow(to + at, from + at, raw_.get() + int64_t(r) * byteCount_, byteCount_, forward);
    }
  });
}

namespace {

// What one thread needs to unpack a band: taken before any byte of the image changes.
struct UnpackSlot {
  ZSTD_DCtx* Context = nullptr;
  std::unique_ptr<uint8_t[]> Bytes, Row;
  // zstd accepts null here, so a slot whose context could not be made is still destroyed
  // correctly.
  ~UnpackSlot() { ZSTD_freeDCtx(Context); }
};

}  // namespace

// packed_ must not be empty, since the clamp below needs an upper bound of at least 1. All buffers
// are taken before the first row is delivered, so false means that row was never called. A stop
// still returns true, and callers check the flag themselves.
template <class Row>
bool PixelPatch::ForEachPackedRow(bool onThisThread, const std::atomic<bool>* stop, Row&& row) const {
  const int32_t chunkRows = ChunkRows();
  const size_t chunkBytes = size_t(chunkRows) * size_t(byteCount_);
  const size_t slotCount =
      onThisThread ? 1 : size_t(std::clamp<int64_t>(ThreadPool::ThreadCount(), 1, int64_t(packed_.size())));
  std::vector<std::unique_ptr<UnpackSlot>> slots;
  for (size_t i = 0; i < slotCount; ++i) {
    std::unique_ptr<UnpackSlot> s(new (std::nothrow) UnpackSlot());
    if (!s) return false;
    s->Context = ZSTD_createDCtx();
    s->Bytes.reset(new (std::nothrow) uint8_t[chunkBytes]);
    s->Row.reset(new (std::nothrow) uint8_t[size_t(byteCount_)]);
    if (!s->Context || !s->Bytes || !s->Row) return false;
    slots.push_back(std::move(s));
  }
  // Guards the list of free slots only; a slot taken out belongs to one band until it is put back.
  // There must be a slot for every band running at once.
  std::mutex slotGuard;
  const auto unpack = [&](int32_t index) {
    if (Stopped(stop)) return;
    UnpackSlot* slot;
    {
      std::lock_guard lock(slotGuard);
      slot = slots.back().release();
      slots.pop_back();
    }
    const Chunk& c = packed_[size_t(index)];
    const size_t n = size_t(c.RowCount) * size_t(byteCount_);
    const size_t got = ZSTD_decompressDCtx(slot->Context, slot->Bytes.get(), n, c.Data.get(), c.Size);
    if (got == n) {
      // Plane p holds byte p of every pixel of the band, in order.
      const size_t plane = n / size_t(pixelBytes_);
      const int32_t pixelsPerRow = byteCount_ / pixelBytes_;
      for (int32_t r = 0; r < c.RowCount; ++r) {
        const uint8_t* src = slot->Bytes.get();
        // Undoes the plane order made in Pack. With 4-byte pixels, 3 pixels a row and 2 rows, a
        // plane is 6 bytes; in row 1 first is 3, so byte 1 of pixel 2 comes from 1 * 6 + 3 + 2 =
        // 11.
        const size_t first = size_t(r) * size_t(pixelsPerRow);
        uint8_t* bytes = slot->Row.get();
        for (int32_t i = 0; i < pixelsPerRow; ++i)
          for (int32_t k = 0; k < pixelBytes_; ++k)
            bytes[i * pixelBytes_ + k] = src[size_t(k) * plane + first + size_t(i)];
        // The row buffer is reused for the next row, so the callback must finish with it before
        // returning. On the pool, callbacks for different bands may run at once.
        row(c.FirstRow + r, bytes);
      }
    }
    std::lock_guard lock(slotGuard);
    slots.emplace_back(slot);
  };
  if (onThisThread) {
    for (int32_t i = 0; i < int32_t(packed_.size()); ++i) unpack(i);
  } else {
    ThreadPool::Run(int32_t(packed_.size()), unpack);
  }
  return true;
}

bool PixelPatch::ApplyPacked(uint8_t* to, const uint8_t* from, bool forward, const std::atomic<bool>* stop) const {
  return ForEachPackedRow(false, stop, [&](int32_t r, const uint8_t* bytes) {
    const int64_t at = int64_t(top_ + r) * stride_ + byteLeft_;
    AddRow(to + at, from + at, bytes, byteCount_, forward);
  });
}

std::unique_ptr<uint8_t[]> PixelPatch::Unpacked(const std::atomic<bool>* stop) const {
  if (packed_.empty()) return nullptr;
  std::unique_ptr<uint8_t[]> raw(new (std::nothrow) uint8_t[size_t(RawBytes())]);
  if (!raw) return nullptr;
  // On the caller's thread alone: it runs beside the interface, which may walk the next
  // patch on the pool at any moment, and stops between bands.
  const bool ok = ForEachPackedRow(true, stop, [&](int32_t r, const uint8_t* bytes) {
    std::memcpy(raw.get() + int64_t(r) * byteCount_, bytes, size_t(byteCount_));
  });
  // A stop leaves rows of the buffer unwritten, so it is dropped rather than returned.
  if (!ok || Stopped(stop)) return nullptr;
  return raw;
}

// Takes the buffer only for a packed patch that has no raw form; otherwise it is freed on return.
void PixelPatch::KeepUnpacked(std::unique_ptr<uint8_t[]> raw) {
  if (!packed_.empty() && !raw_) raw_ = std::move(raw);
}

void PixelPatch::DropUnpacked() {
  // Before packing is taken over, raw_ is the only form of the difference and must stay. This also
  // keeps it in place while Pack reads it.
  if (!packed_.empty()) raw_.reset();
}

void PixelPatch::Pack() {
  if (!raw_ || rows_ == 0) {
    packing_.store(false, std::memory_order_release);
    return;
  }
  const int32_t chunkRows = ChunkRows();
  // Sized for a full band; the last one may be shorter, as 600 rows in bands of 262 leave 76.
  const size_t chunkBytes = size_t(chunkRows) * size_t(byteCount_);
  std::vector<Chunk> chunks;
  std::unique_ptr<uint8_t[]> planes(new (std::nothrow) uint8_t[chunkBytes]);
  const size_t bound = ZSTD_compressBound(chunkBytes);
  std::unique_ptr<uint8_t[]> out(new (std::nothrow) uint8_t[bound]);
  ZSTD_CCtx* context = ZSTD_createCCtx();
  bool ok = planes && out && context;
  int64_t total = 0, done = 0;
  for (int32_t first = 0; ok && first < rows_; first += chunkRows) {
    if (abandoned_.load(std::memory_order_relaxed)) {
      ok = false;
      break;
    }
    const int32_t count = std::min(chunkRows, rows_ - first);
    const size_t n = size_t(count) * size_t(byteCount_);
    const uint8_t* src = raw_.get() + int64_t(first) * byteCount_;
    // Byte k of every pixel together: the channels' differences differ in kind (an
    // alpha left alone is all zero), and the packer finds each kind's runs best alone.
    const size_t plane = n / size_t(pixelBytes_);
    // Two 4-byte pixels with bytes 0 to 7 are laid out as 0 4 1 5 2 6 3 7.
    for (size_t i = 0; i < plane; ++i)
      for (int32_t k = 0; k < pixelBytes_; ++k) planes[size_t(k) * plane + i] = src[i * size_t(pixelBytes_) + size_t(k)];
    const size_t size = ZSTD_compressCCtx(context, out.get(), bound, planes.get(), n, kPackLevel);
    if (ZSTD_isError(size)) {
      ok = false;
      break;
    }
    Chunk c;
    c.FirstRow = first;
    c.RowCount = count;
    c.Size = size;
    // The copy has the exact packed size, because the output buffer is reused by the next band.
    c.Data.reset(new (std::nothrow) uint8_t[size]);
    if (!c.Data) {
      ok = false;
      break;
    }
    std::memcpy(c.Data.get(), out.get(), size);
    total += int64_t(size);
    done += int64_t(n);
    chunks.push_back(std::move(c));
    // Packing that saves less than a tenth is not worth the unpacking on every undo; a
    // few bands tell.
    if (chunks.size() >= 4 && total * 10 > done * 9) ok = false;
  }
  // Patches of fewer than four bands are judged only here: 1,000,000 bytes packed to 950,000 are
  // given up.
  if (total * 10 > done * 9) ok = false;
  ZSTD_freeCCtx(context);
  // Pack leaves raw_ and packed_ alone, so the owner can go on applying the raw form. readyDone_
  // is set after a failure too, with ready_ left empty to tell the two apart.
  std::lock_guard lock(handover_);
  if (ok) ready_ = std::move(chunks);
  readyDone_ = true;
  packing_.store(false, std::memory_order_release);
}

void PixelPatch::TakePacked() {
  std::lock_guard lock(handover_);
  if (!readyDone_) return;
  readyDone_ = false;
  // Packing was given up, so the raw form stays in use.
  if (ready_.empty()) return;
  packed_ = std::move(ready_);
  ready_.clear();
  // Freed only once packed_ holds the difference. No other thread may still be reading raw_ at
  // this point.
  raw_.reset();
}
