/*
 * Builds a tab strip out of child labels: a picture and a caption for each tab, and a pop-up
 * button. Mouse events on captions and button arrive through eventFilter, which turns them into
 * tab changes, hover pictures and signals. DrawTabs sets the pictures, text colours and stacking
 * from the tab amount and the active tab. ReadProperties only stores those two numbers; showEvent
 * then runs SetTabAmount, which brings them into range and draws.
 */
#include "controls/cool_tabs.h"

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "controls/control_picture.h"
#include "controls/cool_tabs_faces.h"
#include "controls/property_bag.h"

namespace controls {

namespace {

const QColor kBackground(0xC0, 0xC0, 0xC0);
const QColor kInactiveCaption(0x4B, 0x4B, 0x4B);
const QColor kActiveCaption(0, 0, 0);
constexpr int kSeparatorY = 17;
constexpr int kPopUpTop = 3, kPopUpRightGap = 4;
// The captions fill the face between its top and bottom outline rows, so no line of
// the font is cut off.
constexpr int kCaptionLeft = 4, kCaptionTop = 1, kCaptionWidth = 49, kCaptionHeight = kCoolTabFaceHeight - 2;
// 9 points at 96 dots per inch.
constexpr int kCaptionPixelSize = 12, kSmallestCaptionPixelSize = 9;
// How often OnHoverTick checks whether the pointer is still on the button.
constexpr int kHoverIntervalMs = 100;

// Also the stored defaults: a property bag without captions yields these, so a change here alters
// what such a bag reads as.
const char* const kDefaultCaptions[3] = {"图层", "蒙版", "通道"};

// The caption face at 9 points, made smaller only where its lines would not fit the
// tab. Drawn without smoothing: the thin strokes of a Song face at this size would
// otherwise come out pale grey on the grey tab.
QFont CaptionFont() {
  QFont font(QStringLiteral("宋体"));
  font.setStyleStrategy(QFont::NoAntialias);
  font.setPixelSize(kCaptionPixelSize);
  // Shrinks from 12 pixels one at a time and stops at 9, even if the lines are still too high.
  while (QFontMetrics(font).height() > kCaptionHeight && font.pixelSize() > kSmallestCaptionPixelSize)
    font.setPixelSize(font.pixelSize() - 1);
  return font;
}

void SetTextColour(QLabel* label, const QColor& colour) {
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, colour);
  label->setPalette(pal);
}

}  // namespace

CoolTabs::CoolTabs(QWidget* parent) : QWidget(parent) {
  // Qt no longer clears the background, so paintEvent must fill the whole rectangle.
  setAttribute(Qt::WA_OpaquePaintEvent);
  const QFont captionFont = CaptionFont();
  for (int i = 0; i < 3; ++i) {
    faces_[i] = new QLabel(this);
    faces_[i]->move(i * kCoolTabPitch, 0);
    faces_[i]->setPixmap(QPixmap::fromImage(CoolTabInactiveFace()));
    faces_[i]->resize(faces_[i]->pixmap().size());

    captions_[i] = new QLabel(QString::fromUtf8(kDefaultCaptions[i]), this);
    captions_[i]->setGeometry(kCaptionLeft + i * kCoolTabPitch, kCaptionTop, kCaptionWidth, kCaptionHeight);
    captions_[i]->setAlignment(Qt::AlignCenter);
    captions_[i]->setFont(captionFont);
    SetTextColour(captions_[i], kInactiveCaption);
    captions_[i]->installEventFilter(this);
  }

  popUpNormal_ = PictureFromResource("ToolBox", "PopupNormal");
  popUpMouseOver_ = PictureFromResource("ToolBox", "PopupMouseOver");
  popUp_ = new QLabel(this);
  popUp_->setPixmap(popUpNormal_);
  popUp_->resize(popUpNormal_.size());
  // Without tracking, moves arrive only while a button is held, and hovering would go unnoticed.
  popUp_->setMouseTracking(true);
  popUp_->installEventFilter(this);
  PlacePopUp();

  hoverTimer_.setInterval(kHoverIntervalMs);
  hoverTimer_.setObjectName(QStringLiteral("HoverTimer"));
  connect(&hoverTimer_, &QTimer::timeout, this, [this] { OnHoverTick(); });
}

