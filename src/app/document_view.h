#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CImage;
class QMimeData;
class QWidget;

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
  // Drops the document and its history.
  virtual void DisposeAll() = 0;
  virtual bool ImageChanged() const = 0;
  virtual void SetImageChanged(bool changed) = 0;
  virtual void UpdateSelectionRange() = 0;
  // Data dropped on the view goes to this handler.
  virtual void SetDropHandler(std::function<void(const QMimeData&)> handler) = 0;
};

using DocumentViewFactory = std::function<std::unique_ptr<DocumentView>(QWidget* parent)>;
