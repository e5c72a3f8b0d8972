// The repeat of the last filter: the caption the last commit left names a menu item;
// a dialog's filter runs through its catalogue entry with the values stored at its OK,
// exactly as the dialog runs it, and a direct command runs its operation again.
#include <bit>

#include "app/filter_menu.h"
#include "filterui/filter_catalogue.h"
#include "filterui/filter_pictures.h"
#include "filterui/filter_setup.h"
#include "filterui/filter_state.h"
#include "filterui/no_preview_catalogue.h"
#include "filterui/no_preview_stored.h"
#include "image/cimage.h"
#include "image/pixel_format.h"
#include "platform/clock.h"
#include "platform/rnd.h"
#include "settings/app_settings.h"
#include "settings/param_row.h"

namespace FilterMenu {

namespace {

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

const filterui::FilterEntry* PreviewEntryOf(std::string_view caption) {
  for (const filterui::FilterEntry& e : filterui::FilterCatalogue())
    if (!e.lastFilterName.empty() && e.lastFilterName == caption) return &e;
  return nullptr;
}

const filterui::NoPreviewEntry* NoPreviewEntryOf(std::string_view caption) {
  for (const filterui::NoPreviewEntry& e : filterui::NoPreviewCatalogue())
    if (!e.LastName.empty() && e.LastName == caption) return &e;
  return nullptr;
}

const Command* DirectItem(std::string_view caption) {
  for (const Command& c : Commands())
    if (c.What == Opens::Direct && c.LastName && caption == c.LastName) return &c;
  return nullptr;
}

// The centre the dialog's OK stored, while it lies on the image; else the default centre.
void StoredCentre(const filterui::StoredText& stored, const CImage& img, filterui::FilterInputs& in) {
  const auto read = [&stored](std::string_view name) -> std::optional<int64_t> {
    const std::optional<std::string> text = stored(name);
    return text ? Params::ReadWholeNumber(*text) : std::nullopt;
  };
  const std::optional<int64_t> x = read("CenterX"), y = read("CenterY");
  if (!x || !y || *x < 0 || *y < 0 || *x >= img.Width() || *y >= img.Height()) return;
  in.CenterX = int32_t(*x);
  in.CenterY = int32_t(*y);
}

// The texture OK left chosen: a built-in one, or the picture file the user picked,
// loaded as the dialog loads it. Null when there is none to be had.
CImagePtr StoredTexture(const filterui::StoredText& stored, int32_t setupIndex) {
  const std::optional<std::string> text = stored("TextureIndex");
  const int64_t index = (text ? Params::ReadWholeNumber(*text) : std::nullopt).value_or(setupIndex);
  // The list has no other positions: no texture, nothing runs.
  if (index < 0 || index > filterui::kTextureFromFile) return nullptr;
  if (index < filterui::kTextureFromFile) return filterui::BuiltInTexture(int32_t(index));
  return filterui::TextureFromFile(filterui::StoredPicturePath(stored("FileName").value_or("")));
}

bool RunPreviewEntry(CImage& img, const filterui::FilterEntry& entry) {
  if (!entry.run) return false;
  filterui::SetupContext context;
  context.PixelFormat = img.PixelFormat();
  context.Bound = filterui::CentreBound(img);
  context.Stored = filterui::StoredInSection(std::string(entry.Section()));
  const filterui::SetupValues values = filterui::ApplySetup(&entry, context);
  filterui::FilterInputs in = filterui::InputsOfValues(entry, values);
  if (entry.hasCenter) StoredCentre(context.Stored, img, in);
  in.Width = img.Width();
  in.Height = img.Height();
  in.ForeColor = AppSettings::SystemForeColor;
  in.BackColor = AppSettings::SystemBackColor;
  CImagePtr texture;
  if (entry.hook == filterui::Hook::AddTexture) {
    texture = StoredTexture(context.Stored, values.ListOf(filterui::List::Texture).Index);
    if (!texture) return false;
    in.Texture = texture.get();
  }
  const bool done = entry.run(img, in);
  if (texture) texture->DisposeResource();
  return done;
}

bool RunNoPreviewEntry(CImage& img, const filterui::NoPreviewEntry& entry) {
  std::optional<filterui::NoPreviewInputs> in =
      filterui::StoredNoPreviewInputs(entry, img.PixelFormat() == PixelFormat8bppGray);
  if (!in) return false;
  in->ForeColor = AppSettings::SystemForeColor;
  in->BackColor = AppSettings::SystemBackColor;
  if (!entry.NeedsMap) return entry.Run && entry.Run(img, *in);
  if (!entry.MapRun) return false;
  const CImagePtr map = filterui::MapFromFile(filterui::StoredMapFile(entry), entry.Key == "DisPlace");
  if (!map) return false;
  const bool done = entry.MapRun(img, *map, *in);
  map->DisposeResource();
  return done;
}

}  // namespace

bool Repeat(CImage& img) {
  // Random patterns differ from run to run.
  platform::Rnd::Seed(std::bit_cast<uint32_t>(platform::Clock::SecondsSinceMidnight()));
  // What the menus take: grey levels or colour.
  const int32_t format = img.PixelFormat();
  if (format != PixelFormat8bppGray && format != PixelFormat24bppRGB && format != PixelFormat32bppARGB) return false;
  const std::string_view caption = Trimmed(FilterState::LastFilterName);
  if (caption.empty()) return false;
  if (const Command* c = DirectItem(caption)) return c->Run && c->Run(img);
  if (const filterui::FilterEntry* e = PreviewEntryOf(caption)) return RunPreviewEntry(img, *e);
  if (const filterui::NoPreviewEntry* e = NoPreviewEntryOf(caption)) return RunNoPreviewEntry(img, *e);
  return false;
}

}  // namespace FilterMenu
