/*
 * Ties each analysis dialog to the image operation behind it. An entry of the table describes the
 * rows the dialog shows, with their ranges, setting names and defaults, and names a run function.
 * That function takes the collected inputs, where S1 to S3 carry the rows of slots One to Three,
 * hands them to one CImage call in the order the call takes them and returns its bool. The table
 * is built and checked at compile time, and the rest of the program reaches it through the span at
 * the end.
 */
#include <vector>

#include "filterui/catalogue_captions.h"
#include "filterui/catalogue_families.h"
#include "filterui/catalogue_plain_rows.h"
#include "image/cimage.h"

// The analysis filters with a dialog: the binary enhancement's dilating and eroding, the
// binarisations, edges, clustering and the frequency filters. An entry without a run shows
// the image unchanged.
namespace filterui::families {

namespace {

bool RunThreshold(CImage& img, const FilterInputs& in) { return img.Threshold(in.S1); }
bool RunPTile(CImage& img, const FilterInputs& in) { return img.BinaryzationByPTile(in.S1); }
// One radius both ways.
bool RunBernsen(CImage& img, const FilterInputs& in) { return img.BinaryzationByBernsen(in.S1, in.S1, in.S2); }
// The coefficient goes over as the whole number of its row, -100 to 100, with no scaling here: the
// defaults call the operation with 15 and 10.
bool RunNiblack(CImage& img, const FilterInputs& in) { return img.BinaryzationByNiblack(in.S1, in.S2); }
bool RunKamelZhao(CImage& img, const FilterInputs& in) { return img.BinaryzationByKamelZhao(in.S1, in.S2); }
bool RunLevbb(CImage& img, const FilterInputs& in) { return img.BinaryzationByLEVBB(in.S1); }
bool RunWellner(CImage& img, const FilterInputs& in) {
  return img.BinaryzationByWellneradaptiveThreshold(in.S1, in.S2);
}
// Black count first, then white, as the rows stand. The defaults pass 10 and 0.
bool RunClearIsolatePoint(CImage& img, const FilterInputs& in) {
  return img.BinaryzationClearIsolatePoint(in.S1, in.S2);
}
// The high threshold comes before the low one, in the rows as in the call, so the defaults pass 2,
// 80 and 40. Swapping the two rows in the table would swap the thresholds without a compile error,
// since all three are plain integers.
bool RunCanny(CImage& img, const FilterInputs& in) { return img.EdgeCanny(in.S1, in.S2, in.S3); }
// The centres the clustering hands back are not shown anywhere.
bool RunHcm(CImage& img, const FilterInputs& in) {
  // The call needs somewhere to put the centres; these vectors live for this one run and are
  // dropped on return.
  std::vector<int32_t> r, g, b;
  // The row allows 2 to 10 clusters, so the narrowing to a byte loses nothing. A range widened
  // past 255 would wrap here: 256 would arrive as 0.
  return img.Hcm(uint8_t(in.S1), r, g, b, in.Option("CmbIniCenter"), in.Option("CmbDistance"),
                 in.Option("CmbDataSource"));
}
bool RunFcm(CImage& img, const FilterInputs& in) {
  std::vector<int32_t> r, g, b;
  // Takes the same arguments as RunHcm and one more choice, CmbAntiFuzzy, at the end. Both dialogs
  // use the same cluster row, so the byte cast rests on the same range.
  return img.Fcm(uint8_t(in.S1), r, g, b, in.Option("CmbIniCenter"), in.Option("CmbDistance"),
                 in.Option("CmbDataSource"), in.Option("CmbAntiFuzzy"));
}
bool RunButterworthLowPass(CImage& img, const FilterInputs& in) { return img.FFTButterworthHighOrLowPass(in.S1, false); }
// The flag alone tells the two Butterworth runs apart: true is the high pass, false the low pass.
// The cut-off is passed alike in both.
bool RunButterworthHighPass(CImage& img, const FilterInputs& in) { return img.FFTButterworthHighOrLowPass(in.S1, true); }
bool RunMinPower(CImage& img, const FilterInputs& in) { return img.FFTMinPowerFilter(in.S1); }
bool RunRetrorse(CImage& img, const FilterInputs& in) { return img.FFTRetrorseFilter(in.S1, in.S2, in.S3); }
bool RunWiener(CImage& img, const FilterInputs& in) { return img.FFTWienerFilter(in.S1, in.S2, false); }
// Shares its operation with RunWiener and differs in the last argument alone. FFTPseFilter is the
// entry that uses it, with the cut-off in S1 and the constant in S2 just as there.
bool RunPowerSpectrum(CImage& img, const FilterInputs& in) { return img.FFTWienerFilter(in.S1, in.S2, true); }

// The last two numbers of a Row are the value at set-up and the value the reset brings back, here
// both 3. The upper bound of 10 is also what keeps the byte casts in RunHcm and RunFcm exact.
constexpr RowSpec kClusterRow = Row(RowSlot::One, "类别数", "", {2, 10}, "Cluster", 3, 3);
// The three frequency filters with one row: the reset's cut-off is not the set-up's.
constexpr RowSpec kCutOffRow = Row(RowSlot::One, "截止频率", "", {1, 1000}, "Threshold", 250, 100, Fill::TextFirst);
// This row and the next serve FFTWienerFilter. FFTPseFilter spells out its own copies because its
// reset values are nullopt; as it works on the same section and setting names, a range changed
// here has to be changed there as well.
constexpr RowSpec kWienerCutOff = Row(RowSlot::One, "截止频率", "", {1, 1000}, "FreThreshold", 250, 250);
constexpr RowSpec kWienerConst = Row(RowSlot::Two, "常数", "%", {1, 50}, "ConstValue", 5, 5);

// The fields of an entry must follow the order in which FilterEntry declares them, or the
// designated initialisers do not compile. Heights go with the content: 5650 twips for one row,
// 6350 for two, 7100 for three, and 7300 or 7600 where the cluster panel stands below its row. A
// row added to an entry therefore needs a taller dialog too, and a run function that reads the new
// slot.
constexpr FilterEntry kAnalysis[] = {
    // Dilating and eroding show the radii of the smallest and largest values and keep none.
    {.key = "Dilate", .caption = DialogCaption("Dilate"), .widthTwips = 5650, .heightTwips = 6350,
     .section = "MinFilter", .rows = {kRadiusXRow, kRadiusYRow}, .run = RunMinFilter},
    {.key = "Erode", .caption = DialogCaption("Erode"), .widthTwips = 5650, .heightTwips = 6350, .section = "MaxFilter",
     .rows = {kRadiusXRow, kRadiusYRow}, .run = RunMaxFilter},
    {.key = "Threshold", .caption = DialogCaption("Threshold"), .widthTwips = 5650, .heightTwips = 5650,
     .rows = {Row(RowSlot::One, "阈值", "", {0, 255}, "Value", 127, 127, Fill::TextFirst)}, .run = RunThreshold},
    {.key = "BinaryzationByPTile", .caption = DialogCaption("BinaryzationByPTile"), .widthTwips = 5650,
     .heightTwips = 5650,
     .rows = {Row(RowSlot::One, "先验概率", "%", {0, 100}, "Tile", 50, 50, Fill::TextFirst)}, .run = RunPTile},
    {.key = "BinaryzationByBernsen", .caption = DialogCaption("BinaryzationByBernsen"), .widthTwips = 5650,
     .heightTwips = 6350,
     .rows = {Row(RowSlot::One, "半径", "像素", {1, 100}, "Radius", 2, 2),
              Row(RowSlot::Two, "阈值", "色阶", {1, 255}, "Threshold", 15, 15)},
     .run = RunBernsen},
    {.key = "BinaryzationByNiblack", .caption = DialogCaption("BinaryzationByNiblack"), .widthTwips = 5650,
     .heightTwips = 6350,
     .rows = {Row(RowSlot::One, "半径", "像素", {1, 200}, "Radius", 15, 15),
              Row(RowSlot::Two, "系数K", "", {-100, 100}, "Cof", 10, 10)},
     .run = RunNiblack},
    {.key = "BinaryzationByKamelZhao", .caption = DialogCaption("BinaryzationByKamelZhao"), .widthTwips = 5650,
     .heightTwips = 6350,
     .rows = {Row(RowSlot::One, "最大笔画宽度", "像素", {1, 200}, "Radius", 5, 5),
              Row(RowSlot::Two, "阈值", "", {1, 100}, "Threshold", 20, 20)},
     .run = RunKamelZhao},
    {.key = "BinaryzationByLEVBB", .caption = DialogCaption("BinaryzationByLEVBB"), .widthTwips = 5650,
     .heightTwips = 5650,
     .rows = {Row(RowSlot::One, "半径", "", {1, 200}, "Radius", 5, 5, Fill::TextFirst)}, .run = RunLevbb},
    {.key = "BinaryzationByWellner", .caption = DialogCaption("BinaryzationByWellner"), .widthTwips = 5650,
     .heightTwips = 6350,
     .rows = {Row(RowSlot::One, "半径", "像素", {1, 200}, "Radius", 10, 10),
              Row(RowSlot::Two, "阈值", "", {0, 50}, "Threshold", 15, 15)},
     .run = RunWellner},
    {.key = "BinaryzationClearIsolatePoint", .caption = DialogCaption("BinaryzationClearIsolatePoint"),
     .widthTwips = 5650, .heightTwips = 6350,
     .rows = {Row(RowSlot::One, "黑点数", "像素", {0, 400}, "BlackPoint", 10, 10),
              Row(RowSlot::Two, "白点数", "像素", {0, 400}, "WhitePoint", 0, 0)},
     .run = RunClearIsolatePoint},
    {.key = "Canny", .caption = DialogCaption("Canny"), .widthTwips = 5750, .heightTwips = 7100,
     .rows = {Row(RowSlot::One, "高斯半径", "", {1, 50}, "Radius", 2, 2),
              Row(RowSlot::Two, "高阈值", "%", {1, 100}, "RatioHigh", 80, 80),
              Row(RowSlot::Three, "低阈值", "%", {1, 100}, "RatioLow", 40, 40)},
     .run = RunCanny},
    {.key = "HCM", .caption = DialogCaption("HCM"), .widthTwips = 5750, .heightTwips = 7300, .rows = {kClusterRow},
     .places = {{Control::ClusterPanel, {10, 348}}}, .hook = Hook::Clustering, .run = RunHcm},
    {.key = "FCM", .caption = DialogCaption("FCM"), .widthTwips = 5750, .heightTwips = 7600, .rows = {kClusterRow},
     .places = {{Control::ClusterPanel, {10, 348}}}, .hook = Hook::Clustering, .run = RunFcm},
    {.key = "FFTButterworthLowPass", .caption = DialogCaption("FFTButterworthLowPass"), .widthTwips = 5650,
     .heightTwips = 5650,
     .rows = {kCutOffRow}, .run = RunButterworthLowPass},
    {.key = "FFTButterworthHighPass", .caption = DialogCaption("FFTButterworthHighPass"), .widthTwips = 5650,
     .heightTwips = 5650,
     .rows = {kCutOffRow}, .run = RunButterworthHighPass},
    {.key = "FFTMinPowerFilter", .caption = DialogCaption("FFTMinPowerFilter"), .widthTwips = 5650, .heightTwips = 5650,
     .rows = {kCutOffRow}, .run = RunMinPower},
    {.key = "FFTRetrorseFilter", .caption = DialogCaption("FFTRetrorseFilter"), .widthTwips = 5750, .heightTwips = 7100,
     .rows = {Row(RowSlot::One, "截止频率", "", {1, 1000}, "FreThreshold", 250, 250),
              Row(RowSlot::Two, "阈值", "%", {1, 100}, "Threshold", 25, 25),
              Row(RowSlot::Three, "常数", "", {1, 100}, "ConstValue", 20, 20)},
     .run = RunRetrorse},
    {.key = "FFTWienerFilter", .caption = DialogCaption("FFTWienerFilter"), .widthTwips = 5650, .heightTwips = 6350,
     .rows = {kWienerCutOff, kWienerConst}, .run = RunWiener},
    // The equalisation shows the constrained filter's values and has no reset of its own.
    {.key = "FFTPseFilter", .caption = DialogCaption("FFTPseFilter"), .widthTwips = 5650, .heightTwips = 6350,
     .section = "FFTWienerFilter",
     .rows = {Row(RowSlot::One, "截止频率", "", {1, 1000}, "FreThreshold", 250, std::nullopt),
              Row(RowSlot::Two, "常数", "%", {1, 50}, "ConstValue", 5, std::nullopt)},
     .run = RunPowerSpectrum},
};
// An entry that fails either check stops the build instead of turning up when its dialog is
// opened. This works only while the table and what it is built from stay constexpr.
static_assert(CheckEntries(kAnalysis) && NamesOfOwnKeys(kAnalysis));

}  // namespace

// The table is local to this file, so this is the one way to it. It has static storage, and the
// span stays valid for the whole run of the program.
std::span<const FilterEntry> Analysis() { return kAnalysis; }

}  // namespace filterui::families
