// Every dialog a menu item opens ("…" items), opened from the real main window on the
// document kind it needs, looked at as a user sees it: controls inside the client area and
// apart from each other, texts that fit their widgets, no caption showing a literal "&",
// the face colour the dialog's design gives, and Tab reaching every enabled control.
// With TL_DIALOG_SHOTS=FOLDER each dialog is also written as FOLDER/<menu path>.png, with
// an index.html of them all (scripts/dialog-shots).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "app/main_menu_items.h"
#include "dialogs/frm_save.h"
#include "formats/image_format.h"
#include "controls/form_colors.h"
#include "controls/slider.h"
#include "controls/text_box.h"
#include "controls/xp_combox.h"
#include "support/recording_message_box.h"
#include "support/window/real_window.h"
#include "view/canvas.h"

namespace {

// ---- what a control is ----

bool IsControl(const QWidget* w) {
  if (w->objectName() == QLatin1String("FocusMark")) return false;
  // The parts of composite controls are checked as their control.
  for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
    if (qobject_cast<const QComboBox*>(p) || qobject_cast<const controls::TextBox*>(p) ||
        qobject_cast<const controls::XpCombox*>(p))
      return false;
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w) ||
         qobject_cast<const QComboBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
         qobject_cast<const controls::TextBox*>(w) || qobject_cast<const controls::XpCombox*>(w) ||
         qobject_cast<const controls::Slider*>(w);
}

QRect PlacedIn(const QWidget& dialog, const QWidget* w) { return QRect(w->mapTo(&dialog, QPoint(0, 0)), w->size()); }

// The text as drawn: access-key marks out, "&&" as one "&".
QString Shown(QString text) {
  text.replace(QLatin1String("&&"), QString(QChar(1)));
  text.remove(QLatin1Char('&'));
  text.replace(QChar(1), QLatin1Char('&'));
  return text;
}

bool HasAccessMark(const QString& text) {
  QString t = text;
  t.replace(QLatin1String("&&"), QString());
  return t.contains(QLatin1Char('&'));
}

// The room a button's text has: its width less the indicator of a check or option box.
int TextRoom(const QAbstractButton* b) {
  if (qobject_cast<const QPushButton*>(b)) return b->width() - 4;
  const QStyle* s = b->style();
  const bool radio = qobject_cast<const QRadioButton*>(b) != nullptr;
  const int indicator = s->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, nullptr, b);
  const int spacing = s->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, nullptr, b);
  return b->width() - indicator - spacing;
}

std::string Name(const QWidget* w) {
  const QString text = qobject_cast<const QLabel*>(w)           ? static_cast<const QLabel*>(w)->text()
                       : qobject_cast<const QAbstractButton*>(w) ? static_cast<const QAbstractButton*>(w)->text()
                                                                 : w->objectName();
  return std::string(w->metaObject()->className()) + " \"" + text.toStdString() + "\"";
}

// The dialogs whose design gives them the window face (&H00D8E9EC&).
const std::set<std::string> kOnTheFace = {"FrmPreViewFilters", "FrmNoPreviewFilter", "FrmBlackAndWhite", "FrmNewImage",
                                          "FrmMultiUse",       "FrmSelection",       "FrmPrint"};

// Qt's own dialogs (file, colour, font choice) are laid out by Qt.
bool OwnDialog(const QWidget* d) {
  return !qobject_cast<const QFileDialog*>(d) && !qobject_cast<const QColorDialog*>(d) &&
         !qobject_cast<const QFontDialog*>(d);
}

struct Checked {
  int Dialogs = 0;
  std::vector<std::string> Shots;  // file names, in order
};

