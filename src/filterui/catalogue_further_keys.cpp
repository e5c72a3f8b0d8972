#include "filterui/catalogue_families.h"
#include "image/cimage.h"

namespace filterui::families {

namespace {

bool RunCanny(CImage& img, const FilterInputs& in) { return img.EdgeCanny(in.S1, in.S2, in.S3); }

constexpr RowSpec kClusterRow = {.slot = RowSlot::One, .label = "类别数", .unit = "", .range = {2, 10},
                                 .setting = "Cluster", .setupDefault = 3, .factory = 3};

constexpr FilterEntry kFurther[] = {
    {.key = "Canny", .caption = "Canny算子", .widthTwips = 5750, .heightTwips = 7100,
     .rows = {{.slot = RowSlot::One, .label = "高斯半径", .unit = "", .range = {1, 50}, .setting = "Radius",
               .setupDefault = 2, .factory = 2},
              {.slot = RowSlot::Two, .label = "高阈值", .unit = "%", .range = {1, 100}, .setting = "RatioHigh",
               .setupDefault = 80, .factory = 80, .at = {10, 348}},
              {.slot = RowSlot::Three, .label = "低阈值", .unit = "%", .range = {1, 100}, .setting = "RatioLow",
               .setupDefault = 40, .factory = 40, .at = {10, 394}}},
     .run = RunCanny},
    {.key = "HCM", .caption = "硬聚类", .widthTwips = 5750, .heightTwips = 7300, .rows = {kClusterRow},
     .places = {{Control::ClusterPanel, {10, 348}}}, .hook = Hook::Clustering},
    {.key = "FCM", .caption = "模糊聚类", .widthTwips = 5750, .heightTwips = 7600, .rows = {kClusterRow},
     .places = {{Control::ClusterPanel, {10, 348}}}, .hook = Hook::Clustering},
    {.key = "AddTexture", .caption = "纹理化", .widthTwips = 5650, .heightTwips = 7800,
     .rows = {{.slot = RowSlot::One, .label = "缩放", .unit = "%", .range = {50, 200}, .setting = "Zoom",
               .setupDefault = 100, .factory = 100},
              {.slot = RowSlot::Two, .label = "凸现", .unit = "", .range = {1, 100}, .setting = "Level",
               .setupDefault = 50, .factory = 50, .at = {10, 348}}},
     .places = {{Control::TexturePanel, {10, 395}}}, .hook = Hook::AddTexture, .lastFilterName = "纹理化"},
};
static_assert(CheckEntries(kFurther));

}  // namespace

std::span<const FilterEntry> FurtherKeys() { return kFurther; }

}  // namespace filterui::families
