/*
 * Puts a line edit under the control of its owning box. A key goes to the owner first and to
 * QLineEdit only when the owner declines it. A paste is sent as a message to the edit's own
 * window, so a hook there can act before the default handler inserts the text. Focus changes are
 * reported after Qt's own handling, and a detached owner hears nothing more.
 */
#include "controls/text_box_edit.h"

#include <memory>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>

#include "controls/text_box.h"

namespace controls {

TextBoxEdit::TextBoxEdit(TextBox* owner) : Hooked<QLineEdit>(owner), owner_(owner) {
  setAcceptDrops(false);
  // The platform default of a paste request: insert the clipboard's text, unless locked.
  platform::SetDefaultHandler(Handle(), [this](uint32_t msg, platform::WPARAM, platform::LPARAM, platform::LRESULT& r) {
    if (msg != platform::WM_PASTE) return false;
    // paste() inserts the text without passing keyPressEvent, so a check of the clipboard has to
    // come before this handler.
    if (!isReadOnly()) paste();
    r = 0;
    return true;
  });
}

void TextBoxEdit::SendPaste() { platform::SendMessage(Handle(), platform::WM_PASTE, 0, 0); }

void TextBoxEdit::keyPressEvent(QKeyEvent* event) {
  if (owner_ && owner_->HandleKeyPress(event)) return;
  QLineEdit::keyPressEvent(event);
}

void TextBoxEdit::contextMenuEvent(QContextMenuEvent* event) {
  std::unique_ptr<QMenu> menu(createStandardContextMenu());
  for (QAction* action : menu->actions()) {
    if (action->objectName() != QLatin1String("edit-paste")) continue;
    // Qt has wired this action straight to its own paste; with that link left, the text would also
    // go in without a message.
    disconnect(action, &QAction::triggered, nullptr, nullptr);
    connect(action, &QAction::triggered, this, &TextBoxEdit::SendPaste);
  }
  menu->exec(event->globalPos());
}

void TextBoxEdit::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton) {
    event->accept();
    return;
  }
  QLineEdit::mousePressEvent(event);
}

void TextBoxEdit::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton) {
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void TextBoxEdit::ShowSelection(bool shown) {
  QPalette pal = palette();
  // Hiding only paints the selection in the field's plain colours, so the real ones have to come
  // back from the application's palette.
  const QPalette standard = QApplication::palette(this);
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
    pal.setColor(g, QPalette::Highlight, shown ? standard.color(g, QPalette::Highlight) : pal.color(g, QPalette::Base));
    pal.setColor(g, QPalette::HighlightedText,
                 shown ? standard.color(g, QPalette::HighlightedText) : pal.color(g, QPalette::Text));
  }
  setPalette(pal);
}

void TextBoxEdit::focusInEvent(QFocusEvent* event) {
  ShowSelection(true);
  QLineEdit::focusInEvent(event);
  if (owner_) owner_->OnEditFocusIn();
}

void TextBoxEdit::focusOutEvent(QFocusEvent* event) {
  // The edit's own handling drops the selection; the range check selects afterwards.
  QLineEdit::focusOutEvent(event);
  ShowSelection(false);
  if (owner_) owner_->OnEditFocusOut(event->reason());
}

}  // namespace controls
