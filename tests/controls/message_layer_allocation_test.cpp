/*
 * Proves that sending a message through a chain of hooks makes no heap allocation. The global
 * operator new is replaced by one that counts while a flag is set, and the flag is set just around
 * a loop of sends.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include <QWidget>

#include "controls/messages/message_layer.h"
#include "controls/messages/subclassing_thunk.h"

// Counts the allocations of this test program while a test asks for it.
namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

// malloc may return null for a size of 0, so 1 is requested instead. Memory comes from malloc, so
// both deletes must use free.
void* operator new(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace platform;

struct PassingSink : ISubclassingSink {
  int Seen = 0;
  void After(LRESULT&, HWND, uint32_t, WPARAM, LPARAM) override { ++Seen; }
  void Before(bool&, LRESULT&, HWND&, uint32_t&, WPARAM&, LPARAM&) override { ++Seen; }
};

TEST(MessageLayer, AMessageThroughThreeHooksAllocatesNothing) {
  QWidget w;
  const HWND h = HandleOf(&w);
  SetDefaultHandler(h, [](uint32_t, WPARAM, LPARAM, LRESULT& r) {
    r = 3;
    return true;
  });
  PassingSink sinks[3];
  SubclassingThunk hooks[3];
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(hooks[i].Subclass(h, &sinks[i], true));
    hooks[i].AddBeforeMessages({0x200, 0x201, 0x202, 0x203, 0x204, 0x205, 0x206, 0x400});
    hooks[i].AddAfterMessages({0x400});
  }
  // The hooks, their message lists and the handler allocate during setup, so counting starts after
  // them.
  allocations = 0;
  counting = true;
  LRESULT sum = 0;
  for (int i = 0; i < 1000; ++i) sum += SendMessage(h, 0x400, WPARAM(i), 0);
  // Counting stops before the expectations, which may allocate themselves.
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
  EXPECT_EQ(sum, 3000);
  // Each send reaches the sink once before and once after: 1000 * 2.
  EXPECT_EQ(sinks[0].Seen, 2000);
}

}  // namespace
