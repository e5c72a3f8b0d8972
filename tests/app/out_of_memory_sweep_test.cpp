// Every command of the image, adjust, filter, analysis, beautify and make menus on a
// 3-megapixel picture when the process has only a little more address space than it
// uses: 4 MB, then 16 MB (the room a 12-megapixel picture has with 16 and 64 MB, in
// proportion, at a quarter of the time). Whatever a command cannot do for lack of memory
// it refuses: no exception ends the program, a refused command leaves the pixels byte
// for byte and records no step, and a command that says memory ran out has refused.
#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <malloc.h>
#include <pthread.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/main_menu_items.h"
#include "controls/tab_header.h"
#include "history/undo_history.h"
#include "image/cimage.h"
#include "image/pixel_format.h"
#include "platform/dib_section.h"
#include "support/address_limit.h"
#include "support/recording_message_box.h"
#include "support/window/dialog_driver.h"
#include "support/window/real_window.h"
#include "view/canvas.h"

namespace {

using MainMenuItems::Item;

constexpr int32_t kWidth = 2000, kHeight = 1500;

// A 24-bit BMP of kWidth x kHeight: smooth ramps with white lines across, so that every
// command has colours, edges and white pixels to work on.
std::string WritePicture(const std::string& dir) {
  const std::string path = dir + "/big.bmp";
  const uint32_t rowBytes = uint32_t(kWidth) * 3, dataBytes = rowBytes * uint32_t(kHeight);
  std::vector<uint8_t> file(54 + size_t(dataBytes));
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(file.data() + at, &v, 4); };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, uint32_t(file.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, uint32_t(kWidth));
  put32(22, uint32_t(kHeight));
  file[26] = 1;
  file[28] = 24;
  put32(34, dataBytes);
  for (int32_t y = 0; y < kHeight; ++y) {
    uint8_t* p = file.data() + 54 + size_t(y) * rowBytes;
    for (int32_t x = 0; x < kWidth; ++x, p += 3) {
      const bool line = (x + y) % 397 == 0 || x % 811 == 0;
      p[0] = line ? 255 : uint8_t(x * 7 + y);
      p[1] = line ? 255 : uint8_t(y * 3 + (x >> 4));
      p[2] = line ? 255 : uint8_t((x ^ y) >> 3);
    }
  }
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
  return path;
}

std::string Name(const Item& item) {
  std::string caption = item.Caption;
  return std::string(item.Array) + "(" + std::to_string(item.Index) + ") " + caption.substr(0, caption.find('\t'));
}

// The menus whose commands change the picture.
bool Swept(const MainMenuItems::Menu& m) {
  for (const char* name : {"ImageMenu", "AdjustMenu", "FilterMenu", "AnalysisMenu", "BeautifyMenu", "MakeMenu"})
    if (m.Name == std::string(name)) return true;
  return false;
}

std::vector<Item> SweptItems() {
  std::vector<Item> items;
  std::vector<std::string> submenus;
  auto add = [&](const MainMenuItems::Menu& m) {
    for (const Item& i : m.Items) {
      if (std::strcmp(i.Caption, "-") == 0 || i.Hidden) continue;
      if (i.Submenu) submenus.push_back(i.Submenu);
      else items.push_back(i);
    }
  };
  for (const MainMenuItems::Menu& m : MainMenuItems::TopLevelMenus())
    if (Swept(m)) add(m);
  for (size_t k = 0; k < submenus.size(); ++k)
    for (const MainMenuItems::Menu& m : MainMenuItems::Submenus())
      if (m.Name == submenus[k]) add(m);
  return items;
}

// Commands that leave the document: a copy in a new tab, the properties window.
bool Skipped(const Item& item) {
  const std::string a = item.Array;
  return a == "ImageS" && (item.Index == 7 || item.Index == 11);
}

// The document as bytes, with its size and pixel format.
struct Picture {
  std::vector<uint8_t> Bytes;
  int32_t Width = 0, Height = 0, Format = 0;
  bool operator==(const Picture&) const = default;
};

Picture PictureOf(const CImage* img) {
  Picture p;
  if (!img || !img->Pointer()) return p;
  p.Width = img->Width();
  p.Height = img->Height();
  p.Format = img->PixelFormat();
  p.Bytes.assign(img->Pointer(), img->Pointer() + int64_t(img->Stride()) * img->Height());
  return p;
}

// The messages shown, for a failure's report.
std::string Said() {
  std::string said;
  for (const MessageBox::Request& r : test::MessageBoxes().Shown) said += " [" + r.Prompt + "]";
  return said;
}

bool SaysOutOfMemory(const std::string& prompt) {
  return prompt.find("内存不足") != std::string::npos && prompt != UndoHistory::kNoMemoryMessage;
}

