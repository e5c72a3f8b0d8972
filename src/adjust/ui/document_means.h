#pragma once
#include <cstdint>
#include <vector>

#include "adjust/shadow_highlight.h"
#include "image/cimage_fwd.h"

namespace adjust_ui {

class ScreenSample;

// The neighbourhood means of the document as a dialog opened on it (its preview's
// backup), kept for the radius last asked: the previews of the shadows and highlights
// measure them once for each radius, not on every change of the other values. With them
// each pixel's result depends on that pixel and its own mean alone, so a preview may run
// on the pixels the view shows.
class DocumentMeans {
 public:
  // The means of `backup` at the radius; null for a format the command leaves alone or
  // without the memory for them.
  const shadowhighlight::MeansPlane* Of(const CImage& backup, int32_t radius);
  // The command on a sample of the screen taken from `backup`, each sample pixel with the
  // mean of the document pixel it was taken from: the pixels the whole document's run
  // would show. False when the means cannot be had.
  bool RunOnSample(CImage& sample, const ScreenSample& taken, const CImage& backup, const shadowhighlight::Values& v);

 private:
  const CImage* of_ = nullptr;
  int32_t radius_ = 0;
  shadowhighlight::MeansPlane plane_;
  // The means of the pixels of the last sample, the document's columns and rows it was
  // taken from, and the plane they were read from.
  shadowhighlight::MeansPlane sampleMeans_;
  std::vector<int32_t> sampleCols_, sampleRows_;
  const uint8_t* sampleOf_ = nullptr;
};

}  // namespace adjust_ui
