// The status strip below the document view: one line of timing text.
#include <QPainter>

#include "view/canvas.h"
#include "view/surface_widget.h"

void Canvas::DrawTextToPic(const std::string& txt) {
  platform::Dc& dc = picInfo_->Surface();
  picInfo_->Clear();
  statusText_ = txt;
  QImage surface = dc.PaintView();
  if (!surface.isNull()) {
    QPainter p(&surface);
    p.setFont(picInfo_->font());
    p.setPen(QColor(0, 0, 0));
    // Centred in (22, 2)-(190, 16); a longer text is cut at the edges.
    const QRect box(22, 2, 168, 14);
    p.setClipRect(box);
    p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdString(txt));
  }
  picInfo_->update();
}
