/*
 * Shows message box requests as modal Qt windows and reports which button ended them. The
 * installed presenter builds one dialog for each request. The dialog turns the style bits into an
 * icon, buttons, a default and an escape id, and closes through done() with a button id, so that
 * exec() returns that id directly. Typed access keys click the matching button and take the same
 * path. If exec() returns an id that no button has, the presenter answers with the escape or
 * default id instead.
 */
#include "platform/ui/message_box_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace platform {

namespace {

// Used when no call has stored a caption for a button the style shows.
const char* FallbackCaption(int32_t id) {
  // Indexed by button id; slot 0 only fills the place before the first id.
  static const char* const texts[] = {"", "确定", "取消", "终止", "重试", "忽略", "是", "否"};
  return id >= 1 && id <= 7 ? texts[id] : "";
}

// The returned pixmap means something only when `has` comes back true.
QStyle::StandardPixmap IconOfStyle(int32_t style, int32_t ownIcon, bool& has) {
  has = true;
  // The own icons carry the marks their sounds name.
  if (style & MessageBox::StyleUserIcon) {
    switch (ownIcon) {
      case 102: return QStyle::SP_MessageBoxCritical;
      case 103: return QStyle::SP_MessageBoxWarning;
      case 104: return QStyle::SP_MessageBoxInformation;
      default: has = false; return QStyle::SP_MessageBoxInformation;
    }
  }
  // The icon is one value within these bits, not a set of flags: style 0x34 masks to 0x30 and
  // gives the warning, not the critical and question icons together.
  switch (style & 0x70) {
    case 0x10: return QStyle::SP_MessageBoxCritical;
    case 0x20: return QStyle::SP_MessageBoxQuestion;
    case 0x30: return QStyle::SP_MessageBoxWarning;
    case 0x40: return QStyle::SP_MessageBoxInformation;
    default: has = false; return QStyle::SP_MessageBoxInformation;
  }
}

// Long messages wrap at about half the screen, as platform boxes do.
int MaxTextWidth(const QWidget* w) {
  const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  const int width = screen ? screen->availableGeometry().width() : 1024;
  // A 1920-wide screen allows 960 pixels; a 600-wide one would give 300 and is raised to 320.
  return std::max(320, width / 2);
}

// The access key a caption marks with "&" ("否(&N)": N), upper case; null without one
// ("&&" is a plain "&").
QChar AccessKeyOf(const QString& caption) {
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    if (caption[i + 1] != u'&') return caption[i + 1].toUpper();
    // Steps over the second "&" of a pair, so that it cannot start a mark: "A&&B(&N)" yields N,
    // not B.
    ++i;
  }
  return {};
}

}  // namespace

MessageBoxDialog::MessageBoxDialog(const MessageBox::Request& request, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setWindowTitle(QString::fromStdString(request.Title));
  setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 9));
  setModal(true);
  const int32_t bits = request.Style;

  auto* outer = new QVBoxLayout(this);
  // The window follows the layout's size, so the user cannot resize it.
  outer->setSizeConstraint(QLayout::SetFixedSize);
  outer->setContentsMargins(12, 12, 12, 10);
  outer->setSpacing(12);

  auto* top = new QHBoxLayout;
  top->setSpacing(14);
  bool hasIcon = false;
  const QStyle::StandardPixmap pixmap = IconOfStyle(bits, request.IconId, hasIcon);
  if (hasIcon) {
    const int size = this->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    auto* icon = new QLabel;
    icon->setObjectName(QStringLiteral("icon"));
    icon->setPixmap(this->style()->standardIcon(pixmap, nullptr, this).pixmap(size, size));
    icon->setFixedSize(size, size);
    top->addWidget(icon, 0, Qt::AlignTop);
  }
  const QString text = QString::fromStdString(request.Prompt);
  auto* label = new QLabel;
  label->setObjectName(QStringLiteral("text"));
  label->setTextFormat(Qt::PlainText);  // file names may hold '<' and '&'
  label->setText(text);
  const QFontMetrics fm(font());
  const int maxWidth = MaxTextWidth(this);
  // The rectangle is tall enough that its width alone governs the wrapping. font() is the dialog
  // font set above, so that call has to stay before this measurement.
  const QRect needed = fm.boundingRect(QRect(0, 0, maxWidth, 100000), Qt::TextWordWrap | Qt::TextExpandTabs, text);
  label->setWordWrap(true);
  // An empty prompt still gets a label one pixel wide and one line high.
  label->setFixedSize(std::max(needed.width(), 1), std::max(needed.height(), fm.height()));
  top->addWidget(label, 1, Qt::AlignVCenter);
  outer->addLayout(top);

  if (!request.CheckText.empty()) {
    checkBox_ = new QCheckBox(QString::fromStdString(request.CheckText));
    outer->addWidget(checkBox_, 0, Qt::AlignLeft);
  }

  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  row->addStretch(1);
  const std::vector<int32_t> ids = MessageBox::ButtonIdsOfStyle(bits);
  defaultId_ = MessageBox::DefaultButtonOfStyle(bits);
  for (int32_t id : ids) {
    // Captions are looked up by button id, not by position in the row, so the array needs a slot
    // for each id the style yields.
    const std::string& caption = request.ButtonCaptions[size_t(id)];
    auto* button = new QPushButton(QString::fromStdString(caption.empty() ? FallbackCaption(id) : caption));
    button->setMinimumSize(75, 23);
    button->setProperty("buttonId", id);
    connect(button, &QPushButton::clicked, this, [this, id] { done(id); });
    row->addWidget(button);
    buttons_.emplace_back(id, button);
    if (id == defaultId_) {
      button->setDefault(true);
      button->setFocus();
    }
  }
  row->addStretch(1);
  outer->addLayout(row);

  // Cancel answers Esc wherever it is shown, and a lone OK does so too. For other sets, such as
  // Yes and No, the id is left alone and reject() finds nothing to answer with.
  for (int32_t id : ids)
    if (id == MessageBox::IdCancel) escapeId_ = id;
  if (ids.size() == 1 && ids.front() == MessageBox::IdOk) escapeId_ = MessageBox::IdOk;
}

