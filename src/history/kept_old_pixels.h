#pragma once
#include <functional>

#include "history/undo_history.h"

// Runs an operation of the history's image that puts new pixel memory in place of the
// old (a resample, a turn by any angle). When the history is about to take the image as
// it was for an entry (its first, or the one the document's image stood for), the memory
// the operation lets go of becomes that entry itself, instead of a copy made before the
// operation starts.
//
// The operation must not write into its old memory before letting it go. One that ends
// without letting it go has changed nothing, and the entry is then copied after all.
bool RunKeepingOldPixelsForHistory(UndoHistory& history, CImage& img, const std::function<bool()>& operation);
