#pragma once
#include <array>
#include <atomic>
#include <cstdint>

class FrmMain;

// State of the application shell that other windows and the music thread share with
// the main window.
namespace Shell {

// The slot of the active document; 0 while no document is open.
inline int32_t ActiveCanvasIndex = 0;
// For each tab position, the slot of the document shown in that tab. Positions at and
// behind the tab count hold stale values.
constexpr size_t kMostTabs = 32;
inline std::array<int32_t, kMostTabs> TabCanvasMap{};
// Word shared with the music thread: 1 idle, 2 open the device, 5 close (the about box
// writes the others).
inline std::atomic<int32_t> MusicState{0};
// The main window while it runs; cleared when it unloads.
inline FrmMain* FrmMainInstance = nullptr;

}  // namespace Shell
