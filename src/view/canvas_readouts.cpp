// The info page's read-outs: the colour and position under the pointer and the size
// of the selection.
#include "image/cimage.h"
#include "settings/app_settings.h"
#include "view/canvas.h"
#include "view/pixel_readout.h"

// Pushes the info page's texts to the host. A pixel sample goes through view::ReadoutLabels once
// for each of the two colour models chosen in the settings, and a label whose text comes back as
// nullopt is left untouched. ShowPixelInfo and ResetPixelReadOuts both end here and check host_
// first, since it is used unchecked from this point on.
void Canvas::WritePixelReadOuts(const view::PixelSample& sample, int32_t x, int32_t y) {
  using Label = ICanvasHost::InfoLabel;
  auto write = [this, &sample](Label label, int32_t model) {
    const auto texts = view::ReadoutLabels(model, sample);
    for (int32_t i = 0; i < 4; ++i)
      if (texts[size_t(i)]) host_->SetInfoLabel(label, i, *texts[size_t(i)]);
  };
  write(Label::ColorModeOne, AppSettings::SelectedModeOne);
  write(Label::ColorModeTwo, AppSettings::SelectedModeTwo);
  host_->SetInfoLabel(Label::PositionX, 0, sample.Ok ? view::ReadoutText("X:", x) : view::ReadoutPrefix("X:"));
  host_->SetInfoLabel(Label::PositionY, 0, sample.Ok ? view::ReadoutText("Y:", y) : view::ReadoutPrefix("Y:"));
}

void Canvas::ResetPixelReadOuts() {
  if (host_) WritePixelReadOuts(view::PixelSample{}, 0, 0);
}

void Canvas::ShowPixelInfo(int32_t x, int32_t y) {
  if (!host_ || host_->LowerPanelPage() != ICanvasHost::kInfoPage) return;
  const int32_t ix = ScreenToImageX(x, false), iy = ScreenToImageY(y, false);
  view::PixelSample s;
  // A null image short-circuits to Ok false, so the labels then fall back to their bare prefixes.
  s.Ok = Cimg && Cimg->GetPixelColor(ix, iy, s.R, s.G, s.B, s.A, AppSettings::SampleSize);
  if (s.Ok) {
    s.PixelFormat = Cimg->PixelFormat();
    s.GrayK = Cimg->GetGrayK(ix, iy, 0, 0);
  }
  WritePixelReadOuts(s, ix, iy);
}

void Canvas::UpdateSelectionRange() {
  if (!host_) return;
  using Label = ICanvasHost::InfoLabel;
  // Without a selection in force the old numbers are replaced by the captions alone.
  if (!Selection || Selection->UseDefaultSetting() || !Cimg) {
    host_->SetInfoLabel(Label::DimensionW, 0, "W:");
    host_->SetInfoLabel(Label::DimensionH, 0, "H:");
    return;
  }
  int32_t w = 0, h = 0;
  Cimg->GetSelectionRange(w, h);
  host_->SetInfoLabel(Label::DimensionW, 0, view::ReadoutText("W:", w));
  host_->SetInfoLabel(Label::DimensionH, 0, view::ReadoutText("H:", h));
}
