#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QWidget>

#include "controls/messages/subclassing_thunk.h"
#include "history/history_host.h"
#include "history/undo_history.h"
#include "image/cimage_fwd.h"
#include "image/selection/cmarching_ant.h"
#include "image/selection/cselection.h"
#include "platform/dc.h"
#include "platform/dib_section.h"
#include "platform/global_memory.h"
#include "platform/gp_bitmap.h"
#include "platform/pen.h"
#include "platform/region.h"
#include "view/tools/tool_choice.h"
#include "view/canvas_geometry.h"
#include "view/canvas_host.h"
#include "view/nearest_copy.h"
#include "view/ruler_ticks.h"
#include "view/sampled_preview.h"

class QMimeData;
class StdPicture;
class QScrollBar;
class QTimer;

namespace view {
class BusyPointer;
struct PixelSample;
class CanvasSurface;
class RulerCornerBox;
class SurfaceWidget;
class ViewScrollBar;
class ZoomBox;
namespace tools {
class ToolDispatch;
}

// The working mode all views share (values: the pointer tools).
inline int32_t CurrentWorkingMode = 0;
}  // namespace view

// The document view: one open document (image, selection and its animated outline,
// history) shown zoomed over a transparency checkerboard in a drawing surface with
// rulers, scroll bars, a zoom entry box and a status strip. Every redraw composes the
// visible part into a 24-bit back buffer; the screen is refreshed from it.
class Canvas : public QWidget, private ISubclassingSink, private IHistoryHost {
  Q_OBJECT

 public:
  explicit Canvas(QWidget* parent = nullptr);
  ~Canvas() override;

  // ---- The document (read, and Cimg assigned, by other windows) ----
  CImagePtr Cimg;
  CSelectionPtr Selection;
  std::unique_ptr<CMarchingAnt> MarchingAnt;

  // ---- Properties ----
  int32_t CanvasWidth() const { return geo_.CanvasWidth; }
  int32_t CanvasHeight() const { return geo_.CanvasHeight; }
  bool ImageChanged() const { return history_->ImageChanged(); }
  void SetImageChanged(bool v) { history_->SetImageChanged(v); }
  bool NeedWriteToHistory() const { return history_->NeedWriteToHistory(); }
  void SetNeedWriteToHistory(bool v) { history_->SetNeedWriteToHistory(v); }
  int32_t WorkingMode() const { return view::CurrentWorkingMode; }
  void SetWorkingMode(int32_t v) { view::CurrentWorkingMode = v; }
  bool ShowRuler() const { return showRuler_; }
  void SetShowRuler(bool v);
  double ZoomFactor() const { return geo_.ZoomFactor; }

  // ---- Loading and emptying ----
  void DisposeAll();
  // index: the frame or page chosen in the open dialog (in/out, as the reader leaves it).
  bool LoadPictureFromFile(const std::string& fileName, int32_t& index);
  bool LoadPictureFromClipBoard();
  // A picture object (bitmap, icon or metafile) as a new document; false (and an empty
  // view) for no picture or one no image can take.
  bool LoadPictureFormStdPicture(const StdPicture* stdPic);
  // A packed device-independent bitmap as a scanner delivers it; checked against the
  // block's size before anything is read.
  bool LoadPictureFromDib(const platform::GlobalMemory& dib);
  bool CreateNewImage(int32_t newWidth, int32_t newHeight, int32_t newColorBit, COLORREF newBackColor,
                      int32_t newResolution, const std::string& newFileName);
  // Duplicate of another view's document; false (and an empty view) when the copy
  // could not be made.
  bool CopyFormCanvas(const Canvas& ctl);

  // ---- Back buffer and drawing ----
  bool AdjustMemoryBitmap(bool forceUpateCheckBoard);
  bool UpdateBufferImage();
  // Another picture in place of the document, with the document's geometry: image
  // (the imaging library's bitmap, drawn with default settings) when given, else img.
  void UpdateBufferImageFromImage(const CImage* img, const platform::GpBitmap* image);
  // Whether the buffer holds such a stand-in (a preview) rather than the document.
  bool BufferShowsStandIn() const { return bufferShowsStandIn_; }
  // Whether the view draws pixels of this format through its own copy by a map (grey,
  // 24-bit, 32-bit); the palette formats are drawn otherwise.
  static bool DrawsByMap(int32_t pixelFormat);
  // Which document column and row each buffer pixel the redraw copies samples; empty
  // when nothing is copied, and for the formats not drawn by a map.
  view::NearestMap VisibleImageMap() const;
  // The redraw with the document's pixels taken from `sample`: its columns and rows are
  // the ones `map` indexes (a VisibleImageMap with indexes into the sample), and it has
  // the document's pixel format.
  void UpdateBufferImageFromSample(const CImage& sample, const view::NearestMap& map);
  // While set, every UpdateBufferImage asks the preview first (null: the document is
  // drawn). The preview outlives its setting.
  void SetSampledPreview(view::ISampledPreview* preview) { sampledPreview_ = preview; }
  view::ISampledPreview* SampledPreview() const { return sampledPreview_; }
  void UpdateGraphics();

