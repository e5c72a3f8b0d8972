/*
 * Declares the document view that wraps one Canvas, and the function that lists the canvases of
 * the open tabs. The wrapper creates its canvas on construction and deletes it on destruction, so
 * pointers and references handed out must not be used after the wrapper is gone.
 */
#pragma once
#include <functional>
#include <vector>

#include "app/document_view.h"

class Canvas;
class FrmMain;
class ICanvasHost;

// The editor's document view as the main window sees it.
class CanvasDocumentView : public DocumentView {
 public:
  CanvasDocumentView(QWidget* parent, ICanvasHost* host);
  ~CanvasDocumentView() override;

  QWidget* Widget() override;
  CImage* Cimg() const override;
  bool LoadPictureFromFile(const std::string& fileName, int32_t index) override;
  bool CreateNewImage(int32_t width, int32_t height, int32_t colorBit, COLORREF backColor, int32_t resolution,
                      const std::string& fileName) override;
  bool LoadPictureFromDib(const platform::GlobalMemory& dib) override;
  void DisposeAll() override;
  bool ImageChanged() const override;
  void SetImageChanged(bool changed) override;
  void UpdateSelectionRange() override;
  void SetDropHandler(std::function<void(const QMimeData&)> handler) override { dropHandler_ = std::move(handler); }

  // Unlike CanvasView, this needs the concrete type, which OpenDocumentViews gets by a cast.
  Canvas& View() const { return *canvas_; }
  ::Canvas* CanvasView() const override { return canvas_; }

 private:
  // Owned: set once by the constructor and deleted by the destructor.
  Canvas* canvas_;
  // Empty until SetDropHandler is called; drops are ignored until then.
  std::function<void(const QMimeData&)> dropHandler_;
};

// The views of the open documents, the last tab first.
std::vector<Canvas*> OpenDocumentViews(FrmMain& window);
