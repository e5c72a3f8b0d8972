// The masks and outline regions of the shape and growth passes, pinned as checksums
// taken from the plain loops, at one thread and several: a faster pass must leave every
// byte and every rectangle as it was. TL_GOLDEN_PRINT=1 prints the checksums instead.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "image/ops/thread_pool.h"
#include "image/selection/cselection.h"
#include "image/selection/selection_codes.h"
#include "support/recording_message_box.h"

namespace {

uint32_t Mix(uint32_t h, uint32_t v) {
  for (int i = 0; i < 4; ++i, v >>= 8) h = (h ^ (v & 0xFF)) * 16777619u;
  return h;
}

// The mask's bytes, its region's rectangles and its state.
uint32_t SelectionChecksum(const CSelection& s) {
  uint32_t h = 2166136261u;
  for (int32_t y = 0; y < s.Height(); ++y)
    for (int32_t x = 0; x < s.Width(); ++x) h = (h ^ s.Pointer()[int64_t(y) * s.Stride() + x]) * 16777619u;
  for (const platform::Rect& r : s.Region().Rects()) h = Mix(Mix(Mix(Mix(h, uint32_t(r.Left)), uint32_t(r.Top)), uint32_t(r.Right)), uint32_t(r.Bottom));
  return Mix(h, uint32_t(s.UseDefaultSetting()) | uint32_t(s.Visible()) << 1);
}

void Ellipse(CSelection& s, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t mode = SelectionCombineMode::New) {
  s.SetSelectionMode(mode);
  s.AddEllipse(x1, y1, x2, y2);
}

void Rectangle(CSelection& s, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  s.SetSelectionMode(SelectionCombineMode::New);
  s.AddRectangle(x1, y1, x2, y2);
}

struct Case {
  const char* name;
  std::function<void(CSelection&)> run;
  uint32_t checksum;
};

TEST(SelectionPinned, ShapesInvertAndGrowthKeepTheirBytes) {
  const std::vector<Case> cases = {
      {"ellipse", [](CSelection& s) { Ellipse(s, 37, 21, 561, 377); }, 0x97DCFBC8u},
      {"ellipse aliased", [](CSelection& s) { s.SetAntiAlias(false); Ellipse(s, 37, 21, 561, 377); }, 0x4D44A69Au},
      {"ellipse past the edges", [](CSelection& s) { Ellipse(s, -120, -40, 430, 450); }, 0xA4E4F911u},
      {"ellipse feathered", [](CSelection& s) { s.SetFeatherRadius(3); Ellipse(s, 37, 21, 561, 377); }, 0xFBF0ECD0u},
      {"ellipse added", [](CSelection& s) {
         Rectangle(s, 10, 10, 200, 150);
         Ellipse(s, 90, 60, 520, 390, SelectionCombineMode::Add);
       }, 0xC907F563u},
      {"ellipse intersected", [](CSelection& s) {
         Rectangle(s, 10, 10, 400, 300);
         Ellipse(s, 90, 60, 520, 390, SelectionCombineMode::Intersect);
       }, 0xB726B6AAu},
      {"invert ellipse", [](CSelection& s) { Ellipse(s, 37, 21, 561, 377); s.InvertSelect(); }, 0xA88F21CBu},
      {"invert twice", [](CSelection& s) { Ellipse(s, 37, 21, 561, 377); s.InvertSelect(); s.InvertSelect(); }, 0x97DCFBC8u},
      {"invert everything", [](CSelection& s) { Rectangle(s, 0, 0, 600, 400); s.InvertSelect(); }, 0x1A1DD429u},
      {"invert the default", [](CSelection& s) { s.InvertSelect(); }, 0xBA76524Bu},
      {"invert moved", [](CSelection& s) {
         Ellipse(s, 37, 21, 561, 377);
         s.SetLeft(13);
         s.SetTop(-7);
         s.InvertSelect();
       }, 0x2C1E0A97u},
      {"expand square", [](CSelection& s) { Ellipse(s, 37, 21, 561, 377); s.ExpandRect(10); }, 0x6B55CBE8u},
      {"shrink square", [](CSelection& s) { Ellipse(s, 37, 21, 561, 377); s.ShrinkRect(7); }, 0x2C63C42Cu},
      {"expand round", [](CSelection& s) { Ellipse(s, 37, 21, 561, 377); s.ExpandRound(4); }, 0x908FB7D7u},
      {"shrink round", [](CSelection& s) { Ellipse(s, 37, 21, 561, 377); s.ShrinkRound(9); }, 0x9C4C37D7u},
      {"border square", [](CSelection& s) { Ellipse(s, 37, 21, 561, 377); s.Border(4, false); }, 0x287D1E48u},
      {"expand square, wide", [](CSelection& s) { Ellipse(s, 37, 21, 561, 377); s.ExpandRect(250); }, 0x924A2A6Eu},
  };
  const bool print = std::getenv("TL_GOLDEN_PRINT") != nullptr;
  for (const Case& c : cases)
    for (int32_t threads : {1, 3, 8}) {
      ThreadPool::SetThreadCount(threads);
      CSelection sel;
      ASSERT_TRUE(sel.CreateNewSelection(600, 400));
      sel.SetAntiAlias(true);
      sel.SetRestrainEvent(true);
      c.run(sel);
      const uint32_t sum = SelectionChecksum(sel);
      if (print) {
        if (threads == 1) std::printf("%s: 0x%08Xu\n", c.name, sum);
      } else {
        EXPECT_EQ(sum, c.checksum) << c.name << " at " << threads << " threads";
      }
    }
  ThreadPool::SetThreadCount(0);
  test::MessageBoxes().Clear();
}

}  // namespace
