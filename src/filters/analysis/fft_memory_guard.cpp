#include "filters/analysis/fft_memory_guard.h"

#include <algorithm>
#include <atomic>

#include "filters/analysis/fft_frame.h"
#include "image/cimage.h"
#include "image/ops/thread_pool.h"
#include "platform/message_box.h"

namespace fft {

namespace {
std::atomic<int64_t> memoryForTests{-1};
}  // namespace

void SetAvailableMemoryForTests(int64_t bytes) { memoryForTests.store(bytes); }

int64_t FrequencyBytesNeeded(const CImage& img, PlaneNeed need) {
  const PaddedSide cols = PadToPowerOfTwo(img.Width()), rows = PadToPowerOfTwo(img.Height());
  if (cols.Size < img.Width() || rows.Size < img.Height()) return -1;
  // A plane of the image's columns keeps them in whole blocks of lines.
  const int64_t blockColumns = (int64_t(img.Width()) + kLanes - 1) / kLanes * kLanes;
  int64_t elements = blockColumns * img.Height();
  if (need.Kept == PlaneNeed::OnePaddedHeight) elements = blockColumns * rows.Size;
  if (need.Kept == PlaneNeed::PaddedPerChannel) elements = ChannelsOf(img).Channels * int64_t(cols.Size) * rows.Size;
  const int64_t planes = elements * need.FloatsPerElement * int64_t(sizeof(float));
  // Each thread keeps up to four lane buffers of up to twice the longer side (the DCT's
  // length).
  const int64_t lines = int64_t(ThreadPool::ThreadCount()) * 4 * kLanes * 2 * std::max(cols.Size, rows.Size) *
                        int64_t(sizeof(float));
  return planes + lines;
}

std::string LowBitDepthMessage(const std::string& caption) {
  return "不能完成\"\"" + caption + "\"\"命令,因为它不能用于1位或4位的图像.";
}

bool RefuseFrequencyImage(const CImage& img, const std::string& caption, PlaneNeed need) {
  if (!img.Pointer() || img.Width() <= 0 || img.Height() <= 0) return true;
  if (ChannelsOf(img).Channels == 0) {
    MessageBox::ShowMessageBox(LowBitDepthMessage(caption), 0, "", 5, 0, "");
    return true;
  }
  // Beyond a side a transform can take, nothing is tried. Otherwise the allocations
  // themselves decide (RunFrequencyOperation), unless a test stands in for the memory.
  const int64_t needed = FrequencyBytesNeeded(img, need), forTests = memoryForTests.load();
  if (needed < 0 || (forTests >= 0 && needed > forTests)) {
    ShowOutOfMemory(caption);
    return true;
  }
  return false;
}

}  // namespace fft
