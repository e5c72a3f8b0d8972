// The menu items the document of the view shown allows.
#include <QAction>

#include "app/main_menu.h"
#include "app/menu_state.h"
#include "controls/xp_combox.h"
#include "image/pixel_format.h"

using Kind = MenuInputs::Kind;

// Never gives NoImage; that value is left for the caller to use when there is no image at all.
MenuInputs::Kind KindOfPixelFormat(int32_t pixelFormat) {
  switch (pixelFormat) {
    case PixelFormat1bppIndexed: return Kind::OneBit;
    case PixelFormat4bppIndexed:
    case PixelFormat8bppIndexed: return Kind::Indexed;
    case PixelFormat8bppGray: return Kind::Gray;
    case PixelFormat32bppARGB: return Kind::Argb32;
    // Formats not listed above are treated as 24-bit colour.
    default: return Kind::Rgb24;
  }
}

namespace MenuRules {

namespace {

// A missing item is skipped, so the rules can name indices that a menu does not have.
void On(MainMenu& m, const char* array, int16_t index, bool on) {
  if (QAction* a = m.Item(array, index)) a->setEnabled(on);
}

void Tick(MainMenu& m, const char* array, int16_t index, bool ticked) {
  QAction* a = m.Item(array, index);
  if (!a) return;
  // Set first because a QAction that is not checkable ignores setChecked.
  a->setCheckable(true);
  a->setChecked(ticked);
}

// A new caption before the item's own shortcut text.
void Caption(MainMenu& m, const char* array, int16_t index, const QString& caption) {
  QAction* a = m.Item(array, index);
  if (!a) return;
  // The tab stays with the shortcut part: "Old\tCtrl+F" has it at 3, so a new caption "New" gives
  // "New\tCtrl+F". Without a tab the caption is the whole text.
  const qsizetype tab = a->text().indexOf(QLatin1Char('\t'));
  const QString text = tab < 0 ? caption : caption + a->text().mid(tab);
  // An unchanged caption is not set again.
  if (text != a->text()) m.SetCaption(a, text);
}

// Grey counts as colour here; rules that need real colour test for Gray separately.
bool Colour(Kind k) { return k == Kind::Gray || k == Kind::Rgb24 || k == Kind::Argb32; }
bool LowColour(Kind k) { return k == Kind::OneBit || k == Kind::Indexed; }

}  // namespace

void File(MainMenu& m, const MenuInputs& in) {
  if (in.Image == Kind::NoImage) {
    On(m, "File", 3, in.RecentFiles > 0);
    // Switches off the whole range, then item 10 comes back on below, so the order matters.
    for (int16_t i = 4; i <= 13; ++i) On(m, "File", i, false);
    On(m, "File", 10, true);
    return;
  }
  // A document without changes can still be saved if it has never been saved.
  On(m, "File", 5, in.NeverSaved || in.Dirty);
  for (int16_t i = 6; i <= 13; ++i) On(m, "File", i, true);
}

void Edit(MainMenu& m, const MenuInputs& in) {
  const bool steps = in.Undo || in.Redo;
  // Paste makes a new document, so it follows the clipboard whatever is open.
  if (in.Image == Kind::NoImage) {
    // Clears the whole menu first; the lines after it turn back on what works without a document.
    for (int16_t i = 0; i <= 14; ++i) On(m, "Edit", i, false);
    On(m, "Edit", 6, in.ClipboardPicture);
    On(m, "Edit", 12, in.ClipboardPicture);
    On(m, "Edit", 14, true);
    return;
  }
  On(m, "Edit", 0, in.Undo);
  On(m, "Edit", 1, in.Redo);
  if (LowColour(in.Image)) {
    // Starts at 2 to keep the undo and redo states just set. For an indexed image with one undo
    // step and no clipboard picture, items 0, 5, 12 and 14 end up on.
    for (int16_t i = 2; i <= 14; ++i) On(m, "Edit", i, false);
    On(m, "Edit", 5, true);
  } else {
    On(m, "Edit", 4, in.ValidSelection);
    On(m, "Edit", 5, true);
    On(m, "Edit", 7, in.ValidSelection);
    On(m, "Edit", 9, true);
    On(m, "Edit", 10, in.ValidSelection);
  }
  // These three come after the branch because the low-colour loop has just switched them off.
  On(m, "Edit", 6, in.ClipboardPicture);
  // Purging makes sense when there is either a clipboard picture or an undo or redo step to drop.
  On(m, "Edit", 12, in.ClipboardPicture || steps);
  On(m, "Edit", 14, true);
}

void Image(MainMenu& m, const MenuInputs& in) {
  const Kind k = in.Image;
  const bool image = k != Kind::NoImage;
  for (int16_t i : {0, 2, 3, 11}) On(m, "ImageS", i, image);
  // Needs a selection that meets the image, not just any selection.
  On(m, "ImageS", 4, image && in.ValidSelection);
  On(m, "ImageS", 5, image && k != Kind::OneBit);
  On(m, "ImageS", 7, Colour(k));
  if (!image) {
    On(m, "ImageS", 8, false);
    On(m, "ImageS", 9, false);
    return;
  }
  // Arbitrary rotation needs colour or grey levels to interpolate.
  On(m, "RotateCanvas", 3, Colour(k));

  // Ticks and states persist between updates, so the marks of the previous document are cleared
  // before the new ones are set.
  for (int16_t i = 0; i <= 4; ++i) {
    Tick(m, "ImageMode", i, false);
    On(m, "ImageMode", i, false);
  }
  On(m, "ColorTableMenu", -1, false);
  // The defaults are those of 24-bit colour: tick 3, items 1 to 4 on. Grey gives tick 1 with 0 to
  // 4 on, and one-bit gives tick 0 with only 0 and 1 on, so one-bit is reached through grey and
  // leaves through it.
  int16_t ticked = 3, first = 1, last = 4;
  switch (k) {
    case Kind::OneBit: ticked = 0, first = 0, last = 1; break;
    case Kind::Gray: ticked = 1, first = 0; break;
    case Kind::Indexed:
      ticked = 2;
      On(m, "ColorTableMenu", -1, true);
      break;
    case Kind::Argb32: ticked = 4; break;
    default: break;
  }
  Tick(m, "ImageMode", ticked, true);
  for (int16_t i = first; i <= last; ++i) On(m, "ImageMode", i, true);
}

void Adjust(MainMenu& m, const MenuInputs& in) {
  // Per item: indexed ('W' without a selection, '0' never), grey and colour ('1' on).
  struct Row {
    int16_t Index;
    char Indexed, Gray;
  };
  // Row 8 {'W', '0'} is on for an indexed image without a selection, off for grey and on for
  // colour. Indices not listed, such as 7 and 12, are not touched.
  static constexpr Row kRows[] = {{0, 'W', '1'},  {1, 'W', '1'},  {2, 'W', '1'},  {3, 'W', '1'},  {4, 'W', '1'},
                                  {5, 'W', '1'},  {6, '0', '1'},  {8, 'W', '0'},  {9, '0', '0'},  {10, '0', '0'},
                                  {11, '0', '0'}, {13, 'W', '1'}, {14, 'W', '1'}, {15, 'W', '1'}, {16, '0', '0'},
                                  {17, '0', '0'}, {19, 'W', '0'}, {20, 'W', '1'}, {21, 'W', '1'}, {23, '0', '1'}};
  for (const Row& r : kRows) {
    bool on = false;
    switch (in.Image) {
      case Kind::Indexed: on = r.Indexed == 'W' && in.WholeImage; break;
      case Kind::Gray: on = r.Gray == '1'; break;
      case Kind::Rgb24:
      case Kind::Argb32: on = true; break;
      // No image and one-bit images leave the item off.
      default: break;
    }
    On(m, "Adjust", r.Index, on);
  }
  // Equalising the whole image runs at once; with a selection a dialog asks first.
  if (Colour(in.Image) || in.Image == Kind::Indexed)
    Caption(m, "Adjust", 21, in.WholeImage ? QStringLiteral("色调均化(&Q)") : QStringLiteral("色调均化(&Q)..."));
}

void Selection(MainMenu& m, const MenuInputs& in) {
  const bool image = in.Image != Kind::NoImage;
  // WholeImage is also true by default without a document, so the image has to be tested as well.
  const bool selected = image && !in.WholeImage;
  On(m, "Selection", 0, image);
  // More than 16 bits lets 24-bit and 32-bit images through and keeps 8-bit grey out.
  On(m, "Selection", 4, image && in.Bits > 16);
  for (int16_t i : {1, 2, 6, 7, 8, 9, 10, 12, 13, 15, 16, 18, 19}) On(m, "Selection", i, selected);
}

// On whenever a filter ran, whichever document it ran on: a filter for colour images
// repeated on a grey one leaves its pixels as they are.
void RepeatItem(MainMenu& m, const MenuInputs& in) {
  On(m, "Repeat", -1, Colour(in.Image) && !in.LastFilter.empty());
}

void Filter(MainMenu& m, const MenuInputs& in) {
  const Kind k = in.Image;
  for (int16_t i = 0; i <= 11; ++i) On(m, "Filter", i, Colour(k));
  // Without an image the previous caption stays.
  if (k != Kind::NoImage)
    Caption(m, "Repeat", -1,
            in.LastFilter.empty() ? QStringLiteral("上次滤镜操作") : QString::fromStdString(in.LastFilter));
  // Stricter than the rest of the menu: 32-bit images are excluded too.
  On(m, "Liquefaction", -1, k == Kind::Rgb24);
  if (Colour(k)) {
    // These items sit in menus shared with grey images, so they are set one by one. For low-colour
    // images or none they keep their last state.
    const bool colour = k != Kind::Gray;
    struct Item {
      const char* Array;
      int16_t Index;
    };
    static constexpr Item kColourOnly[] = {{"Render", 4}, {"Render", 5}, {"Render", 6}, {"Art", 2},
                                           {"Noise", 3},  {"Video", 2},  {"Pixelize", 5}};
    for (const Item& it : kColourOnly) On(m, it.Array, it.Index, colour);
  }
  RepeatItem(m, in);
}

void Analysis(MainMenu& m, const MenuInputs& in) {
  const Kind k = in.Image;
  const bool gray = k == Kind::Gray, colour = Colour(k);
  On(m, "Analysis", 0, colour && in.WholeImage);
  On(m, "Analysis", 1, colour && in.WholeImage);
  On(m, "Analysis", 2, colour);
  On(m, "Analysis", 3, gray);
  On(m, "Analysis", 4, gray);
  On(m, "Analysis", 5, colour && in.WholeImage);
  // The items below are updated only for grey and colour images; otherwise they stay as they were.
  if (!colour) return;
  // Colour images reach this line as well, which turns the item off after a grey document.
  On(m, "EdgeDetection", 17, gray && in.WholeImage);
  if (!gray) return;
  for (int16_t i : {7, 9, 10, 11, 12}) On(m, "BinaryzationEnhance", i, in.WholeImage);
}

void Make(MainMenu& m, const MenuInputs& in) {
  const bool open = Colour(in.Image) && in.WholeImage;
  // Item 0 takes 24-bit images only, while 1 and 2 also take grey and 32-bit ones.
  On(m, "Make", 0, open && in.Image == Kind::Rgb24);
  On(m, "Make", 1, open);
  On(m, "Make", 2, open);
}

void Beautify(MainMenu& m, const MenuInputs& in) {
  // One condition covers all 32 items: a 24-bit image with no selection.
  const bool on = in.Image == Kind::Rgb24 && in.WholeImage;
  for (int16_t i = 0; i < 32; ++i) On(m, "Beautify", i, on);
}

void View(MainMenu& m, const MenuInputs& in) {
  for (int16_t i = 0; i <= 7; ++i) On(m, "View", i, in.Image != Kind::NoImage);
  Tick(m, "View", 6, in.ShowRuler);
}

void BlendModeList(controls::XpCombox& list, const MenuInputs& in) {
  // The low-colour formats have nothing to blend with, so the list is off for them too.
  if (!Colour(in.Image)) {
    list.SetEnabled(false);
    return;
  }
  list.SetEnabled(true);
  const bool colour = in.Image != Kind::Gray;
  // Only these rows differ between grey and colour. The count check skips rows that a shorter list
  // does not have.
  for (int32_t row : {7, 13, 28, 29, 30, 31})
    if (row < list.ListCount()) list.SetItemInfo(row, 0, std::nullopt, 0, 0xFFFFFF, 0, colour);
}

// Each rule gets the same inputs, so the menus agree with one another; a null blend list is left
// out.
void All(MainMenu& m, controls::XpCombox* blendList, const MenuInputs& in) {
  File(m, in);
  Edit(m, in);
  Image(m, in);
  Adjust(m, in);
  Selection(m, in);
  Filter(m, in);
  Analysis(m, in);
  Beautify(m, in);
  Make(m, in);
  View(m, in);
  if (blendList) BlendModeList(*blendList, in);
}

}  // namespace MenuRules
