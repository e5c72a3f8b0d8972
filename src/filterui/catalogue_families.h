#pragma once
#include <span>

#include "filterui/filter_catalogue.h"

// One table per family of filters (the menu's, in its order; the video filters have no
// dialog of this kind); FilterCatalogue() joins them.
namespace filterui::families {

std::span<const FilterEntry> Blur();
std::span<const FilterEntry> Distortion();
std::span<const FilterEntry> Stylize();
std::span<const FilterEntry> Render();
std::span<const FilterEntry> Artistic();
std::span<const FilterEntry> Noise();
std::span<const FilterEntry> Sharpen();
std::span<const FilterEntry> Pixelate();
std::span<const FilterEntry> Texture();
std::span<const FilterEntry> Sketch();
std::span<const FilterEntry> Other();
std::span<const FilterEntry> Analysis();
std::span<const FilterEntry> Retouch();

}  // namespace filterui::families
