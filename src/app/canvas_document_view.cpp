/*
 * Fits the editor's Canvas to the DocumentView interface the main window works with. Calls are
 * passed straight to the canvas, while data dropped on it comes back through a signal to the
 * stored handler. OpenDocumentViews goes the other way and collects the canvases behind the
 * window's tabs.
 */
#include "app/canvas_document_view.h"

#include <QMimeData>

#include "app/frm_main.h"
#include "app/shell_state.h"
#include "controls/tab_header.h"
#include "view/canvas.h"

CanvasDocumentView::CanvasDocumentView(QWidget* parent, ICanvasHost* host) : canvas_(new Canvas(parent)) {
  canvas_->SetHost(host);
  // The canvas is also the connection's context, so the connection ends when the destructor
  // deletes it. The handler is looked up at each drop and may be set or replaced later.
  QObject::connect(canvas_, &Canvas::OLEDragDrop, canvas_,
                   [this](const QMimeData* data, int32_t, int32_t, int32_t, float, float) {
                     if (data && dropHandler_) dropHandler_(*data);
                   });
}

CanvasDocumentView::~CanvasDocumentView() { delete canvas_; }

QWidget* CanvasDocumentView::Widget() { return canvas_; }
// The canvas keeps ownership of the image; callers only borrow the pointer.
CImage* CanvasDocumentView::Cimg() const { return canvas_->Cimg.get(); }

bool CanvasDocumentView::LoadPictureFromFile(const std::string& fileName, int32_t index) {
  int32_t frame = index;
  return canvas_->LoadPictureFromFile(fileName, frame);
}

bool CanvasDocumentView::CreateNewImage(int32_t width, int32_t height, int32_t colorBit, COLORREF backColor,
                                        int32_t resolution, const std::string& fileName) {
  return canvas_->CreateNewImage(width, height, colorBit, backColor, resolution, fileName);
}

bool CanvasDocumentView::LoadPictureFromDib(const platform::GlobalMemory& dib) {
  return canvas_->LoadPictureFromDib(dib);
}

void CanvasDocumentView::DisposeAll() { canvas_->DisposeAll(); }
bool CanvasDocumentView::ImageChanged() const { return canvas_->ImageChanged(); }
void CanvasDocumentView::SetImageChanged(bool changed) { canvas_->SetImageChanged(changed); }
void CanvasDocumentView::UpdateSelectionRange() { canvas_->UpdateSelectionRange(); }

std::vector<Canvas*> OpenDocumentViews(FrmMain& window) {
  std::vector<Canvas*> views;
  // Tab positions are mapped to canvas indexes through TabCanvasMap. Three tabs are visited as 2,
  // 1, 0; with none, i starts at -1 and the list stays empty. The cast skips views of another
  // kind.
  for (int16_t i = window.TabDocument()->PanelCount() - 1; i >= 0; --i)
    if (auto* v = dynamic_cast<CanvasDocumentView*>(window.Canvas(Shell::TabCanvasMap[size_t(i)])))
      views.push_back(&v->View());
  return views;
}
