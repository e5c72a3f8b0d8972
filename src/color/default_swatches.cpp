/*
 * Holds the default swatch set as one table of colour and name pairs and, at start-up, spreads it
 * into the two parallel lists that the swatch menu points to. The values are COLORREFs, with red
 * in the low byte: 0x241CED is red 237, green 28, blue 36. Order matters, since a swatch is known
 * by its position in both lists. Colours repeat under different names, as 0x241CED does at entries
 * 16 and 64, so a colour alone does not identify an entry.
 */
#include "settings/default_swatches.h"
#include "color/named_entry.h"
#include "color/start_up_tables.h"

namespace ColorTables {
namespace {

// 0-5 primaries and secondaries, 6-15 white and greys, 16-21 process colours,
// 22-31 darker greys and black, five rows of sixteen hues, ten browns.
const NamedEntry kDefaultSwatches[122] = {
    {0x0000FF, "RGB红"}, {0x00FFFF, "RGB黄"}, {0x00FF00, "RGB绿"},
    {0xFFFF00, "RGB青"}, {0xFF0000, "RGB蓝"}, {0xFF00FF, "RGB洋红"},
    {0xFFFFFF, "白色"}, {0xE6E6E6, "10%灰色"}, {0xDADADA, "15%灰色"},
    {0xCDCDCD, "20%灰色"}, {0xC0C0C0, "25%灰色"}, {0xB4B4B4, "30%灰色"},
    {0xA8A8A8, "35%灰色"}, {0x9A9A9A, "40%灰色"}, {0x8D8D8D, "45%灰色"},
    {0x818181, "50%灰色"}, {0x241CED, "CMYK红"}, {0x00F2FF, "CMYK黄"},
    {0x51A600, "CMYK绿"}, {0xEFAE00, "CMYK青"}, {0x92312E, "CMYK蓝"},
    {0x8C00EC, "CMYK洋红"}, {0x747474, "55%灰色"}, {0x666666, "60%灰色"},
    {0x595959, "65%灰色"}, {0x4B4B4B, "70%灰色"}, {0x3E3E3E, "75%灰色"},
    {0x303030, "80%灰色"}, {0x212121, "85%灰色"}, {0x131313, "90%灰色"},
    {0x050505, "95%灰色"}, {0x000000, "黑色"}, {0x7A97F7, "蜡笔红"},
    {0x81ADF9, "蜡笔红橙"}, {0x8AC6FD, "蜡笔黄橙"}, {0x9AF7FF, "蜡笔黄"},
    {0x9BDFC4, "蜡笔青豆绿"}, {0x9CD3A2, "蜡笔黄绿"}, {0x9DCA82, "蜡笔绿"},
    {0xC8CD7B, "蜡笔绿青"}, {0xF6CF6E, "蜡笔青"}, {0xD8A77E, "蜡笔青蓝"},
    {0xCA9384, "蜡笔蓝"}, {0xBE8288, "蜡笔蓝紫"}, {0xBE87A1, "蜡笔紫"},
    {0xBF8DBC, "蜡笔紫洋红"}, {0xC29AF4, "蜡笔洋红"}, {0x9D98F6, "蜡笔洋红红"},
    {0x4F6CF2, "浅红"}, {0x558EF6, "浅红橙"}, {0x5CAFFB, "浅黄橙"},
    {0x67F4FF, "浅黄"}, {0x72D3AC, "浅青豆绿"}, {0x76C57C, "浅黄绿"},
    {0x78B83B, "浅绿"}, {0xB4BB1A, "浅绿青"}, {0xF3BF00, "浅青"},
    {0xCA8C43, "浅青蓝"}, {0xB97455, "浅蓝"}, {0xA85C60, "浅蓝紫"},
    {0xA85F85, "浅紫"}, {0xA863A7, "浅紫洋红"}, {0xA96EF0, "浅洋红"},
    {0x7D6DF2, "浅洋红红"}, {0x241CED, "纯红"}, {0x2265F2, "纯红橙"},
    {0x1D94F7, "纯黄橙"}, {0x00F2FF, "纯黄"}, {0x3FC78D, "纯青豆绿"},
    {0x4AB539, "纯黄绿"}, {0x51A600, "纯绿"}, {0x9DA900, "纯绿青"},
    {0xEFAE00, "纯青"}, {0xBC7200, "纯青蓝"}, {0xA65400, "纯蓝"},
    {0x92312E, "纯蓝紫"}, {0x912D66, "纯紫"}, {0x8F2792, "纯紫洋红"},
    {0x8C00EC, "纯洋红"}, {0x5B14ED, "纯洋红红"}, {0x0F0B9E, "黑红"},
    {0x0D41A0, "黑红橙"}, {0x0962A3, "黑黄橙"}, {0x00A0AB, "黑黄"},
    {0x278559, "黑青豆绿"}, {0x307B1A, "黑黄绿"}, {0x367200, "黑绿"},
    {0x6B7400, "黑绿青"}, {0xA37600, "黑青"}, {0x804B00, "黑青蓝"},
    {0x713400, "黑蓝"}, {0x64141B, "黑蓝紫"}, {0x620E44, "黑紫"},
    {0x600463, "黑紫洋红"}, {0x5D009E, "黑洋红"}, {0x39009E, "黑洋红红"},
    {0x000079, "深黑红"}, {0x002E7B, "深黑红橙"}, {0x00497D, "深黑黄橙"},
    {0x007B82, "深黑黄"}, {0x186640, "深黑青豆绿"}, {0x205E00, "深黑黄绿"},
    {0x265800, "深黑绿"}, {0x525900, "深黑绿青"}, {0x7F5B00, "深黑青"},
    {0x633600, "深黑青蓝"}, {0x572100, "深黑蓝"}, {0x4C000D, "深黑蓝紫"},
    {0x4B0032, "深黑紫"}, {0x49004B, "深黑紫洋红"}, {0x46007B, "深黑洋红"},
    {0x26007A, "深黑洋红红"}, {0x99B2C7, "淡冷褐"}, {0x758699, "浅冷褐"},
    {0x576373, "中等冷褐"}, {0x414753, "黑冷褐"}, {0x2D3037, "深黑冷褐"},
    {0x6E9CC6, "淡暖褐"}, {0x527CA6, "浅暖褐"}, {0x39628C, "中等暖褐"},
    {0x244C75, "黑暖褐"}, {0x133960, "深黑暖褐"},
};

}  // namespace
}  // namespace ColorTables

// Must run before anything reads the default set, because until then the menu's pointers lead to
// lists this has not filled.
void StartUp::InitSwatches() {
  // Both lists come from the same table in one call, which keeps colour k beside name k. The
  // table's size is written out as 122: a longer list does not compile until it is raised, while a
  // shorter one compiles and leaves blank entries at the end.
  ColorTables::AssignSet(ColorTables::kDefaultSwatches, ColorTables::DefaultSwatchColors,
                         ColorTables::DefaultSwatchNames);
}
