/*
 * Fills the named-colour set, two parallel lists of colours and names, from a constant table built
 * into the program. StartUp::InitNamedColors hands the table to AssignSet, which copies it entry
 * by entry, so the same index in both lists means the same colour. The hexadecimal values are
 * COLORREFs with blue in the high byte and red in the low one: "alice blue", 0xFFF8F0, is red 240,
 * green 248, blue 255. Web codes written as red, green, blue must have their outer bytes swapped
 * before they go in here.
 */
#include "color/colour_sets.h"
#include "color/named_entry.h"
#include "color/start_up_tables.h"

namespace ColorTables {
namespace {

// The familiar web colour keywords under their spaced names, in name order.
const NamedEntry kNamedColors[140] = {
    {0xFFF8F0, "alice blue"}, {0xD7EBFA, "antique white"}, {0xD4FF7F, "aquamarine"},
    {0xFFFFF0, "azure"}, {0xDCF5F5, "beige"}, {0xC4E4FF, "bisque"},
    {0x000000, "black"}, {0xCDEBFF, "blanched almond"}, {0xE22B8A, "blue violet"},
    {0xFF0000, "blue"}, {0x2A2AA5, "brown"}, {0x87B8DE, "burlywood"},
    {0xA09E5F, "cadet blue"}, {0x00FF7F, "chartreuse"}, {0x1E69D2, "chocolate"},
    {0x507FFF, "coral"}, {0xED9564, "cornflower blue"}, {0xDCF8FF, "cornsilk"},
    {0x3C14DC, "crimson"}, {0xFFFF00, "cyan"}, {0x8B0000, "dark blue"},
    {0x8B8B00, "dark cyan"}, {0x0B86B8, "dark goldenrod"}, {0x006400, "dark green"},
    {0x454545, "dark grey"}, {0x6BB7BD, "dark khaki"}, {0x8B008B, "dark magenta"},
    {0x2F6B55, "dark olive green"}, {0x008CFF, "dark orange"}, {0xCC3299, "dark orchid"},
    {0x00008B, "dark red"}, {0x7A96E9, "dark salmon"}, {0x8FBC8F, "dark sea green"},
    {0x8B3D48, "dark slate blue"}, {0x4F4F2F, "dark slate grey"}, {0xD1CE00, "dark turquoise"},
    {0xD30094, "dark violet"}, {0x9314FF, "deep pink"}, {0xFFBF00, "deep sky blue"},
    {0x696969, "dim grey"}, {0xFF901E, "dodger blue"}, {0x2222B2, "firebrick"},
    {0xF0FAFF, "floral white"}, {0x228B22, "forest green"}, {0xFF00FF, "fuchsia"},
    {0xDCDCDC, "gainsboro"}, {0xFFF8F8, "ghost white"}, {0x00D7FF, "gold"},
    {0x20A5DA, "goldenrod"}, {0x2FFFAD, "green yellow"}, {0x008000, "green"},
    {0x808080, "grey"}, {0xF0FFF0, "honeydew"}, {0xB469FF, "hot pink"},
    {0x5C5CCD, "indian red"}, {0x82004B, "indigo"}, {0xF0FFFF, "ivory"},
    {0x8CE6F0, "khaki"}, {0xF5F0FF, "lavender blush"}, {0xFAE6E6, "lavender"},
    {0x00FC7C, "lawn green"}, {0xCDFAFF, "lemon chiffon"}, {0xE6D8AD, "light blue"},
    {0x8080F0, "light coral"}, {0xFFFFE0, "light cyan"}, {0xD2FAFA, "light goldenrod"},
    {0x90EE90, "light green"}, {0xD3D3D3, "light grey"}, {0xC1B6FF, "light pink"},
    {0x7AA0FF, "light salmon"}, {0xAAB220, "light sea green"}, {0xFACE87, "light sky blue"},
    {0x998877, "light slate grey"}, {0xDEC4B0, "light steel blue"}, {0xE0FFFF, "light yellow"},
    {0xA9A9A9, "lightish grey"}, {0x32CD32, "lime green"}, {0x00FF00, "lime"},
    {0xE6F0FA, "linen"}, {0xFF00FF, "magenta"}, {0x000080, "maroon"},
    {0xAACD66, "medium aquamarine"}, {0xCD0000, "medium blue"}, {0xD355BA, "medium orchid"},
    {0xDB7093, "medium purple"}, {0x71B33C, "medium sea green"}, {0xEE687B, "medium slate blue"},
    {0x9AFA00, "medium spring green"}, {0xCCD148, "medium turquoise"}, {0x8515C7, "medium violet red"},
    {0x701919, "midnight blue"}, {0xFAFFF5, "mint cream"}, {0xE1E4FF, "misty rose"},
    {0xB5E4FF, "moccasin"}, {0xADDEFF, "navajo white"}, {0x800000, "navy"},
    {0xE6F5FD, "oldlace"}, {0x238E6B, "olive drab"}, {0x008080, "olive"},
    {0x0045FF, "orange red"}, {0x00A5FF, "orange"}, {0xD670DA, "orchid"},
    {0xAAE8EE, "pale goldenrod"}, {0x98FB98, "pale green"}, {0xEEEEAF, "pale turquoise"},
    {0x9370DB, "pale violet red"}, {0xD5EFFF, "papayawhip"}, {0xB9DAFF, "peach puff"},
    {0x3F85CD, "peru"}, {0xCBC0FF, "pink"}, {0xDDA0DD, "plum"},
    {0xE6E0B0, "powder blue"}, {0x800080, "purple"}, {0x0000FF, "red"},
    {0x8F8FBC, "rosy brown"}, {0xE16941, "royal blue"}, {0x13458B, "saddle brown"},
    {0x7280FA, "salmon"}, {0x60A4F4, "sandy brown"}, {0x578B2E, "sea green"},
    {0xEEF5FF, "seashell"}, {0x2D52A0, "sienna"}, {0xC0C0C0, "silver"},
    {0xEBCE87, "sky blue"}, {0xCD5A6A, "slate blue"}, {0x908070, "slate grey"},
    {0xFAFAFF, "snow"}, {0x7FFF00, "spring green"}, {0xB48246, "steel blue"},
    {0x8CB4D2, "tan"}, {0x808000, "teal"}, {0xD8BFD8, "thistle"},
    {0x4763FF, "tomato"}, {0xD0E040, "turquoise"}, {0xEE82EE, "violet"},
    {0xB3DEF5, "wheat"}, {0xF5F5F5, "white smoke"}, {0xFFFFFF, "white"},
    {0x32CD9A, "yellow green"}, {0x00FFFF, "yellow"},
};

}  // namespace
}  // namespace ColorTables

// The table's order becomes the order of the lists. A longer name stands before the shorter one it
// begins with ("blue violet" before "blue"), which is not how std::string compares, so a binary
// search with the plain string order would miss entries. Colours are not unique either: "fuchsia"
// and "magenta" are both 0xFF00FF.
void StartUp::InitNamedColors() {
  // AssignSet takes its length from the array's declared size, so the 140 must change along with
  // the rows. With too few rows the remaining entries would have a null Name, which must not be
  // assigned to a std::string. Both lists are overwritten rather than appended to, so a second
  // call adds no duplicates, but references into them do not survive it.
  ColorTables::AssignSet(ColorTables::kNamedColors, ColorTables::NamedColorData, ColorTables::NamedColorNames);
}
