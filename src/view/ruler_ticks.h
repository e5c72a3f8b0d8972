#pragma once
#include <array>
#include <cstdint>
#include <vector>

// Where the rulers of the document view put their ticks: spacings per zoom band and
// the ticks of one ruler. Plain arithmetic, drawn by the view.
namespace view {

// The medium spacing that stands for "no medium ticks".
constexpr int32_t kNoMediumTicks = 100000;

// Spacings in image pixels, indexed by zoom band + 10 (bands -10 to 10).
struct RulerTickTables {
  std::array<int32_t, 21> MajorTickSpacing{};
  std::array<int32_t, 21> MediumTickSpacing{};
  std::array<int32_t, 21> MinorTickSpacing{};
};
RulerTickTables InitRulerTickTables();

// The band b with ZoomLevel(b) <= z < ZoomLevel(b + 1); 10 from the largest step up,
// -10 below the second step (below the smallest step too).
int32_t ZoomBand(double z);

enum class TickKind { Long, Medium, Short };

struct RulerTick {
  double X = 0;        // position along the ruler, before rounding
  int32_t Number = 0;  // the image pixel's number counted from the ruler origin
  TickKind Kind = TickKind::Short;
};

// The ticks of a ruler `length` pixels long whose position `start` shows number
// `first`, one image pixel every z ruler pixels, from 0 to length inclusive. Only the
// numbers on the short spacing are visited (the long and medium spacings are
// multiples of it), so the work follows the ticks drawn, not the pixels passed.
std::vector<RulerTick> RulerTicks(double start, int64_t first, double z, int32_t length, int32_t major,
                                  int32_t medium, int32_t minor);

}  // namespace view
