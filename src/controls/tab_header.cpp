/*
 * Keeps a row of tab slots fixed by index: mouse reports from a slot's header and close box arrive
 * with the index bound at creation. Changes to the tabs, the current index or the strip's size end
 * in LayoutPanels, which places the parts and redraws them. Mouse moves start the hover looks, and
 * polling timers end them by asking the probe which widget lies under the pointer. Tab switches
 * and close requests reach the host as PanelClick and CloseImage.
 */
#include "controls/tab_header.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include "controls/control_picture.h"
#include "controls/tab_header_face.h"
#include "controls/tab_header_layout.h"
#include "controls/tab_header_parts.h"
#include "image/cimage.h"
#include "image/utility_caption.h"

namespace controls {

namespace {

constexpr int kHoverIntervalMs = 100;
// The box starts 17 pixels left of the header's right edge and is 12 wide, which leaves 5 pixels
// free: in a header 100 wide it covers x 83 to 94.
constexpr int kCloseBoxSize = 12, kCloseBoxFromRight = 17, kCloseBoxTop = 3;

// Indexed by the CloseBoxState values, so the order here has to match them.
const char* const kClosePictureNames[7] = {
    "ImgActivedNormal",    "ImgActivedMouseOver",    "ImgActivedMouseDown",      "ImgNonActivedNormal",
    "ImgNonActivedMouseOver", "ImgNonActivedMouseDown", "ImgNonActivedMouseOnPanel",
};

bool LeftButtonAlone(const QMouseEvent* e) { return e->buttons() == Qt::LeftButton; }

}  // namespace

TabHeader::TabHeader(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  for (int i = 0; i < 7; ++i) closePictures_[i] = PictureFromResource("TabHeader", kClosePictureNames[i]);
  timClose_.setInterval(kHoverIntervalMs);
  timClose_.setObjectName(QStringLiteral("TimClose"));
  connect(&timClose_, &QTimer::timeout, this, [this] { CloseTick(); });
  // Slot 0 exists from the start while panelCount_ is still 0; the first AddPanel fills it instead
  // of creating one.
  CreateTab(0);
  SetCloseBoxState(CloseBoxState::ActivedNormal, 0);
}

TabHeader::~TabHeader() {
  // The parts go with the strip; their timers must not tick into a half-destroyed one.
  for (Tab& t : tabs_) t.timer->stop();
  timClose_.stop();
}

// Builds a slot and ties its callbacks and timer to that number for good. The index must equal
// tabs_.size() on entry, as the new slot is appended.
void TabHeader::CreateTab(int index) {
  Tab t;
  t.header = new TabHeaderPanel(
      this, {[this, index](QMouseEvent* e) { HeaderMove(index, e); },
             [this, index](QMouseEvent* e) { HeaderPress(index, e); },
             [this, index](QMouseEvent* e) { HeaderRelease(index, e); }});
  t.timer = new QTimer(t.header);
  t.timer->setInterval(kHoverIntervalMs);
  t.timer->setObjectName(QStringLiteral("TimHeader%1").arg(index));
  connect(t.timer, &QTimer::timeout, this, [this, index] { HeaderTick(index); });
  t.closeBox = new TabCloseBox(
      t.header, {[this, index](QMouseEvent* e) { CloseBoxMove(index, e); },
                 [this, index](QMouseEvent* e) { CloseBoxPress(index, e); },
                 [this, index](QMouseEvent* e) { CloseBoxRelease(index, e); }});
  t.closeBox->setGeometry(0, kCloseBoxTop, kCloseBoxSize, kCloseBoxSize);
  t.header->show();
  t.closeBox->show();
  tabs_.push_back(t);
}

// The parts may be in the middle of their own event handling (a host closes the tab
// from its CloseImage handler), so they go once that has returned.
void TabHeader::DestroyLastTab() {
  Tab t = tabs_.back();
  tabs_.pop_back();
  t.timer->stop();
  t.closeBox->hide();
  t.closeBox->deleteLater();
  t.timer->deleteLater();
  t.header->hide();
  t.header->deleteLater();
  // A press begun on the removed header must not pass as a click on a later tab that gets the same
  // index.
  if (pressedHeader_ > Highest()) pressedHeader_ = -1;
}

// currentPanel_ has to change before LayoutPanels reads it, and the signal goes out last, when the
// strip already shows the new tab. Choosing the current tab again does nothing and sends no
// signal.
void TabHeader::SetCurrentPanel(int16_t Index) {
  if (Index == currentPanel_) return;
  if (Index < 0 || Index >= panelCount_) return;  // only an open tab can become current
  currentPanel_ = Index;
  LayoutPanels();
  emit PanelClick(Index);
}

QString TabHeader::TagName(int16_t Index) const {
  if (Index < 0 || Index > Highest()) return QString();
  return tabs_[size_t(Index)].header->Caption();
}

QWidget* TabHeader::PicHeader(int16_t Index) const {
  return Index >= 0 && Index <= Highest() ? tabs_[size_t(Index)].header : nullptr;
}

QWidget* TabHeader::ImgClose(int16_t Index) const {
  return Index >= 0 && Index <= Highest() ? tabs_[size_t(Index)].closeBox : nullptr;
}

void TabHeader::AddPanel(const CImage& Img) {
  const QString caption = QString::fromStdString(Utility::GetDocumentCaption(Img));
  const QString tooltip = QString::fromStdString(Img.FileName());
  int n = 0;
  if (panelCount_ > 0) {
    if (panelCount_ == INT16_MAX) return;  // no tab number left
    n = panelCount_;
    CreateTab(n);
  }
  tabs_[size_t(n)].header->SetCaption(caption);
  tabs_[size_t(n)].header->setToolTip(tooltip);
  currentPanel_ = int16_t(n);
  panelCount_ = int16_t(n + 1);
  LayoutPanels();
}

// Moves captions and tooltips down one slot and drops the last slot, as the callbacks are bound to
// slot numbers. Deleting 0 from A, B, C leaves B, C in slots 0 and 1. The last tab then becomes
// current, whichever was before, and no PanelClick is sent.
void TabHeader::DeletePanel(int16_t Index) {
  // Header 0 stays when the last tab goes, so an empty strip has nothing to delete.
  if (Index < 0 || Index > Highest() || panelCount_ == 0) return;
  for (int i = Index; i < Highest(); ++i) {
    TabHeaderPanel* to = tabs_[size_t(i)].header;
    const TabHeaderPanel* from = tabs_[size_t(i + 1)].header;
    to->SetCaption(from->Caption());
    to->setToolTip(from->toolTip());
  }
  if (tabs_.size() > 1) DestroyLastTab();
  // Slot 0 remains after the last tab has gone, so this ends at 0 and not at -1.
  currentPanel_ = int16_t(Highest());
  panelCount_ = int16_t(panelCount_ - 1);
  LayoutPanels();
}

void TabHeader::SetTagName(int16_t Index, const CImage& Img) {
  if (Index < 0 || Index > Highest()) return;
  tabs_[size_t(Index)].header->SetCaption(QString::fromStdString(Utility::GetDocumentCaption(Img)));
  tabs_[size_t(Index)].header->setToolTip(QString::fromStdString(Img.FileName()));
  LayoutPanels();
}

// Gives the tabs their places and looks afresh. The geometry is set before DrawPanel, which paints
// the face at the header's present size. Hover looks are overwritten here even while their timer
// still runs.
void TabHeader::LayoutPanels() {
  const QFontMetricsF metrics(font());
  std::vector<double> captionWidths;
  captionWidths.reserve(tabs_.size());
  for (const Tab& t : tabs_) captionWidths.push_back(metrics.horizontalAdvance(t.header->Caption()));
  const std::vector<TabSlot> places = LayoutTabSlots(captionWidths, currentPanel_, width());
  for (size_t i = 0; i < tabs_.size(); ++i) {
    const Tab& t = tabs_[i];
    t.header->setGeometry(places[i].Left, kTabTop, places[i].Width, kTabHeight);
    t.closeBox->setGeometry(places[i].Width - kCloseBoxFromRight, kCloseBoxTop, kCloseBoxSize, kCloseBoxSize);
    const bool current = int(i) == currentPanel_;
    DrawPanel(current ? TabPanelLook::Current : TabPanelLook::Normal, int(i));
    SetCloseBoxState(current ? CloseBoxState::ActivedNormal : CloseBoxState::NonActivedNormal, int(i));
  }
}

void TabHeader::DrawPanel(int look, int index) {
  TabHeaderPanel* header = tabs_[size_t(index)].header;
  header->SetFace(DrawTabHeaderFace(look, header->width(), header->height(), header->Caption(), header->font(),
                                    header->palette().color(QPalette::WindowText)));
}

void TabHeader::SetCloseBoxState(int state, int index) {
  if (state < 0 || state > 6) return;
  tabs_[size_t(index)].closeBox->SetPicture(closePictures_[size_t(state)]);
}

// Starts the hot look of an inactive tab. timerRunning keeps further moves from redrawing it;
// HeaderTick ends it once the pointer has left.
void TabHeader::HeaderMove(int index, QMouseEvent* e) {
  Tab& t = tabs_[size_t(index)];
  if (index == currentPanel_ || t.timerRunning || LeftButtonAlone(e)) return;
  t.timer->start();
  t.timerRunning = true;
  DrawPanel(TabPanelLook::Hot, index);
  SetCloseBoxState(CloseBoxState::NonActivedMouseOnPanel, index);
}

void TabHeader::HeaderPress(int index, QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) pressedHeader_ = index;
}