class OutOfMemorySweep : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::AddressLimitAvailable()) GTEST_SKIP() << "no address limit under the sanitizers";
    // Large blocks go back to the system when they are freed, as at the start of a
    // session, rather than staying with the allocator as room beyond the limit.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    // Threads the painting starts on demand (and lets go when idle) must be able to start
    // within the room: with the default stack of 8 MB they could not, and the painting
    // would wait for them for ever.
    pthread_attr_t attr;
    if (pthread_getattr_default_np(&attr) == 0) {
      pthread_attr_setstacksize(&attr, 1 << 20);
      pthread_setattr_default_np(&attr);
      pthread_attr_destroy(&attr);
    }
    path_ = WritePicture(w.Dir());
  }

  // The document of the kind, as opened, with no steps.
  void Prepare(bool grey) {
    ::Canvas& v = w.View();
    if (!v.Cimg || PictureOf(v.Cimg.get()) != (grey ? greyOriginal_ : original_)) {
      test::MessageBoxes().QueuedReplies.assign(4, {MessageBox::IdNo, false});
      w.Window().CloseAllDocuments();
      // Replies the closing did not use would answer the mode change's question.
      test::MessageBoxes().QueuedReplies.clear();
      w.Open(path_);
      if (grey) w.Trigger("ImageMode", 1);
      ASSERT_EQ(PictureOf(w.View().Cimg.get()), grey ? greyOriginal_ : original_);
    }
    w.View().PurgeHistory();
    test::MessageBoxes().Clear();
  }

  // Runs the item once with `room` bytes of address space to spare; false when the
  // limit could not be set.
  bool Run(const Item& item, bool grey, uint64_t room) {
    QElapsedTimer clock;
    clock.start();
    const std::string name = Name(item) + (grey ? " (grey)" : "") + " with " + std::to_string(room >> 20) + " MB";
    Prepare(grey);
    if (HasFatalFailure() || !w.Reachable(item.Array, item.Index)) return true;
    ::Canvas& v = w.View();
    const int32_t top = v.History().HistoryTop();
    const int16_t tabs = w.Window().TabDocument()->PanelCount();
    bool escaped = false;
    // Blocks kept for reuse, and freed memory the allocator keeps, would be room beyond
    // the limit.
    platform::ReleaseCachedPixelBlocks();
    malloc_trim(0);
    const bool limited = test::WithAddressLimit(room, [&] {
      try {
        test::DialogDriver driver(true);
        w.Trigger(item.Array, item.Index);
        test::RealWindow::Settle();
      } catch (...) {
        escaped = true;
      }
    });
    if (!limited) return false;
    EXPECT_FALSE(escaped) << name << ": an exception escaped";
    EXPECT_EQ(w.Window().TabDocument()->PanelCount(), tabs) << name;
    const Picture after = PictureOf(w.View().Cimg.get());
    const bool unchanged = after == (grey ? greyOriginal_ : original_);
    const bool stepped = w.View().History().HistoryTop() != top;
    const std::string said = Said();
    bool outOfMemory = false, historyMessage = false, anyMessage = false;
    for (const MessageBox::Request& r : test::MessageBoxes().Shown) {
      anyMessage = true;
      outOfMemory |= SaysOutOfMemory(r.Prompt);
      historyMessage |= r.Prompt == UndoHistory::kNoMemoryMessage;
    }
    // A command that changes the picture when it has the memory and did not change it
    // now was refused: it says why and records nothing.
    if (unchanged && ChangesWithoutLimit(item, grey)) {
      EXPECT_FALSE(stepped) << name << ": refused, yet a step was recorded" << said;
      EXPECT_FALSE(historyMessage) << name << ": refused, yet the message speaks of a step not recorded";
      EXPECT_TRUE(anyMessage) << name << ": nothing changed and nothing was said";
    }
    if (outOfMemory) {
      EXPECT_TRUE(unchanged) << name << ": said memory ran out but changed the picture";
    }
    std::printf("  %-44s %s%s %lld ms\n", name.c_str(), unchanged ? "refused" : "done",
                outOfMemory ? " (out of memory)" : "", static_cast<long long>(clock.elapsed()));
    return true;
  }

  // Whether the item changes the document when memory is plenty (asked once an item).
  bool ChangesWithoutLimit(const Item& item, bool grey) {
    const std::string key = Name(item) + (grey ? "g" : "");
    if (auto known = changes_.find(key); known != changes_.end()) return known->second;
    Prepare(grey);
    {
      test::DialogDriver driver(true);
      w.Trigger(item.Array, item.Index);
      test::RealWindow::Settle();
    }
    const bool changed = PictureOf(w.View().Cimg.get()) != (grey ? greyOriginal_ : original_);
    test::MessageBoxes().Clear();
    return changes_[key] = changed;
  }

  test::RealWindow w;
  std::string path_;
  Picture original_, greyOriginal_;
  std::map<std::string, bool> changes_;
};

TEST_F(OutOfMemorySweep, EveryCommandRefusesCleanly) {
  QElapsedTimer clock;
  clock.start();
  w.Open(path_);
  original_ = PictureOf(w.View().Cimg.get());
  ASSERT_EQ(original_.Width, kWidth);
  ASSERT_TRUE(w.Trigger("ImageMode", 1));
  greyOriginal_ = PictureOf(w.View().Cimg.get());
  ASSERT_EQ(greyOriginal_.Format, PixelFormat8bppGray);
  for (const Item& item : SweptItems()) {
    if (Skipped(item)) continue;
    // Commands the colour picture offers run on it; the rest on the grey one.
    Prepare(false);
    const bool grey = !w.Reachable(item.Array, item.Index);
    for (uint64_t room : {4ull << 20, 16ull << 20}) {
      if (!Run(item, grey, room)) GTEST_SKIP() << "the address space could not be limited";
      if (HasFatalFailure()) return;
    }
  }
  std::printf("  the sweep took %lld ms\n", static_cast<long long>(clock.elapsed()));
}

}  // namespace
