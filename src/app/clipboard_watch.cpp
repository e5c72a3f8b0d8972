/*
 * Keeps the answer to whether the clipboard holds a picture, renewing it on each change signal.
 */
#include "app/clipboard_watch.h"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/clipboard.h"

ClipboardWatch::ClipboardWatch(QObject* parent) : QObject(parent) {
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    connect(clipboard, &QClipboard::dataChanged, this, [this] { Refresh(); });
  // The signal reports only later changes, so the present content is asked for once.
  Refresh();
}

bool ClipboardWatch::Refresh() {
  holdsPicture_ = platform::Clipboard::HoldsPicture();
  return holdsPicture_;
}
