/*
 * Logs each call a hook makes on its receiver, so that tests can check order, arguments and
 * number. Both overrides write the entry first and run the optional action afterwards, so an entry
 * keeps the values as they arrived, not what the action made of them.
 */
#pragma once
#include <functional>
#include <vector>

#include "controls/messages/subclassing_thunk.h"

namespace test {

// A hook receiver that records its calls and runs optional actions.
struct RecordingSink : ISubclassingSink {
  struct Call {
    bool Before;
    platform::HWND Window;
    uint32_t Message;
    platform::WPARAM WParam;
    platform::LPARAM LParam;
    platform::LRESULT Result;  // After: the result it was given
  };
  std::vector<Call> Calls;
  std::function<void(bool& handled, platform::LRESULT& result, uint32_t msg, platform::WPARAM& wParam)> OnBefore;
  std::function<void(platform::LRESULT& result, uint32_t msg)> OnAfter;

  void Before(bool& bHandled, platform::LRESULT& lReturn, platform::HWND& hWnd, uint32_t& uMsg,
              platform::WPARAM& wParam, platform::LPARAM& lParam) override {
    Calls.push_back({true, hWnd, uMsg, wParam, lParam, lReturn});
    // The action gets references, so a test can set the handled flag, the result or wParam for the
    // caller.
    if (OnBefore) OnBefore(bHandled, lReturn, uMsg, wParam);
  }
  void After(platform::LRESULT& lReturn, platform::HWND hWnd, uint32_t uMsg, platform::WPARAM wParam,
             platform::LPARAM lParam) override {
    Calls.push_back({false, hWnd, uMsg, wParam, lParam, lReturn});
    if (OnAfter) OnAfter(lReturn, uMsg);
  }
  int Count(bool before, uint32_t msg) const {
    int n = 0;
    for (const Call& c : Calls) n += (c.Before == before && c.Message == msg) ? 1 : 0;
    return n;
  }
};

}  // namespace test
