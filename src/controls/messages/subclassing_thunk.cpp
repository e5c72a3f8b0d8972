/*
 * Lets a receiver watch one window's messages by placing a HookRecord in its procedure chain.
 * SubclassingThunk keeps the message lists and flags and copies them into the record at each
 * change; the record reads only its own copy while messages run. The chain owns the record and the
 * thunk holds it weakly, so either may end first. Messages can be chosen before or after Subclass.
 */
#include "controls/messages/subclassing_thunk.h"

#include <algorithm>

namespace platform::detail {

// The hook's procedure in the window's chain: all it reads when a message runs.
class HookRecord final : public WindowProcedure {
 public:
  // None holds until the first UpdateRecord and again after Unsubclass.
  enum class Filter { None, All, List };

  // Before gets the arguments by reference, so a message number it changes is the one passed down
  // and the one tested against the After filter. A handled message skips both the procedure below
  // and After.
  LRESULT Call(HWND hWnd, uint32_t uMsg, WPARAM wParam, LPARAM lParam) override {
    bool handled = false;
    LRESULT result = 0;
    if (Sink && Passes(BeforeFilter, BeforeList, uMsg)) Sink->Before(handled, result, hWnd, uMsg, wParam, lParam);
    if (!handled) {
      // A local reference: the procedure below may leave the chain while it runs.
      const WindowProcPtr previous = Previous;
      result = previous ? previous->Call(hWnd, uMsg, wParam, lParam) : 0;
      // Sink is cleared when the hook was removed during Before: no After then.
      if (Sink && Passes(AfterFilter, AfterList, uMsg)) Sink->After(result, hWnd, uMsg, wParam, lParam);
    }
    if (uMsg == WM_NCDESTROY) Window = 0;
    return result;
  }

  HWND Window = 0;
  ISubclassingSink* Sink = nullptr;
  Filter BeforeFilter = Filter::None;
  Filter AfterFilter = Filter::None;
  std::vector<uint32_t> BeforeList;
  std::vector<uint32_t> AfterList;

 private:
  static bool Passes(Filter filter, const std::vector<uint32_t>& list, uint32_t uMsg) {
    switch (filter) {
      case Filter::All: return true;
      case Filter::List: return std::find(list.begin(), list.end(), uMsg) != list.end();
      default: return false;
    }
  }
};

}  // namespace platform::detail

using platform::detail::HookRecord;

SubclassingThunk::~SubclassingThunk() { Unsubclass(); }

const void* SubclassingThunk::ThunkAddress() const { return record_.lock().get(); }

template <class List>
bool SubclassingThunk::AddAll(MessageList list, const List& messages) {
  bool allNew = true;
  // Goes on past duplicates: adding 5, 5, 7 to an empty list stores 5 and 7 and returns false.
  for (const uint32_t m : messages) {
    if (!AddMessage(list, m)) allNew = false;
  }
  return allNew;
}

bool SubclassingThunk::AddAfterMessages(std::initializer_list<uint32_t> messages) {
  return AddAll(MessageList::After, messages);
}
bool SubclassingThunk::AddAfterMessages(const std::vector<uint32_t>& messages) {
  return AddAll(MessageList::After, messages);
}
bool SubclassingThunk::AddBeforeMessages(std::initializer_list<uint32_t> messages) {
  return AddAll(MessageList::Before, messages);
}
bool SubclassingThunk::AddBeforeMessages(const std::vector<uint32_t>& messages) {
  return AddAll(MessageList::Before, messages);
}

void SubclassingThunk::SetAllAfterMessages(bool value) {
  allAfter_ = value;
  UpdateRecord();
}

void SubclassingThunk::SetAllBeforeMessages(bool value) {
  allBefore_ = value;
  UpdateRecord();
}

platform::LRESULT SubclassingThunk::CallOrigWndProc(uint32_t message, platform::WPARAM wParam,
                                                    platform::LPARAM lParam) {
  if (hWnd_ == 0) return 0;
  // After the hook or its window has ended, hWnd_ is still set and only the expired record tells.
  const std::shared_ptr<HookRecord> record = record_.lock();
  if (!record) return 0;
  return platform::CallWindowProc(record->Previous, hWnd_, message, wParam, lParam);
}

bool SubclassingThunk::AddMessage(MessageList list, uint32_t message) {
  std::vector<uint32_t>& messages = list == MessageList::Before ? before_ : after_;
  if (std::find(messages.begin(), messages.end(), message) != messages.end()) return false;
  messages.push_back(message);
  UpdateRecord();
  return true;
}

bool SubclassingThunk::Subclass(platform::HWND hWnd, ISubclassingSink* sink, bool /*dontFree*/) {
  if (hWnd_ != 0 || !platform::IsWindow(hWnd)) return false;
  auto record = std::make_shared<HookRecord>();
  record->Window = hWnd;
  record->Sink = sink;
  // Null can only mean failure, as a live window has at least its own procedure to return. hWnd_
  // is still 0 then, so another attempt is possible.
  if (!platform::SetWindowProc(hWnd, record)) return false;
  hWnd_ = hWnd;
  record_ = record;
  UpdateRecord();
  return true;
}

// hWnd_ is deliberately left set: it makes a later Subclass fail, and repeated calls here return
// true even when the record is gone.
bool SubclassingThunk::Unsubclass() {
  if (hWnd_ == 0) return false;
  if (const std::shared_ptr<HookRecord> record = record_.lock()) {
    // Cleared before unlinking, because a message may be running through the record and would
    // otherwise call a receiver that is being destroyed.
    record->Sink = nullptr;
    record->BeforeFilter = HookRecord::Filter::None;
    record->AfterFilter = HookRecord::Filter::None;
    // Under a later hook the record is relinked past, so the chain stays whole; a
    // message running through it still completes.
    platform::RemoveWindowProc(hWnd_, record.get());
  }
  record_.reset();
  return true;
}

// Does nothing before Subclass, which calls it once the record is in place. The lists are copied
// even when an all-messages flag overrides them, so clearing the flag brings the list back into
// force.
void SubclassingThunk::UpdateRecord() {
  const std::shared_ptr<HookRecord> record = record_.lock();
  if (!record) return;
  record->BeforeFilter = allBefore_ ? HookRecord::Filter::All : HookRecord::Filter::List;
  record->AfterFilter = allAfter_ ? HookRecord::Filter::All : HookRecord::Filter::List;
  record->BeforeList = before_;
  record->AfterList = after_;
}