// The widgets Tab visits, starting where the focus is, once round.
std::vector<QWidget*> TabRound(QWidget& dialog) {
  std::vector<QWidget*> seen;
  dialog.activateWindow();
  QApplication::setActiveWindow(&dialog);
  QApplication::processEvents();
  QWidget* first = QApplication::focusWidget();
  if (!first || first->window() != &dialog) {
    for (QWidget* w = dialog.nextInFocusChain(); w && w != &dialog; w = w->nextInFocusChain())
      if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
        w->setFocus(Qt::TabFocusReason);
        break;
      }
    QApplication::processEvents();
    first = QApplication::focusWidget();
  }
  for (int i = 0; i < 120 && first; ++i) {
    QWidget* now = QApplication::focusWidget();
    if (!now || (i > 0 && now == first)) break;
    if (std::find(seen.begin(), seen.end(), now) != seen.end()) break;
    seen.push_back(now);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(now, &tab);
    QApplication::processEvents();
  }
  return seen;
}

void CheckDialog(QWidget& d, const std::string& path) {
  SCOPED_TRACE(path + " (" + d.metaObject()->className() + ")");
  const QRect client = d.rect();
  // A control left wholly beyond the edges (the list panels of the filter dialog wait
  // there until a filter moves them in) is not seen and takes no Tab stop.
  std::vector<QWidget*> controls;
  for (QWidget* w : d.findChildren<QWidget*>())
    if (w->isVisibleTo(&d) && IsControl(w) && PlacedIn(d, w).intersects(client)) controls.push_back(w);

  for (QWidget* w : controls) {
    const QRect r = PlacedIn(d, w);
    EXPECT_TRUE(client.contains(r)) << Name(w) << " at " << r.x() << "," << r.y() << " " << r.width() << "x"
                                    << r.height() << " outside " << client.width() << "x" << client.height();
    if (auto* l = qobject_cast<QLabel*>(w); l && !l->wordWrap() && l->pixmap().isNull() && !l->text().isEmpty() &&
                                            l->textFormat() != Qt::RichText) {
      if (l->buddy() == nullptr) {
        EXPECT_FALSE(HasAccessMark(l->text())) << Name(w) << " shows a literal &";
      }
      const QString shown = l->buddy() ? Shown(l->text()) : l->text();
      EXPECT_LE(l->fontMetrics().horizontalAdvance(shown), l->width()) << Name(w) << " is cut";
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty()) {
      EXPECT_LE(b->fontMetrics().horizontalAdvance(Shown(b->text())), TextRoom(b)) << Name(w) << " is cut";
    }
  }
  for (QGroupBox* g : d.findChildren<QGroupBox*>()) {
    if (!g->isVisibleTo(&d)) continue;
    EXPECT_LE(g->fontMetrics().horizontalAdvance(Shown(g->title())) + 16, g->width()) << "frame " << g->title().toStdString();
  }

  // Controls side by side in one container never cover each other.
  for (size_t i = 0; i < controls.size(); ++i)
    for (size_t j = i + 1; j < controls.size(); ++j) {
      QWidget *a = controls[i], *b = controls[j];
      if (a->parentWidget() != b->parentWidget()) continue;
      // A label without text is a picture: what lies on it is drawn over it by design.
      auto picture = [](QWidget* w) { auto* l = qobject_cast<QLabel*>(w); return l && l->text().isEmpty(); };
      if (picture(a) || picture(b)) continue;
      // A label's trailing blanks (a caption padded over a frame line) cover nothing.
      auto inked = [](QWidget* w) {
        auto* l = qobject_cast<QLabel*>(w);
        if (!l || l->alignment() & (Qt::AlignRight | Qt::AlignHCenter)) return w->geometry();
        const QString text = l->buddy() ? Shown(l->text()) : l->text();
        QRect r = w->geometry();
        r.setWidth(std::min(r.width(), l->fontMetrics().horizontalAdvance(text.trimmed()) + 1));
        return r;
      };
      const QRect overlap = inked(a).intersected(inked(b));
      EXPECT_TRUE(overlap.isEmpty()) << Name(a) << " and " << Name(b) << " overlap by " << overlap.width() << "x"
                                     << overlap.height();
    }

  // The face: a pixel of the dialog's own ground, where no child lies.
  if (kOnTheFace.count(d.metaObject()->className())) {
    const QImage shot = d.grab().toImage();
    QPoint ground(-1, -1);
    for (int y = 2; y < d.height() - 2 && ground.x() < 0; y += 3)
      for (int x = 2; x < d.width() - 2; x += 3)
        if (!d.childAt(x, y)) {
          ground = QPoint(x, y);
          break;
        }
    if (ground.x() >= 0) {
      EXPECT_EQ(shot.pixelColor(ground), controls::FormBackColor()) << "at " << ground.x() << "," << ground.y();
    }
  }

  // Tab reaches every enabled control that takes the focus. A control the dialog
  // enables while the round runs (a device search that ends meanwhile) is judged only
  // when it was enabled as the round began.
  const auto focusTarget = [](QWidget* w) -> QWidget* {
    QWidget* target = w->focusProxy() ? w->focusProxy() : w;
    if (auto* list = qobject_cast<controls::XpCombox*>(w)) {
      if (!list->Enabled()) return nullptr;
      if (QComboBox* inner = w->findChild<QComboBox*>()) target = inner;
    }
    return target;
  };
  std::vector<QWidget*> enabledBefore;
  for (QWidget* w : controls)
    if (QWidget* target = focusTarget(w); target && target->isEnabled()) enabledBefore.push_back(target);
  const std::vector<QWidget*> round = TabRound(d);
  for (QWidget* w : controls) {
    QWidget* target = focusTarget(w);
    if (!target || std::find(enabledBefore.begin(), enabledBefore.end(), target) == enabledBefore.end()) continue;
    if (!target->isEnabled() || !(target->focusPolicy() & Qt::TabFocus) || !target->isVisibleTo(&d)) continue;
    if (qobject_cast<QRadioButton*>(target) && !static_cast<QRadioButton*>(target)->isChecked()) continue;  // arrows
    EXPECT_NE(std::find(round.begin(), round.end(), target), round.end()) << Name(w) << " is never reached by Tab";
  }
}

