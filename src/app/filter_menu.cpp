#include "app/filter_menu.h"

#include <algorithm>

#include "app/adjust_menu.h"
#include "app/frm_main.h"
#include "app/menu_context.h"
#include "app/menu_dialogs.h"
#include "filterui/filter_state.h"
#include "filters/filter_captions.h"
#include "image/cimage.h"
#include "platform/message_box.h"
#include "platform/rnd.h"
#include "settings/app_settings.h"
#include "view/canvas.h"

namespace FilterMenu {

namespace {

using O = Opens;

// A byte drawn afresh for each use: the fraction times 256, cut down to a whole number,
// stays within 0..255.
uint8_t RandomSeed() { return uint8_t(std::min(255, int(platform::Rnd::Next() * 256.0))); }

bool DifferentClouds(CImage& img) {
  return img.DifferentClouds(RandomSeed(), AppSettings::SystemBackColor, AppSettings::SystemForeColor);
}
// The current colours; the spectrum rows pass them the other way round.
COLORREF Back() { return AppSettings::SystemBackColor; }
COLORREF Fore() { return AppSettings::SystemForeColor; }

// The names an item gives its filter come from the one table of filter names: the name
// the empty-selection refusal gives and the name the repeat learns.
consteval const char* Refuses(std::string_view key) { return FilterCaption(key, CaptionAt::Refusal); }
consteval const char* Learns(std::string_view key) { return FilterCaption(key, CaptionAt::Repeat); }

// An item that refuses an empty selection and otherwise opens the dialog of `key`.
consteval Command WithDialog(const char* array, int16_t index, Opens what, const char* key) {
  return {array, index, Refuses(key), what, key};
}

const Command kCommands[] = {
    {"Liquefaction", -1, nullptr, O::Beautify, "Liquefaction"},
    // Blur
    {"Blur", 0, Refuses("AverageBlur"), O::Direct, nullptr,
     [](CImage& i) { return i.AverageBlur(); }, Learns("AverageBlur"), true},
    WithDialog("Blur", 1, O::Preview, "BoxBlur"),
    WithDialog("Blur", 2, O::Preview, "GuassBlur"),
    WithDialog("Blur", 3, O::Preview, "RadialBlur"),
    WithDialog("Blur", 4, O::Preview, "ZoomBlur"),
    WithDialog("Blur", 5, O::Preview, "MotionBlur"),
    WithDialog("Blur", 6, O::Preview, "SurfaceBlur"),
    WithDialog("Blur", 7, O::Preview, "FarBlur"),
    WithDialog("Blur", 8, O::Preview, "Unfocus"),
    WithDialog("Blur", 9, O::NoPreview, "VariableBlur"),
    WithDialog("Blur", 10, O::Preview, "SelectiveGuassBlur"),
    // Distort
    WithDialog("Distort", 0, O::Preview, "Wave"),
    WithDialog("Distort", 1, O::Preview, "Ripple"),
    WithDialog("Distort", 2, O::Preview, "LookThroughGlass"),
    WithDialog("Distort", 3, O::Preview, "Polar"),
    WithDialog("Distort", 4, O::Preview, "Pinch"),
    WithDialog("Distort", 5, O::Preview, "LensDistortion"),
    WithDialog("Distort", 6, O::NoPreview, "Shear"),
    WithDialog("Distort", 7, O::Preview, "Twist"),
    WithDialog("Distort", 8, O::Preview, "Tile"),
    WithDialog("Distort", 9, O::Preview, "PolarInversion"),
    WithDialog("Distort", 10, O::Preview, "Shift"),
    WithDialog("Distort", 11, O::NoPreview, "DisPlace"),
    WithDialog("Distort", 12, O::Preview, "Kaleidoscope"),
    WithDialog("Distort", 13, O::Preview, "Jumble"),
    // Stylize
    {"Stylize", 0, Refuses("FindEdges"), O::Direct, nullptr, [](CImage& i) { return i.FindEdges(); }, nullptr, true},
    WithDialog("Stylize", 1, O::Preview, "Emboss"),
    WithDialog("Stylize", 2, O::Preview, "Relief"),
    WithDialog("Stylize", 3, O::Preview, "Splash"),
    {"Stylize", 4, Refuses("Exposal"), O::Direct, nullptr,
     [](CImage& i) { return i.Exposal(); }, Learns("Exposal"), true},
    WithDialog("Stylize", 5, O::Preview, "EdgeDetectEffects"),
    WithDialog("Stylize", 6, O::Preview, "Wind"),
    WithDialog("Stylize", 7, O::Preview, "OutLine"),
    WithDialog("Stylize", 8, O::Preview, "TiltShift"),
    WithDialog("Stylize", 9, O::Preview, "Neon"),
    // Render; the different clouds refuse an empty selection themselves
    WithDialog("Render", 0, O::NoPreview, "Cloud"),
    {"Render", 1, nullptr, O::Direct, nullptr, DifferentClouds, Learns("DifferentClouds"), true},
    {"Render", 2, nullptr, O::NoPreview, "Plasma"},
    {"Render", 3, nullptr, O::NoPreview, "2DTerrain"},
    WithDialog("Render", 4, O::Preview, "Fires"),
    WithDialog("Render", 5, O::Preview, "LenFlares"),
    WithDialog("Render", 6, O::Preview, "Nova"),
    {"Render", 7, nullptr, O::NoPreview, "Fractal"},
    // Art
    WithDialog("Art", 0, O::Preview, "OilPainting"),
    WithDialog("Art", 1, O::Preview, "SoftGlow"),
    WithDialog("Art", 2, O::Preview, "SoftenPortrait"),
    WithDialog("Art", 3, O::Preview, "Illusion"),
    WithDialog("Art", 4, O::Preview, "FillGrid"),
    WithDialog("Art", 5, O::Preview, "Weave"),
    WithDialog("Art", 6, O::Preview, "GradientBlocks"),
    WithDialog("Art", 7, O::Preview, "Blinds"),
    // Noise
    WithDialog("Noise", 0, O::Preview, "AddNoise"),
    WithDialog("Noise", 1, O::Preview, "ReduceNoise"),
    WithDialog("Noise", 2, O::Preview, "Median"),
    WithDialog("Noise", 3, O::Preview, "RemoveRedEye"),
    {"Noise", 4, Refuses("AntiAlias"), O::Direct, nullptr,
     [](CImage& i) { return i.AntiAlias(); }, Learns("AntiAlias"), true},
    // Sharpen
    {"Sharpen", 0, Refuses("Sharpen"), O::Direct, nullptr,
     [](CImage& i) { return i.Sharpen(); }, Learns("Sharpen"), true},
    {"Sharpen", 1, Refuses("SharpenMore"), O::Direct, nullptr,
     [](CImage& i) { return i.SharpenMore(); }, Learns("SharpenMore"), true},
    WithDialog("Sharpen", 2, O::Preview, "SharpByHistGram"),
    WithDialog("Sharpen", 3, O::Preview, "UnsharpMask"),
    // Video
    WithDialog("Video", 0, O::NoPreview, "Video"),
    WithDialog("Video", 1, O::NoPreview, "DeInterlace"),
    WithDialog("Video", 2, O::NoPreview, "NtscAndPal"),
    // Pixelize; "Crystallize" here and "Crystalize" under Texture are two filters
    WithDialog("Pixelize", 0, O::Preview, "Fragment"),
    WithDialog("Pixelize", 1, O::Preview, "Mosaic"),
    WithDialog("Pixelize", 2, O::Preview, "Cubism"),
    WithDialog("Pixelize", 3, O::Preview, "Crystallize"),
    WithDialog("Pixelize", 4, O::Preview, "Pointillize"),
    WithDialog("Pixelize", 5, O::Preview, "ColorHalftone"),
    // Texture
    WithDialog("Texture", 0, O::Preview, "BrushedMetal"),
    WithDialog("Texture", 1, O::Preview, "Wood"),
    WithDialog("Texture", 2, O::Preview, "Texture"),
    WithDialog("Texture", 3, O::Preview, "Marble"),
    WithDialog("Texture", 4, O::Preview, "Caustics"),
    WithDialog("Texture", 5, O::Preview, "Checkerboard"),
    WithDialog("Texture", 6, O::Preview, "AddTexture"),
    WithDialog("Texture", 7, O::Preview, "Crystalize"),
    // Sketch
    WithDialog("Sketch", 0, O::Preview, "SmearIt"),
    WithDialog("Sketch", 1, O::Preview, "PencilSketch"),
    WithDialog("Sketch", 2, O::Preview, "Dream"),
    WithDialog("Sketch", 3, O::Preview, "InkSketch"),
    WithDialog("Sketch", 4, O::Preview, "PhotoCopy"),
    // Other
    WithDialog("other", 0, O::Preview, "HighPass"),
    WithDialog("other", 1, O::NoPreview, "Offset"),
    WithDialog("other", 2, O::Preview, "MaxFilter"),
    WithDialog("other", 3, O::Preview, "MinFilter"),
    WithDialog("other", 4, O::Preview, "ShowMeanSquareError"),
    WithDialog("other", 5, O::NoPreview, "Convolute"),
    // Beautify: the menu is there only without a selection, so only the high-pass item tests it.
    {"Beautify", 0, nullptr, O::Direct, nullptr,
     [](CImage& i) {
       int32_t radius = 5;
       return i.SmoothSkinByReduceNosie(radius);
     }},
    WithDialog("Beautify", 1, O::Preview, "SmoothSkinByHighPass"),
    {"Beautify", 2, nullptr, O::Beautify, "SmoothSkin"},
    {"Beautify", 4, nullptr, O::Direct, nullptr, [](CImage& i) { return i.AutoWhiteBalance(); }},
    {"Beautify", 5, nullptr, O::Direct, nullptr,
     [](CImage& i) {
       int32_t radius = 10;
       return i.AutoNewWhiteBalance(radius);
     }},
    {"Beautify", 6, nullptr, O::Direct, nullptr, [](CImage& i) { return i.AutoHighWhiteBalance(); }},
    {"Beautify", 8, nullptr, O::Beautify, "VirBlurByHandle"},
    {"Beautify", 9, nullptr, O::Beautify, "VirBlurByShape"},
    {"Beautify", 11, nullptr, O::Beautify, "LocalColorize"},
    {"Beautify", 12, nullptr, O::Beautify, "LocalMasic"},
    {"Beautify", 13, nullptr, O::Beautify, "ChangeEye"},
    {"Beautify", 14, nullptr, O::Beautify, "ThinFace"},
    {"Beautify", 16, nullptr, O::Direct, nullptr,
     [](CImage& i) {
       int32_t radius = 10;
       return i.FastWhite(radius);
     }},
    {"Beautify", 17, nullptr, O::Direct, nullptr, [](CImage& i) { return i.HazeRemoveal(20); }},
    // Analysis: spectrum, offered only without a selection
    {"FrequencyTransform", 0, nullptr, O::Direct, nullptr,
     [](CImage& i) { return i.FourierTransform(false, false, int32_t(Fore()), int32_t(Back())); }},
    {"FrequencyTransform", 1, nullptr, O::Direct, nullptr,
     [](CImage& i) { return i.FourierTransform(false, true, int32_t(Fore()), int32_t(Back())); }},
    {"FrequencyTransform", 2, nullptr, O::Direct, nullptr,
     [](CImage& i) { return i.DCT(false, false, int32_t(Fore()), int32_t(Back())); }},
    {"FrequencyTransform", 3, nullptr, O::Direct, nullptr,
     [](CImage& i) { return i.Walsh(false, false, int32_t(Fore()), int32_t(Back())); }},
    {"FrequencyTransform", 4, nullptr, O::Nothing},
    {"FrequencyTransform", 5, nullptr, O::Nothing},
    // Frequency filters
    WithDialog("FrequencyDealing", 0, O::Preview, "FFTButterworthLowPass"),
    WithDialog("FrequencyDealing", 1, O::Preview, "FFTButterworthHighPass"),
    WithDialog("FrequencyDealing", 3, O::Preview, "FFTRetrorseFilter"),
    WithDialog("FrequencyDealing", 4, O::Preview, "FFTWienerFilter"),
    WithDialog("FrequencyDealing", 5, O::Preview, "FFTPseFilter"),
    WithDialog("FrequencyDealing", 6, O::Preview, "FFTMinPowerFilter"),
    // Edge detection
    {"EdgeDetection", 0, Refuses("EdgeLaplacian"), O::Direct, nullptr,
     [](CImage& i) { return i.EdgeLaplacian(false); }},
    {"EdgeDetection", 1, Refuses("EdgeLaplacianEnhanced"), O::Direct, nullptr,
     [](CImage& i) { return i.EdgeLaplacian(true); }},
    {"EdgeDetection", 2, Refuses("EdgeGaussLaplacian"), O::Direct, nullptr,
     [](CImage& i) { return i.EdgeGaussLaplacian(); }},
    {"EdgeDetection", 3, Refuses("EdgePrewitt"), O::Direct, nullptr, [](CImage& i) { return i.EdgePrewitt(); }},
    {"EdgeDetection", 4, Refuses("EdgeSobel"), O::Direct, nullptr, [](CImage& i) { return i.EdgeSobel(); }},
    {"EdgeDetection", 5, Refuses("EdgeRoberts"), O::Direct, nullptr, [](CImage& i) { return i.EdgeRoberts(); }},
    {"EdgeDetection", 6, Refuses("EdgeHorizontal"), O::Direct, nullptr, [](CImage& i) { return i.EdgeHorizontal(); }},
    {"EdgeDetection", 7, Refuses("EdgeVertical"), O::Direct, nullptr, [](CImage& i) { return i.EdgeVertical(); }},
    {"EdgeDetection", 9, Refuses("EdgeDifference"), O::Direct, nullptr, [](CImage& i) { return i.EdgeDifference(); }},
    {"EdgeDetection", 10, Refuses("EdgeHomogenity"), O::Direct, nullptr, [](CImage& i) { return i.EdgeHomogenity(); }},
    {"EdgeDetection", 11, Refuses("EdgeKirsch"), O::Direct, nullptr, [](CImage& i) { return i.EdgeKirsch(); }},
    {"EdgeDetection", 12, Refuses("EdgeRobinson"), O::Direct, nullptr, [](CImage& i) { return i.EdgeRobinson(); }},
    {"EdgeDetection", 13, Refuses("EdgeNevitia"), O::Direct, nullptr, [](CImage& i) { return i.EdgeNevitia(); }},
    {"EdgeDetection", 15, Refuses("EdgeCoarse"), O::Direct, nullptr,
     [](CImage& i) { return i.EdgeCoarse(0.3, 3, 0.2, 2, 2); }},
    {"EdgeDetection", 16, Refuses("EdgeDetail"), O::Direct, nullptr, [](CImage& i) { return i.EdgeDetail(1, 1, 2); }},
    WithDialog("EdgeDetection", 17, O::Preview, "Canny"),
    // Binarisation
    WithDialog("Binaryzation", 0, O::Preview, "Threshold"),
    WithDialog("Binaryzation", 1, O::Preview, "BinaryzationByPTile"),
    {"Binaryzation", 2, Refuses("BinaryzationBestThreshold"), O::Direct, nullptr,
     [](CImage& i) { return i.BinaryzationBestThreshold(); }},
    {"Binaryzation", 3, Refuses("BinaryzationByOTSU"), O::Direct, nullptr,
     [](CImage& i) { return i.BinaryzationByOTSU(); }},
    {"Binaryzation", 4, Refuses("BinaryzationBy1DMaxEntropy"), O::Direct, nullptr,
     [](CImage& i) { return i.BinaryzationBy1DMaxEntropy(); }},
    {"Binaryzation", 5, Refuses("BinaryzationByKittler"), O::Direct, nullptr,
     [](CImage& i) { return i.BinaryzationByKittler(); }},
    {"Binaryzation", 6, Refuses("BinaryzationBySIS"), O::Direct, nullptr,
     [](CImage& i) { return i.BinaryzationBySIS(); }},
    {"Binaryzation", 7, Refuses("BinaryzationBySwatanabe"), O::Direct, nullptr,
     [](CImage& i) { return i.BinaryzationBySwatanabe(); }},
    WithDialog("Binaryzation", 10, O::Preview, "BinaryzationByBernsen"),
    WithDialog("Binaryzation", 11, O::Preview, "BinaryzationByNiblack"),
    WithDialog("Binaryzation", 12, O::Preview, "BinaryzationByKamelZhao"),
    WithDialog("Binaryzation", 13, O::Preview, "BinaryzationByLEVBB"),
    WithDialog("Binaryzation", 14, O::Preview, "BinaryzationByWellner"),
    {"Binaryzation", 15, Refuses("BinaryzationByHcm"), O::Direct, nullptr,
     [](CImage& i) { return i.BinaryzationByHcm(50); }},
    // Bilevel enhancement; the dialog runs the maximum for "Erode" and the minimum for "Dilate"
    WithDialog("BinaryzationEnhance", 0, O::Preview, "BinaryzationClearIsolatePoint"),
    WithDialog("BinaryzationEnhance", 3, O::Preview, "Erode"),
    WithDialog("BinaryzationEnhance", 4, O::Preview, "Dilate"),
    {"BinaryzationEnhance", 6, Refuses("BinaryzationGetOutLine"), O::Direct, nullptr,
     [](CImage& i) { return i.BinaryzationGetOutLine(); }},
    {"BinaryzationEnhance", 7, Refuses("BinaryzationMAT"), O::Direct, nullptr,
     [](CImage& i) { return i.BinaryzationMAT(); }},
    {"BinaryzationEnhance", 9, Refuses("BinaryzationThinByLangRui"), O::Direct, nullptr,
     [](CImage& i) { return i.BinaryzationThinByLangRui(); }},
    {"BinaryzationEnhance", 10, Refuses("BinaryzationThinByIndexTable"), O::Direct, nullptr,
     [](CImage& i) { return i.BinaryzationThinByIndexTable(); }},
    {"BinaryzationEnhance", 11, Refuses("BinaryzationThinRosenfeld"), O::Direct, nullptr,
     [](CImage& i) { return i.BinaryzationThinRosenfeld(); }},
    {"BinaryzationEnhance", 12, Refuses("BinaryzationThinHilditch"), O::Direct, nullptr,
     [](CImage& i) { return i.BinaryzationThinHilditch(); }},
    // Clustering
    WithDialog("ImageSegement", 0, O::Preview, "HCM"),
    WithDialog("ImageSegement", 1, O::Preview, "FCM"),
    // Make, offered only without a selection; the Hough space keeps the colours' own roles
    {"Make", 0, nullptr, O::NoPreview, "BarCode"},
    {"Make", 1, nullptr, O::NoPreview, "DicePortrait"},
    {"Make", 2, nullptr, O::Direct, nullptr,
     [](CImage& i) { return i.HoughLineTransformation(int32_t(Back()), int32_t(Fore())); }},
};

constexpr std::string_view kArrays[] = {"Liquefaction",
                                        "Blur",
                                        "Distort",
                                        "Stylize",
                                        "Render",
                                        "Art",
                                        "Noise",
                                        "Sharpen",
                                        "Video",
                                        "Pixelize",
                                        "Texture",
                                        "Sketch",
                                        "other",
                                        "Beautify",
                                        "FrequencyTransform",
                                        "FrequencyDealing",
                                        "EdgeDetection",
                                        "Binaryzation",
                                        "BinaryzationEnhance",
                                        "ImageSegement",
                                        "Make"};

bool Ours(std::string_view array) {
  for (std::string_view a : kArrays)
    if (a == array) return true;
  return false;
}

// Find edges alone refuses in the plain box, and refreshes the menus after it.
bool IsFindEdges(const Command& c) { return std::string_view(c.Array) == "Stylize" && c.Index == 0; }

void Refuse(const Command& c) {
  const std::string text = AdjustMenu::EmptySelectionText(c.Refusal);
  if (IsFindEdges(c))
    MessageBox::ShowMessageBox(text, 0, "", 5);
  else
    MessageBox::ShowMessageBox(text, 16, "", 0);
}

}  // namespace

std::span<const Command> Commands() { return kCommands; }

const Command* Find(std::string_view array, int16_t index) {
  for (const Command& c : kCommands)
    if (c.Index == index && array == c.Array) return &c;
  return nullptr;
}

bool Click(const MenuContext& ctx, std::string_view array, int16_t index) {
  if (!Ours(array)) return false;
  const Command* c = Find(array, index);
  Canvas* view = ctx.ActiveView();
  if (!c || !view || !view->Cimg || !ctx.Dialogs) return true;
  CImage& img = *view->Cimg;
  if (c->Refusal && img.IsSelectionEmpty()) {
    Refuse(*c);
    if (IsFindEdges(*c)) ctx.UpdateMenuState();
    return true;
  }
  switch (c->What) {
    case O::Preview:
    case O::NoPreview:
    case O::Beautify:
      FilterState::CurrentFilterKey = c->Key;
      if (c->What == O::Preview)
        ctx.Dialogs->PreviewFilter(ctx.Window, *view);
      else if (c->What == O::NoPreview)
        ctx.Dialogs->NoPreviewFilter(ctx.Window, *view);
      else
        ctx.Dialogs->Beautify(ctx.Window, *view);
      break;
    case O::Direct: {
      const bool ran = c->Run && c->Run(img);
      // The repeat offers what ran; an item without a refusal test of its own (the
      // difference clouds) is offered also when its operation refused the selection.
      if (c->LastName && (ran || !c->Refusal)) FilterState::LastFilterName = c->LastName;
      if (c->UpdateMenus) ctx.UpdateMenuState();
      break;
    }
    case O::Nothing: break;
  }
  return true;
}

}  // namespace FilterMenu

bool FilterMenuCommands::OnMenuClick(const std::string& array, int16_t index) {
  if (array == "Repeat") {
    if (CImage* img = ctx_.ActiveImage()) FilterMenu::Repeat(*img);
    return true;
  }
  if (FilterMenu::Click(ctx_, array, index)) return true;
  return next_ && next_->OnMenuClick(array, index);
}
