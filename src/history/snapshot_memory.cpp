/*
 * Measures and makes the copies the undo history holds. The size functions give the bytes to set
 * against the budget, the snapshot functions copy pixels or masks, and the record functions move a
 * pixel block between images instead of copying it.
 */
#include "history/snapshot_memory.h"

#include "image/cimage.h"
#include "platform/memory_status.h"

namespace {
// Read when the program starts, so that every document gets the same share whenever
// it is opened.
const int64_t kQuarterOfMemoryAtStart = platform::AvailableMemoryBytes() / 4;
}  // namespace

int64_t SnapshotBytes(const CImage& img) {
  return int64_t(img.Stride()) * img.Height() + int64_t(sizeof(ColorPalette));
}

int64_t SnapshotBytes(const CSelection& sel) {
  if (sel.UseDefaultSetting() || !sel.Pointer()) return 0;
  return int64_t(sel.Stride()) * sel.Height();
}

CImagePtr CloneImageSnapshot(const CImage& img) {
  CImagePtr copy = img.CloneImage();
  // A copy without pixels is a failure only when the source had some.
  if (!copy || (img.Handle() != 0 && copy->Handle() == 0)) return nullptr;
  return copy;
}

CSelectionPtr CloneSelectionSnapshot(const CSelection& sel) {
  CSelectionPtr copy = sel.CloneSelection();
  if (!copy || (sel.Pointer() && !copy->Pointer())) return nullptr;
  return copy;
}

void KeepFileRecords(const CImage& from, CImage& to) {
  to.SetFileName(from.FileName());
  to.SetRawImageFormat(from.RawImageFormat());
  to.SetRawPixelFormat(from.RawPixelFormat());
}

bool SameGeometry(const CImage& a, const CImage& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() && a.Stride() == b.Stride() &&
         a.PixelFormat() == b.PixelFormat() && a.Pointer() && b.Pointer();
}

CImagePtr CloneRecords(CImage& img) {
  CImage aside;
  aside.AdoptPixelMemory(img, false);
  CImagePtr records = img.CloneImage();
  // The block must return after the clone is made; in between, img has no pixels, so nothing else
  // may use it.
  img.AdoptPixelMemory(aside, false);
  return records;
}

CImagePtr EntryWithRecords(CImage& pixels, const CImage& records) {
  CImagePtr entry = records.CloneImage();
  entry->AdoptPixelMemory(pixels, false);
  return entry;
}

int64_t HistoryMemoryBudget(int32_t megabytes) {
  // Widened before the shift, since 4096 megabytes would not fit in 32 bits.
  if (megabytes > 0) return int64_t(megabytes) << 20;
  return kQuarterOfMemoryAtStart;
}
