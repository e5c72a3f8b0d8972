/*
 * Checks the zoom levels and the shift helpers of StartUp, then follows the accelerators from the
 * filled table, through the match of one key event, to a filter on the whole application that
 * hands command ids to a target. The accelerator tests each start from a zeroed Table, which
 * InitAccelerators must fill before it is read. A command id of 0 stands for an empty slot in the
 * table and for no match in a translation.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QApplication>
#include <QTimer>

#include "app/accelerators.h"
#include "app/startup.h"

namespace {

using namespace Accelerators;

TEST(StartUp, ZoomLevelsRiseStrictly) {
  StartUp::InitZoomLevels();
  EXPECT_EQ(StartUp::ZoomLevel(-10), 0.0276);
  EXPECT_EQ(StartUp::ZoomLevel(-1), 0.67);
  EXPECT_EQ(StartUp::ZoomLevel(0), 1.0);
  EXPECT_EQ(StartUp::ZoomLevel(7), 8.0);
  EXPECT_EQ(StartUp::ZoomLevel(8), 12.0);
  EXPECT_EQ(StartUp::ZoomLevel(10), 20.0);
  // Starts at -9 because each step also reads i - 1, so the pairs run from (-10, -9) to (9, 10).
  for (int i = -9; i <= 10; ++i) EXPECT_LT(StartUp::ZoomLevel(i - 1), StartUp::ZoomLevel(i));
}

TEST(StartUp, BitHelpers) {
  EXPECT_EQ(StartUp::PowerOfTwo(0), 1);
  EXPECT_EQ(StartUp::PowerOfTwo(30), 1 << 30);
  // Bit 31 is the sign bit, so the result is compared as unsigned.
  EXPECT_EQ(uint32_t(StartUp::PowerOfTwo(31)), 0x80000000u);
  EXPECT_EQ(StartUp::PowerOfTwo(32), 0);
  EXPECT_EQ(StartUp::PowerOfTwo(-1), 0);
  // A shift by the full width gives 0 even for a negative value, where filling with the sign would
  // give -1.
  EXPECT_EQ(StartUp::ShiftRightArithmetic(-8, 32), 0);
  EXPECT_EQ(StartUp::ShiftRightArithmetic(-8, 1), -4);
  // -8 is 0xFFFFFFF8; a zero comes in at the top, where the arithmetic shift above keeps the sign.
  EXPECT_EQ(StartUp::ShiftRight(-8, 1), 0x7FFFFFFC);
  EXPECT_EQ(StartUp::ShiftLeft(3, 0), 3);
  EXPECT_EQ(StartUp::ShiftLeft(1, 31), INT32_MIN);
  EXPECT_EQ(StartUp::ShiftLeft(1, -1), 0);
}

TEST(Accelerators, TableHoldsTheThirtyFiveEntries) {
  Table t{};
  InitAccelerators(t);
  int filled = 0;
  for (const Accel& a : t)
    if (a.cmd) {
      ++filled;
      EXPECT_EQ(a.fVirt & (FVIRTKEY | FNOINVERT), FVIRTKEY | FNOINVERT);
    }
  EXPECT_EQ(filled, 35);
  const std::pair<size_t, uint16_t> bySlot[] = {{0, 1000}, {7, 1007}, {27, 1207}, {41, 1401}, {59, 1509},
                                                {70, 1700}, {84, 1804}, {90, 1900}};
  for (auto [slot, id] : bySlot) EXPECT_EQ(t[slot].cmd, id) << slot;
  EXPECT_EQ(t[27].key, 0x74);
  EXPECT_EQ(t[83].fVirt, FVIRTKEY | FNOINVERT | FSHIFT);
  EXPECT_EQ(t[1].cmd, 0u + 1001);
  EXPECT_EQ(t[10].cmd, 0u) << "empty slots stay zero";
}

TEST(Accelerators, ModifiersMustMatchExactly) {
  Table t{};
  InitAccelerators(t);
  struct Case { int key; Qt::KeyboardModifiers mods; uint16_t id; };
  // Ctrl+C, Ctrl+Shift+C and Ctrl+Alt+C are three commands, so an extra modifier must never fall
  // back to the entry with fewer.
  const Case cases[] = {
      {Qt::Key_C, Qt::ControlModifier, 1203},
      {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, 1204},
      {Qt::Key_C, Qt::ControlModifier | Qt::AltModifier, 1401},
      {Qt::Key_C, Qt::NoModifier, 0},
      {Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, 1501},
      {Qt::Key_F6, Qt::ShiftModifier, 1803},
      {Qt::Key_F5, Qt::ControlModifier, 1207},
      {Qt::Key_F, Qt::ControlModifier, 1900},
      {Qt::Key_Y, Qt::ControlModifier, 0},
  };
  for (const Case& c : cases) {
    QKeyEvent e(QEvent::KeyPress, c.key, c.mods);
    EXPECT_EQ(Translate(t, e), c.id) << c.key;
  }
}

// Keeps the ids in the order they arrive, so a test sees which commands ran and how often.
struct Recorder : CommandTarget {
  std::vector<uint16_t> ids;
  void OnAcceleratorCommand(uint16_t id) override { ids.push_back(id); }
};

TEST(Accelerators, FocusedTextBoxDoesNotTakeTheKeyButADialogBlocksIt) {
  Table t{};
  InitAccelerators(t);
  Recorder target;
  Translator translator(t, &target);
  // A filter on the application sees an event before the widget it is sent to, which lets Ctrl+C
  // become a command although the box could copy.
  qApp->installEventFilter(&translator);

  QLineEdit box;
  box.setText("abc");
  QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_C, Qt::ControlModifier);
  QApplication::sendEvent(&box, &override);
  EXPECT_TRUE(override.isAccepted());
  QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
  QApplication::sendEvent(&box, &press);
  EXPECT_EQ(target.ids, (std::vector<uint16_t>{1203}));
  QKeyEvent typing(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
  QApplication::sendEvent(&box, &typing);
  EXPECT_EQ(box.text(), "abcx") << "other keys reach the box";

  QDialog dialog;
  bool ran = false;
  // exec() blocks in its own event loop, so the key is sent from a timer that fires inside it;
  // accept() then ends the loop.
  QTimer::singleShot(0, &dialog, [&] {
    QKeyEvent inDialog(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(&dialog, &inDialog);
    ran = true;
    dialog.accept();
  });
  dialog.exec();
  // Without this the count below would also hold if the key had never been sent.
  EXPECT_TRUE(ran);
  EXPECT_EQ(target.ids.size(), 1u) << "nothing while a modal dialog is up";
  qApp->removeEventFilter(&translator);
}

}  // namespace