  // ---- Zoom, scrolling and placement ----
  // Mode 0 zooms out a step, 1 in a step, 2 sets newFactor. Returns false in every case.
  bool SetZoomFactor(int32_t mode, double newFactor = 0);
  bool IsImageAllVisible() const { return geo_.IsImageAllVisible(); }
  void GetVisibleRect(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) const {
    geo_.GetVisibleRect(left, top, right, bottom);
  }
  void SetHoriVertPos(double hori, double vert, bool isForPreview);
  void AdjustScrollAndShowRange();
  void ShowImageAtBestPosition();
  void ShowImageAtItsOriginalSize();
  void ShowImageAtFitToScreen();
  void ShowImageAtFillScreen();
  void GetBestFitInfo(int32_t destWidth, int32_t destHeight, int32_t& fitX, int32_t& fitY, int32_t& fitWidth,
                      int32_t& fitHeight) const;

  // ---- Undo and redo ----
  void Undo() { history_->Undo(); }
  void Redo() { history_->Redo(); }
  bool GetUndoState() const { return history_->GetUndoState(); }
  bool GetRedoState() const { return history_->GetRedoState(); }
  void PurgeHistory() { history_->PurgeHistory(); }
  void RotateHistoryData() { history_->RotateHistoryData(); }
  // The history itself: its lists, counters and step operations.
  UndoHistory& History() const { return *history_; }

  // ---- Selection commands and marching ants ----
  void SelectAll();
  void InvertSelect();
  void CancelSelect();
  bool AntVisible() const;
  void SetAntVisible(bool v);
  void BorderSelection(int32_t radius, int32_t useRectRadius);
  void FeatherSelection(int32_t radius);
  void ExpandSelection(int32_t radius, int32_t useRectRadius);
  void ShrinkSelection(int32_t radius, int32_t useRectRadius);
  void SmoothSelection(int32_t radius);
  void SelectSimilar();
  void UpdateSelection();

  // ---- Read-outs ----
  void UpdateSelectionRange();

  // ---- Status strip ----
  void DrawTextToPic(const std::string& txt);
  // The text the strip shows.
  const std::string& StatusText() const { return statusText_; }

  // ---- Wiring ----
  void SetHost(ICanvasHost* host) { host_ = host; }
  ICanvasHost* Host() const { return host_; }
  // The clock of the loading read-out (ten-thousandths of a millisecond).
  void SetTimeStampSource(std::function<int64_t()> source) { timeStamp_ = std::move(source); }

  // ---- Pointer tools: the drawing surface's handlers (view coordinates; button 1
  // left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt; virtual-key codes) ----
  void MouseDown(int32_t button, int32_t shift, int32_t x, int32_t y);
  void MouseMove(int32_t button, int32_t shift, int32_t x, int32_t y);
  void MouseUp(int32_t button, int32_t shift, int32_t x, int32_t y);
  void DblClick();
  void KeyDown(int32_t keyCode, int32_t shift);
  void KeyUp(int32_t keyCode, int32_t shift);
  void UpdateToolCursor(int32_t x, int32_t y);
  view::tools::ToolDispatch& Tools() const { return *tools_; }
  // The name of the pointer picture the surface shows ("" before the first).
  const std::string& CurrentCursorName() const;

  // ---- Internal: shared by the view's own parts ----
  const view::CanvasGeometry& Geometry() const { return geo_; }
  // The geometry as the tools change it (scroll offsets, zoom); callers apply it.
  view::CanvasGeometry& EditGeometry() { return geo_; }
  void ShowZoomText() { WriteZoomText(); }
  int32_t ScreenToImageX(double x, bool rounded) const { return geo_.ScreenToImageX(x, rounded); }
  int32_t ScreenToImageY(double y, bool rounded) const { return geo_.ScreenToImageY(y, rounded); }
  int32_t ImageToScreenX(double x) const { return geo_.ImageToScreenX(x); }
  int32_t ImageToScreenY(double y) const { return geo_.ImageToScreenY(y); }
  int32_t SnapToPixelGridX(double c, bool rounded) const { return geo_.SnapToPixelGridX(c, rounded); }
  int32_t SnapToPixelGridY(double c, bool rounded) const { return geo_.SnapToPixelGridY(c, rounded); }
  void LayoutChildControls();
  void ClampScrollPosition();
  void RefreshMarchingAnts();
  // One frame of the ants (the TimAnt tick): the outline painted with the current
  // brush, shown, and the next brush chosen.
  void TimAntTimer();
  // The colour and position read-outs for the pointer at view coordinates (x, y).
  void ShowPixelInfo(int32_t x, int32_t y);
  // Used by the selection move after its own gesture.
  void DiscardRedoSteps() { history_->DiscardRedoSteps(); }
  void WriteSelectionHistory() { history_->WriteSelectionHistory(); }
  void DrawRulers(bool horizontal, bool vertical);
  void DrawRulerPointerMarks(double x, double y);
  // Erases both pointer markers and forgets them (the pointer left the surface).
  void EraseRulerPointerMarks();

