// The dice portrait, variable blur and displacement rows of the dialog without preview:
// each run passes the dialog's values as the operation takes them.
#include <gtest/gtest.h>

#include <vector>

#include "filterui/no_preview_catalogue.h"
#include "image/cimage.h"
#include "image/selection/cselection.h"

namespace {

using filterui::NoPreviewEntry;
using filterui::NoPreviewInputs;

const NoPreviewEntry& EntryOf(const char* key) {
  const NoPreviewEntry* e = filterui::FindNoPreviewFilter(filterui::NoPreviewCatalogue(), key);
  EXPECT_NE(e, nullptr) << key;
  return *e;
}

// A picture of pattern bytes with everything selected.
struct Picture {
  // The image is given the address of the selection beside it, so both live in one object and go
  // away together.
  CImage Img;
  CSelection Sel;
  Picture(int32_t w, int32_t h, int32_t bits) {
    EXPECT_TRUE(Img.CreateNewImage(w, h, bits, 0));
    EXPECT_TRUE(Sel.CreateNewSelection(w, h));
    Img.SetSelection(&Sel);
    // Fills whole rows, padding included, from the index alone, so two pictures of equal size and
    // depth start identical. Byte 10 gets 370 + 2 = 372, stored as 116.
    for (int64_t i = 0; i < int64_t(Img.Stride()) * h; ++i) Img.Pointer()[i] = uint8_t(i * 37 + i / 5);
  }
  std::vector<uint8_t> Bytes() const {
    return std::vector<uint8_t>(Img.Pointer(), Img.Pointer() + int64_t(Img.Stride()) * Img.Height());
  }
};

TEST(NoPreviewMapRuns, EachRowPassesTheDialogsValues) {
  NoPreviewInputs in;
  // Unequal numbers and opposite flags make swapped arguments show up as different pixels.
  in.Horization = 40, in.Vertical = 70, in.Stretch = false, in.Repeat = true;
  in.GridSize = 2, in.ShowGrid = true, in.ForeColor = 0x00203040, in.BackColor = 0x00E0D0C0;
  for (int32_t bits : {8, 24, 32}) {
    SCOPED_TRACE(bits);
    // Both pictures go through the three operations in the same order, each working on the
    // previous result, so a mismatch carries into the later comparisons.
    Picture viaRow(45, 38, bits), direct(45, 38, bits);
    const std::vector<uint8_t> untouched = viaRow.Bytes();
    const NoPreviewEntry& displace = EntryOf("DisPlace");
    ASSERT_NE(displace.MapRun, nullptr);
    Picture map(7, 5, 24), same(7, 5, 24);
    EXPECT_TRUE(displace.MapRun(viaRow.Img, map.Img, in));
    direct.Img.Displace(same.Img, 40, 70, false, true);
    EXPECT_EQ(viaRow.Bytes(), direct.Bytes());
    // Equality alone would also hold if neither call had changed a pixel.
    EXPECT_NE(viaRow.Bytes(), untouched);

    const NoPreviewEntry& blur = EntryOf("VariableBlur");
    ASSERT_NE(blur.MapRun, nullptr);
    const std::vector<uint8_t> displaced = viaRow.Bytes();
    EXPECT_TRUE(blur.MapRun(viaRow.Img, map.Img, in));
    // Repeat has no counterpart in this call, only in the displacement.
    direct.Img.VariableBlur(same.Img, 40, 70, false);
    EXPECT_EQ(viaRow.Bytes(), direct.Bytes());
    EXPECT_NE(viaRow.Bytes(), displaced);

    const NoPreviewEntry& dice = EntryOf("DicePortrait");
    ASSERT_NE(dice.Run, nullptr);
    const std::vector<uint8_t> blurred = viaRow.Bytes();
    // False does not mean that nothing was done here: the picture must still match the direct call
    // and differ from its earlier bytes.
    EXPECT_FALSE(dice.Run(viaRow.Img, in));
    direct.Img.DicePortrait(0x00203040, 0x00E0D0C0, 2, true);
    EXPECT_EQ(viaRow.Bytes(), direct.Bytes());
    EXPECT_NE(viaRow.Bytes(), blurred);
  }
}

}  // namespace
