#pragma once
#include <memory>

#include <QImage>
#include <QWidget>

#include "app/document_view.h"

// A plain document view: it loads the file into its image and shows it centred, at
// 100 % or fitted into the view when larger. The window uses it wherever no editing
// view is plugged in.
class PictureView : public QWidget, public DocumentView {
 public:
  explicit PictureView(QWidget* parent = nullptr);
  ~PictureView() override;

  QWidget* Widget() override { return this; }
  CImage* Cimg() const override { return image_.get(); }
  bool LoadPictureFromFile(const std::string& fileName, int32_t index) override;
  void DisposeAll() override;
  bool ImageChanged() const override { return changed_; }
  void SetImageChanged(bool changed) override { changed_ = changed; }
  void UpdateSelectionRange() override {}
  void SetDropHandler(std::function<void(const QMimeData&)> handler) override { dropHandler_ = std::move(handler); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  std::shared_ptr<CImage> image_;
  QImage shown_;  // the image as it is painted, made once per load
  bool changed_ = false;
  std::function<void(const QMimeData&)> dropHandler_;
};