  // The back buffer: the target of the redraw, the tools' rubber bands and the ants.
  platform::Dc& BackBufferDC() { return backBufferDC_; }
  const platform::DibSection* BackBufferBitmap() const { return backBuffer_.get(); }
  int32_t BackBufferWidth() const { return backBufferWidth_; }
  int32_t BackBufferHeight() const { return backBufferHeight_; }
  int32_t BackBufferStride() const { return backBufferStride_; }
  const platform::DibSection* CheckerBitmap() const { return checker_.get(); }
  int32_t CheckerWidth() const { return checkerWidth_; }
  int32_t CheckerHeight() const { return checkerHeight_; }
  // The screen is clipped to this region while a gesture needs it (view coordinates):
  // pixels outside keep what they showed.
  void SetScreenClip(std::optional<platform::Region> clip) { screenClip_ = std::move(clip); }

  // Pens made when the view is created: the dashed rubber-band pen, the dotted guide
  // pen and the solid black pen.
  const platform::Pen& DashedPen() const { return dashedPen_; }
  const platform::Pen& GuidePen() const { return guidePen_; }
  const platform::Pen& SolidPen() const { return solidPen_; }

  // Child controls.
  view::CanvasSurface* PicCanvas() const { return picCanvas_; }
  view::SurfaceWidget* HoriRuler() const { return horiRuler_; }
  view::SurfaceWidget* VertRuler() const { return vertRuler_; }
  view::RulerCornerBox* ImgMark() const { return imgMark_; }
  QScrollBar* HoriScroll() const;
  QScrollBar* VertScroll() const;
  view::ZoomBox* TxtZoomFactor() const { return txtZoomFactor_; }
  view::SurfaceWidget* PicInfo() const { return picInfo_; }
  QTimer* TimAnt() const { return timAnt_; }
  // Whether the ants ran when a gesture began ("True" / "False").
  std::string TimAntTag = "True";

  // Pointer and ruler state.
  bool MouseIsDown = false;
  bool MouseInside() const { return mouseInside_; }
  int32_t RulerOriginX() const { return rulerOriginX_; }
  int32_t RulerOriginY() const { return rulerOriginY_; }
  int32_t RulerMarkX() const { return rulerMarkX_; }
  int32_t RulerMarkY() const { return rulerMarkY_; }
  const view::RulerTickTables& TickTables() const { return ticks_; }

  // Zoom box handlers (the box calls them).
  void ZoomBoxGotFocus();
  void ZoomBoxLostFocus();
  void ZoomBoxEnter();

 signals:
  // Data dropped on the drawing surface: data, drop effect, buttons, modifier keys and
  // the drop point in view coordinates.
  void OLEDragDrop(const QMimeData* data, int32_t effect, int32_t button, int32_t shift, float x, float y);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Window hooks of the surface and both bars.
  void After(platform::LRESULT& lReturn, platform::HWND hWnd, uint32_t uMsg, platform::WPARAM wParam,
             platform::LPARAM lParam) override;
  void Before(bool& bHandled, platform::LRESULT& lReturn, platform::HWND& hWnd, uint32_t& uMsg,
              platform::WPARAM& wParam, platform::LPARAM& lParam) override;
  void ScrollBarWheel(QScrollBar* bar, platform::WPARAM wParam, bool downWhenNegative);
  void ResetPixelReadOuts();
  void WritePixelReadOuts(const view::PixelSample& sample, int32_t x, int32_t y);
  // After the drawing surface changed size: ranges, bitmaps, relative scroll position,
  // redraw and rulers.
  void FitToSurface();

  // History: what the view does around each recorded or restored step.
  void ReplaceDocumentImage(CImagePtr img) override;
  void BeginBusy() override;
  void EndBusy() override;
  void ShowOperationTime(const std::string& text) override;
  void ImageOperationEnded(int32_t changeKind) override;
  void SelectionChangeEnded() override;
  void StepRestored(int32_t stepKind) override;
  // The history listens to whatever image and selection the view holds now.
  void ListenToDocument();
  // The view's geometry, bitmaps, ants and rulers after the image changed size.
  void AfterImageResized();
  void RefreshSidePanel(bool afterImageOperation);
  // The common end of the selection commands: ants rebuilt, view redrawn.
  void RebuildAntsAndRedraw();

