#pragma once

// Those who measure a time across a message box (the time an operation took) learn
// when a box opens and closes, so that the time the user spent on it can be left out.
namespace MessageBox {

class Watcher {
 public:
  virtual ~Watcher() = default;
  virtual void BoxOpened() = 0;
  virtual void BoxClosed() = 0;
};

void AddWatcher(Watcher* watcher);
void RemoveWatcher(Watcher* watcher);

}  // namespace MessageBox