bool MessageBoxDialog::Checked() const { return checkBox_ && checkBox_->isChecked(); }

void MessageBoxDialog::keyPressEvent(QKeyEvent* event) {
  // Shift is left out of the mask, so "n" and "N" both reach a button marked N without Alt being
  // held.
  const Qt::KeyboardModifiers held = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  const QString typed = event->text();
  if (held == Qt::NoModifier && typed.size() == 1 && typed[0].isLetterOrNumber()) {
    const QChar key = typed[0].toUpper();
    for (const auto& [id, button] : buttons_) {
      // A caption without a mark gives a null character, which equals no letter or digit. On a
      // shared key the first enabled button wins, and buttons come before the check box.
      if (AccessKeyOf(button->text()) != key || !button->isEnabled()) continue;
      event->accept();
      button->click();
      return;
    }
    if (checkBox_ && checkBox_->isEnabled() && AccessKeyOf(checkBox_->text()) == key) {
      event->accept();
      checkBox_->setFocus(Qt::ShortcutFocusReason);
      checkBox_->toggle();
      return;
    }
  }
  // Everything else goes to QDialog, which presses the default button on Enter and calls reject()
  // on Esc.
  QDialog::keyPressEvent(event);
}

// Esc and closing the window both arrive here through QDialog. Without an escape id nothing
// happens and the box stays open until a button is chosen.
void MessageBoxDialog::reject() {
  if (escapeId_ != 0) done(escapeId_);
}

namespace {

class DialogPresenter : public MessageBox::Presenter {
 public:
  MessageBox::Reply Show(const MessageBox::Request& request) override {
    // Windows need a widget application; anywhere else the box answers as if unseen.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
      return {MessageBox::DefaultButtonOfStyle(request.Style), false};
    const QPointer<QWidget> owner = QApplication::activeWindow();
    MessageBoxDialog dialog(request, owner);
    int32_t id = dialog.exec();
    // Activation goes back to the window the box came over, as the platform hands it back;
    // without a window manager nothing else would, and its next focus change would not
    // count as the user leaving a box.
    if (owner && owner->isVisible()) owner->activateWindow();
    bool known = false;
    // A result of 0 on a Yes and No box matches no button and there is no escape id, so the
    // default button's id is returned.
    for (const auto& [buttonId, button] : dialog.Buttons()) known = known || buttonId == id;
    // Closed by other means (the application quitting): answer as Esc would.
    if (!known) id = dialog.EscapeId() != 0 ? dialog.EscapeId() : dialog.DefaultId();
    return {id, dialog.Checked()};
  }
};

}  // namespace

void InstallMessageBoxDialog() {
  // Static because SetPresenter is given its address, which must stay valid after this function
  // returns. Calling again installs the same object.
  static DialogPresenter presenter;
  MessageBox::SetPresenter(&presenter);
}

}  // namespace platform
