#pragma once

class ICanvasHost;
struct FrmMainServices;

// What the main window calls in place of a service its caller left out: a panel or
// menu-state call changes nothing, no menu command or key is handled (so the window's
// own File fallback runs), a save writes nothing, the music is silent, and the quit
// ends the application's event loop.
namespace MainWindowStandIns {

// Fills every empty service with its stand-in, and an empty view factory with one that
// makes the editor's document views for the host window; the ones given stay.
void FillMissing(FrmMainServices& services, ICanvasHost& host);

}  // namespace MainWindowStandIns
