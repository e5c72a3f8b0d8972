#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "platform/colors.h"

class CImage;

namespace filterui {

// What the filter dialog's controls hold at the moment of one run, as an operation of
// the catalogue reads them. Options are the selected index of an option group, a list
// or a check box (1 ticked), by control name ("OptEdge", "CmbUseChannel", "ChkReflective").
struct FilterInputs {
  int32_t S1 = 0, S2 = 0, S3 = 0;
  // The angle in whole degrees as the angle box shows it: the one value that runs,
  // is stored and is repeated.
  int32_t Angle = 0;
  int32_t DotRadius = 0;
  int32_t CenterX = 0, CenterY = 0;
  int32_t Width = 0, Height = 0;
  std::map<std::string, int32_t> Options;
  // The dialog's texture picture (the texture filter), never an empty image.
  const CImage* Texture = nullptr;
  COLORREF ForeColor = 0, BackColor = 0xFFFFFF;

  int32_t Option(const std::string& name) const {
    const auto it = Options.find(name);
    return it == Options.end() ? 0 : it->second;
  }
  bool Checked(const std::string& name) const { return Option(name) == 1; }
};

// The argument forms that several operations share.
namespace FilterArgs {
// An offset of the centre from the image's middle, halves to even (W 101, x 50 gives 0).
int32_t OffsetFromMiddle(int32_t center, int32_t size);
// The offset form of the lens distortion, whose middle lies at half scale: 2c - size,
// so that its effect sits under the centre cross.
int32_t HalfScaleOffset(int32_t center, int32_t size);
// 0 when the first button of a two-way group is selected, else 1.
int32_t SecondChosen(int32_t index);
// 1 when the first edge button ("折回") is selected, the form most edge options take.
int32_t WrapEdgeFlag(int32_t edgeIndex);
// The direction in -180 .. 180 for the operations that clamp to that range.
int32_t SignedAngle(int32_t degrees);
}  // namespace FilterArgs

}  // namespace filterui
