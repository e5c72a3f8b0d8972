#include "history/kept_old_pixels.h"

#include "history/snapshot_memory.h"
#include "image/released_pixels.h"

bool RunKeepingOldPixelsForHistory(UndoHistory& history, CImage& img, const std::function<bool()>& operation) {
  if (history.Image() != &img || !history.ImageSnapshots().empty()) return operation();
  const CImagePtr base = CImage::New();
  bool handedOver = false;
  // An entry that got no memory is the image as it still is.
  auto complete = [&base](const CImage& unchanged) {
    if (base->Section()) return true;
    const CImagePtr copy = CloneImageSnapshot(unchanged);
    if (!copy) return false;
    ReleasedPixels::Keep(*copy, base);
    copy->DisposeResource();
    return base->Section() != nullptr;
  };
  ReleasedPixels::Keep(img, base);
  // The first snapshot asked for is the entry before the step; the one after it is a copy
  // as always.
  history.SetSnapshotMaker({[&](const CImage& of) -> CImagePtr {
                              if (!handedOver) {
                                handedOver = true;
                                return base;
                              }
                              complete(of);
                              return CloneImageSnapshot(of);
                            },
                            nullptr});
  const bool done = operation();
  ReleasedPixels::Stop(img);
  history.SetSnapshotMaker({});
  // An entry without pixels could never be restored: no history is better than that.
  if (handedOver && !complete(img)) history.PurgeHistory();
  return done;
}
