#pragma once
#include <cstdint>

#include "platform/geometry.h"

class QPainter;

// The numbered window messages our windows run through their procedure chains, and the
// parameter types they travel in. Handles are 32-bit ids; wParam, lParam and results are
// pointer-wide because some messages carry a pointer to a request record in lParam.
// Numbers packed into them still follow the 32-bit rules and are sign-extended, so
// (int32_t)wParam < 0 reads a wheel turn towards the user on every platform.
namespace platform {

using HWND = uint32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

constexpr uint32_t WM_GETMINMAXINFO = 0x24;
constexpr uint32_t WM_MOUSEACTIVATE = 0x21;
constexpr uint32_t WM_DRAWITEM = 0x2B;
constexpr uint32_t WM_MEASUREITEM = 0x2C;
constexpr uint32_t WM_NCDESTROY = 0x82;
constexpr uint32_t WM_COMMAND = 0x111;
constexpr uint32_t WM_INITMENUPOPUP = 0x117;
constexpr uint32_t WM_MENUSELECT = 0x11F;
constexpr uint32_t WM_MOUSEMOVE = 0x200;
constexpr uint32_t WM_LBUTTONDOWN = 0x201;
constexpr uint32_t WM_RBUTTONDOWN = 0x204;
constexpr uint32_t WM_MBUTTONDOWN = 0x207;
constexpr uint32_t WM_MOUSEWHEEL = 0x20A;
constexpr uint32_t WM_ENTERMENULOOP = 0x211;
constexpr uint32_t WM_EXITMENULOOP = 0x212;
constexpr uint32_t WM_MDISETMENU = 0x230;
constexpr uint32_t WM_MOUSEHOVER = 0x2A1;
constexpr uint32_t WM_MOUSELEAVE = 0x2A3;
constexpr uint32_t WM_PASTE = 0x302;

// Button and key state bits of mouse messages.
constexpr uint32_t MK_LBUTTON = 0x1, MK_RBUTTON = 0x2, MK_SHIFT = 0x4, MK_CONTROL = 0x8, MK_MBUTTON = 0x10;

// Answers to WM_MOUSEACTIVATE; the two "eat" answers drop the button press.
constexpr LRESULT MA_ACTIVATE = 1, MA_ACTIVATEANDEAT = 2, MA_NOACTIVATE = 3, MA_NOACTIVATEANDEAT = 4;
constexpr uint32_t HTCLIENT = 1;

// Notification codes in the high word of WM_COMMAND's wParam.
constexpr uint32_t CBN_SELCHANGE = 1;

// Owner-draw control types, actions and item states.
constexpr uint32_t ODT_MENU = 1, ODT_LISTBOX = 2, ODT_COMBOBOX = 3;
constexpr uint32_t ODA_DRAWENTIRE = 1;
constexpr uint32_t ODS_SELECTED = 0x1, ODS_DISABLED = 0x4, ODS_FOCUS = 0x10, ODS_COMBOBOXEDIT = 0x1000;

// Two signed 16-bit halves in the low 32 bits, sign-extended to the full width.
constexpr intptr_t MakeLong(int32_t low, int32_t high) {
  return static_cast<intptr_t>(static_cast<int32_t>(
      static_cast<uint32_t>(static_cast<uint16_t>(low)) | (static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16)));
}
constexpr WPARAM MakeWParam(int32_t low, int32_t high) { return static_cast<WPARAM>(MakeLong(low, high)); }
constexpr int16_t LowWord(intptr_t v) { return static_cast<int16_t>(v & 0xFFFF); }
constexpr int16_t HighWord(intptr_t v) { return static_cast<int16_t>((v >> 16) & 0xFFFF); }

// The request record of WM_MEASUREITEM (lParam points at it); the receiver writes itemHeight.
struct MEASUREITEMSTRUCT {
  uint32_t CtlType = 0;
  uint32_t CtlID = 0;
  uint32_t itemID = 0;
  uint32_t itemWidth = 0;
  uint32_t itemHeight = 0;
  uintptr_t itemData = 0;
};

// The request record of WM_DRAWITEM (lParam points at it). hDC is the painter of the
// surface being drawn; rcItem is right- and bottom-exclusive in that painter's coordinates.
struct DRAWITEMSTRUCT {
  uint32_t CtlType = 0;
  uint32_t CtlID = 0;
  uint32_t itemID = 0;  // 0xFFFFFFFF: no item
  uint32_t itemAction = 0;
  uint32_t itemState = 0;
  HWND hwndItem = 0;
  QPainter* hDC = nullptr;
  Rect rcItem;
  uintptr_t itemData = 0;
};

// WM_GETMINMAXINFO's record; the layer fills it from the window's limits and applies
// ptMinTrackSize and ptMaxTrackSize afterwards.
struct MINMAXINFO {
  Point ptReserved;
  Point ptMaxSize;
  Point ptMaxPosition;
  Point ptMinTrackSize;
  Point ptMaxTrackSize;
};

}  // namespace platform
