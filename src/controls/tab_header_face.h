#pragma once
#include <QColor>
#include <QImage>
#include <QString>

class QFont;
class QPainter;

namespace controls {

// The looks of a document tab's face.
namespace TabPanelLook {
constexpr int Hot = 0;      // an inactive tab under the pointer
constexpr int Current = 1;  // the current tab
constexpr int Normal = 2;   // an inactive tab
}  // namespace TabPanelLook

// The face of a tab header of the given size: grey edges and a shaded fill in the
// look's greys, the caption shortened with an ellipsis and drawn left-aligned and
// vertically centred in the text colour. A null image for an empty size.
QImage DrawTabHeaderFace(int look, int width, int height, const QString& caption, const QFont& font,
                         const QColor& textColour);

// The strip's own background behind the headers.
void PaintTabStripBackground(QPainter& painter, int width, int height);

}  // namespace controls
