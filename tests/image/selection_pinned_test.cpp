// The masks and outline regions of the shape and growth passes, pinned as checksums
// taken from the plain loops, at one thread and several: a faster pass must leave every
// byte and every rectangle as it was. TL_GOLDEN_PRINT=1 prints the checksums instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "base/simd.h"
#include "image/ops/thread_pool.h"
#include "image/selection/cselection.h"
#include "image/selection/selection_codes.h"
#include "support/recording_message_box.h"

namespace {

// One FNV-1a step for each of the four bytes of v, lowest first. The multiplication is meant to
// wrap at 32 bits, and the result depends on the order of the calls.
uint32_t Mix(uint32_t h, uint32_t v) {
  for (int i = 0; i < 4; ++i, v >>= 8) h = (h ^ (v & 0xFF)) * 16777619u;
  return h;
}

// The mask's bytes, its region's rectangles and its state.
uint32_t SelectionChecksum(const CSelection& s) {
  // The usual FNV-1a starting value, so that leading zero bytes still change the hash.
  uint32_t h = 2166136261u;
  // Reads Width bytes of each row and skips the padding up to Stride, whose content is no part of
  // the mask.
  for (int32_t y = 0; y < s.Height(); ++y)
    for (int32_t x = 0; x < s.Width(); ++x) h = (h ^ s.Pointer()[int64_t(y) * s.Stride() + x]) * 16777619u;
  // Rectangles count in the order the region lists them, so a pass that finds the same area but
  // splits or orders it differently fails too. Negative coordinates convert to unsigned by
  // wrapping, which is well defined.
  for (const platform::Rect& r : s.Region().Rects()) h = Mix(Mix(Mix(Mix(h, uint32_t(r.Left)), uint32_t(r.Top)), uint32_t(r.Right)), uint32_t(r.Bottom));
  // The two flags share one word, UseDefaultSetting in bit 0 and Visible in bit 1; both set gives
  // 3. Two masks with equal bytes and regions still differ here if their state differs.
  return Mix(h, uint32_t(s.UseDefaultSetting()) | uint32_t(s.Visible()) << 1);
}

// Sets the mode on every call, so one left by an earlier shape never leaks into the next; without
// a mode the ellipse replaces what was there.
void Ellipse(CSelection& s, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t mode = SelectionCombineMode::New) {
  s.SetSelectionMode(mode);
  s.AddEllipse(x1, y1, x2, y2);
}

void Rectangle(CSelection& s, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  s.SetSelectionMode(SelectionCombineMode::New);
  s.AddRectangle(x1, y1, x2, y2);
}

// One pinned picture: run draws on a prepared mask, and checksum is what SelectionChecksum must
// give afterwards under every thread count and lane level.
struct Case {
  const char* name;
  std::function<void(CSelection&)> run;
  uint32_t checksum;
};

// Runs every case on a fresh anti-aliased mask of the size at 1, 2, 3 and 8 threads, and
// on one thread with the 512-bit lanes off (-1) and with all wide lanes off (0).
void ExpectPinnedSelections(const std::vector<Case>& cases, int32_t width, int32_t height) {
  // Only the presence of the variable counts, so even TL_GOLDEN_PRINT=0 switches to printing, and
  // then no checksum is compared.
  const bool print = std::getenv("TL_GOLDEN_PRINT") != nullptr;
  for (const Case& c : cases)
    for (int32_t threads : {1, 2, 3, 8, -1, 0}) {
      // The loop value chooses the lanes as well: 1, 2, 3 and 8 allow the widest level, -1 caps at
      // AVX2 and 0 at the plain loops. The cap lasts until the end of this pass, so it covers both
      // the drawing and the checksum.
      const Simd::ScopedCap cap(threads == 0 ? Simd::kPlain : threads == -1 ? Simd::kAvx2 : Simd::kAvx512Vbmi);
      // Turns -1 and 0 into one thread, so a failure there points to the lane level and not to the
      // split of the work.
      ThreadPool::SetThreadCount(std::max(threads, 1));
      CSelection sel;
      ASSERT_TRUE(sel.CreateNewSelection(width, height));
      // Set before the case runs, so that a case can switch it off again, as the aliased ellipses
      // do.
      sel.SetAntiAlias(true);
      sel.SetRestrainEvent(true);
      c.run(sel);
      const uint32_t sum = SelectionChecksum(sel);
      if (print) {
        // Once per case is enough, as all passes must agree. The form, such as 0x97DCFBC8u, can be
        // pasted back into the table.
        if (threads == 1) std::printf("%s: 0x%08Xu\n", c.name, sum);
      } else {
        EXPECT_EQ(sum, c.checksum) << c.name
                                   << (threads > 0    ? " at " + std::to_string(threads) + " threads"
                                       : threads == 0 ? std::string(" without lanes")
                                                      : std::string(" without the 512-bit lanes"));
      }
    }
  // The thread count belongs to the whole pool and would otherwise stay at the last value for
  // later tests.
  ThreadPool::SetThreadCount(0);
  test::MessageBoxes().Clear();
}

TEST(SelectionPinned, ShapesInvertAndGrowthKeepTheirBytes) {
  // "invert twice" carries the same checksum as "ellipse": complementing each byte twice gives it
  // back (200 to 55 to 200), and the region and flags must return with it.
  const std::vector<Case> cases = {
      {"ellipse", [](CSelection& s) { Ellipse(s, 37, 21, 561, 377); }, 0x97DCFBC8u},
      {"ellipse aliased", [](CSelection& s) { s.SetAntiAlias(false); Ellipse(s, 37, 21, 561, 377); }, 0x4D44A69Au},
      {"ellipse past the edges", [](CSelection& s) { Ellipse(s, -120, -40, 430, 450); }, 0xA4E4F911u},
      {"ellipse feathered", [](CSelection& s) { s.SetFeatherRadius(3); Ellipse(s, 37, 21, 561, 377); }, 0xFBF0ECD0u},
      {"ellipse added", [](CSelection& s) {
         // The shapes overlap only in part, so the result has bytes from the rectangle alone, from
         // the ellipse alone and from both.
         Rectangle(s, 10, 10, 200, 150);
         Ellipse(s, 90, 60, 520, 390, SelectionCombineMode::Add);
       }, 0xC907F563u},
      {"ellipse intersected", [](CSelection& s) {
         Rectangle(s, 10, 10, 400, 300);
         Ellipse(s, 90, 60, 520, 390, SelectionCombineMode::Intersect);
       }, 0xB726B6AAu},
      {"ellipse added, feathered", [](CSelection& s) {
         Rectangle(s, 10, 10, 200, 150);
         // Set after the rectangle is drawn, so the radius softens only the ellipse and the
         // rectangle keeps its hard edge. The subtracting case below uses the same order.
         s.SetFeatherRadius(5);
         Ellipse(s, 90, 60, 520, 390, SelectionCombineMode::Add);
       }, 0xAAC1DC14u},
      {"ellipse taken, feathered", [](CSelection& s) {
         Rectangle(s, 10, 10, 500, 350);
         s.SetFeatherRadius(4);
         Ellipse(s, 90, 60, 520, 390, SelectionCombineMode::Subtract);
       }, 0xD47E1D92u},
      {"invert ellipse", [](CSelection& s) { Ellipse(s, 37, 21, 561, 377); s.InvertSelect(); }, 0xA88F21CBu},
      {"invert twice", [](CSelection& s) { Ellipse(s, 37, 21, 561, 377); s.InvertSelect(); s.InvertSelect(); }, 0x97DCFBC8u},
      {"invert everything", [](CSelection& s) { Rectangle(s, 0, 0, 600, 400); s.InvertSelect(); }, 0x1A1DD429u},
      {"invert the default", [](CSelection& s) { s.InvertSelect(); }, 0xBA76524Bu},
      {"invert moved", [](CSelection& s) {
         Ellipse(s, 37, 21, 561, 377);
         // The mask no longer lies over the canvas exactly, 13 columns to the right and 7 rows up,
         // so the inversion has to deal with strips the old mask does not cover. The checksum
         // therefore differs from that of "invert ellipse".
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
  ExpectPinnedSelections(cases, 600, 400);
}

// Anti-aliased ellipses of many shapes on a mask whose rows are padded (613 is not a
// multiple of four): even and odd sizes, thin, huge, partly and wholly off the mask,
// drawn fresh and combined, and inverted after soft edges and feathering.
TEST(SelectionPinned, EllipsesAndInvertOnPaddedRowsKeepTheirBytes) {
  // Some checksums repeat on purpose. An ellipse off the mask, one far off and an inversion that
  // leaves nothing all end in one state, 0xA8A0BB82. "ellipse just large" and "ellipse just small"
  // span 256 and 255 pixels, one apart, so a change of method between these sizes is pinned on
  // both sides.
  const std::vector<Case> cases = {
      {"ellipse even", [](CSelection& s) { Ellipse(s, 40, 30, 560, 370); }, 0x195C7244u},
      {"ellipse odd", [](CSelection& s) { Ellipse(s, 41, 29, 562, 367); }, 0x7DE0A638u},
      {"ellipse just large", [](CSelection& s) { Ellipse(s, 100, 70, 356, 326); }, 0x1DEC6B43u},
      {"ellipse just small", [](CSelection& s) { Ellipse(s, 100, 70, 355, 325); }, 0x1BD75A33u},
      {"ellipse small", [](CSelection& s) { Ellipse(s, 7, 5, 40, 26); }, 0x5D3688A7u},
      {"ellipse thin, wide", [](CSelection& s) { Ellipse(s, 3, 180, 609, 183); }, 0xAF870428u},
      {"ellipse thin, tall", [](CSelection& s) { Ellipse(s, 300, 2, 301, 395); }, 0x19F64DB7u},
      {"ellipse huge", [](CSelection& s) { Ellipse(s, -4000, -3000, 4600, 3390); }, 0x546E4D35u},
      {"ellipse huge, edge inside", [](CSelection& s) { Ellipse(s, -3000, -2000, 600, 2390); }, 0xA517BCAFu},
      {"ellipse past the left and bottom", [](CSelection& s) { Ellipse(s, -300, 120, 420, 700); }, 0xA9275407u},
      {"ellipse off the mask", [](CSelection& s) { Ellipse(s, 700, 450, 1100, 800); }, 0xA8A0BB82u},
      {"ellipse huge, edge across", [](CSelection& s) { Ellipse(s, -2500, 50, 590, 2000); }, 0x706CEC29u},
      {"ellipse far off", [](CSelection& s) { Ellipse(s, -3000000, -3000000, -2000000, -2000000); }, 0xA8A0BB82u},
      {"ellipse added to one", [](CSelection& s) {
         Ellipse(s, 20, 20, 330, 300);
         Ellipse(s, 200, 90, 600, 390, SelectionCombineMode::Add);
       }, 0x71C8AD8Au},
      {"ellipse taken from one", [](CSelection& s) {
         // The second ellipse lies wholly inside the first, so taking it away leaves a ring and
         // rows with two separate runs in the region.
         Ellipse(s, 20, 20, 590, 380);
         Ellipse(s, 150, 60, 470, 330, SelectionCombineMode::Subtract);
       }, 0xA80C6D6Bu},
      {"ellipse intersected with one", [](CSelection& s) {
         // The second box ends at 613 and 397, exactly the mask's right and bottom edges, so the
         // shape touches the last column and row without passing them.
         Ellipse(s, 20, 20, 590, 380);
         Ellipse(s, 150, 60, 613, 397, SelectionCombineMode::Intersect);
       }, 0x79AA8F31u},
      {"ellipse aliased, odd", [](CSelection& s) { s.SetAntiAlias(false); Ellipse(s, 41, 29, 562, 367); }, 0x00F7010Fu},
      {"invert odd ellipse", [](CSelection& s) { Ellipse(s, 41, 29, 562, 367); s.InvertSelect(); }, 0x7EAC78D3u},
      {"invert feathered", [](CSelection& s) { s.SetFeatherRadius(6); Ellipse(s, 41, 29, 562, 367); s.InvertSelect(); }, 0x0A0B0A93u},
      {"invert huge", [](CSelection& s) { Ellipse(s, -3000, -2000, 600, 2390); s.InvertSelect(); }, 0x723889D3u},
      {"invert two ellipses", [](CSelection& s) {
         Ellipse(s, 20, 20, 330, 300);
         Ellipse(s, 200, 90, 600, 390, SelectionCombineMode::Add);
         s.InvertSelect();
       }, 0xD506D97Bu},
      {"invert nothing left", [](CSelection& s) { Rectangle(s, 0, 0, 613, 397); s.InvertSelect(); }, 0xA8A0BB82u},
      {"invert a faint mask", [](CSelection& s) {
         Ellipse(s, 41, 29, 562, 367);
         for (int32_t y = 0; y < s.Height(); ++y)
           for (int32_t x = 0; x < s.Width(); ++x) {
             // Maps 0..255 onto 192..255: 0 becomes 192, 128 becomes 224, and 255 becomes 63 + 192
             // = 255, so nothing overflows. After the inversion the largest byte is 255 - 192 =
             // 63, a mask that is faint everywhere yet not empty.
             uint8_t& b = s.Pointer()[int64_t(y) * s.Stride() + x];
             b = uint8_t(b / 4 + 192);
           }
         s.InvertSelect();
       }, 0xEE045180u},
      {"invert moved far", [](CSelection& s) {
         Ellipse(s, 41, 29, 562, 367);
         // 700 is more than the width of 613, so the whole ellipse lies left of the canvas. Its
         // inversion selects everything, which is why the checksum equals that of "ellipse huge",
         // a shape that covers the entire mask.
         s.SetLeft(-700);
         s.SetTop(20);
         s.InvertSelect();
       }, 0x546E4D35u},
  };
  ExpectPinnedSelections(cases, 613, 397);
}

}  // namespace
