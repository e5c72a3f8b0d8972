/*
 * Shows one picture file in a widget. Loading fills image_ and converts it once to shown_, so
 * painting only scales and draws that copy and never reads the CImage again. A change made to the
 * image through Cimg() therefore doesn't appear until the next load. Dropped files aren't opened
 * here but passed to the handler the owner has set.
 */
#include "app/picture_view.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>

#include "image/cimage.h"
#include "platform/dc.h"

namespace {

// The image as 32-bit colour: palette and 1- and 4-bit images pixel by pixel through
// their colour tables, the others as the device context paints them.
QImage ShownPicture(const CImage& img) {
  // A null QImage is the "nothing to paint" answer, which paintEvent tests for.
  if (!img.Hdc() || !img.Hdc()->Section() || img.Width() <= 0 || img.Height() <= 0) return QImage();
  const platform::DibSection& s = *img.Hdc()->Section();
  const bool grey = s.BitCount() == 8 && img.PixelFormat() == PixelFormat8bppGray;
  // Colour images and 8-bit grey go through the paint view; if that comes back null, they fall
  // through to the pixel loop below.
  if (s.BitCount() >= 16 || grey) {
    QImage view = img.Hdc()->PaintView();
    if (!view.isNull()) return view.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }
  QImage out(img.Width(), img.Height(), QImage::Format_RGB32);
  for (int32_t y = 0; y < img.Height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int32_t x = 0; x < img.Width(); ++x) {
      const COLORREF c = platform::ReadPixelColor(s, x, y);
      // A COLORREF keeps red in its low byte, the reverse of QRgb: 0x00FF8040 becomes red 0x40,
      // green 0x80, blue 0xFF.
      row[x] = qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
    }
  }
  return out;
}

void PaintCheckerboard(QPainter& p, const QRect& r) {
  constexpr int cell = 8;
  p.fillRect(r, QColor(255, 255, 255));
  // Odd rows start one cell further right and the step is two cells, so grey and white alternate;
  // at 8 pixels below the top the first grey cell is at left + 8. Cells are cut to r at the right
  // and bottom edges.
  for (int y = r.top(); y <= r.bottom(); y += cell)
    for (int x = r.left() + (((y - r.top()) / cell) % 2) * cell; x <= r.right(); x += 2 * cell)
      p.fillRect(QRect(x, y, cell, cell).intersected(r), QColor(192, 192, 192));
}

}  // namespace

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(192, 192, 192));
  setPalette(pal);
  setAcceptDrops(true);
  setFocusPolicy(Qt::StrongFocus);
}

PictureView::~PictureView() = default;

bool PictureView::LoadPictureFromFile(const std::string& fileName, int32_t index) {
  // The old picture goes first, so a failed load leaves the view empty.
  DisposeAll();
  auto img = CImage::New();
  int32_t frame = index;
  if (!img->LoadPictureFromFile(fileName, frame)) return false;
  image_ = std::move(img);
  shown_ = ShownPicture(*image_);
  update();
  return true;
}

void PictureView::DisposeAll() {
  image_.reset();
  shown_ = QImage();
  changed_ = false;
  update();
}

void PictureView::paintEvent(QPaintEvent*) {
  if (shown_.isNull()) return;
  QPainter p(this);
  QSize size = shown_.size();
  // Only larger pictures are scaled: 800 x 600 in a 400 x 400 view becomes 400 x 300, placed at
  // (0, 50).
  if (size.width() > width() || size.height() > height()) size = size.scaled(this->size(), Qt::KeepAspectRatio);
  const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
  // Painted first so that it shows through transparent pixels.
  PaintCheckerboard(p, target);
  p.setRenderHint(QPainter::SmoothPixmapTransform, size != shown_.size());
  p.drawImage(target, shown_);
}

void PictureView::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void PictureView::dragMoveEvent(QDragMoveEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void PictureView::dropEvent(QDropEvent* event) {
  if (dropHandler_) dropHandler_(*event->mimeData());
  event->acceptProposedAction();
}
