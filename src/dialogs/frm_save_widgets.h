#pragma once
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QWidget>

// The save pages' building blocks: frames with a heading on their top edge, option
// buttons and check boxes at fixed places.
namespace SaveOptions {

class PageFrame : public QWidget {
 public:
  PageFrame(QWidget* parent, const char* title, int x, int y, int w, int h) : QWidget(parent) {
    setGeometry(x, y, w, h);
    auto* heading = new QLabel(QString::fromUtf8(title), this);
    heading->setStyleSheet(QStringLiteral("color: #316AC5"));
    heading->move(8, 0);
    heading->adjustSize();
    heading->setAutoFillBackground(true);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(QColor(0x9D, 0xB9, 0xEB));  // the inactive caption's colour
    p.drawRect(QRect(0, 7, width() - 1, height() - 8));
  }
};

inline QRadioButton* Radio(QWidget* parent, const char* text, int x, int y) {
  auto* r = new QRadioButton(QString::fromUtf8(text), parent);
  r->move(x, y);
  r->adjustSize();
  return r;
}

inline QCheckBox* Check(QWidget* parent, const char* text, int x, int y) {
  auto* c = new QCheckBox(QString::fromUtf8(text), parent);
  c->move(x, y);
  c->adjustSize();
  return c;
}

}  // namespace SaveOptions