QString CoolTabs::TabOneCaption() const { return captions_[0]->text(); }
QString CoolTabs::TabTwoCaption() const { return captions_[1]->text(); }
QString CoolTabs::TabThreeCaption() const { return captions_[2]->text(); }
void CoolTabs::SetTabOneCaption(const QString& v) { SetCaption(0, v, "TabOneCaption"); }
void CoolTabs::SetTabTwoCaption(const QString& v) { SetCaption(1, v, "TabTwoCaption"); }
void CoolTabs::SetTabThreeCaption(const QString& v) { SetCaption(2, v, "TabThreeCaption"); }

// storedName must be the key that ReadProperties and WriteProperties use for this caption.
void CoolTabs::SetCaption(int i, const QString& v, const char* storedName) {
  captions_[i]->setText(v);
  emit PropertyChanged(QString::fromLatin1(storedName));
}

// An amount above 3 is ignored, one below 1 becomes 1. The active tab is pulled back to the last
// visible one: going from 3 tabs to 2 with tab 2 active makes tab 1 active.
void CoolTabs::SetTabAmount(int16_t n) {
  if (n > 3) return;
  // Fewer than one tab would leave no tab to be active.
  if (n < 1) n = 1;
  tabAmount_ = n;
  for (int i = 0; i < 3; ++i) {
    faces_[i]->setVisible(i < n);
    captions_[i]->setVisible(i < n);
  }
  if (activeTab_ > n - 1) activeTab_ = int16_t(n - 1);
  if (activeTab_ < 0) activeTab_ = 0;
  DrawTabs(activeTab_);
  emit PropertyChanged(QStringLiteral("TabAmount"));
}

// Emits PropertyChanged but not TabClick, so a host that sets the tab itself gets no click.
void CoolTabs::SetActiveTab(int16_t v) {
  if (v == activeTab_) return;
  // Only a visible tab can be active.
  if (v < 0 || v >= tabAmount_) return;
  activeTab_ = v;
  DrawTabs(activeTab_);
  emit PropertyChanged(QStringLiteral("ActiveTab"));
}

void CoolTabs::ReadProperties(const PropertyBag& bag) {
  static const char* const names[3] = {"TabOneCaption", "TabTwoCaption", "TabThreeCaption"};
  for (int i = 0; i < 3; ++i) {
    // Set directly on the label, not through SetCaption, so loading emits no PropertyChanged.
    captions_[i]->setText(
        bag.ReadProperty(QString::fromLatin1(names[i]), QString::fromUtf8(kDefaultCaptions[i])).toString());
  }
  // More tabs than there are is no amount; it stays at the default.
  const int amount = bag.ReadProperty(QStringLiteral("TabAmount"), 3).toInt();
  // Capped before narrowing to 16 bits. Values below 1, like an active tab out of range, stay as
  // read until SetTabAmount corrects them.
  tabAmount_ = int16_t(amount <= 3 ? amount : 3);
  activeTab_ = int16_t(bag.ReadProperty(QStringLiteral("ActiveTab"), 0).toInt());
}

// The defaults must equal those in ReadProperties, so that a value left at its default reads back
// the same.
void CoolTabs::WriteProperties(PropertyBag& bag) const {
  bag.WriteProperty(QStringLiteral("TabOneCaption"), TabOneCaption(), QString::fromUtf8(kDefaultCaptions[0]));
  bag.WriteProperty(QStringLiteral("TabTwoCaption"), TabTwoCaption(), QString::fromUtf8(kDefaultCaptions[1]));
  bag.WriteProperty(QStringLiteral("TabThreeCaption"), TabThreeCaption(), QString::fromUtf8(kDefaultCaptions[2]));
  bag.WriteProperty(QStringLiteral("TabAmount"), int(tabAmount_), 3);
  bag.WriteProperty(QStringLiteral("ActiveTab"), int(activeTab_), 0);
}

