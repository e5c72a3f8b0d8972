#pragma once
// A document view with the filter dialog without preview opened on it for one key, the
// dialog's timer ticked by hand.
#include <memory>
#include <string>
#include <vector>

#include "adjust/ui/stub_adjust_dialog.h"
#include "filterui/filter_state.h"
#include "filterui/frm_no_preview_filter.h"
#include "platform/settings_store.h"
#include "view/canvas_fixture.h"

namespace test {

class NoPreviewDialogTest : public CanvasTest {
 public:
  void SetUp() override {
    CanvasTest::SetUp();
    for (const filterui::NoPreviewEntry& e : filterui::NoPreviewCatalogue()) {
      platform::SettingsStore::DeleteSection(std::string(e.Key));
      platform::SettingsStore::DeleteSection(std::string(e.Section.empty() ? e.Key : e.Section));
    }
    canvas->SetHost(&host);
  }
  void TearDown() override {
    dlg.reset();
    canvas->SetHost(nullptr);
    CanvasTest::TearDown();
  }
  // The dialog for `key` over `catalogue`, loaded and shown.
  void Open(const char* key) {
    dlg.reset();
    FilterState::CurrentFilterKey = key;
    dlg = std::make_unique<FrmNoPreviewFilter>(*canvas, catalogue);
    auto ticks = std::make_unique<FakeTicks>(20);
    ticks_ = ticks.get();
    dlg->UseTiming(std::move(ticks), clock);
    ASSERT_TRUE(dlg->Load());
    dlg->show();
  }
  template <class T>
  T* Get(const char* name) const {
    T* w = dlg->findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  std::vector<uint8_t> Bytes() const { return PixelBytes(*canvas->Cimg); }
  void Tick(int n) {
    for (int i = 0; i < n; ++i) ticks_->Fire();
  }

  std::vector<filterui::NoPreviewEntry> catalogue;
  RecordingHost host;
  FakeClock clock;
  FakeTicks* ticks_ = nullptr;
  std::unique_ptr<FrmNoPreviewFilter> dlg;
};

}  // namespace test
