#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "controls/messages/message_layer.h"

// The receiver of a window hook: it sees the listed messages before and after the
// window's own handling.
class ISubclassingSink {
 public:
  virtual void After(platform::LRESULT& lReturn, platform::HWND hWnd, uint32_t uMsg, platform::WPARAM wParam,
                     platform::LPARAM lParam) = 0;
  // Setting bHandled consumes the message: the window does not see it and lReturn is
  // the result. Whatever is left in the other arguments is what the window gets.
  virtual void Before(bool& bHandled, platform::LRESULT& lReturn, platform::HWND& hWnd, uint32_t& uMsg,
                      platform::WPARAM& wParam, platform::LPARAM& lParam) = 0;

 protected:
  ~ISubclassingSink() = default;
};

namespace platform::detail {
class HookRecord;
}

// A hook in front of one window's procedure. One object hooks one window in its life.
// The receiver is not owned: a receiver that holds its hook must call Unsubclass first
// thing in its destructor.
class SubclassingThunk {
 public:
  enum class MessageList { Before, After };

  SubclassingThunk() = default;
  SubclassingThunk(const SubclassingThunk&) = delete;
  SubclassingThunk& operator=(const SubclassingThunk&) = delete;
  ~SubclassingThunk();

  // The identity of this hook's procedure in the window's chain; null when there is none.
  const void* ThunkAddress() const;
  bool AddAfterMessages(std::initializer_list<uint32_t> messages);
  bool AddAfterMessages(const std::vector<uint32_t>& messages);
  bool AddBeforeMessages(std::initializer_list<uint32_t> messages);
  bool AddBeforeMessages(const std::vector<uint32_t>& messages);
  platform::HWND hWnd() const { return hWnd_; }
  bool AllAfterMessages() const { return allAfter_; }
  void SetAllAfterMessages(bool value);
  bool AllBeforeMessages() const { return allBefore_; }
  void SetAllBeforeMessages(bool value);
  // Runs the procedure this hook replaced; 0 while no window is hooked.
  platform::LRESULT CallOrigWndProc(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam);
  bool AddMessage(MessageList list, uint32_t message);
  // dontFree is accepted for every caller's sake; it changes nothing, since the window
  // owns its chain and frees each record once no message runs through it.
  bool Subclass(platform::HWND hWnd, ISubclassingSink* sink, bool dontFree);
  bool Unsubclass();

  const std::vector<uint32_t>& BeforeMessages() const { return before_; }
  const std::vector<uint32_t>& AfterMessages() const { return after_; }

 private:
  template <class List>
  bool AddAll(MessageList list, const List& messages);
  void UpdateRecord();

  platform::HWND hWnd_ = 0;
  bool allBefore_ = false;
  bool allAfter_ = false;
  std::vector<uint32_t> before_;
  std::vector<uint32_t> after_;
  // The window's chain owns the record; it ends with the window, whatever this object does.
  std::weak_ptr<platform::detail::HookRecord> record_;
};
