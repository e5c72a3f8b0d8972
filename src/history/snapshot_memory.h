#pragma once
#include <cstdint>

#include "image/cimage_fwd.h"
#include "image/selection/cselection.h"

// What the history's snapshots cost and how they are made.

// Bytes one snapshot holds: the pixel block and the palette block of an image, the
// mask of a selection (none in the default state).
int64_t SnapshotBytes(const CImage& img);
int64_t SnapshotBytes(const CSelection& sel);

// A full copy, or null when the memory for it could not be had (never a copy that
// lacks its pixels or its mask).
CImagePtr CloneImageSnapshot(const CImage& img);
CSelectionPtr CloneSelectionSnapshot(const CSelection& sel);

// Gives `to` the records of the file `from` stands for: its name, its format and the
// pixel format it was stored in. A snapshot's own are those of the time it was taken.
void KeepFileRecords(const CImage& from, CImage& to);

// Whether two images' pixel memory has one layout (size, stride, format), so one can
// stand in for the other.
bool SameGeometry(const CImage& a, const CImage& b);

// The palette and records a clone of img would carry, on an image without pixels. No
// pixel is copied: img's memory steps aside while the clone is made.
CImagePtr CloneRecords(CImage& img);
// What a clone carrying `records` would be, made of the pixel memory of `pixels`
// (which is left without pixels).
CImagePtr EntryWithRecords(CImage& pixels, const CImage& records);

// The byte budget of one document's history: megabytes when given, else a quarter
// of the memory the system had free when the program started (no limit when that
// cannot be read).
int64_t HistoryMemoryBudget(int32_t megabytes);
