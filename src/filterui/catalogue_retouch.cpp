#include "filterui/catalogue_captions.h"
#include "filterui/catalogue_families.h"
#include "filterui/catalogue_plain_rows.h"
#include "image/cimage.h"

// The retouch filter with a dialog: skin smoothing by high pass.
namespace filterui::families {

namespace {

// The channel list's index is the channel: 0 blue, 1 green, 2 red.
bool RunSmoothSkinByHighPass(CImage& img, const FilterInputs& in) {
  int32_t radius = in.S1, channel = in.Option("CmbUseChannel");
  return img.SmoothSkinByHighPass(radius, channel);
}

constexpr FilterEntry kRetouch[] = {
    {.key = "SmoothSkinByHighPass", .caption = DialogCaption("SmoothSkinByHighPass"), .widthTwips = 5650,
     .heightTwips = 6350,
     .rows = {Row(RowSlot::One, "半径", "", {1, 100}, "Radius", 3, 3)},
     .places = {{Control::ChannelPanel, {10, 348}}}, .hook = Hook::ChannelList, .run = RunSmoothSkinByHighPass},
};
static_assert(CheckEntries(kRetouch) && NamesOfOwnKeys(kRetouch));

}  // namespace

std::span<const FilterEntry> Retouch() { return kRetouch; }

}  // namespace filterui::families
