#pragma once
#include <span>
#include <string_view>

#include "filterui/filter_catalogue.h"
#include "filters/filter_captions.h"

// The catalogue's names of a filter come from the one table of filter names: the dialog's
// title and the name the repeat learns at OK.
namespace filterui {

consteval std::string_view DialogCaption(std::string_view key) { return FilterCaption(key, CaptionAt::Dialog); }
consteval std::string_view RepeatName(std::string_view key) { return FilterCaption(key, CaptionAt::Repeat); }

// Every entry shows its own key's names (a copied entry that kept another key's would
// read the wrong row); an entry whose OK leaves the repeat has no repeat name.
constexpr bool NamesOfOwnKeys(std::span<const FilterEntry> entries) {
  for (const FilterEntry& e : entries) {
    const int32_t i = FilterCaptionIndex(e.key);
    if (i < 0 || e.caption != kFilterCaptions[i].At(CaptionAt::Dialog)) return false;
    if (!e.lastFilterName.empty() && e.lastFilterName != kFilterCaptions[i].At(CaptionAt::Repeat)) return false;
  }
  return true;
}

}  // namespace filterui
