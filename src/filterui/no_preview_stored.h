#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "filterui/no_preview_catalogue.h"

// The stored values of a filter of the dialog without preview, read the way the dialog's
// set-up reads them: a text that is no number takes the load default, a number beyond
// the box is held to it. The repeat of the last filter builds from them the inputs the
// dialog's run had at OK.
namespace filterui {

// A stored whole number held to the row's range; the load default for a text that is
// none. `section` empty: the row's own section.
int32_t StoredInt(const ParamRow& row, std::string_view section = {});
// A stored choice of a group; the load default for one outside the group.
int32_t StoredChoice(const ParamRow& row, std::string_view section = {});
bool StoredBool(const ParamRow& row);

// The straight shear curve: no row moves.
std::vector<platform::Point> StraightShearCurve();

// The inputs of `entry`'s run as the dialog builds them after loading the stored values
// and confirming them unchanged; the curve, the fractal view and the kernel as they
// were stored at OK. `grey`: the document is an 8-bit grey image, whose blend list
// lacks the colour rows. Nothing when the stored values allow no run (a divider of 0).
std::optional<NoPreviewInputs> StoredNoPreviewInputs(const NoPreviewEntry& entry, bool grey);

// The map picture stored for the map filters, as a path of this system; empty when
// there is none or the file is gone.
std::string StoredMapFile(const NoPreviewEntry& entry);

}  // namespace filterui