void TabHeader::HeaderRelease(int index, QMouseEvent* e) {
  tabs_[size_t(index)].timerRunning = false;  // the timer still ends the hot look
  // Qt sends the release to the widget that got the press, wherever the pointer is by then, so the
  // position is checked: sliding off the header cancels the click.
  const bool click = e->button() == Qt::LeftButton && pressedHeader_ == index &&
                     tabs_[size_t(index)].header->rect().contains(e->position().toPoint());
  pressedHeader_ = -1;
  if (click && index != currentPanel_) SetCurrentPanel(int16_t(index));
}

void TabHeader::HeaderTick(int index) {
  if (index > Highest()) return;
  Tab& t = tabs_[size_t(index)];
  // The tab became current while hot; LayoutPanels has already drawn it, so only the timer and its
  // flag are left to reset.
  if (index == currentPanel_) {
    t.timer->stop();
    t.timerRunning = false;
    return;
  }
  QWidget* under = probe_ ? probe_() : nullptr;
  // The close box covers part of its header, so a pointer over it still counts as on the tab.
  if (under && (under == t.header || under == t.closeBox)) return;
  t.timer->stop();
  t.timerRunning = false;
  DrawPanel(TabPanelLook::Normal, index);
  SetCloseBoxState(CloseBoxState::NonActivedNormal, index);
}

