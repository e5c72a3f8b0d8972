/*
 * Holds the rows of the menus as one table built at compile time, and answers lookups in it. Small
 * builder functions fill in a row for each kind of item, so that the fields a click tests, such as
 * the refusal name, the operation and the name for the repeat, are set or left null together.
 * Direct items carry a function pointer that runs on the image it is given. A compile-time check
 * then proves the order and the texts of the rows, and the lookup by array and index relies on it
 * to have one answer at most.
 */
#include "app/filter_menu_rows.h"

#include <algorithm>
#include <iterator>

#include "filters/filter_captions.h"
#include "image/cimage.h"
#include "platform/rnd.h"
#include "settings/app_settings.h"

namespace FilterMenu {

namespace {

using O = Opens;

// A byte drawn afresh for each use: the fraction times 256, cut down to a whole number,
// stays within 0..255.
uint8_t RandomSeed() { return uint8_t(std::min(255, int(platform::Rnd::Next() * 256.0))); }

// The operation of the "Render" row at index 1. A false result does not keep the name from the
// repeat, because that row has no refusal name and Click then stores LastName either way.
bool DifferentClouds(CImage& img) {
  // The seed is drawn anew for each call; a fraction of 0.5 gives the byte 128. The background
  // colour goes first here.
  return img.DifferentClouds(RandomSeed(), AppSettings::SystemBackColor, AppSettings::SystemForeColor);
}
// The current colours; the spectrum rows pass them the other way round.
COLORREF Back() { return AppSettings::SystemBackColor; }
// Like Back, this is called inside the rows' operations, so a colour changed since the last click
// takes effect; the constant table itself could not hold it.
COLORREF Fore() { return AppSettings::SystemForeColor; }

// What a direct item does besides its operation.
enum Mark : uint8_t {
  // The values are single bits, so a row joins them with | and Direct tests each by itself:
  // kRefuses | kRefreshes is 5, which has the bits 1 and 4 but not 2. A further mark would need
  // the value 8.
  kRefuses = 1,    // an empty selection is refused with the filter's name
  // Without this mark LastName stays null, so Click does not store the item and the repeat's
  // search through the direct items passes it by.
  kLearns = 2,     // the repeat learns the filter's name once it ran
  // Click refreshes the menus for this mark whether the operation returned true or false.
  kRefreshes = 4,  // the menu state follows the operation
  kAll = kRefuses | kLearns | kRefreshes,
};

// The names an item gives its filter come from the one table of filter names: the name
// in the menu, the name the empty-selection refusal gives and the name the repeat learns.
consteval const char* Named(std::string_view key, CaptionAt at) { return FilterCaption(key, at); }

// An item that opens the dialog of `key`, after refusing an empty selection unless it
// is one that takes none.
consteval Command Dialog(const char* array, int16_t index, Opens what, const char* key, const char* icon = nullptr,
                         const char* ending = "...", bool refuses = true) {
  // The fields left out keep the defaults of Command: no operation, no repeat name, no menu
  // refresh. Click itself therefore stores only the current filter key for such a row and leaves
  // the last filter's name alone. Designated initialisers must follow the order in which Command
  // declares its fields, or the row does not compile.
  return {.Array = array,
          .Index = index,
          .Refusal = refuses ? Named(key, CaptionAt::Refusal) : nullptr,
          .What = what,
          .Key = key,
          .Name = Named(key, CaptionAt::Menu),
          .Ending = ending,
          .Icon = icon};
}
// With Refusal null, Click skips the selection test and opens the dialog on an empty selection
// too. A row that also needs an icon, such as "2DTerrain", calls Dialog itself and has to spell
// out the ending, which stands before the last argument.
consteval Command Unrefused(const char* array, int16_t index, Opens what, const char* key) {
  return Dialog(array, index, what, key, nullptr, "...", false);
}

// An item that runs the operation of the filter `key` at once.
consteval Command Direct(const char* array, int16_t index, const char* key, bool (*run)(CImage&), uint8_t marks,
                         const char* icon = nullptr) {
  // Each mark decides one field. For "FindEdges" the marks are 1 | 4 = 5: 5 & 1 gives the refusal
  // name, 5 & 2 is 0 and leaves LastName null, 5 & 4 turns UpdateMenus on. For "DifferentClouds"
  // they are 2 | 4 = 6, so the refusal name is null and the other two are set. Key stays null,
  // since Click reads it for dialogs alone.
  return {.Array = array,
          .Index = index,
          .Refusal = (marks & kRefuses) ? Named(key, CaptionAt::Refusal) : nullptr,
          .What = O::Direct,
          .Run = run,
          .LastName = (marks & kLearns) ? Named(key, CaptionAt::Repeat) : nullptr,
          .UpdateMenus = (marks & kRefreshes) != 0,
          .Name = Named(key, CaptionAt::Menu),
          .Icon = icon};
}

// An item with a text of its own: a tool of the beautify window, or an operation of
// its own (nothing yet where `run` is null).
consteval Command Tool(const char* array, int16_t index, const char* key, const char* text) {
  // The text brings its own dots, so Ending stays empty. Refusal is null, and Click goes straight
  // to the beautify window after storing the key.
  return {.Array = array, .Index = index, .Refusal = nullptr, .What = O::Beautify, .Key = key, .Name = text};
}
consteval Command Plain(const char* array, int16_t index, const char* text, bool (*run)(CImage&) = nullptr) {
  // A row without an operation becomes Nothing rather than Direct, and Click then counts the click
  // as handled and does nothing, as for "聚类分割". With an operation, Click does no more than call
  // it: there is no selection test, no name for the repeat and no menu refresh.
  return {.Array = array, .Index = index, .Refusal = nullptr, .What = run ? O::Direct : O::Nothing, .Run = run,
          .Name = text};
}
// A separator takes an index of its own, so the items after it count on from there: in "Beautify"
// the separator at 3 is followed by the item at 4.
consteval Command Sep(const char* array, int16_t index) {
  // The dash also keeps the row from failing the check below, which turns down an empty name.
  return {.Array = array, .Index = index, .Refusal = nullptr, .What = O::Separator, .Name = "-"};
}

// Within one array the indexes have to rise, though gaps are allowed, as from 8 to 10 in
// "Binaryzation". Array names are compared with their case, so "other" does not match "Other". A
// click arrives as an array and an index, so renumbering a row changes which click reaches it; the
// Liquefaction item is found only by a click that brings -1. The lambdas capture nothing, which
// lets them turn into the plain function pointers the rows store.
constexpr Command kCommands[] = {
    Tool("Liquefaction", -1, "Liquefaction", "液化..."),
    // Blur
    Direct("Blur", 0, "AverageBlur", [](CImage& i) { return i.AverageBlur(); }, kAll),
    Dialog("Blur", 1, O::Preview, "BoxBlur"),
    Dialog("Blur", 2, O::Preview, "GuassBlur", "GaussianBlur"),
    Dialog("Blur", 3, O::Preview, "RadialBlur", "RadialBlur"),
    Dialog("Blur", 4, O::Preview, "ZoomBlur", "ZoomBlur"),
    Dialog("Blur", 5, O::Preview, "MotionBlur", "MotionBlur"),
    Dialog("Blur", 6, O::Preview, "SurfaceBlur", "SurfaceBlur"),
    Dialog("Blur", 7, O::Preview, "FarBlur"),
    Dialog("Blur", 8, O::Preview, "Unfocus", "Unfocus"),
    Dialog("Blur", 9, O::NoPreview, "VariableBlur"),
    Dialog("Blur", 10, O::Preview, "SelectiveGuassBlur", nullptr, "...  "),
    // Distort
    Dialog("Distort", 0, O::Preview, "Wave"),
    Dialog("Distort", 1, O::Preview, "Ripple"),
    Dialog("Distort", 2, O::Preview, "LookThroughGlass", "FrostedGlass"),
    Dialog("Distort", 3, O::Preview, "Polar", "Polar"),
    Dialog("Distort", 4, O::Preview, "Pinch", "Pinch"),
    Dialog("Distort", 5, O::Preview, "LensDistortion"),
    Dialog("Distort", 6, O::NoPreview, "Shear"),
    Dialog("Distort", 7, O::Preview, "Twist", "Twist"),
    Dialog("Distort", 8, O::Preview, "Tile", "Tile"),
    Dialog("Distort", 9, O::Preview, "PolarInversion", "PolarInversion"),
    Dialog("Distort", 10, O::Preview, "Shift"),
    Dialog("Distort", 11, O::NoPreview, "DisPlace", "Displace"),
    Dialog("Distort", 12, O::Preview, "Kaleidoscope", "Kaleidoscope"),
    Dialog("Distort", 13, O::Preview, "Jumble"),
    // Stylize
    Direct("Stylize", 0, "FindEdges", [](CImage& i) { return i.FindEdges(); }, kRefuses | kRefreshes, "FindEdges"),
    Dialog("Stylize", 1, O::Preview, "Emboss", "Emboss"),
    Dialog("Stylize", 2, O::Preview, "Relief", "Relief"),
    Dialog("Stylize", 3, O::Preview, "Splash"),
    Direct("Stylize", 4, "Exposal", [](CImage& i) { return i.Exposal(); }, kAll),
    Dialog("Stylize", 5, O::Preview, "EdgeDetectEffects", "EdgeDetect"),
    Dialog("Stylize", 6, O::Preview, "Wind"),
    Dialog("Stylize", 7, O::Preview, "OutLine", "OutLine"),
    Dialog("Stylize", 8, O::Preview, "TiltShift"),
    Dialog("Stylize", 9, O::Preview, "Neon"),
    // Render; the different clouds refuse an empty selection themselves
    Dialog("Render", 0, O::NoPreview, "Cloud", "Clouds"),
    Direct("Render", 1, "DifferentClouds", DifferentClouds, kLearns | kRefreshes),
    Unrefused("Render", 2, O::NoPreview, "Plasma"),
    Dialog("Render", 3, O::NoPreview, "2DTerrain", "2DTerrain", "...", false),
    Dialog("Render", 4, O::Preview, "Fires", "Fire"),
    Dialog("Render", 5, O::Preview, "LenFlares"),
    Dialog("Render", 6, O::Preview, "Nova"),
    Dialog("Render", 7, O::NoPreview, "Fractal", "Fractal", "...", false),
    // Art
    Dialog("Art", 0, O::Preview, "OilPainting", "OilPainting"),
    Dialog("Art", 1, O::Preview, "SoftGlow", "SoftGlow"),
    Dialog("Art", 2, O::Preview, "SoftenPortrait", "SoftenPortrait"),
    Dialog("Art", 3, O::Preview, "Illusion"),
    Dialog("Art", 4, O::Preview, "FillGrid"),
    Dialog("Art", 5, O::Preview, "Weave", "Weave"),
    Dialog("Art", 6, O::Preview, "GradientBlocks", "GradientBlock"),
    Dialog("Art", 7, O::Preview, "Blinds"),
    // Noise
    Dialog("Noise", 0, O::Preview, "AddNoise", "AddNoise"),
    Dialog("Noise", 1, O::Preview, "ReduceNoise", "ReduceNoise"),
    Dialog("Noise", 2, O::Preview, "Median", "Median"),
    Dialog("Noise", 3, O::Preview, "RemoveRedEye", "RemoveRedEye"),
    Direct("Noise", 4, "AntiAlias", [](CImage& i) { return i.AntiAlias(); }, kAll),
    // Sharpen
    Direct("Sharpen", 0, "Sharpen", [](CImage& i) { return i.Sharpen(); }, kAll),
    Direct("Sharpen", 1, "SharpenMore", [](CImage& i) { return i.SharpenMore(); }, kAll),
    Dialog("Sharpen", 2, O::Preview, "SharpByHistGram"),
    Dialog("Sharpen", 3, O::Preview, "UnsharpMask", "Sharpen"),
    // Video
    Dialog("Video", 0, O::NoPreview, "Video"),
    Dialog("Video", 1, O::NoPreview, "DeInterlace"),
    Dialog("Video", 2, O::NoPreview, "NtscAndPal"),
    // Pixelize; "Crystallize" here and "Crystalize" under Texture are two filters
    Dialog("Pixelize", 0, O::Preview, "Fragment", "Fragment"),
    Dialog("Pixelize", 1, O::Preview, "Mosaic", "Masic"),
    Dialog("Pixelize", 2, O::Preview, "Cubism"),
    Dialog("Pixelize", 3, O::Preview, "Crystallize", "StainedGlass"),
    Dialog("Pixelize", 4, O::Preview, "Pointillize"),
    Dialog("Pixelize", 5, O::Preview, "ColorHalftone"),
    // Texture
    Dialog("Texture", 0, O::Preview, "BrushedMetal", "BrushMetal"),
    Dialog("Texture", 1, O::Preview, "Wood", "Wood"),
    Dialog("Texture", 2, O::Preview, "Texture", "PerlinNoise"),
    Dialog("Texture", 3, O::Preview, "Marble", "Marble"),
    Dialog("Texture", 4, O::Preview, "Caustics", nullptr, "...  "),
    Dialog("Texture", 5, O::Preview, "Checkerboard", "Checkerboard"),
    Dialog("Texture", 6, O::Preview, "AddTexture", "ApplyTexture"),
    Dialog("Texture", 7, O::Preview, "Crystalize", "Crystalize"),
    // Sketch
    Dialog("Sketch", 0, O::Preview, "SmearIt"),
    Dialog("Sketch", 1, O::Preview, "PencilSketch", "PencilSketch"),
    Dialog("Sketch", 2, O::Preview, "Dream", "Dream"),
    Dialog("Sketch", 3, O::Preview, "InkSketch", "InkSketch"),
    Dialog("Sketch", 4, O::Preview, "PhotoCopy"),
    // Other
    Dialog("other", 0, O::Preview, "HighPass"),
    Dialog("other", 1, O::NoPreview, "Offset"),
    Dialog("other", 2, O::Preview, "MaxFilter"),
    Dialog("other", 3, O::Preview, "MinFilter"),
    Dialog("other", 4, O::Preview, "ShowMeanSquareError"),
    Dialog("other", 5, O::NoPreview, "Convolute"),
    // Beautify: the menu is there only without a selection, so only the high-pass item tests it.
    Plain("Beautify", 0, "快速磨皮",
          [](CImage& i) {
            // No dialog asks for this value: 5 is used on each click. The row has no name for the
            // repeat, so smoothing leaves the last filter as it was.
            int32_t radius = 5;
            return i.SmoothSkinByReduceNosie(radius);
          }),
    Dialog("Beautify", 1, O::Preview, "SmoothSkinByHighPass"),
    Tool("Beautify", 2, "SmoothSkin", "手动磨皮..."),
    Sep("Beautify", 3),
    Plain("Beautify", 4, "自动白平衡", [](CImage& i) { return i.AutoWhiteBalance(); }),
    Plain("Beautify", 5, "自适应白平衡",
          [](CImage& i) {
            // Fixed at 10 for each click, while the white balance row at index 4 passes no value
            // at all.
            int32_t radius = 10;
            return i.AutoNewWhiteBalance(radius);
          }),
    Plain("Beautify", 6, "严重白平衡错误校正", [](CImage& i) { return i.AutoHighWhiteBalance(); }),
    Sep("Beautify", 7),
    Tool("Beautify", 8, "VirBlurByHandle", "手动涂抹..."),
    Tool("Beautify", 9, "VirBlurByShape", "形状虚化..."),
    Sep("Beautify", 10),
    Tool("Beautify", 11, "LocalColorize", "局部彩色笔..."),
    Tool("Beautify", 12, "LocalMasic", "局部马赛克..."),
    Tool("Beautify", 13, "ChangeEye", "眼睛缩放..."),
    Tool("Beautify", 14, "ThinFace", "瘦脸瘦身..."),
    Sep("Beautify", 15),
    Plain("Beautify", 16, "一键美白",
          [](CImage& i) {
            // A local value again, so nothing carries over from one click to the next.
            int32_t radius = 10;
            return i.FastWhite(radius);
          }),
    Plain("Beautify", 17, "一键去雾", [](CImage& i) { return i.HazeRemoveal(20); }),
    // Analysis: spectrum, offered only without a selection
    Plain("FrequencyTransform", 0, "FFT变换",
          [](CImage& i) { return i.FourierTransform(false, false, int32_t(Fore()), int32_t(Back())); }),
    Plain("FrequencyTransform", 1, "FFT逆变换",
          [](CImage& i) { return i.FourierTransform(false, true, int32_t(Fore()), int32_t(Back())); }),
    Plain("FrequencyTransform", 2, "DCT变换",
          [](CImage& i) { return i.DCT(false, false, int32_t(Fore()), int32_t(Back())); }),
    Plain("FrequencyTransform", 3, "Walsh变换",
          [](CImage& i) { return i.Walsh(false, false, int32_t(Fore()), int32_t(Back())); }),
    Plain("FrequencyTransform", 4, "聚类分割"),
    Plain("FrequencyTransform", 5, "频域增强"),
    // Frequency filters
    Dialog("FrequencyDealing", 0, O::Preview, "FFTButterworthLowPass"),
    Dialog("FrequencyDealing", 1, O::Preview, "FFTButterworthHighPass"),
    Sep("FrequencyDealing", 2),
    Dialog("FrequencyDealing", 3, O::Preview, "FFTRetrorseFilter"),
    Dialog("FrequencyDealing", 4, O::Preview, "FFTWienerFilter"),
    Dialog("FrequencyDealing", 5, O::Preview, "FFTPseFilter"),
    Dialog("FrequencyDealing", 6, O::Preview, "FFTMinPowerFilter"),
    // Edge detection
    Direct("EdgeDetection", 0, "EdgeLaplacian", [](CImage& i) { return i.EdgeLaplacian(false); }, kRefuses),
    Direct("EdgeDetection", 1, "EdgeLaplacianEnhanced", [](CImage& i) { return i.EdgeLaplacian(true); }, kRefuses),
    Direct("EdgeDetection", 2, "EdgeGaussLaplacian", [](CImage& i) { return i.EdgeGaussLaplacian(); }, kRefuses),
    Direct("EdgeDetection", 3, "EdgePrewitt", [](CImage& i) { return i.EdgePrewitt(); }, kRefuses),
    Direct("EdgeDetection", 4, "EdgeSobel", [](CImage& i) { return i.EdgeSobel(); }, kRefuses),
    Direct("EdgeDetection", 5, "EdgeRoberts", [](CImage& i) { return i.EdgeRoberts(); }, kRefuses),
    Direct("EdgeDetection", 6, "EdgeHorizontal", [](CImage& i) { return i.EdgeHorizontal(); }, kRefuses),
    Direct("EdgeDetection", 7, "EdgeVertical", [](CImage& i) { return i.EdgeVertical(); }, kRefuses),
    Sep("EdgeDetection", 8),
    Direct("EdgeDetection", 9, "EdgeDifference", [](CImage& i) { return i.EdgeDifference(); }, kRefuses),
    Direct("EdgeDetection", 10, "EdgeHomogenity", [](CImage& i) { return i.EdgeHomogenity(); }, kRefuses),
    Direct("EdgeDetection", 11, "EdgeKirsch", [](CImage& i) { return i.EdgeKirsch(); }, kRefuses),
    Direct("EdgeDetection", 12, "EdgeRobinson", [](CImage& i) { return i.EdgeRobinson(); }, kRefuses),
    Direct("EdgeDetection", 13, "EdgeNevitia", [](CImage& i) { return i.EdgeNevitia(); }, kRefuses),
    Sep("EdgeDetection", 14),
    Direct("EdgeDetection", 15, "EdgeCoarse", [](CImage& i) { return i.EdgeCoarse(0.3, 3, 0.2, 2, 2); }, kRefuses),
    Direct("EdgeDetection", 16, "EdgeDetail", [](CImage& i) { return i.EdgeDetail(1, 1, 2); }, kRefuses),
    Dialog("EdgeDetection", 17, O::Preview, "Canny"),
    // Binarisation
    Dialog("Binaryzation", 0, O::Preview, "Threshold"),
    Dialog("Binaryzation", 1, O::Preview, "BinaryzationByPTile"),
    Direct("Binaryzation", 2, "BinaryzationBestThreshold", [](CImage& i) { return i.BinaryzationBestThreshold(); },
           kRefuses),
    Direct("Binaryzation", 3, "BinaryzationByOTSU", [](CImage& i) { return i.BinaryzationByOTSU(); }, kRefuses),
    Direct("Binaryzation", 4, "BinaryzationBy1DMaxEntropy", [](CImage& i) { return i.BinaryzationBy1DMaxEntropy(); },
           kRefuses),
    Direct("Binaryzation", 5, "BinaryzationByKittler", [](CImage& i) { return i.BinaryzationByKittler(); }, kRefuses),
    Direct("Binaryzation", 6, "BinaryzationBySIS", [](CImage& i) { return i.BinaryzationBySIS(); }, kRefuses),
    Direct("Binaryzation", 7, "BinaryzationBySwatanabe", [](CImage& i) { return i.BinaryzationBySwatanabe(); },
           kRefuses),
    Sep("Binaryzation", 8),
    Dialog("Binaryzation", 10, O::Preview, "BinaryzationByBernsen"),
    Dialog("Binaryzation", 11, O::Preview, "BinaryzationByNiblack"),
    Dialog("Binaryzation", 12, O::Preview, "BinaryzationByKamelZhao"),
    Dialog("Binaryzation", 13, O::Preview, "BinaryzationByLEVBB"),
    Dialog("Binaryzation", 14, O::Preview, "BinaryzationByWellner"),
    Direct("Binaryzation", 15, "BinaryzationByHcm", [](CImage& i) { return i.BinaryzationByHcm(50); }, kRefuses),
    // Bilevel enhancement; the dialog runs the maximum for "Erode" and the minimum for "Dilate"
    Dialog("BinaryzationEnhance", 0, O::Preview, "BinaryzationClearIsolatePoint"),
    Sep("BinaryzationEnhance", 2),
    Dialog("BinaryzationEnhance", 3, O::Preview, "Erode"),
    Dialog("BinaryzationEnhance", 4, O::Preview, "Dilate"),
    Sep("BinaryzationEnhance", 5),
    Direct("BinaryzationEnhance", 6, "BinaryzationGetOutLine", [](CImage& i) { return i.BinaryzationGetOutLine(); },
           kRefuses),
    Direct("BinaryzationEnhance", 7, "BinaryzationMAT", [](CImage& i) { return i.BinaryzationMAT(); }, kRefuses),
    Sep("BinaryzationEnhance", 8),
    Direct("BinaryzationEnhance", 9, "BinaryzationThinByLangRui",
           [](CImage& i) { return i.BinaryzationThinByLangRui(); }, kRefuses),
    Direct("BinaryzationEnhance", 10, "BinaryzationThinByIndexTable",
           [](CImage& i) { return i.BinaryzationThinByIndexTable(); }, kRefuses),
    Direct("BinaryzationEnhance", 11, "BinaryzationThinRosenfeld",
           [](CImage& i) { return i.BinaryzationThinRosenfeld(); }, kRefuses),
    Direct("BinaryzationEnhance", 12, "BinaryzationThinHilditch",
           [](CImage& i) { return i.BinaryzationThinHilditch(); }, kRefuses),
    // Clustering
    Dialog("ImageSegement", 0, O::Preview, "HCM"),
    Dialog("ImageSegement", 1, O::Preview, "FCM"),
    // Make, offered only without a selection; the Hough space keeps the colours' own roles
    Unrefused("Make", 0, O::NoPreview, "BarCode"),
    Unrefused("Make", 1, O::NoPreview, "DicePortrait"),
    Plain("Make", 2, "哈夫直线空间",
          [](CImage& i) { return i.HoughLineTransformation(int32_t(Back()), int32_t(Fore())); }),
};

// Every item shows a text; each place holds one item, and the items of a menu stand in
// the order of their places.
constexpr bool RowsSound() {
  for (const Command& a : kCommands) {
    // The pointer is tested first, because reading a character through null would break the
    // constant evaluation itself. An empty text counts as missing.
    if (!a.Name || !*a.Name) return false;
    // Starts behind a, so b is the later row; the same array with an equal or smaller index fails.
    // Index 3 followed by 3 is a duplicate and 4 followed by 3 is out of order, while 2 followed
    // by 4 passes. Rows of different arrays are not held against each other, since each array has
    // its own numbering.
    for (const Command* b = &a + 1; b != std::end(kCommands); ++b)
      if (std::string_view(a.Array) == b->Array && a.Index >= b->Index) return false;
  }
  return true;
}
// A bad row stops the build here instead of turning up as a wrong menu item at run time.
static_assert(RowsSound());

}  // namespace

// The span looks into the constant table, so it and pointers into it stay valid for the whole run
// and callers have nothing to free. The repeat's search over direct items takes the first match in
// this order.
std::span<const Command> Commands() { return kCommands; }

// Returns a pointer into the table, or null when the array has no such index, for instance 9 in
// "Binaryzation". Separators are found like other rows, so a caller has to look at What before it
// acts, as Click does in its switch.
const Command* Find(std::string_view array, int16_t index) {
  // The index test comes first and spares rows with another index the string comparison, which
  // compares the characters and not the pointers.
  for (const Command& c : kCommands)
    if (c.Index == index && array == c.Array) return &c;
  // Click takes null as a click that is handled without effect, because it has checked before that
  // the array is one of these menus.
  return nullptr;
}

}  // namespace FilterMenu
