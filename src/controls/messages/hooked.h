#pragma once
#include <utility>

#include "controls/messages/message_layer.h"

namespace platform {

// A Qt widget class whose events run through its window's procedure chain, with Qt's
// own handling of the class as the innermost procedure. The window ends (WM_NCDESTROY
// to its registered children, then to itself) while the object is still whole.
template <class Base>
class Hooked : public Base {
 public:
  template <class... Args>
  explicit Hooked(Args&&... args) : Base(std::forward<Args>(args)...) {
    handle_ = RegisterSelfRoutingWindow(this);
  }
  ~Hooked() override { DestroyWindow(handle_); }

  HWND Handle() const { return handle_; }

 protected:
  bool event(QEvent* e) override {
    if (IsRoutedEventType(e->type())) {
      const EventDelivery delivery{this, &DeliverToBase};
      bool result = false;
      if (RouteEvent(handle_, e, &delivery, result)) return result;
    }
    return Base::event(e);
  }

 private:
  static bool DeliverToBase(void* self, QEvent* e) { return static_cast<Hooked*>(self)->Base::event(e); }

  HWND handle_ = 0;
};

}  // namespace platform
