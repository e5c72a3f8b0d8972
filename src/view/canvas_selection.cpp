// The selection commands of the view and the marching ants around the selection.
#include <QTimer>

#include "image/cimage.h"
#include "settings/app_settings.h"
#include "view/canvas.h"

void Canvas::RefreshMarchingAnts() {
  if (!Selection || !MarchingAnt) return;
  MarchingAnt->SetMarchingAntRegion(Selection->SelectionToRegion(128));
  MarchingAnt->Offset(Selection->Left(), Selection->Top());
  const bool selected = !Selection->UseDefaultSetting();
  if (selected) timAnt_->start();
  else timAnt_->stop();
  MarchingAnt->SetVisible(selected);
}

void Canvas::RebuildAntsAndRedraw() {
  RefreshMarchingAnts();
  UpdateBufferImage();
  UpdateGraphics();
}

void Canvas::SelectAll() {
  if (!Selection || !MarchingAnt) return;
  Selection->SelectAll();
  timAnt_->start();
  MarchingAnt->SetMarchingAntRegion(Selection->SelectionToRegion(128));
  MarchingAnt->SetVisible(true);
  UpdateBufferImage();
  UpdateGraphics();
}

void Canvas::InvertSelect() {
  if (!Selection) return;
  Selection->InvertSelect();
  RebuildAntsAndRedraw();
}

void Canvas::CancelSelect() {
  if (!Selection) return;
  Selection->SetUseDefaultSetting(true);
  timAnt_->stop();
  // The region stays as it was; it is simply not shown.
  if (MarchingAnt) MarchingAnt->SetVisible(false);
  UpdateBufferImage();
  UpdateGraphics();
}

void Canvas::BorderSelection(int32_t radius, int32_t useRectRadius) {
  if (!Selection) return;
  Selection->Border(radius, useRectRadius != 1);
  RebuildAntsAndRedraw();
}

void Canvas::FeatherSelection(int32_t radius) {
  if (!Selection) return;
  Selection->Feather(radius);
  RebuildAntsAndRedraw();
}

void Canvas::ExpandSelection(int32_t radius, int32_t useRectRadius) {
  if (!Selection) return;
  if (useRectRadius == 1) Selection->ExpandRect(radius);
  else Selection->ExpandRound(radius);
  RebuildAntsAndRedraw();
}

void Canvas::ShrinkSelection(int32_t radius, int32_t useRectRadius) {
  if (!Selection) return;
  if (useRectRadius == 1) Selection->ShrinkRect(radius);
  else Selection->ShrinkRound(radius);
  RebuildAntsAndRedraw();
}

void Canvas::SmoothSelection(int32_t radius) {
  if (!Selection) return;
  Selection->Smooth(radius);
  RebuildAntsAndRedraw();
}

void Canvas::SelectSimilar() {
  if (!Selection || !Cimg) return;
  Selection->SelectedSimilar(*Cimg, AppSettings::MagicWandTolerance);
  RebuildAntsAndRedraw();
}

void Canvas::UpdateSelection() { RebuildAntsAndRedraw(); }

bool Canvas::AntVisible() const { return Selection ? Selection->Visible() : false; }

void Canvas::SetAntVisible(bool v) {
  // Without a document (the key works with none open) there is nothing to show.
  if (!Cimg || Cimg->Handle() == 0 || !Selection || Selection->UseDefaultSetting()) return;
  if (v) timAnt_->start();
  else timAnt_->stop();
  Selection->SetVisible(v);
  if (MarchingAnt) MarchingAnt->SetVisible(v);
  UpdateBufferImage();
  UpdateGraphics();
}

void Canvas::TimAntTimer() {
  // The back buffer is not redrawn: the outline's pixels are painted over with the
  // next pattern (region fills copy their colours, whatever lay there before).
  PaintAntsToBuffer();
  UpdateGraphics();
  if (MarchingAnt) MarchingAnt->RotateBrush();
}
