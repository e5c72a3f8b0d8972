#pragma once
#include <QColor>
#include <QDialog>
#include <QPalette>
#include <QString>

// The look the editor's option dialogs share: a fixed modal window with a caption and a
// close box only, on the dialog colour.
inline void MakeFixedDialog(QDialog& dialog, const QString& caption, QSize client) {
  dialog.setWindowTitle(caption);
  dialog.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                        Qt::WindowCloseButtonHint);
  dialog.setModal(true);
  dialog.setAutoFillBackground(true);
  QPalette pal = dialog.palette();
  pal.setColor(QPalette::Window, QColor(0xEC, 0xE9, 0xD8));
  dialog.setPalette(pal);
  dialog.setFixedSize(client);
}