// ---- the walk over the menus ----

struct Entry {
  std::string Array;
  int16_t Index;
  std::string Path;
};

std::string Plain(std::string caption) {
  if (const size_t tab = caption.find('\t'); tab != std::string::npos) caption.resize(tab);
  std::string out;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '(' && i + 3 < caption.size() && caption[i + 1] == '&' && caption[i + 3] == ')') {
      i += 3;
      continue;
    }
    if (caption[i] == '&' || caption[i] == '/' || caption[i] == ' ') continue;
    out += caption[i];
  }
  while (out.size() >= 3 && out.compare(out.size() - 3, 3, "...") == 0) out.resize(out.size() - 3);
  return out;
}

void Walk(const MainMenuItems::Menu& menu, const std::string& prefix, std::vector<Entry>& out) {
  for (const MainMenuItems::Item& item : menu.Items) {
    if (item.Hidden || std::string(item.Caption) == "-") continue;
    const std::string path = prefix + "-" + Plain(item.Caption);
    if (item.Submenu) {
      for (const MainMenuItems::Menu& sub : MainMenuItems::Submenus())
        if (std::string(sub.Name) == item.Submenu) Walk(sub, path, out);
      continue;
    }
    if (std::string(item.Caption).find("...") == std::string::npos) continue;
    out.push_back({item.Array, item.Index, path});
  }
}

std::vector<Entry> DialogItems() {
  std::vector<Entry> out;
  for (const MainMenuItems::Menu& m : MainMenuItems::TopLevelMenus()) Walk(m, Plain(m.Caption), out);
  return out;
}