// One timer and one index serve the close boxes of all tabs; hoverCloseOn_ is set while that timer
// runs.
void TabHeader::CloseBoxMove(int index, QMouseEvent* e) {
  hoverCloseIndex_ = int16_t(index);
  if (LeftButtonAlone(e) || hoverCloseOn_) return;
  timClose_.start();
  hoverCloseOn_ = true;
  SetCloseBoxState(index == currentPanel_ ? CloseBoxState::ActivedMouseOver : CloseBoxState::NonActivedMouseOver,
                   index);
}

void TabHeader::CloseBoxPress(int index, QMouseEvent*) {
  SetCloseBoxState(index == currentPanel_ ? CloseBoxState::ActivedMouseDown : CloseBoxState::NonActivedMouseDown,
                   index);
}

void TabHeader::CloseBoxRelease(int index, QMouseEvent* e) {
  SetCloseBoxState(index == currentPanel_ ? CloseBoxState::ActivedNormal : CloseBoxState::NonActivedNormal, index);
  const QPointF p = e->position();
  if (p.x() >= 0 && p.x() < kCloseBoxSize && p.y() >= 0 && p.y() < kCloseBoxSize) {
    emit CloseImage(int16_t(index));  // last: the handler may close this very tab
  }
}

// Polls until the pointer has left the box, then picks the picture by the tab's present state,
// which may have changed since the move.
void TabHeader::CloseTick() {
  // The hot close box went with its tab: nothing is hot any more.
  if (hoverCloseIndex_ > Highest()) {
    timClose_.stop();
    hoverCloseOn_ = false;
    return;
  }
  QWidget* under = probe_ ? probe_() : nullptr;
  if (under && under == tabs_[size_t(hoverCloseIndex_)].closeBox) return;
  timClose_.stop();
  hoverCloseOn_ = false;
  SetCloseBoxState(hoverCloseIndex_ == currentPanel_ ? CloseBoxState::ActivedNormal : CloseBoxState::NonActivedNormal,
                   hoverCloseIndex_);
}

void TabHeader::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());  // below the lines of a strip taller than usual
  PaintTabStripBackground(p, width(), height());
}

void TabHeader::resizeEvent(QResizeEvent*) { LayoutPanels(); }

}  // namespace controls
