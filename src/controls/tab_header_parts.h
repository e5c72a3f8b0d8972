#pragma once
#include <functional>

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

class QMouseEvent;

namespace controls {

// Mouse reports of one part of the strip, handed to the strip with the tab's index.
struct TabPartMouse {
  std::function<void(QMouseEvent*)> Move, Press, Release;
};

// One tab's header window: shows its face from a back buffer, which only the strip
// redraws, and keeps the tab's caption (its tooltip is the full path).
class TabHeaderPanel : public QWidget {
 public:
  TabHeaderPanel(QWidget* strip, TabPartMouse mouse);

  const QString& Caption() const { return caption_; }
  void SetCaption(const QString& v) { caption_ = v; }
  void SetFace(QImage face);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TabPartMouse mouse_;
  QString caption_;
  QImage face_;
};

// A tab's 12 x 12 close box inside its header, showing one state picture.
class TabCloseBox : public QWidget {
 public:
  TabCloseBox(QWidget* header, TabPartMouse mouse);

  void SetPicture(const QPixmap& picture);
  const QPixmap& Picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TabPartMouse mouse_;
  QPixmap picture_;
};

}  // namespace controls