  // Loading.
  void InstallLoadedImage(bool emptyHistoryAndClearAnts);
  // Empties the view and installs what load puts into a fresh image (history emptied).
  bool LoadNewDocument(const std::function<bool(CImage&)>& load);
  void DisposeBitmaps();
  int64_t TimeStamp() const;

  // Back buffer.
  bool CreateCheckerboard(int32_t width, int32_t height, int32_t cellSize, COLORREF firstColor,
                          COLORREF secondColor, bool force);
  bool CreateBackBuffer(int32_t width, int32_t height);
  void DrawImageToBuffer(const CImage& img, int32_t destX, int32_t destY, int32_t destWidth, int32_t destHeight,
                         int32_t srcX, int32_t srcY, int32_t srcWidth, int32_t srcHeight);
  // The nearest-neighbour copy of a grey, 24-bit or 32-bit image through a map.
  void DrawMappedToBuffer(const CImage& img, const view::NearestMap& map);
  // Background, checkerboard, the document (or the sample standing for it) and the ants.
  void ComposeBuffer(const CImage* sample, const view::NearestMap* map);
  void CopyCheckerboardToBuffer();
  // Fills the view with the background except the rectangle the redraw covers anyway.
  void FillBackgroundAround(const platform::Rect& covered);
  void PaintAntsToBuffer();
  // Copies the back buffer to the screen picture under the screen clip.
  void CopyBackBufferToScreen();

  // Zoom and scrolling.
  void ApplyZoom(double z);
  void RedrawAll();
  void OnScrollValue(bool horizontal, int value);
  void WriteZoomText();
  bool ValidateZoomBox();
  void ApplyZoomBox();
  double ZoomBoxLowerBound() const;

  // Rulers.
  void DrawHorizontalRuler();
  void DrawVerticalRuler();
  void BeginOriginDrag(QPointF p);
  void TrackOriginDrag(QPointF p);
  void EndOriginDrag(QPointF p);
  void DrawOriginGuides(int32_t guideX, int32_t guideY);

  ICanvasHost* host_ = nullptr;
  std::function<int64_t()> timeStamp_;
  std::unique_ptr<view::tools::ToolDispatch> tools_;

  view::CanvasGeometry geo_;
  std::unique_ptr<UndoHistory> history_;
  // One busy pointer for every image operation under way.
  std::vector<std::unique_ptr<view::BusyPointer>> busy_;
  bool showRuler_ = true;
  bool suppressScrollEvents_ = false;
  bool mouseInside_ = false;

  // Back buffer and checkerboard.
  std::unique_ptr<platform::DibSection> backBuffer_;
  platform::Dc backBufferDC_;
  int32_t backBufferWidth_ = 0, backBufferHeight_ = 0, backBufferStride_ = 0;
  bool bufferShowsStandIn_ = false;
  view::ISampledPreview* sampledPreview_ = nullptr;
  std::unique_ptr<platform::DibSection> checker_;
  platform::Dc checkerDC_;
  int32_t checkerWidth_ = 0, checkerHeight_ = 0;
  int32_t checkerCell_ = 0;
  // The checkerboard's two kinds of rows, expanded to 24 bits once per build.
  std::vector<uint8_t> checkerRows_[2];
  std::optional<platform::Region> screenClip_;

  // Rulers.
  view::RulerTickTables ticks_;
  int32_t rulerOriginX_ = 0, rulerOriginY_ = 0;
  int32_t rulerMarkX_ = -100, rulerMarkY_ = -100;
  int32_t originGuideX_ = 0, originGuideY_ = 0;

  platform::Pen dashedPen_, guidePen_, solidPen_;

  // Children.
  view::CanvasSurface* picCanvas_ = nullptr;
  view::SurfaceWidget* horiRuler_ = nullptr;
  view::SurfaceWidget* vertRuler_ = nullptr;
  view::RulerCornerBox* imgMark_ = nullptr;
  view::ViewScrollBar* horiScroll_ = nullptr;
  view::ViewScrollBar* vertScroll_ = nullptr;
  view::ZoomBox* txtZoomFactor_ = nullptr;
  view::SurfaceWidget* picInfo_ = nullptr;
  QTimer* timAnt_ = nullptr;
  std::string zoomBoxKeptText_;
  std::string statusText_;

  SubclassingThunk canvasHook_, horiHook_, vertHook_;
};