// Runs the item; the dialog it opens is checked (and shot), then closed.
bool OpenAndCheck(test::RealWindow& w, const Entry& e, const std::string& shots, Checked& checked) {
  QWidget* main = &w.Window();
  bool seen = false;
  auto look = [&](QWidget& d) {
    if (seen) return;
    seen = true;
    test::RealWindow::Settle();
    if (OwnDialog(&d)) CheckDialog(d, e.Path);
    ++checked.Dialogs;
    if (!shots.empty()) {
      const std::string file = e.Path + ".png";
      d.grab().save(QString::fromStdString(shots + "/" + file));
      checked.Shots.push_back(file);
    }
  };
  QTimer timer;
  timer.setInterval(5);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!d || !d->isVisible()) return;
    look(*d);
    d->reject();
  });
  timer.start();
  const std::set<QWidget*> before = [] {
    std::set<QWidget*> s;
    for (QWidget* t : QApplication::topLevelWidgets())
      if (t->isVisible()) s.insert(t);
    return s;
  }();
  const bool ran = w.Trigger(e.Array, e.Index);
  timer.stop();
  // A window shown without a loop of its own.
  for (QWidget* t : QApplication::topLevelWidgets())
    if (t->isVisible() && t != main && !before.count(t)) {
      look(*t);
      t->close();
    }
  test::RealWindow::Settle();
  return ran && seen;
}

TEST(DialogLayout, EveryDialogOfEveryMenuLooksRight) {
  const char* shotsEnv = std::getenv("TL_DIALOG_SHOTS");
  const std::string shots = shotsEnv ? shotsEnv : "";
  if (!shots.empty()) std::filesystem::create_directories(shots);
  const std::vector<Entry> items = DialogItems();
  ASSERT_GT(items.size(), 100u);
  std::set<std::string> done;
  Checked checked;
  // No document; the sample photograph (24-bit), without a selection and with all of it
  // selected; the photograph in grey; an 8-bit indexed picture.
  const std::string photo = "../../resources/Resource/Tovi.jpg";
  const char* kinds[] = {"", "photo", "rgb", "grey", "indexed"};
  for (const char* kind : kinds) {
    SCOPED_TRACE(kind);
    test::RealWindow w;
    if (*kind) {
      w.Open(w.Copy(std::string(kind) == "indexed" ? "formats/bmp/pal8.bmp" : photo));
      if (std::string(kind) == "grey") w.Trigger("ImageMode", 1);
      if (std::string(kind) == "rgb") w.Trigger("Selection", 0);
    }
    for (const Entry& e : items) {
      if (done.count(e.Path)) continue;
      // Items that act on files or devices outside the window: the shots see their dialogs
      // at first use only.
      test::MessageBoxes().Clear();
      if (OpenAndCheck(w, e, shots, checked)) done.insert(e.Path);
    }
  }
  // The save options, which come after the system's save dialog: one page per format.
  {
    test::RealWindow w;
    ::Canvas& view = w.Open(w.Copy(photo));
    const std::pair<int32_t, const char*> pages[] = {
        {ImageFormatBmp, "BMP"}, {ImageFormatJpg, "JPEG"}, {ImageFormatTif, "TIFF"}, {ImageFormatTga, "TGA"},
        {ImageFormatDds, "DDS"}, {ImageFormatPnm, "PNM"},  {ImageFormatSgi, "SGI"}};
    for (const auto& [code, name] : pages) {
      FrmSave d(*view.Cimg, code, w.Dir() + "/x", &view, &w.Window());
      d.show();
      test::RealWindow::Settle();
      const std::string path = std::string("文件-保存为-") + name;
      CheckDialog(d, path);
      ++checked.Dialogs;
      if (!shots.empty()) {
        d.grab().save(QString::fromStdString(shots + "/" + path + ".png"));
        checked.Shots.push_back(path + ".png");
      }
      d.reject();
    }
  }
  std::printf("dialog layout: %d dialogs checked\n", checked.Dialogs);
  EXPECT_GT(checked.Dialogs, 80);
  if (!shots.empty()) {
    std::ofstream index(shots + "/index.html");
    index << "<!doctype html><meta charset=\"utf-8\"><title>TessaLine dialogs</title>\n<body style=\"background:#888\">\n";
    for (const std::string& f : checked.Shots)
      index << "<figure style=\"display:inline-block;margin:8px\"><img src=\"" << f << "\"><figcaption>" << f
            << "</figcaption></figure>\n";
    index << "</body>\n";
  }
}

}  // namespace
