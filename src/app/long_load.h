#pragma once
#include <functional>

class QWidget;

// Reading a large file takes seconds. The reading runs on a thread of its own while
// the window keeps painting itself and, once the reading has taken a while, a busy bar
// says that it is working. Keys and clicks wait until the file is in; message boxes
// the reading shows come up on the interface thread as usual.
namespace LongLoad {

// How long a reading runs before the busy bar shows.
constexpr int kShowProgressAfterMs = 400;

// Paints window at once (what a closed dialog left over it goes), runs work on a worker
// thread and returns its result once it has ended.
bool Run(QWidget* window, const std::function<bool()>& work);

// True while Run is waiting for a reading.
bool Busy();

}  // namespace LongLoad
