/*
 * Copies a fixed table of twenty filter colours and their Chinese display names into the
 * photo-filter set's two parallel lists. Values are COLORREFs, red in the low byte: 0x008AEC is
 * red 236, green 138, blue 0.
 */
#include "color/colour_sets.h"
#include "color/named_entry.h"
#include "color/start_up_tables.h"

namespace ColorTables {
namespace {

// The filter colours of the photo-filter adjustment.
const NamedEntry kPhotoFilterColors[20] = {
    {0x008AEC, "加温滤镜 (85)"}, {0x0096FA, "加温滤镜 (LBA)"},
    {0x13B1EB, "加温滤镜 (81)"}, {0xFF6D00, "冷却滤镜 (80)"},
    {0xFF5D00, "冷却滤镜 (LBB)"}, {0xFFB500, "冷却滤镜 (82)"},
    {0x1A1AEA, "红"}, {0x1784F3, "橙"},
    {0x1DE3F9, "黄"}, {0x19C919, "绿"},
    {0xEACB1D, "青"}, {0xEA351D, "蓝"},
    {0xEA1D9B, "紫"}, {0xE318E3, "洋红"},
    {0x337AAC, "深褐"}, {0x0000FF, "深红"},
    {0xCD2200, "深蓝"}, {0x008D00, "深祖母绿"},
    {0x00D5FF, "深黄"}, {0xB1C200, "水下"},
};

}  // namespace
}  // namespace ColorTables

void StartUp::InitPhotoFilterPresets() {
  // Table order is list order, so moving a row changes the index of its filter.
  ColorTables::AssignSet(ColorTables::kPhotoFilterColors, ColorTables::PhotoFilterColorData,
                         ColorTables::PhotoFilterColorNames);
}
