#pragma once
#include <array>
#include <cstdint>

#include <QObject>

class QKeyEvent;

// The main window's keyboard accelerators: 200 slots, of which 35 are filled.
namespace Accelerators {

// Flags of an entry.
constexpr uint8_t FVIRTKEY = 0x01, FNOINVERT = 0x02, FSHIFT = 0x04, FCONTROL = 0x08, FALT = 0x10;

struct Accel {
  uint8_t fVirt = 0;
  uint16_t key = 0;  // virtual-key code
  uint16_t cmd = 0;  // command id
  friend bool operator==(const Accel&, const Accel&) = default;
};

using Table = std::array<Accel, 200>;

// Fills the 35 slots of the accelerator table; the others are left as they are.
void InitAccelerators(Table& entries);

// The virtual-key code and modifier flags of a key press; 0 for keys without one.
uint16_t VirtualKeyOf(const QKeyEvent& event);
uint8_t ModifierFlagsOf(const QKeyEvent& event);

// The command id an entry gives for this key press, or 0.
uint16_t Translate(const Table& entries, const QKeyEvent& event);

// Receives the command ids; the main window.
class CommandTarget {
 public:
  virtual ~CommandTarget() = default;
  virtual void OnAcceleratorCommand(uint16_t id) = 0;
};

// Watches every key press of the application and turns the table's combinations into
// commands for the target, whatever widget has the focus, except while a modal dialog
// or a pop-up menu is up.
class Translator : public QObject {
 public:
  Translator(const Table& entries, CommandTarget* target, QObject* parent = nullptr);
  void SetTarget(CommandTarget* target) { target_ = target; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Table entries_;
  CommandTarget* target_;
};

}  // namespace Accelerators
