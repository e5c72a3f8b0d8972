#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "image/cimage_fwd.h"

// What one pixel step changed: the smallest box of rows and byte columns in which the
// image after the step differs from the image before it, kept as the difference
// after - before, byte by byte modulo 256. Adding the difference to the image before
// gives the image after; taking it away gives the image before again. So one patch
// serves undo and redo alike and its bytes never change once made, and a large one can
// be packed (compressed) once, off the interface thread, and stay packed; while a walk
// through it is near, it is kept unpacked beside that as well.
class PixelPatch {
 public:
  // Patches of at least this many bytes are worth packing.
  static constexpr int64_t kPackFromBytes = int64_t(1) << 20;

  // The patch that turns `before` into `after`, or null when their pixel memory is not
  // of one layout or the memory for the difference cannot be had.
  static std::shared_ptr<PixelPatch> Between(const CImage& before, const CImage& after);
  ~PixelPatch();
  PixelPatch(const PixelPatch&) = delete;
  PixelPatch& operator=(const PixelPatch&) = delete;

  // Adds the difference (forward: the step redone) or takes it away (the step undone).
  // False, with img untouched, when img's layout is not the patch's or the working
  // memory for a packed patch cannot be had.
  bool Apply(CImage& img, bool forward) const { return ApplyFrom(nullptr, img, forward, nullptr); }
  // The same with the picture before read from `from` (pixels of the patch's layout)
  // and written whole into `to`. It gives up, false, once `stop` is set; `to` is then
  // half written.
  bool ApplyFrom(const uint8_t* from, CImage& to, bool forward, const std::atomic<bool>* stop) const;

  // Bytes the patch holds now: the packed form once it has taken the raw one's place,
  // and the raw one again while it is kept unpacked.
  int64_t Bytes() const;
  int64_t RawBytes() const { return int64_t(rows_) * byteCount_; }
  bool IsPacked() const { return !packed_.empty(); }
  // Whether the raw form is there (made, or kept unpacked); Apply then reads it.
  bool HasRaw() const { return raw_ != nullptr; }

  // A packed patch unpacked again, for a walk that comes soon: made on any thread (null
  // when packed_ is empty, the memory cannot be had or `stop` is set), kept on the
  // owner's, and let go again when the walk is no longer near.
  std::unique_ptr<uint8_t[]> Unpacked(const std::atomic<bool>* stop) const;
  void KeepUnpacked(std::unique_ptr<uint8_t[]> raw);
  void DropUnpacked();
  // The changed box: rows [Top, Top + Rows), bytes [ByteLeft, ByteLeft + ByteCount).
  int32_t Top() const { return top_; }
  int32_t Rows() const { return rows_; }
  int32_t ByteLeft() const { return byteLeft_; }
  int32_t ByteCount() const { return byteCount_; }
  // Bytes of the whole picture the patch is of.
  int64_t PictureBytes() const { return int64_t(stride_) * height_; }

  // Packs the raw difference (on the packing thread). The packed form waits until
  // TakePacked puts it in the raw one's place; it is given up when it would not save
  // enough, or when the patch is no longer wanted.
  void Pack();
  // On the owner's thread: puts a finished packed form in place of the raw one.
  void TakePacked();
  // The patch is no longer wanted: packing stops early.
  void Abandon() { abandoned_.store(true, std::memory_order_relaxed); }
  // Handed to the packer and not packed (or given up) yet.
  bool PackingPending() const { return packing_.load(std::memory_order_acquire); }
  void MarkQueued() {
    handed_ = true;
    packing_.store(true, std::memory_order_release);
  }
  // Handed to the packer once already (a patch is packed at most once).
  bool HandedToPacker() const { return handed_; }

 private:
  PixelPatch() = default;
  // One band of rows packed on its own, so bands unpack in parallel.
  struct Chunk {
    int32_t FirstRow = 0, RowCount = 0;
    std::unique_ptr<uint8_t[]> Data;
    size_t Size = 0;
  };
  int32_t ChunkRows() const;
  // `from` is the picture before (to's own pixels when applied in place).
  void ApplyRaw(uint8_t* to, const uint8_t* from, bool forward, const std::atomic<bool>* stop) const;
  bool ApplyPacked(uint8_t* to, const uint8_t* from, bool forward, const std::atomic<bool>* stop) const;
  // Runs row(r, bytes) for every row of the box, unpacked, on the pool or on the
  // calling thread alone; false when the working memory cannot be had.
  template <class Row>
  bool ForEachPackedRow(bool onThisThread, const std::atomic<bool>* stop, Row&& row) const;
  // Copies what lies outside the box.
  void CopyOutside(uint8_t* to, const uint8_t* from, const std::atomic<bool>* stop) const;

  // Layout of the images the patch is between.
  int32_t width_ = 0, height_ = 0, stride_ = 0, format_ = 0;
  // Bytes of one pixel for images of 8 bits or more (the box keeps whole pixels and is
  // packed plane by plane); 1 below.
  int32_t pixelBytes_ = 1;
  int32_t top_ = 0, rows_ = 0, byteLeft_ = 0, byteCount_ = 0;
  std::unique_ptr<uint8_t[]> raw_;
  std::vector<Chunk> packed_;

  // Handed over from the packing thread.
  std::mutex handover_;
  std::vector<Chunk> ready_;
  bool readyDone_ = false;
  std::atomic<bool> abandoned_{false}, packing_{false};
  bool handed_ = false;
};

using PixelPatchPtr = std::shared_ptr<PixelPatch>;

// The one thread that packs large patches, for every document.
namespace PatchPacker {
// Packs the patch soon, unless it is no longer wanted by then.
void Enqueue(const PixelPatchPtr& patch);
// Waits until every patch handed over so far is packed (or given up).
void WaitUntilIdle();
}  // namespace PatchPacker
