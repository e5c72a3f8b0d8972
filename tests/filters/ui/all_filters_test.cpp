// Every filter the menus reach, run on pixels: each entry of the preview catalogue and of
// the catalogue without preview with its default values, and each command that runs its
// operation at once, on grey, 24-bit, 32-bit (clear to opaque) and 8-bit indexed pictures,
// whole and under a soft elliptic selection. Each case must leave the unselected pixels
// and the alpha as they were, give the same bytes at 1 and 8 threads and at every lane
// level, and match its pinned row. A new filter is covered by its catalogue row and a row
// here (TL_GOLDEN_PRINT=1 prints the rows).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/filter_menu.h"
#include "base/simd.h"
#include "filterui/filter_catalogue.h"
#include "filterui/filter_pictures.h"
#include "filterui/filter_setup.h"
#include "filterui/no_preview_catalogue.h"
#include "filterui/no_preview_stored.h"
#include "filters/filter_captions.h"
#include "image/cimage.h"
#include "image/image_events.h"
#include "image/ops/thread_pool.h"
#include "image/pixel_format.h"
#include "platform/clock.h"
#include "platform/rnd.h"
#include "platform/settings_store.h"
#include "settings/app_settings.h"
#include "support/golden_table.h"

namespace {

using namespace golden;

// Both sides are odd and neither is a multiple of a lane width, so loops that work in blocks also
// have to handle a remainder. The picture has 37 * 23 = 851 pixels, and a 24-bit row holds 111
// bytes. Every pinned checksum is taken at this size, so changing it means printing all the rows
// again.
constexpr int32_t kWidth = 37, kHeight = 23;
// The order is the first index of Pinned::sums, so reordering the formats moves every checksum in
// the table to the wrong column.
constexpr Fmt kFormats[] = {Grey8, Rgb24, Argb32, Pal8};
// The order is the second index of Pinned::sums: the whole picture first, the soft ellipse second.
constexpr Sel kSelections[] = {Whole, SoftEllipse};
// These must equal the lengths of the two arrays above. They size Pinned::sums and bound the loops
// of the test, while the printing of a row writes out the two selections by hand, so a third
// selection needs a change there too.
constexpr int kFormatCount = 4, kSelectionCount = 2;
// The three channels of each colour differ from one another, so an operation that mixed up their
// order would give other bytes. The same two colours go into the inputs of the catalogue entries
// and into AppSettings, so that it does not matter from which of the two an operation takes them.
constexpr COLORREF kBack = 0x2060A0, kFore = 0xC04010;

struct Operation {
  // A kind ("preview", "nopreview" or "menu"), one blank and the entry's own name. The pinned rows
  // are matched on the whole string, and the name test splits it at the first blank, so a kind
  // must not contain a blank itself.
  std::string key;
  // Changes the picture in place and returns whether it ran. The returned value is compared
  // between the runs of one case but has no place in the pinned row.
  std::function<bool(CImage&)> run;
};

// The preview entries with the values a first opening shows, as the dialog runs them.
bool RunPreview(const filterui::FilterEntry& e, CImage& img) {
  // The setup sees the picture's format and centre, so the default values may differ from one
  // format to the next. This is why they are worked out here for each run and not once for each
  // entry.
  filterui::SetupContext context;
  context.PixelFormat = img.PixelFormat();
  context.Bound = filterui::CentreBound(img);
  // Answers that nothing is stored under any name, which leaves the setup with its own defaults.
  // Without this a value remembered on the machine could reach the inputs and change the
  // checksums.
  context.Stored = [](std::string_view) -> std::optional<std::string> { return std::nullopt; };
  const filterui::SetupValues values = filterui::ApplySetup(&e, context);
  filterui::FilterInputs in = filterui::InputsOfValues(e, values);
  // The values of a dialog know nothing of the picture or the colours, so these four fields are
  // filled in by hand before the run.
  in.Width = img.Width();
  in.Height = img.Height();
  in.ForeColor = kFore;
  in.BackColor = kBack;
  // Owns the texture until the function returns. The inputs hold only a raw pointer to it, so it
  // has to be declared outside the block below and outlive the call of e.run.
  CImagePtr texture;
  if (e.hook == filterui::Hook::AddTexture) {
    // The list value gives the index of a built-in texture. If there is none for that index the
    // run ends with false and the picture stays as it was, which then shows as a checksum that
    // differs from the pinned one.
    texture = filterui::BuiltInTexture(values.ListOf(filterui::List::Texture).Index);
    if (!texture) return false;
    in.Texture = texture.get();
  }
  // Called without a test for an empty function: the lambda in Operations checks e.run before it
  // comes here.
  return e.run(img, in);
}

// The entries without preview with their load defaults (their sections cleared first); the
// map filters on a picture of another size, so that the map is stretched.
bool RunNoPreview(const filterui::NoPreviewEntry& e, CImage& img) {
  // The second argument tells whether the picture is 8-bit grey, so the defaults are read anew for
  // each format. The settings are read at this point, during the run, and that is why Operations
  // has to clear the sections beforehand.
  std::optional<filterui::NoPreviewInputs> in =
      filterui::StoredNoPreviewInputs(e, img.PixelFormat() == PixelFormat8bppGray);
  if (!in) return false;
  in->ForeColor = kFore;
  in->BackColor = kBack;
  // An entry has one of two signatures, chosen by NeedsMap. An entry whose function for its kind
  // is empty returns false and leaves the picture alone instead of throwing.
  if (!e.NeedsMap) return e.Run && e.Run(img, *in);
  // The map is 24-bit and 19 by 11 whatever the format of the picture, against 37 by 23 for the
  // picture itself. Neither ratio is a whole number, so the stretching has to deal with fractions
  // in both directions. The map is built again for each run, so no run can see changes made by an
  // earlier one.
  const CImagePtr map = Fixture(Rgb24, 19, 11);
  return e.MapRun && e.MapRun(img, *map, *in);
}

// Builds the list in a fixed order: the preview entries, the entries without preview, then the
// direct menu commands. The pinned rows follow the same order, so a new entry in the middle of a
// catalogue needs its row at the matching place. The lambdas hold references to the catalogue
// entries, so the catalogues must outlive the returned vector.
std::vector<Operation> Operations() {
  std::vector<Operation> out;
  for (const filterui::FilterEntry& e : filterui::FilterCatalogue())
    out.push_back({"preview " + std::string(e.key), [&e](CImage& i) { return e.run && RunPreview(e, i); }});
  // A loop of its own, finished before any operation can run, so that the sections of all the
  // entries are gone whichever of them is run first.
  for (const filterui::NoPreviewEntry& e : filterui::NoPreviewCatalogue()) {
    // An entry can keep values under its key and under a separate section name, so both are
    // deleted. With an empty Section the second call falls back to the key.
    platform::SettingsStore::DeleteSection(std::string(e.Key));
    platform::SettingsStore::DeleteSection(std::string(e.Section.empty() ? e.Key : e.Section));
  }
  for (const filterui::NoPreviewEntry& e : filterui::NoPreviewCatalogue())
    out.push_back({"nopreview " + std::string(e.Key), [&e](CImage& i) { return RunNoPreview(e, i); }});
  // Takes only the commands that run at once and have a function. Those that open something
  // instead are left out, so the indices in the keys can have gaps: in the table "menu
  // EdgeDetection 7" is followed by "menu EdgeDetection 9". The key is built from the menu array
  // and the index, so moving a command within its menu renames its row.
  for (const FilterMenu::Command& c : FilterMenu::Commands())
    if (c.What == FilterMenu::Opens::Direct && c.Run)
      out.push_back({"menu " + std::string(c.Array) + " " + std::to_string(c.Index), c.Run});
  return out;
}

// Where an operation departs from an invariant because it is meant to.
enum Departs : uint32_t {
  // The values are single bits, so a row can join several with |, and the test can take the listed
  // ones out of the observed ones with a mask.
  Keeps = 0,             // every invariant holds
  WritesAlpha = 1,       // it makes or changes the alpha of 32-bit pictures
  IgnoresSelection = 2,  // it works on the whole picture whatever is selected
  // RunCase reports this one alone, because pixels can't be compared one to one once the size or
  // format has changed.
  ChangesShape = 4,      // it gives a picture of another size or format
  // Comes only from the table and is never found by RunCase. On 8-bit grey the operation still has
  // to keep every invariant its row does not list, so a row that also leaves the selection aside
  // says so with IgnoresSelection | GreyOnly.
  GreyOnly = 8,          // it takes 8-bit grey pictures only; other formats are held to their bytes alone
};

// One operation's row: its departures with their reason, and the checksums of its results
// by format (kFormats) and selection (kSelections).
struct Pinned {
  // Must equal Operation::key to the letter. A row whose key differs is not skipped: the search
  // stays on it, and the operations after it are reported as having no row.
  const char* key;
  uint32_t departs;
  // Null in the rows that keep every invariant. It is carried over when the rows are printed, so a
  // reason written by hand survives a new print.
  const char* why;  // the reason of a departure
  // Indexed as sums[format][selection]. In the row of "preview BoxBlur", sums[2][1] is 0xB11F743E,
  // the 32-bit picture under the soft ellipse. Where an operation ignores the selection both
  // values of a pair are the same, as with 0x49AA8AE9 twice for the grey picture of "preview HCM".
  uint32_t sums[kFormatCount][kSelectionCount];
};

// clang-format off
const Pinned kPinned[] = {
    {"preview BoxBlur", WritesAlpha, "alpha-weighted sums, alpha written with them",
     {{0x10E00F4Cu, 0xA12A8599u}, {0xA4F6657Eu, 0xA0E9C80Eu}, {0x83FB7EDDu, 0xB11F743Eu}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview GuassBlur", WritesAlpha, "alpha-weighted sums, alpha written with them",
     {{0x6B34B868u, 0xC50EFEDBu}, {0xAEA00B97u, 0x99AB437Bu}, {0x29EB08CFu, 0xE1DB4C65u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview SelectiveGuassBlur", Keeps, nullptr,
     {{0x4760B734u, 0xDF6EA1D8u}, {0x21888F23u, 0x84AFC373u}, {0x320CD641u, 0xDA4D6CEBu}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview RadialBlur", Keeps, nullptr,
     {{0xDCF392EFu, 0x256D8C45u}, {0x328B8F55u, 0x5C94A1E3u}, {0x67066D59u, 0x6C9AA81Du}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview ZoomBlur", WritesAlpha, "alpha-weighted sums, alpha written with them",
     {{0x0F6D7F5Eu, 0xFC9D213Bu}, {0x5C27EBD4u, 0x8F2E2C6Fu}, {0x35F5E41Au, 0x182DD6DAu}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview MotionBlur", WritesAlpha, "alpha-weighted sums, alpha written with them",
     {{0x3746F9FFu, 0x7373F5D2u}, {0x4B4E75E5u, 0x2BC7C60Au}, {0x71C99EC5u, 0x028BBCA0u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview SurfaceBlur", Keeps, nullptr,
     {{0x13EA5660u, 0x0F94D8C0u}, {0xAD546C8Fu, 0xB4BD98D4u}, {0x782D1C8Du, 0x67B5CE9Au}, {0x6B9B96F2u, 0xE5F34DB8u}}},
    {"preview FarBlur", WritesAlpha, "alpha-weighted sums, alpha written with them",
     {{0xEC9A866Au, 0xF421D70Du}, {0x1C2B87AEu, 0x40503D5Au}, {0x43348BFFu, 0x2906D857u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview Unfocus", WritesAlpha, "alpha-weighted sums, alpha written with them",
     {{0xC460624Du, 0x164C3B05u}, {0xBA9280EEu, 0xD6119F69u}, {0x4896F9DAu, 0x5464686Au}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview Wave", WritesAlpha, "moves pixels, alpha with their colours",
     {{0x99B3B81Eu, 0xFD625BF2u}, {0x1C27CB56u, 0x328F997Du}, {0x60EB137Cu, 0xB26DB0F4u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview Ripple", WritesAlpha, "moves pixels, alpha with their colours",
     {{0x01968DE4u, 0x46DAAE35u}, {0x8B00238Cu, 0x6BF0D5EBu}, {0x6CFC2A80u, 0x19DF6361u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview LookThroughGlass", WritesAlpha, "moves pixels, alpha with their colours",
     {{0xC2DBD8B8u, 0x62B45E38u}, {0x48525A94u, 0x067CD0EAu}, {0x52795DE2u, 0x3FAB3296u}, {0x799F849Eu, 0x2DA3613Cu}}},
    {"preview Polar", WritesAlpha, "moves pixels, alpha with their colours",
     {{0xF504F0A8u, 0x497CD57Cu}, {0x47924D7Au, 0x5C436A9Bu}, {0x4270931Bu, 0xE78F931Du}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview Pinch", WritesAlpha, "moves pixels, alpha with their colours",
     {{0x96260C47u, 0xDE94FF72u}, {0x9BB0ED14u, 0x555C0CF6u}, {0xE84374C2u, 0x69AD2A4Eu}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview LensDistortion", WritesAlpha, "moves pixels, alpha with their colours",
     {{0xF8F5EB5Au, 0xB8A206E9u}, {0xB04DD876u, 0x3FA3426Bu}, {0xA3FE4282u, 0xD215AA46u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview Twist", WritesAlpha, "moves pixels, alpha with their colours",
     {{0x88E5389Fu, 0x70E8AE32u}, {0x9C732CA9u, 0x5A248739u}, {0x310A0DE1u, 0x5719306Du}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview Tile", WritesAlpha, "moves pixels, alpha with their colours",
     {{0x2A8886A0u, 0x233E0678u}, {0x76CE4A21u, 0xFCE4CF06u}, {0x5B1CD9C2u, 0xA481EF58u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview PolarInversion", WritesAlpha, "moves pixels, alpha with their colours",
     {{0x3F538351u, 0xD872028Eu}, {0x83DA87D3u, 0xF6E08B5Eu}, {0x589EF032u, 0xD76E526Au}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview Shift", WritesAlpha, "moves pixels, alpha with their colours",
     {{0x133DB752u, 0x546ABADDu}, {0xFBB16B7Cu, 0xC9590322u}, {0x53BDE59Eu, 0x7529C24Bu}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview Kaleidoscope", WritesAlpha, "moves pixels, alpha with their colours",
     {{0xCA78B2BAu, 0xD8D679BCu}, {0x224C3A9Au, 0xFC78FB34u}, {0x5373FEC0u, 0x29E07B83u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview Jumble", WritesAlpha, "moves pixels, alpha with their colours",
     {{0x6539E454u, 0x450790BCu}, {0x99F27CF2u, 0xBAF8E8A8u}, {0xE34D05B6u, 0xEB2C693Eu}, {0xDE80ED94u, 0x29E0C4C0u}}},
    {"preview Emboss", Keeps, nullptr,
     {{0x10ED6C36u, 0x310B7C7Fu}, {0x3E4C011Du, 0x849EA403u}, {0xB89B713Fu, 0x1C9BAC8Du}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview Relief", Keeps, nullptr,
     {{0xFEBEA874u, 0x7228D3AFu}, {0xC7CA7B6Du, 0xA16B15A5u}, {0x2C1FEE0Fu, 0x239FD4F7u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview Splash", WritesAlpha, "moves pixels, alpha with their colours",
     {{0x3305AE12u, 0x4A75084Bu}, {0x012853D2u, 0x17E31180u}, {0x116DC6E2u, 0x3AACB95Bu}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview EdgeDetectEffects", Keeps, nullptr,
     {{0x562C7CA6u, 0x7A8D9064u}, {0xFDD397BCu, 0x2D2737B8u}, {0x83C8139Au, 0xA47DBE00u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview Wind", WritesAlpha, "alpha is a channel like the colours",
     {{0xBE004ACDu, 0xC6A2EA6Cu}, {0xD6D95D35u, 0x7F2672D1u}, {0x7D4FC57Eu, 0xE1ADC4B3u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview OutLine", WritesAlpha, "alpha is a channel like the colours",
     {{0x6B1231F6u, 0xD00E55EFu}, {0x20E4C53Au, 0x5B839C35u}, {0x839777EEu, 0xFC7FC443u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview TiltShift", WritesAlpha, "alpha-weighted sums, alpha written with them",
     {{0x6A982112u, 0xBFE36518u}, {0x5C9E0A86u, 0x2997E1A7u}, {0x6DFD8872u, 0xB060082Eu}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview Neon", Keeps, nullptr,
     {{0xD403A945u, 0xA2C3D45Du}, {0x8D5CA07Fu, 0x188925CEu}, {0x05465F4Bu, 0xB8383D74u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview Fires", Keeps, nullptr,
     {{0x403F14F0u, 0x403F14F0u}, {0xE23EDDE7u, 0x773EB95Au}, {0x3ED8521Du, 0x71E8DACAu}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview LenFlares", Keeps, nullptr,
     {{0x403F14F0u, 0x403F14F0u}, {0xEFE6BBAAu, 0xA8E39068u}, {0x9EAD0FACu, 0x8155D6A0u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview Nova", Keeps, nullptr,
     {{0x403F14F0u, 0x403F14F0u}, {0x2E1BF7A9u, 0x2DE78BE0u}, {0x63FB2BF5u, 0xB231732Cu}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview OilPainting", Keeps, nullptr,
     {{0xE39E6CE6u, 0x1945BB4Au}, {0xABFEC019u, 0xD1E5DF0Bu}, {0x2D3ACF13u, 0x55E8D301u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview SoftGlow", WritesAlpha, "screens alpha with the blurred alpha",
     {{0xBC50C1FEu, 0xC3F03AD0u}, {0x3E7D2AE8u, 0x09C8DEB4u}, {0xE957E189u, 0x071FC44Eu}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview SoftenPortrait", WritesAlpha, "its inner Gaussian blur blurs alpha",
     {{0x7CF5528Bu, 0xBF154E70u}, {0x77C5A82Bu, 0x415F4C9Eu}, {0x3911FCB9u, 0xB136EEC5u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview Illusion", Keeps, nullptr,
     {{0x3147D0A1u, 0xC8D5B68Eu}, {0xF0B11DE3u, 0x53DD74FEu}, {0x33035D91u, 0x96A6D816u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview FillGrid", Keeps, nullptr,
     {{0xDBA7C678u, 0xD3E6E4BCu}, {0xB034EB39u, 0x736CFB09u}, {0x512E0C3Bu, 0xE3C716B3u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview Weave", Keeps, nullptr,
     {{0x11E6E2A8u, 0xA03B42F3u}, {0x99D30869u, 0xFFC4A29Du}, {0xC0B5748Du, 0x743BB64Du}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview GradientBlocks", WritesAlpha, "alpha is a channel like the colours",
     {{0x1B126147u, 0x909168DEu}, {0x7D4E9CE5u, 0x553FA050u}, {0x6E9081AAu, 0x7B5F5B03u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview Blinds", Keeps, nullptr,
     {{0x6354993Bu, 0xCD8F36BEu}, {0x82279AAAu, 0x428349D3u}, {0x7F8F233Au, 0xB451A315u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview AddNoise", Keeps, nullptr,
     {{0xF0C88287u, 0xD6E35CBDu}, {0x14DAAA70u, 0x37CDB7EDu}, {0xC6FA05F2u, 0x3C45E447u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview ReduceNoise", Keeps, nullptr,
     {{0x792A14FDu, 0x9F9ED070u}, {0xE08FEE05u, 0xCEDAC44Cu}, {0x131969C3u, 0x06B35EB0u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview Median", Keeps, nullptr,
     {{0xB496DBF0u, 0xEE0971FAu}, {0xD1458F98u, 0xF8E0F43Bu}, {0x6DDCD648u, 0xCA8CEE67u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview RemoveRedEye", Keeps, nullptr,
     {{0x403F14F0u, 0x403F14F0u}, {0x30AF9BB0u, 0x6080D4EEu}, {0x84314F3Cu, 0x251C0806u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview BrushedMetal", Keeps, nullptr,
     {{0x0224416Du, 0xBEBD98C6u}, {0x39A175D2u, 0x30B1C17Fu}, {0xE5C853EBu, 0xD120B80Au}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview Wood", Keeps, nullptr,
     {{0x66247D2Fu, 0xC404435Bu}, {0x292B3F27u, 0xC1A05B23u}, {0xD1FB1F77u, 0x1B756D29u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview Texture", Keeps, nullptr,
     {{0x60793BD4u, 0x39D6F468u}, {0x74B5D0C2u, 0xDEDA4731u}, {0x03A84C40u, 0x50A16C29u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview Marble", WritesAlpha, "moves pixels, alpha with their colours",
     {{0x8F7FDB1Bu, 0x2F66D418u}, {0x7A2E8A01u, 0xA7C60103u}, {0x042D7249u, 0xB87F7F55u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview Caustics", Keeps, nullptr,
     {{0xF6DCFFAAu, 0x695D8E9Au}, {0x7E64C080u, 0x6B0122A8u}, {0xD316C4A6u, 0x45DC8E1Au}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview Checkerboard", Keeps, nullptr,
     {{0xEC59F34Fu, 0x99C2A25Bu}, {0x8E30C3CFu, 0x4F21491Du}, {0x97A6DB7Bu, 0x5902BFC9u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview SharpByHistGram", Keeps, nullptr,
     {{0x7D24EAEBu, 0x82C09367u}, {0x52394969u, 0x71C08B5Bu}, {0x87625367u, 0x0784DAC1u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview UnsharpMask", WritesAlpha, "alpha is a channel like the colours",
     {{0x57691180u, 0x5FEC5EE6u}, {0x1D297D13u, 0x4DC4B84Au}, {0x562BF9FFu, 0xFA00A296u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview SmearIt", Keeps, nullptr,
     {{0x41AAB277u, 0xFAD38D02u}, {0x81F5D6B0u, 0x2DA27B81u}, {0x53C1256Eu, 0xA6AE3CB5u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview PencilSketch", WritesAlpha, "its inner Gaussian blur blurs alpha",
     {{0xB3B07988u, 0x5ABFC7A6u}, {0xA20B7000u, 0xF4E30E9Cu}, {0xB8081210u, 0x0E36B992u}, {0x95F6A026u, 0x95F6A026u}}},
    {"preview Dream", WritesAlpha, "alpha-weighted sums, alpha written with them",
     {{0x824E2E93u, 0x85877B6Au}, {0x14403ED3u, 0x0F8A9DAFu}, {0xBCFEB2E9u, 0x223CBDBCu}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview InkSketch", WritesAlpha, "its inner Gaussian blur blurs alpha",
     {{0xB4BDA7B0u, 0x3A6D6599u}, {0x49BBA826u, 0x6004BE63u}, {0x9C34D864u, 0xE0B4E0AEu}, {0x8D73C15Fu, 0x8D73C15Fu}}},
    {"preview PhotoCopy", Keeps, nullptr,
     {{0xA19C3854u, 0xBD7CC4EDu}, {0x9299C31Bu, 0x3FAAE276u}, {0x5431E081u, 0x2436F69Eu}, {0x0AE94855u, 0x9D69F24Eu}}},
    {"preview Fragment", WritesAlpha, "alpha-weighted sums, alpha written with them",
     {{0x77A78D98u, 0x2F192491u}, {0x4238D39Bu, 0x405BB31Cu}, {0xDD0432CCu, 0x7A07C7AFu}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview Mosaic", Keeps, nullptr,
     {{0x966510ECu, 0xA105A1ABu}, {0xA3081C52u, 0x3F4DB5C4u}, {0x6811CACAu, 0xF2E543C6u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview Cubism", Keeps, nullptr,
     {{0x52BF5FFAu, 0x61AA583Du}, {0x57F3D696u, 0x4E4F66E9u}, {0x3EEF894Eu, 0x91685905u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview Crystallize", Keeps, nullptr,
     {{0x688D9FECu, 0xCE343985u}, {0x037C5BC0u, 0xB43FF178u}, {0x18C838E6u, 0xDCB1D09Au}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview Pointillize", Keeps, nullptr,
     {{0xCB17CE9Du, 0x6F210314u}, {0x52C5899Eu, 0x1709ED85u}, {0x82927790u, 0x08C6731Bu}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview ColorHalftone", Keeps, nullptr,
     {{0x403F14F0u, 0x403F14F0u}, {0x59EDE2C5u, 0xC9B332ECu}, {0x587FEA6Du, 0x5D54CDBEu}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview AddTexture", Keeps, nullptr,
     {{0xFEA7BB8Au, 0x8D97C55Cu}, {0x853AA0C4u, 0xB1D18EEEu}, {0x888240E2u, 0x7BCC7916u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview Crystalize", WritesAlpha, "cells take the alpha of their feature point",
     {{0xBD273102u, 0x66B01EC3u}, {0x4E35E88Bu, 0x86F3ABAAu}, {0xEFD73614u, 0x27705C3Cu}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview HighPass", Keeps, nullptr,
     {{0x9005B1F3u, 0xA925DA3Fu}, {0xDDB1E6BAu, 0xCCC8905Eu}, {0x6777C707u, 0xF529ED1Au}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview MinFilter", Keeps, nullptr,
     {{0xDBC45EA7u, 0x7BAE61BAu}, {0x8D326B56u, 0xA6CD926Bu}, {0x19420638u, 0x4194C321u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview Dilate", Keeps, nullptr,
     {{0xDBC45EA7u, 0x7BAE61BAu}, {0x8D326B56u, 0xA6CD926Bu}, {0x19420638u, 0x4194C321u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview MaxFilter", Keeps, nullptr,
     {{0x7BDF9483u, 0xBE62BFE9u}, {0x940C3BCEu, 0x14CEC662u}, {0xA8991788u, 0x85C7BE5Cu}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview Erode", Keeps, nullptr,
     {{0x7BDF9483u, 0xBE62BFE9u}, {0x940C3BCEu, 0x14CEC662u}, {0xA8991788u, 0x85C7BE5Cu}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview ShowMeanSquareError", Keeps, nullptr,
     {{0xD0E4F3E6u, 0x3D90DF31u}, {0xD027D063u, 0x4B0EA3C1u}, {0xB7684617u, 0xF5875997u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview Threshold", Keeps, nullptr,
     {{0xFCE6D58Eu, 0x74BC830Cu}, {0xDD6B61DFu, 0xE3F9005Bu}, {0xB553B493u, 0xDF366301u}, {0xEAD19B71u, 0xEAD19B71u}}},
    {"preview BinaryzationByPTile", GreyOnly, "takes 8-bit grey only",
     {{0x03B2320Fu, 0xA2C3D45Du}, {0xA20877D7u, 0x1D0CEE26u}, {0x93EC2805u, 0x79F0CC9Fu}, {0xDB9559B5u, 0x718B47EFu}}},
    {"preview BinaryzationByBernsen", GreyOnly, "takes 8-bit grey only",
     {{0xFD9484F3u, 0x4DE8FFADu}, {0x412DE71Cu, 0x4A74AAE3u}, {0xB966EDAAu, 0x553894F7u}, {0x049BE7D7u, 0x043F95CDu}}},
    {"preview BinaryzationByNiblack", GreyOnly, "takes 8-bit grey only",
     {{0x43272361u, 0x5FF7FA4Au}, {0x85BFB645u, 0xA73320D8u}, {0x73E7FBF2u, 0x0E8B8C4Au}, {0x3F847F2Fu, 0xB02D537Bu}}},
    {"preview BinaryzationByKamelZhao", GreyOnly, "takes 8-bit grey only",
     {{0x03B2320Fu, 0xA2C3D45Du}, {0xE7DA9A44u, 0xA0B42844u}, {0xBEA0B5E4u, 0x3621FF26u}, {0xFF5E514Cu, 0x168BA8A0u}}},
    {"preview BinaryzationByLEVBB", GreyOnly, "takes 8-bit grey only",
     {{0x88EAF66Cu, 0xE1082C17u}, {0x06120BF0u, 0x945E0C8Au}, {0xDE1F1614u, 0x435EE8B3u}, {0x9ACEF286u, 0xB8EE52B3u}}},
    {"preview BinaryzationByWellner", GreyOnly, "takes 8-bit grey only",
     {{0xEF47E40Fu, 0x3301135Du}, {0xE9348089u, 0xA0DCAA44u}, {0x3E76D5BCu, 0xCF6FEBBFu}, {0x1F5623C9u, 0x9DAD8D69u}}},
    {"preview BinaryzationClearIsolatePoint", GreyOnly, "takes 8-bit grey only",
     {{0xAC550BA9u, 0x403F14F0u}, {0x6080D4EEu, 0x6080D4EEu}, {0x325947FBu, 0xEC34E532u}, {0x550D8426u, 0x8AD7D147u}}},
    {"preview Canny", IgnoresSelection | GreyOnly, "takes 8-bit grey only, works on the whole picture",
     {{0x1A58095Au, 0x1A58095Au}, {0x6080D4EEu, 0x6080D4EEu}, {0x251C0806u, 0x251C0806u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview HCM", IgnoresSelection, "works on the whole picture",
     {{0x49AA8AE9u, 0x49AA8AE9u}, {0xCA11CEFAu, 0xCA11CEFAu}, {0xD893D7D9u, 0xD893D7D9u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview FCM", IgnoresSelection, "works on the whole picture",
     {{0xFF8159F3u, 0xFF8159F3u}, {0x961FA24Bu, 0x961FA24Bu}, {0x5DDF33A2u, 0x5DDF33A2u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview FFTButterworthLowPass", IgnoresSelection, "works on the whole picture",
     {{0x403F14F0u, 0x403F14F0u}, {0x6080D4EEu, 0x6080D4EEu}, {0x251C0806u, 0x251C0806u}, {0x7F242064u, 0x7F242064u}}},
    {"preview FFTButterworthHighPass", IgnoresSelection, "works on the whole picture",
     {{0x7C1C6613u, 0x7C1C6613u}, {0x47BF3113u, 0x47BF3113u}, {0x19E50465u, 0x19E50465u}, {0x3E88767Au, 0x3E88767Au}}},
    {"preview FFTMinPowerFilter", IgnoresSelection, "works on the whole picture",
     {{0x403F14F0u, 0x403F14F0u}, {0x6080D4EEu, 0x6080D4EEu}, {0x251C0806u, 0x251C0806u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"preview FFTRetrorseFilter", IgnoresSelection, "works on the whole picture",
     {{0x403F14F0u, 0x403F14F0u}, {0x6080D4EEu, 0x6080D4EEu}, {0x251C0806u, 0x251C0806u}, {0x7F242064u, 0x7F242064u}}},
    {"preview FFTWienerFilter", IgnoresSelection, "works on the whole picture",
     {{0x11E3B047u, 0x11E3B047u}, {0xFDC95B97u, 0xFDC95B97u}, {0xC8C7F71Fu, 0xC8C7F71Fu}, {0x5970CDE8u, 0x5970CDE8u}}},
    {"preview FFTPseFilter", IgnoresSelection, "works on the whole picture",
     {{0x1A580052u, 0x1A580052u}, {0x98BD2B72u, 0x98BD2B72u}, {0xFB31B066u, 0xFB31B066u}, {0x9B965094u, 0x9B965094u}}},
    {"preview SmoothSkinByHighPass", IgnoresSelection, "works on the whole picture",
     {{0x2955374Eu, 0x2955374Eu}, {0x8BE3C932u, 0x8BE3C932u}, {0x521D87D6u, 0x521D87D6u}, {0x88533CC6u, 0x88533CC6u}}},
    {"nopreview DisPlace", WritesAlpha, "moves pixels, alpha with their colours",
     {{0x889FE99Fu, 0x040C1589u}, {0x43C14CD9u, 0xAF119E71u}, {0xF7F3DFAEu, 0x9224673Au}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"nopreview VariableBlur", WritesAlpha, "averages alpha like the colours",
     {{0x7A991603u, 0xAD834AD9u}, {0x7D6EF386u, 0xEA0B41DBu}, {0xE8A896E6u, 0x329FB62Du}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"nopreview Video", Keeps, nullptr,
     {{0x6FC650BBu, 0xAF1D3903u}, {0xCBC1E7B0u, 0x5E78AA89u}, {0x57D7F15Au, 0x816B3777u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"nopreview Cloud", Keeps, nullptr,
     {{0x8B6F2BF1u, 0x79EDA83Au}, {0x2585E3F2u, 0xAD1F7DBAu}, {0xE6662A1Cu, 0x9B3688E2u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"nopreview Plasma", Keeps, nullptr,
     {{0x002FCCF2u, 0xDB522179u}, {0xB73A363Bu, 0xEF2D3228u}, {0xEB4BD527u, 0x660F264Au}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"nopreview 2DTerrain", Keeps, nullptr,
     {{0x0A32C7F6u, 0x4FC085CEu}, {0x4B1F046Au, 0x0D9EB22Du}, {0xCA8F3F58u, 0x364396CFu}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"nopreview Offset", WritesAlpha, "moves pixels, alpha with their colours",
     {{0x03B2320Fu, 0xA2C3D45Du}, {0x864D83B7u, 0x93FCE894u}, {0xC48E8532u, 0xB25B6832u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"nopreview Convolute", Keeps, nullptr,
     {{0x76E31F84u, 0xD05884A4u}, {0x8BEF747Cu, 0xA4891C27u}, {0xE88D1008u, 0x84CE298Fu}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"nopreview Fractal", Keeps, nullptr,
     {{0xC0CAB59Du, 0xB4ACA054u}, {0x2E95EAD0u, 0xE0C25AC0u}, {0xDFC18850u, 0xBC1ED81Eu}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"nopreview BarCode", WritesAlpha | IgnoresSelection, "drawn wherever it falls, opaque on 32-bit pictures",
     {{0x688D9FECu, 0x688D9FECu}, {0xE0708856u, 0xE0708856u}, {0x71CC14CFu, 0x71CC14CFu}, {0x2B9C0CE5u, 0x2B9C0CE5u}}},
    {"nopreview DicePortrait", IgnoresSelection, "works on the whole picture",
     {{0x185CD03Eu, 0x185CD03Eu}, {0x2F85D9B5u, 0x2F85D9B5u}, {0x905A4E7Du, 0x905A4E7Du}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"nopreview DeInterlace", WritesAlpha, "alpha is a channel like the colours",
     {{0xFF91294Fu, 0xDC182C1Eu}, {0x85484CD1u, 0x8D5599D7u}, {0xC6A7C945u, 0x1FEFCD09u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"nopreview NtscAndPal", Keeps, nullptr,
     {{0x403F14F0u, 0x403F14F0u}, {0x6080D4EEu, 0x6080D4EEu}, {0x251C0806u, 0x251C0806u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"nopreview Shear", Keeps, nullptr,
     {{0x403F14F0u, 0x403F14F0u}, {0x6080D4EEu, 0x6080D4EEu}, {0x251C0806u, 0x251C0806u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"menu Blur 0", Keeps, nullptr,
     {{0x00E55808u, 0x5ADFC904u}, {0x8A608129u, 0xB1976B86u}, {0x43112F05u, 0xE5C8C3CEu}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"menu Stylize 0", Keeps, nullptr,
     {{0x220CA2AEu, 0x54770562u}, {0x1146BEAFu, 0x008E5DE0u}, {0x326712B5u, 0xFBBD39E0u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"menu Stylize 4", Keeps, nullptr,
     {{0xF0745E15u, 0x203846A5u}, {0x4CAA9D91u, 0x4F851933u}, {0x5A8FD499u, 0x64181EBDu}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"menu Render 1", Keeps, nullptr,
     {{0x6B7A5BF6u, 0x2F4CAA59u}, {0x220A4B4Au, 0x22DC21D1u}, {0x9CBBE6F8u, 0x73850629u}, {0x0D5BC99Cu, 0x3940A299u}}},
    {"menu Noise 4", Keeps, nullptr,
     {{0x554FA914u, 0x5DC54E33u}, {0xC931903Fu, 0x070F8B29u}, {0xE3BD14B7u, 0xD2F6B55Fu}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"menu Sharpen 0", Keeps, nullptr,
     {{0x77880761u, 0x8AF3F58Au}, {0xA49AC0EDu, 0xCB5BBAB1u}, {0x40CA056Bu, 0x8680E33Bu}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"menu Sharpen 1", Keeps, nullptr,
     {{0x47035797u, 0xFE80CFD1u}, {0x45555C16u, 0xC807800Cu}, {0xB350EFF0u, 0x773AE61Au}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"menu Beautify 0", IgnoresSelection, "works on the whole picture",
     {{0x4C1EAE7Bu, 0x4C1EAE7Bu}, {0x54C7331Bu, 0x54C7331Bu}, {0xF0CC7FF7u, 0xF0CC7FF7u}, {0xD5665A3Bu, 0xD5665A3Bu}}},
    {"menu Beautify 4", IgnoresSelection, "works on the whole picture",
     {{0x403F14F0u, 0x403F14F0u}, {0x5CA8F7C5u, 0x5CA8F7C5u}, {0x092ADC7Bu, 0x092ADC7Bu}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"menu Beautify 5", IgnoresSelection, "works on the whole picture",
     {{0x403F14F0u, 0x403F14F0u}, {0x6080D4EEu, 0x6080D4EEu}, {0x251C0806u, 0x251C0806u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"menu Beautify 6", IgnoresSelection, "works on the whole picture",
     {{0x403F14F0u, 0x403F14F0u}, {0xE5AE818Fu, 0xE5AE818Fu}, {0x421D9A4Fu, 0x421D9A4Fu}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"menu Beautify 16", IgnoresSelection, "works on the whole picture",
     {{0x403F14F0u, 0x403F14F0u}, {0x7E35D542u, 0x7E35D542u}, {0x187C5BC0u, 0x187C5BC0u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"menu Beautify 17", IgnoresSelection, "works on the whole picture",
     {{0x403F14F0u, 0x403F14F0u}, {0xDF4C7506u, 0xDF4C7506u}, {0x5120B3A8u, 0x5120B3A8u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"menu FrequencyTransform 0", IgnoresSelection, "works on the whole picture",
     {{0xDC175CD4u, 0xDC175CD4u}, {0x7C96677Eu, 0x7C96677Eu}, {0x974C1B86u, 0x974C1B86u}, {0x3E542751u, 0x3E542751u}}},
    {"menu FrequencyTransform 1", IgnoresSelection, "works on the whole picture",
     {{0xCF95BC14u, 0xCF95BC14u}, {0xF2A5A67Cu, 0xF2A5A67Cu}, {0xA98B286Au, 0xA98B286Au}, {0xFB490364u, 0xFB490364u}}},
    {"menu FrequencyTransform 2", IgnoresSelection, "works on the whole picture",
     {{0xD3C37E2Eu, 0xD3C37E2Eu}, {0xE6AA7439u, 0xE6AA7439u}, {0xFE23D281u, 0xFE23D281u}, {0x192A4B33u, 0x192A4B33u}}},
    {"menu FrequencyTransform 3", IgnoresSelection, "works on the whole picture",
     {{0xCF2016D8u, 0xCF2016D8u}, {0x156DCFDCu, 0x156DCFDCu}, {0x6AA7EF1Cu, 0x6AA7EF1Cu}, {0xD8FBE474u, 0xD8FBE474u}}},
    {"menu EdgeDetection 0", Keeps, nullptr,
     {{0xF1822312u, 0x5CCD11F8u}, {0xD5AA26A4u, 0x8E9CA10Au}, {0x1ABF0964u, 0x8A93CCA2u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"menu EdgeDetection 1", Keeps, nullptr,
     {{0xDA888304u, 0xC8C49F63u}, {0xE2B21940u, 0x2367FEC0u}, {0x1F944288u, 0x93914346u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"menu EdgeDetection 2", Keeps, nullptr,
     {{0x524CF781u, 0x9470E19Au}, {0x01E17B83u, 0xF66B4292u}, {0x9A527F97u, 0xA5B4F010u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"menu EdgeDetection 3", Keeps, nullptr,
     {{0x07BFE1D0u, 0xBBE524E4u}, {0x1B234BE0u, 0x80A2AD98u}, {0xC5755068u, 0xF01C4656u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"menu EdgeDetection 4", Keeps, nullptr,
     {{0x62DF34D1u, 0xF9D4003Cu}, {0xE2844A56u, 0x5EC7E0C7u}, {0xEEA4B174u, 0x2575CE6Fu}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"menu EdgeDetection 5", Keeps, nullptr,
     {{0x8E1C4320u, 0x78C73158u}, {0x92F9FF33u, 0x62DD57BFu}, {0xD667044Bu, 0x340C24A9u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"menu EdgeDetection 6", Keeps, nullptr,
     {{0x3BD2CC1Fu, 0x410A87ACu}, {0xE0C5753Bu, 0x80BB7C30u}, {0x132A65B3u, 0x4AA553DEu}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"menu EdgeDetection 7", Keeps, nullptr,
     {{0x03B2320Fu, 0xA2C3D45Du}, {0x284F8B0Du, 0xCD1E9643u}, {0x6E667993u, 0xE0D8DA7Fu}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"menu EdgeDetection 9", Keeps, nullptr,
     {{0x1E90C179u, 0xADD65EC6u}, {0x4137FE9Cu, 0x7C0CC3EDu}, {0x112C17FCu, 0x20602503u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"menu EdgeDetection 10", Keeps, nullptr,
     {{0xB20AE406u, 0xE1C1E808u}, {0xCE479665u, 0xE8348BC9u}, {0xD34A2B73u, 0x4F63B965u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"menu EdgeDetection 11", Keeps, nullptr,
     {{0xA5F2996Eu, 0xC2ADF2A3u}, {0x8F8BD991u, 0xB050EC88u}, {0x40E6A09Au, 0x65CC62D3u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"menu EdgeDetection 12", Keeps, nullptr,
     {{0xD32E9B7Eu, 0x42D3E0C6u}, {0xF62559BAu, 0xA7AEFC45u}, {0x82AEA11Au, 0xFEA308B1u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"menu EdgeDetection 13", Keeps, nullptr,
     {{0x09BBF4C8u, 0x115D931Cu}, {0xA02007C7u, 0xB1B68E7Du}, {0x6102C6C9u, 0x79C51657u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"menu EdgeDetection 15", Keeps, nullptr,
     {{0xEBE2FFE9u, 0x4F1848BFu}, {0xE255B1F2u, 0x75CF684Du}, {0x2521FAB6u, 0xB3738069u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"menu EdgeDetection 16", Keeps, nullptr,
     {{0xEC2F7F66u, 0x2D089E9Bu}, {0x369A9D42u, 0xEBB87B31u}, {0xB3745388u, 0xD7B1A5C9u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
    {"menu Binaryzation 2", GreyOnly, "takes 8-bit grey only",
     {{0x1157E9CCu, 0x4CD90FBEu}, {0x437A0A7Au, 0x7233CA00u}, {0x014E3EC7u, 0xA0B23F10u}, {0x13E71140u, 0x9798384Au}}},
    {"menu Binaryzation 3", GreyOnly, "takes 8-bit grey only",
     {{0x86B06827u, 0x27EB4797u}, {0x2E8A88EDu, 0x7E500D63u}, {0x014E3EC7u, 0x3B338BD9u}, {0x13E71140u, 0x1C0A7E41u}}},
    {"menu Binaryzation 4", GreyOnly, "takes 8-bit grey only",
     {{0x7B36EA53u, 0x193BDAC4u}, {0xE7717C56u, 0xF3238A0Eu}, {0x40229640u, 0x6F2D34F3u}, {0x04F5BE5Fu, 0x5F5A9974u}}},
    {"menu Binaryzation 5", GreyOnly, "takes 8-bit grey only",
     {{0x3E4686D5u, 0xF9401145u}, {0x5C500982u, 0x47D46329u}, {0xB8551973u, 0xE2BD39E9u}, {0x288AA5ACu, 0xF9487599u}}},
    {"menu Binaryzation 6", GreyOnly, "takes 8-bit grey only",
     {{0x12849D3Fu, 0x846F6250u}, {0xA0D5F338u, 0x4658F902u}, {0x9583DA00u, 0x8A51283Du}, {0xBB9647B4u, 0x6A1226A6u}}},
    {"menu Binaryzation 7", GreyOnly, "takes 8-bit grey only",
     {{0xC57132DFu, 0x27B23459u}, {0xC14FF464u, 0xBC811298u}, {0x5109D752u, 0x23146F08u}, {0xCCB55537u, 0x58C8AAF0u}}},
    {"menu Binaryzation 15", GreyOnly, "takes 8-bit grey only",
     {{0x1157E9CCu, 0x27B23459u}, {0x0305FA52u, 0x7E500D63u}, {0x014E3EC7u, 0x3B338BD9u}, {0x3B13B73Du, 0x8625428Bu}}},
    {"menu BinaryzationEnhance 6", GreyOnly, "takes 8-bit grey only",
     {{0x370C334Fu, 0xF80E6E7Eu}, {0x520BF0CFu, 0x02AEFB9Au}, {0x327AA398u, 0x2A6D1C32u}, {0xBE05C54Fu, 0xDF49C531u}}},
    {"menu BinaryzationEnhance 7", IgnoresSelection | GreyOnly, "takes 8-bit grey only, works on the whole picture",
     {{0x6B297198u, 0x6B297198u}, {0x847CF6C7u, 0x847CF6C7u}, {0x8EFB2135u, 0x8EFB2135u}, {0xD30F861Eu, 0xD30F861Eu}}},
    {"menu BinaryzationEnhance 9", IgnoresSelection | GreyOnly, "takes 8-bit grey only, works on the whole picture",
     {{0x1EE334B6u, 0x1EE334B6u}, {0xFD826CBDu, 0xFD826CBDu}, {0xB765385Du, 0xB765385Du}, {0x2A638598u, 0x2A638598u}}},
    {"menu BinaryzationEnhance 10", IgnoresSelection | GreyOnly, "takes 8-bit grey only, works on the whole picture",
     {{0x89F15975u, 0x89F15975u}, {0x4C21A2C0u, 0x4C21A2C0u}, {0xCF6475A9u, 0xCF6475A9u}, {0xFE472BE6u, 0xFE472BE6u}}},
    {"menu BinaryzationEnhance 11", IgnoresSelection | GreyOnly, "takes 8-bit grey only, works on the whole picture",
     {{0x50683182u, 0x50683182u}, {0x1169B2AEu, 0x1169B2AEu}, {0x7A014C62u, 0x7A014C62u}, {0xFE4630D8u, 0xFE4630D8u}}},
    {"menu BinaryzationEnhance 12", IgnoresSelection | GreyOnly, "takes 8-bit grey only, works on the whole picture",
     {{0x3C890F5Fu, 0x3C890F5Fu}, {0x124BB4F7u, 0x124BB4F7u}, {0x60E77E7Bu, 0x60E77E7Bu}, {0xDF20D597u, 0xDF20D597u}}},
    {"menu Make 2", IgnoresSelection, "works on the whole picture",
     {{0xE07A541Cu, 0xE07A541Cu}, {0xF64C20A7u, 0xF64C20A7u}, {0x4B3A1983u, 0x4B3A1983u}, {0xAE7AF78Eu, 0xAE7AF78Eu}}},
};
// clang-format on

// The departures as the table writes them.
std::string Names(uint32_t departs) {
  // Builds text that compiles when pasted into the table. The value 10, which is 2 + 8, gives
  // "IgnoresSelection | GreyOnly", and 0 gives "Keeps".
  std::string out;
  // The order here is the order in the printed text. A new departure has to be added to this list
  // as well, or a printed row would leave it out without notice.
  const std::pair<Departs, const char*> names[] = {
      {WritesAlpha, "WritesAlpha"}, {IgnoresSelection, "IgnoresSelection"}, {ChangesShape, "ChangesShape"},
      {GreyOnly, "GreyOnly"}};
  // The separator goes in only when a name is already there, so the text neither starts nor ends
  // with it.
  for (const auto& [bit, name] : names)
    if (departs & bit) out += (out.empty() ? "" : " | ") + std::string(name);
  return out.empty() ? "Keeps" : out;
}

// All that one run leaves behind, copied out of the picture so that it can be compared after the
// picture is gone. The order of the members matters, because Bytes fills them by position.
struct Result {
  int32_t width = 0, height = 0, format = 0;
  // Part of the comparison, so a run that reports failure at 8 threads and success at 1 is caught
  // even when the pixels agree.
  bool done = false;
  std::vector<uint8_t> bytes;  // the pixel bytes, row by row, without padding
  // Taken from the picture itself and not from the bytes above. It is the one part of a result
  // that is pinned in the table; the others serve to compare runs with each other.
  uint32_t checksum = 0;
  bool operator==(const Result& o) const {
    return width == o.width && height == o.height && format == o.format && done == o.done && bytes == o.bytes &&
           checksum == o.checksum;
  }
};

// Whole bytes only: 1 for the 8-bit formats, 3 for 24-bit and 4 for 32-bit. A picture without a
// section gives 0, which makes the row length in Bytes 0 as well.
int32_t BytesPerPixel(const CImage& img) { return img.Section() ? img.Section()->BitCount() / 8 : 0; }

Result Bytes(const CImage& img, bool done) {
  // The size, format and checksum are filled in before the test for pixels below, so a picture
  // without pixels still gives a result that can be compared, with an empty byte list.
  Result r{img.Width(), img.Height(), img.PixelFormat(), done, {}, Checksum(&img)};
  // The bytes that carry pixels, which can be fewer than the stride: a 24-bit row of 37 pixels has
  // 111 of them.
  const int32_t row = img.Width() * BytesPerPixel(img);
  if (!img.Pointer()) return r;
  for (int32_t y = 0; y < img.Height(); ++y) {
    // The offset is worked out in 64 bits, so that row times stride can't overflow on a large
    // picture.
    const uint8_t* p = img.Pointer() + int64_t(y) * img.Stride();
    // Copies only the pixel bytes and leaves out what follows them up to the stride. Padding is
    // not part of the picture, and differences there must not make two equal results look
    // different. The packed rows also let RunCase find pixel i at i times the bytes per pixel.
    r.bytes.insert(r.bytes.end(), p, p + row);
  }
  return r;
}

// One run on a fresh picture, the generator seeded and the clock standing.
Result RunOnce(const Operation& op, Fmt format, Sel selection, std::vector<uint8_t>* mask = nullptr) {
  // The operation works in place, so each run needs its own picture. On a shared one the second
  // run would start from the result of the first.
  const CImagePtr img = Fixture(format, kWidth, kHeight);
  // Lives until the end of the function and so through the whole run. The operation is handed
  // nothing but the picture, so the selection has to reach it from there.
  CSelection sel;
  Select(*img, sel, selection);
  // The mask is copied before the run, so it shows the selection the operation was given. It is
  // packed without the selection's stride: pixel (5, 2) is at 2 * 37 + 5 = 79, the same index
  // RunCase uses for the pixel itself.
  if (mask) {
    mask->clear();
    for (int32_t y = 0; y < kHeight; ++y)
      for (int32_t x = 0; x < kWidth; ++x) mask->push_back(sel.Pointer()[int64_t(y) * sel.Stride() + x]);
  }
  // An operation that reads the time, or takes its random start from it, would otherwise give
  // other bytes on every run, and neither the comparison between thread counts nor the pinned sums
  // could hold.
  platform::Clock::FreezeSecondsSinceMidnight(321.5f);
  platform::Clock::FreezeTickCount(4242);
  // Seeded as the last step before the run, so that nothing done while the picture and selection
  // are set up can move the sequence on. Every run of every operation starts at the same point,
  // whatever ran before it.
  platform::Rnd::Seed(17);
  const bool done = op.run(*img);
  platform::Clock::UnfreezeSecondsSinceMidnight();
  platform::Clock::UnfreezeTickCount();
  return Bytes(*img, done);
}

// One case at 1 and 8 threads and at every lane level, which must give the same bytes: the
// checksum of the result and the departures it shows.
struct Outcome {
  // The checksum comes from the run at 1 thread. The departures are those seen in the pixels, not
  // yet compared with what the row allows.
  uint32_t checksum = 0, departs = Keeps;
};

Outcome RunCase(const Operation& op, Fmt format, Sel selection, const std::string& name) {
  std::vector<uint8_t> mask;
  // The untouched picture, as the reference for the invariants. Its done flag has no meaning,
  // since this result is never compared as a whole.
  const Result before = Bytes(*Fixture(format, kWidth, kHeight), false);
  ThreadPool::SetThreadCount(1);
  // The reference for all the other runs of this case. It also fetches the mask, which is the same
  // for each run, so the later ones leave it out.
  const Result one = RunOnce(op, format, selection, &mask);
  ThreadPool::SetThreadCount(8);
  // An expectation that fails here does not end the case, so the lane levels, the invariants and
  // the checksum are still looked at. The whole result is compared, not just the checksum.
  EXPECT_TRUE(RunOnce(op, format, selection) == one) << name << ": 8 threads differ from 1";
  // The thread count is still 8 here, so each lane level is tested together with threads against
  // the single run at 1 thread. A failure at every level along with the one above points to the
  // threads rather than the lanes.
  for (const Simd::Level level : Simd::kEveryLevel) {
    // Holds for one turn of the loop and is lifted at its end, so a cap never carries over to the
    // next level or the next case.
    const Simd::ScopedCap cap(level);
    // A cap only sets an upper limit. On a processor without this level the active one stays
    // lower, and the run would test under the wrong name a level that has its own turn, so it is
    // skipped.
    if (Simd::Active() != level) continue;
    EXPECT_TRUE(RunOnce(op, format, selection) == one) << name << ": lane level " << int(level) << " differs";
  }
  ThreadPool::SetThreadCount(0);

  // Has to come before the pixel loop, which applies the offsets of the old picture to the new
  // bytes. With a smaller result or fewer bytes per pixel these would run past the end.
  if (one.width != before.width || one.height != before.height || one.format != before.format)
    return {one.checksum, ChangesShape};
  // Worked out from the packed bytes: 3404 / 851 = 4 on the 32-bit picture, 2553 / 851 = 3 on the
  // 24-bit one. It holds for both results, as their size and format are the same from here on.
  const int32_t bpp = int32_t(before.bytes.size() / size_t(kWidth * kHeight));
  uint32_t departs = Keeps;
  for (int32_t i = 0; i < kWidth * kHeight; ++i) {
    const auto at = one.bytes.begin() + ptrdiff_t(i) * bpp, was = before.bytes.begin() + ptrdiff_t(i) * bpp;
    // Only pixels with a mask value of 0 count as unselected. Those on the soft edge of the
    // ellipse have values in between and may change. A single differing byte is enough to set the
    // bit. With the whole picture selected there is nothing outside to look at.
    if (selection != Whole && mask[size_t(i)] == 0 && !std::equal(at, at + bpp, was)) departs |= IgnoresSelection;
    // The fourth byte of a 32-bit pixel is its alpha. Selected pixels are checked as well, since
    // an operation that keeps alpha has to keep it everywhere. The test for the format comes first
    // because the other formats have no fourth byte in a pixel.
    if (format == Argb32 && at[3] != was[3]) departs |= WritesAlpha;
  }
  return {one.checksum, departs};
}

// Goes through the operations and the pinned rows side by side and runs every format with every
// selection for each operation. With TL_GOLDEN_PRINT set it writes the rows instead of checking
// against them. The agreement between threads and lane levels is checked in RunCase and so holds
// in both modes.
TEST(AllFilters, EveryFilterKeepsItsInvariantsAndItsPinnedBytes) {
  // Kept so that the settings can be put back at the end; they are shared by the whole process,
  // and later tests would otherwise see the colours of this one. The direct menu commands get no
  // inputs, so the settings are where such colours can be fixed for them.
  const COLORREF back = AppSettings::SystemBackColor, fore = AppSettings::SystemForeColor;
  AppSettings::SystemBackColor = kBack;
  AppSettings::SystemForeColor = kFore;
  // Only the presence of the variable counts: TL_GOLDEN_PRINT=0 prints as well.
  const bool print = std::getenv("TL_GOLDEN_PRINT") != nullptr;
  const std::vector<Operation> ops = Operations();
  // next is the first pinned row not yet used. It never goes back, so each row is matched at most
  // once.
  size_t cases = 0, next = 0;
  for (const Operation& op : ops) {
    // Moves on only when the keys agree. If an operation has no row, it gets a null pointer and
    // next stays, so the following operation can still find its own. If a row has no operation,
    // next stays on it and every later operation is reported too, so the first report is the one
    // to look at. The bound is tested first to keep the index within the table.
    const Pinned* row = next < std::size(kPinned) && op.key == kPinned[next].key ? &kPinned[next++] : nullptr;
    // A missing row is no failure while printing, as that is how the row for a new filter is made.
    if (!print) {
      EXPECT_NE(row, nullptr) << op.key << ": no pinned row (the rows follow the operations' order)";
    }
    // An operation without a row is held to every invariant until a departure is written down for
    // it.
    const uint32_t listed = row ? row->departs : Keeps;
    // found starts from the listed departures and not from zero. GreyOnly can't be seen in the
    // pixels, so it would be lost from the printed row otherwise.
    uint32_t sums[kFormatCount][kSelectionCount] = {}, found = listed;
    for (int f = 0; f < kFormatCount; ++f)
      for (int s = 0; s < kSelectionCount; ++s) {
        ++cases;
        const std::string name = op.key + " " + NameOf(kFormats[f]) + " " + NameOf(kSelections[s]);
        const Outcome out = RunCase(op, kFormats[f], kSelections[s], name);
        // Stored before any check, so that the printed row has all its sums.
        sums[f][s] = out.checksum;
        // A grey-only operation is held to its bytes alone on the other formats.
        const uint32_t unlisted = (listed & GreyOnly) && kFormats[f] != Grey8 ? Keeps : out.departs & ~listed;
        // The departures the row does not allow: with 1 listed and 3 observed, 3 & ~1 leaves 2,
        // the selection ignored. A listed departure that does not show is accepted, because many
        // show in some cases only; WritesAlpha, for one, can be seen on 32-bit pictures alone.
        found |= unlisted;
        if (print) continue;
        // Each departure has its own expectation, so a failure names the invariant that broke, and
        // one case can report several.
        EXPECT_FALSE(unlisted & IgnoresSelection) << name << ": pixels changed outside the selection";
        EXPECT_FALSE(unlisted & WritesAlpha) << name << ": alpha changed";
        EXPECT_FALSE(unlisted & ChangesShape) << name << ": the picture changed its size or format";
        // Without a row there is nothing to compare with, and that has been reported once for the
        // operation already.
        if (row) {
          EXPECT_EQ(sums[f][s], row->sums[f][s]) << name << ": not the pinned bytes";
        }
      }
    if (!print) continue;
    // The reason is taken from the existing row. A new operation gets nullptr, even if departures
    // were found for it, so its reason has to be filled in by hand.
    const std::string why = row && row->why ? "\"" + std::string(row->why) + "\"" : "nullptr";
    // Prints the departures found together with the listed ones, so a new one appears in the text.
    // Check that it is meant before pasting the row, since the table then allows it.
    std::printf("    {\"%s\", %s, %s,\n     {", op.key.c_str(), Names(found).c_str(), why.c_str());
    // Eight digits with leading zeros keep the columns even, as in 0x002FCCF2u. The two selections
    // are written out here, which ties the line to a kSelectionCount of 2.
    for (int f = 0; f < kFormatCount; ++f)
      std::printf("%s{0x%08Xu, 0x%08Xu}", f ? ", " : "", sums[f][0], sums[f][1]);
    std::printf("}},\n");
  }
  // Every row must have been used. A smaller count means a row that no operation matched, through
  // a removed filter, a changed key or another order.
  if (!print) {
    EXPECT_EQ(next, std::size(kPinned)) << "pinned rows without an operation";
  }
  std::printf("all filters: %zu operations x %d formats x %d selections = %zu cases\n", ops.size(), kFormatCount,
              kSelectionCount, cases);
  // The expectations above don't leave the test early, so a failed check still reaches these two
  // lines.
  AppSettings::SystemBackColor = back;
  AppSettings::SystemForeColor = fore;
}

// The name each dialog's operation runs under, as its start event gives it: the one its
// key's row gives that place, so that a body reading another row's name shows.
struct FirstStart : IImageEvents {
  // Stays empty until a start event with a name arrives, and the test takes an empty name as a
  // sign that the operation did not start.
  std::string name;
  void ProgressStart(bool inner, const std::string& n, int32_t) override {
    // Inner starts come from operations that run as a step of another and would give the wrong
    // name. Of the outer ones only the first is kept, so a second outer start can't replace it.
    if (!inner && name.empty()) name = n;
  }
  void ProgressEnd(bool, const std::string&, int32_t, const std::string&) override {}
};

// Runs each catalogue entry with a listener on the picture and compares the name it announces with
// its caption row. The results themselves are not looked at, so neither the clock nor the
// generator is fixed here.
TEST(AllFilters, EveryDialogRunsUnderItsRowsName) {
  // The dialogs that run another operation, or one named otherwise.
  const std::pair<std::string_view, std::string_view> departing[] = {
      {"Erode", FilterCaption("MaxFilter", CaptionAt::Operation)},
      {"Dilate", FilterCaption("MinFilter", CaptionAt::Operation)},
      {"Threshold", "阈值"},  // the adjustment's threshold
      {"Illusion", "幻象"},
      // One operation for both passes, and one for the constrained inverse and the power spectrum.
      {"FFTButterworthLowPass", "布特沃斯滤波"},
      {"FFTButterworthHighPass", "布特沃斯滤波"},
      {"FFTWienerFilter", "有约束逆滤波"},
      {"FFTPseFilter", "有约束逆滤波"},
  };
  // Building the list clears the stored sections again, so this test does not depend on the other
  // one having run before it. The temporary vector lives until the loop ends.
  for (const Operation& op : Operations()) {
    // Only the first blank separates: "nopreview 2DTerrain" gives the kind "nopreview" and the key
    // "2DTerrain".
    const size_t blank = op.key.find(' ');
    const std::string kind = op.key.substr(0, blank), key = op.key.substr(blank + 1);
    // The key of a menu command is a menu array and an index, such as "Blur 0", and not the key of
    // a caption row.
    if (kind == "menu") continue;
    const FilterCaptionRow* row = FindFilterCaption(key);
    // Ends the test instead of going on, because the row is dereferenced in the next step.
    ASSERT_NE(row, nullptr) << key;
    std::string_view expected = row->At(CaptionAt::Operation);
    // A key in the list of exceptions replaces the name from its row; the other keys keep theirs.
    for (const auto& [k, name] : departing)
      if (k == key) expected = name;
    std::string shown;
    // The 24-bit picture comes first. An operation that announces nothing there, as one that takes
    // only grey may do, gets a second try on the grey picture. If both stay silent, shown is empty
    // and the comparison below fails for any operation whose expected name is not.
    for (const Fmt format : {Rgb24, Grey8}) {
      const CImagePtr img = Fixture(format, kWidth, kHeight);
      CSelection sel;
      Select(*img, sel, Whole);
      // A new listener for each format, so the name can only come from this run.
      FirstStart log;
      img->AddListener(&log);
      op.run(*img);
      // The picture was declared before the listener and so outlives it. Taking the listener off
      // here keeps the picture from holding a pointer to an object that is already gone.
      img->RemoveListener(&log);
      shown = log.name;
      if (!shown.empty()) break;
    }
    EXPECT_EQ(shown, expected) << op.key;
  }
}

}  // namespace
