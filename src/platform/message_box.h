#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The one message box of the editor. The module keeps the button captions between
// calls and serves one box at a time; the window itself is drawn by a presenter that
// the application registers (tests register a recorder instead).
namespace MessageBox {

// Button ids returned by a box.
constexpr int32_t IdOk = 1, IdCancel = 2, IdAbort = 3, IdRetry = 4, IdIgnore = 5, IdYes = 6, IdNo = 7;

// Style bits: the low four bits choose the buttons; 0x10 stop, 0x20 question,
// 0x30 exclamation, 0x40 information icon; 0x100 / 0x200 second / third button default.
constexpr int32_t StyleButtonMask = 0x0F;
constexpr int32_t StyleIconMask = 0xF0;
constexpr int32_t StyleDefaultMask = 0xF00;
constexpr int32_t StyleUserIcon = 0x80;

// Captions per button id; index = id (0 unused).
using Captions = std::array<std::string, 8>;

struct Request {
  std::string Prompt;
  int32_t Style = 0;   // the caller's Buttons with the kind's button set and icon flags
  std::string Title;
  Captions ButtonCaptions;
  std::string CheckText;  // empty: no check box
  int32_t IconId = 0;
};

struct Reply {
  int32_t ButtonId = IdOk;
  bool Checked = false;  // the check box was ticked when the box closed
};

class Presenter {
 public:
  virtual ~Presenter() = default;
  virtual Reply Show(const Request& request) = 0;
};

// Replaces the presenter and returns the old one. Without a presenter a box answers
// with its default button at once.
Presenter* SetPresenter(Presenter* presenter);

constexpr const char* kDefaultTitle = "Dravn TessaLine 2.3";

int32_t ShowMessageBox(const std::string& prompt, int32_t& buttons, std::string& title,
                       int32_t kind, int32_t iconId, const std::string& checkText, bool& checkState);

// Short forms for the callers that do not look at their variables afterwards.
int32_t ShowMessageBox(const std::string& prompt, int32_t buttons = 0, const std::string& title = "",
                       int32_t kind = 5, int32_t iconId = 0, const std::string& checkText = "");

// The captions as the last call left them.
const Captions& StoredCaptions();

// The buttons a style shows, left to right, and the one that is the default (0x100 /
// 0x200 pick the second / third; a pick beyond the last button falls back to the first).
std::vector<int32_t> ButtonIdsOfStyle(int32_t style);
int32_t DefaultButtonOfStyle(int32_t style);

// The sound resource name of an icon id, or nullptr.
const char* SoundNameOfIcon(int32_t iconId);

}  // namespace MessageBox
