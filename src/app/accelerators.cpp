/*
 * Turns key presses into command ids through a fixed table of key combinations. InitAccelerators
 * fills a caller's table, and the Translator copies it when built, so the table must be filled
 * first. Each key event then runs from the event filter to Translate, which reduces it to a key
 * code and a set of flags and searches the table for an entry equal in both. The id found goes to
 * the target, and the event stops there.
 */
#include "app/accelerators.h"

#include <QApplication>
#include <QKeyEvent>

namespace Accelerators {

namespace {

// These must agree with the function-key branch of VirtualKeyOf, which gives F5 as 0x70 + 4 =
// 0x74.
constexpr uint16_t VK_F5 = 0x74, VK_F6 = 0x75;

// The modifiers hold just the Shift, Control and Alt bits; InitAccelerators adds the two flags
// that every entry carries.
struct Row {
  uint8_t modifiers;
  uint16_t key;
  uint16_t id;
};

// Keys and command ids; the slot of an id is ten times its hundreds above 1000 plus
// its last two digits.
constexpr Row kRows[] = {
    {FCONTROL, 'N', 1000}, {FCONTROL, 'O', 1001}, {FCONTROL, 'S', 1002},
    {FCONTROL | FSHIFT, 'S', 1003}, {FCONTROL, 'W', 1004}, {FCONTROL | FALT, 'W', 1005},
    {FCONTROL, 'P', 1006}, {FCONTROL, 'Q', 1007},
    {FCONTROL, 'Z', 1200}, {FCONTROL, 'R', 1201}, {FCONTROL, 'X', 1202}, {FCONTROL, 'C', 1203},
    {FCONTROL | FSHIFT, 'C', 1204}, {FCONTROL, 'V', 1205}, {FCONTROL | FSHIFT, 'V', 1206},
    {FCONTROL, VK_F5, 1207},
    {FCONTROL | FALT, 'I', 1400}, {FCONTROL | FALT, 'C', 1401},
    {FCONTROL | FSHIFT, 'L', 1500}, {FCONTROL | FSHIFT | FALT, 'L', 1501}, {FCONTROL | FSHIFT, 'B', 1502},
    {FCONTROL, 'L', 1503}, {FCONTROL, 'M', 1504}, {FCONTROL, 'U', 1505}, {FCONTROL, 'B', 1506},
    {FCONTROL | FSHIFT | FALT, 'B', 1507}, {FCONTROL, 'I', 1508}, {FCONTROL | FSHIFT, 'U', 1509},
    {FCONTROL | FSHIFT, 'X', 1700},
    {FCONTROL, 'A', 1800}, {FCONTROL, 'D', 1801}, {FCONTROL | FSHIFT, 'I', 1802}, {FSHIFT, VK_F6, 1803},
    {FCONTROL, 'H', 1804},
    {FCONTROL, 'F', 1900},
};

// Id 1207 gives (12 - 10) * 10 + 7 = slot 27. Ids must start at 1000 and end in 00 to 09: 1010
// would land in slot 10, which belongs to 1100.
size_t SlotOf(uint16_t id) { return size_t((id / 100 - 10) * 10 + id % 100); }

}  // namespace

void InitAccelerators(Table& entries) {
  for (const Row& r : kRows)
    entries[SlotOf(r.id)] = Accel{uint8_t(FVIRTKEY | FNOINVERT | r.modifiers), r.key, r.id};
}

// Letters come out as capitals with or without Shift, because Qt's key codes carry no case; Shift
// is reported by ModifierFlagsOf alone.
uint16_t VirtualKeyOf(const QKeyEvent& event) {
  const int key = event.key();
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return uint16_t('A' + (key - Qt::Key_A));
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return uint16_t('0' + (key - Qt::Key_0));
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return uint16_t(0x70 + (key - Qt::Key_F1));
  return 0;
}

// Other modifiers, such as Meta, are not recorded and so do not keep a combination from matching.
uint8_t ModifierFlagsOf(const QKeyEvent& event) {
  const Qt::KeyboardModifiers m = event.modifiers();
  uint8_t flags = 0;
  if (m & Qt::ShiftModifier) flags |= FSHIFT;
  if (m & Qt::ControlModifier) flags |= FCONTROL;
  if (m & Qt::AltModifier) flags |= FALT;
  return flags;
}

uint16_t Translate(const Table& entries, const QKeyEvent& event) {
  const uint16_t vk = VirtualKeyOf(event);
  if (vk == 0) return 0;
  // The flags are compared whole, so an extra modifier is a different combination: Ctrl+S gives
  // 0x0B and finds 1002, Ctrl+Shift+S gives 0x0F and finds 1003.
  const uint8_t flags = uint8_t(FVIRTKEY | FNOINVERT | ModifierFlagsOf(event));
  // A command id of 0 marks an unfilled slot, which is passed over.
  for (const Accel& a : entries)
    if (a.cmd != 0 && a.key == vk && a.fVirt == flags) return a.cmd;
  return 0;
}

// The table is copied, so later changes to the caller's table have no effect here. Installing the
// filter is left to the caller.
Translator::Translator(const Table& entries, CommandTarget* target, QObject* parent)
    : QObject(parent), entries_(entries), target_(target) {}

bool Translator::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return QObject::eventFilter(watched, event);
  // Dialogs run their own loops, where the table is not consulted.
  if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  const uint16_t id = Translate(entries_, *key);
  if (id == 0) return false;
  if (type == QEvent::ShortcutOverride) {
    // Claim the key, so no widget or shortcut of its own takes it; the key press that
    // follows is consumed below.
    event->accept();
    return true;
  }
  // Without a target the key is still consumed.
  if (target_) target_->OnAcceleratorCommand(id);
  return true;
}

}  // namespace Accelerators
