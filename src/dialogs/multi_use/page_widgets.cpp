/*
 * Creates the labels, boxes, lists and buttons of a dialog page as children of the given panel,
 * which deletes them along with itself. Number boxes and lists also look back for a label to
 * serve, so a label has to be made before its control. Check boxes and options carry their own
 * caption and skip that step.
 */
#include "dialogs/multi_use/page_widgets.h"

#include <QCheckBox>
#include <QFrame>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "controls/combo_item_info.h"
#include "controls/text_box.h"
#include "controls/xp_combox.h"

namespace multi_use {

namespace {

// The control just made takes the focus for the last label above it that has an access
// key and no control yet, so the key reaches it and the label shows the key underlined.
void TakeLabel(QWidget* panel, QWidget* target) {
  // The labels come back in the order they were created, so the last one is the newest; labels
  // nested inside other controls are left out.
  const QList<QLabel*> labels = panel->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
  if (labels.isEmpty()) return;
  QLabel* last = labels.back();
  if (last->text().contains(QLatin1Char('&')) && !last->buddy()) last->setBuddy(target);
}

}  // namespace

void MakeGroup(QWidget* panel, const QString& title, const QRect& outline) {
  auto* frame = new QFrame(panel);
  frame->setGeometry(outline);
  frame->setStyleSheet(QStringLiteral("QFrame { border: 1px solid %1; background: transparent; }")
                           .arg(kGroupLineColor.name()));
  // Lowered beneath its siblings so that the frame does not cover controls made before it.
  frame->lower();
  auto* label = new QLabel(title, panel);
  label->setAutoFillBackground(true);
  QPalette pal = label->palette();
  pal.setColor(QPalette::Window, kBackColor);
  label->setPalette(pal);
  label->adjustSize();
  // The filled label hides the line behind the title, and its middle sits on the top edge: an
  // outline at y 20 and a label 14 high put it at y 13.
  label->move(outline.left() + 8, outline.top() - label->height() / 2);
}

QLabel* MakeLabel(QWidget* panel, const QString& caption, const QRect& place) {
  auto* label = new QLabel(caption, panel);
  label->setGeometry(place);
  return label;
}

controls::TextBox* MakeNumberBox(QWidget* panel, const QRect& place, double min, double max, int32_t maxLength) {
  auto* box = new controls::TextBox(panel);
  box->SetTextStyle(controls::TextBoxTextStyle::UnsignedInteger);
  box->SetMin(min);
  box->SetMax(max);
  box->SetMaxLength(maxLength);
  box->setGeometry(place);
  TakeLabel(panel, box->EditWindow());
  return box;
}

controls::XpCombox* MakeList(QWidget* panel, const QRect& place, std::initializer_list<const char*> items) {
  auto* list = new controls::XpCombox(panel);
  list->SetFont(controls::XpCombox::HostFont());
  list->setGeometry(place);
  list->CreateCombox();
  TakeLabel(panel, list->ListWindow());
  for (const char* item : items) {
    if (*item == '\0') list->AddItem(QString(), 0, std::nullopt, 0, 0xFFFFFF, -1);
    else list->AddItem(QString::fromUtf8(item));
  }
  return list;
}

QCheckBox* MakeCheck(QWidget* panel, const QString& caption, const QRect& place) {
  auto* box = new QCheckBox(caption, panel);
  box->setGeometry(place);
  return box;
}

QRadioButton* MakeOption(QWidget* panel, const QString& caption, const QRect& place) {
  auto* option = new QRadioButton(caption, panel);
  option->setGeometry(place);
  return option;
}

void SetRowEnabled(controls::XpCombox& list, int32_t row, bool enabled) {
  // The colours and the extra data are read back and handed in again, because the same call sets
  // them along with the enabled flag. A row without info is left alone.
  const controls::ComboItemInfo* info = list.ItemInfo(row);
  if (!info) return;
  list.SetItemInfo(row, 0, std::nullopt, info->ForeColor, info->BackColor, info->ExtraData, enabled);
}


}  // namespace multi_use