void CoolTabs::DrawTabs(int16_t active) {
  const QPixmap inactive = QPixmap::fromImage(CoolTabInactiveFace());
  // Later tabs overlap earlier ones; the active one comes to the front of all.
  for (int i = 0; i < tabAmount_ && i < 3; ++i) {
    faces_[i]->setPixmap(inactive);
    faces_[i]->resize(inactive.size());
    // Each face is raised before its own caption; the other order would cover the text.
    faces_[i]->raise();
    SetTextColour(captions_[i], kInactiveCaption);
    captions_[i]->raise();
  }
  if (active < 0 || active >= tabAmount_) return;
  // The last tab has no neighbour on its right and takes its own face: of three tabs, tab 2 uses
  // it, tabs 0 and 1 the other.
  const QPixmap face = QPixmap::fromImage(active == tabAmount_ - 1 ? CoolTabActiveLastFace() : CoolTabActiveWithNextFace());
  faces_[active]->setPixmap(face);
  // The label is fitted to the new face, whose size may differ from the inactive one.
  faces_[active]->resize(face.size());
  faces_[active]->raise();
  captions_[active]->raise();
  SetTextColour(captions_[active], kActiveCaption);
}

// A strip 200 wide with a 16-pixel button puts it at x = 200 - 16 - 4 = 180.
void CoolTabs::PlacePopUp() { popUp_->move(width() - popUp_->width() - kPopUpRightGap, kPopUpTop); }

void CoolTabs::OnCaptionClick(int i) {
  if (i == activeTab_) return;
  DrawTabs(int16_t(i));
  // Comes before TabClick, so a host handling that signal already reads the new tab from
  // ActiveTab().
  SetActiveTab(int16_t(i));
  emit TabClick(int16_t(i));
}

// Runs while the hover picture is shown. As long as the probe reports the button under the pointer
// nothing changes; otherwise, or with no probe set, the timer stops and the normal picture
// returns.
void CoolTabs::OnHoverTick() {
  if (probe_ && probe_() == popUp_) return;
  hoverTimer_.stop();
  hot_ = false;
  popUp_->setPixmap(popUpNormal_);
}

bool CoolTabs::eventFilter(QObject* watched, QEvent* e) {
  const auto type = e->type();
  if (watched == popUp_) {
    if (type == QEvent::MouseMove) {
      auto* m = static_cast<QMouseEvent*>(e);
      // hot_ lets only the first move of a hover start the timer; later moves would restart it and
      // put off the check.
      if (!hot_ && m->buttons() != Qt::LeftButton) {
        hot_ = true;
        hoverTimer_.start();
        popUp_->setPixmap(popUpMouseOver_);
      }
      return true;
    }
    // Qt sends a double-click event in place of the second press, so both count; otherwise a quick
    // second click would be lost. The signal goes out on the press, not the release.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
      popUp_->setPixmap(popUpMouseOver_);
      emit PopUpClick(activeTab_);
      return true;
    }
    if (type == QEvent::MouseButtonRelease) {
      popUp_->setPixmap(popUpNormal_);
      // Lets the next move over the button show the hover picture again.
      hot_ = false;
      return true;
    }
    return false;
  }
  for (int i = 0; i < 3; ++i) {
    if (watched != captions_[i]) continue;
    // Events of other kinds come here too, so m may be read only after the type test.
    auto* m = static_cast<QMouseEvent*>(e);
    if (type == QEvent::MouseButtonPress && m->button() == Qt::LeftButton) {
      pressedCaption_ = i;
      return true;
    }
    if (type == QEvent::MouseButtonRelease && m->button() == Qt::LeftButton) {
      // Qt delivers the release to the label that was pressed, even when the pointer has left it.
      // The rectangle test makes dragging off a caption cancel the click.
      const bool click = pressedCaption_ == i && captions_[i]->rect().contains(m->position().toPoint());
      pressedCaption_ = -1;
      if (click) OnCaptionClick(i);
      return true;
    }
    return false;
  }
  return QWidget::eventFilter(watched, e);
}

void CoolTabs::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), kBackground);
  p.fillRect(0, kSeparatorY, width(), 1, Qt::white);
}

void CoolTabs::resizeEvent(QResizeEvent*) {
  PlacePopUp();
  update();
}

// Applies the numbers stored by ReadProperties; each show therefore also emits PropertyChanged for
// TabAmount.
void CoolTabs::showEvent(QShowEvent*) { SetTabAmount(tabAmount_); }

}  // namespace controls
