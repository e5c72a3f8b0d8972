#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/document_origin.h"
#include "platform/colors.h"

class CImage;
class Canvas;
class QMimeData;
class QWidget;
namespace platform {
class GlobalMemory;
}

// What the main window asks of a document view. The view of the editor plugs in
// through a factory; the window never needs more than this to open, show and close
// documents.
class DocumentView {
 public:
  virtual ~DocumentView() = default;

  virtual QWidget* Widget() = 0;
  // The document image; null while the view holds no document.
  virtual CImage* Cimg() const = 0;
  // Loads frame `index` of the file; false (and the view empty) when no reader takes it.
  virtual bool LoadPictureFromFile(const std::string& fileName, int32_t index) = 0;
  // A new blank image of the given size, depth (8, 24 or 32 bits), colour and
  // resolution, named fileName; false (and the view empty) when it cannot be made.
  virtual bool CreateNewImage(int32_t /*width*/, int32_t /*height*/, int32_t /*colorBit*/, COLORREF /*backColor*/,
                              int32_t /*resolution*/, const std::string& /*fileName*/) {
    return false;
  }
  // A packed device-independent bitmap as a scanner delivers it.
  virtual bool LoadPictureFromDib(const platform::GlobalMemory& /*dib*/) { return false; }
  // Drops the document and its history.
  virtual void DisposeAll() = 0;
  virtual bool ImageChanged() const = 0;
  virtual void SetImageChanged(bool changed) = 0;
  virtual void UpdateSelectionRange() = 0;
  // Data dropped on the view goes to this handler.
  virtual void SetDropHandler(std::function<void(const QMimeData&)> handler) = 0;
  // The editor's view behind this document, for the menu commands; null for views
  // that are not one.
  virtual ::Canvas* CanvasView() const { return nullptr; }

  // Set by the window when the document is opened from a file and by the saves that
  // give it a new file; a fresh view has no file of its own.
  DocumentOrigin Origin;
};

using DocumentViewFactory = std::function<std::unique_ptr<DocumentView>(QWidget* parent)>;
