/*
 * Drives the acquire command through its real modal windows and checks the documents, message
 * boxes and busy state it leaves behind. A test presets the scanner's test device, queues one step
 * per expected window, and only then triggers the command. That call blocks in the windows' event
 * loops, where a timer runs the queued steps; once it returns, the number of steps taken shows
 * whether the expected windows came. Presets reach the scan because the fixture keeps the scanner
 * library started in between.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "app/acquisition_service.h"
#include "dialogs/acquisition_devices.h"
#include "dialogs/acquisition_options.h"
#include "dialogs/acquisition_progress.h"
#include "file_menu_fixture.h"
#include "support/scan_reference.h"

// File > acquire on the scanner library's test device, window by window.
namespace {

using CommonDialog::FrmScanDevices;
using CommonDialog::FrmScanOptions;
using CommonDialog::FrmScanProgress;

using Settings = std::vector<std::pair<std::string, std::string>>;

// Sets the test device up as a case needs it. The device keeps its settings from one
// opening to the next while the library stays started (the fixture holds it).
void PresetTestDevice(const Settings& settings) {
  // The order counts: mode goes to Color, three-pass is switched off, and then mode returns to
  // Gray. A case's own settings are applied afterwards and override these. Refused defaults are
  // ignored, whereas a refused case setting fails the test.
  static const Settings kDefaults = {
      {"mode", "Color"}, {"three-pass", "no"}, {"mode", "Gray"}, {"depth", "8"}, {"hand-scanner", "no"},
      {"resolution", "50"}, {"tl-x", "0"}, {"tl-y", "0"}, {"br-x", "20"}, {"br-y", "20"},
      {"read-return-value", "Default"}, {"read-delay", "no"}};
  platform::scan::DeviceStatus status;
  auto device = platform::Scanner::Open("test:0", status);
  // A failed ASSERT leaves only this helper; the calling test carries on.
  ASSERT_TRUE(device);
  for (const auto& [name, value] : kDefaults) device->SetOption(name, value);
  for (const auto& [name, value] : settings) EXPECT_TRUE(device->SetOption(name, value)) << name;
}

// Acts on the modal windows as they come, one step each; a step answers false while
// its window is not ready yet and is asked again.
class ModalSteps {
 public:
  using Step = std::function<bool(QWidget*)>;
  // Create this before the call that opens the windows, because that call does not return until
  // they are done. The timer ticks only while an event loop runs, which the modal windows provide.
  explicit ModalSteps(std::vector<Step> steps) : steps_(std::move(steps)) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }
  size_t Taken() const { return next_; }

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    // A window already dealt with may still be the active one while it closes, and last_ keeps the
    // next step from being spent on it. Being a QPointer, it turns null when the window is
    // deleted, so a new window at the same address is not mistaken for the old one.
    if (next_ >= steps_.size() || !modal || !modal->isVisible() || modal == last_) return;
    // The position moves on only after the step returns, so a step that ran an event loop of its
    // own could be entered again.
    if (steps_[next_](modal)) {
      last_ = modal;
      ++next_;
    }
  }
  std::vector<Step> steps_;
  size_t next_ = 0;
  QPointer<QWidget> last_;
  QTimer timer_;
};

ModalSteps::Step ChooseTestDevice() {
  return [](QWidget* w) {
    auto* list = dynamic_cast<FrmScanDevices*>(w);
    // Until the search ends the list may be incomplete, so the step asks to be called again.
    if (!list || list->Searching()) return false;
    EXPECT_GE(list->LstDevices->count(), 1);
    list->LstDevices->setCurrentRow(0);
    list->Buttons->button(QDialogButtonBox::Ok)->click();
    return true;
  };
}

ModalSteps::Step ScanWith(std::function<void(FrmScanOptions&)> set = {}) {
  return [set](QWidget* w) {
    auto* options = dynamic_cast<FrmScanOptions*>(w);
    if (!options) return false;
    // The changes go in before the window is accepted, so that the scan starts with them.
    if (set) set(*options);
    options->accept();
    return true;
  };
}

// Waits for a window of the given type and runs act on it once. Closing or cancelling the window
// is up to act.
template <typename Dialog>
ModalSteps::Step On(std::function<void(Dialog&)> act) {
  return [act](QWidget* w) {
    auto* d = dynamic_cast<Dialog*>(w);
    if (!d) return false;
    act(*d);
    return true;
  };
}

class Acquisition : public file_menu_test::FileMenuFixture {
 protected:
  FrmMain& StartWithScanner() {
    FileMenu::Services fs;
    fs.Acquisition = &scanner;
    return Start({}, &fs);
  }
  int16_t Documents() { return W().TabDocument()->PanelCount(); }
  ScannerAcquisition scanner;
  std::shared_ptr<void> library_ = platform::Scanner::HoldLibrary();
};

// Each case scans with its own settings and compares the new document with a stored reference.
// Scans of 16 bits a sample are expected as 8-bit documents, and a three-pass colour scan must
// equal the single-pass reference.
TEST_F(Acquisition, EveryKindOfScanOpensAsTheClientsReference) {
  StartWithScanner();
  struct Case {
    const char* name;
    Settings config;
    const char* mode;  // chosen in the options window, or nullptr
    const char* reference;
    int32_t format;
    int bits;
  };
  const Case cases[] = {
      {"grey 1", {{"depth", "1"}}, nullptr, "gray1.pnm", PixelFormat1bppIndexed, 1},
      {"grey 8", {}, nullptr, "gray8.pnm", PixelFormat8bppGray, 8},
      {"grey 16", {{"depth", "16"}}, nullptr, "gray16.pnm", PixelFormat8bppGray, 8},
      {"colour chosen in the window", {}, "Color", "color8.pnm", PixelFormat24bppRGB, 24},
      {"colour 16", {{"mode", "Color"}, {"depth", "16"}}, nullptr, "color16.pnm", PixelFormat24bppRGB, 24},
      {"three passes", {{"mode", "Color"}, {"three-pass", "yes"}}, nullptr, "color8.pnm", PixelFormat24bppRGB, 24},
      {"hand scanner", {{"hand-scanner", "yes"}, {"resolution", "25"}}, nullptr, "hand8.pnm", PixelFormat8bppGray, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const test::ScanReference reference = test::ReadScanReference(c.reference);
    PresetTestDevice(c.config);
    const int16_t before = Documents();
    const char* mode = c.mode;
    ModalSteps steps({ChooseTestDevice(), ScanWith([mode](FrmScanOptions& o) {
                        if (!mode) return;
                        // This ASSERT leaves just the lambda, and the window is still accepted.
                        // The entry is looked up by its data, not by the text shown.
                        ASSERT_NE(o.CmbMode, nullptr);
                        o.CmbMode->setCurrentIndex(o.CmbMode->findData(QString(mode)));
                      })});
    Click(2);
    EXPECT_EQ(steps.Taken(), 2u);
    EXPECT_TRUE(Prompts().empty());
    ASSERT_EQ(Documents(), before + 1);
    CImage& img = Img();
    EXPECT_EQ(img.FileName(), "\\未标题");
    EXPECT_EQ(img.PixelFormat(), c.format);
    // The sizes must agree before the rows are compared, since the code below cuts a first row out
    // of both buffers.
    ASSERT_EQ(img.Width(), reference.Width);
    ASSERT_EQ(img.Height(), reference.Height);
    const std::vector<uint8_t> rows =
        test::RowsAsReference(img.Pointer(), size_t(img.Stride()), img.Width(), img.Height(), c.bits);
    // The first row is compared on its own so that a mismatch prints a readable amount; the whole
    // picture then yields only true or false.
    EXPECT_EQ(std::vector<uint8_t>(rows.begin(), rows.begin() + reference.RowBytes()),
              std::vector<uint8_t>(reference.Rows.begin(), reference.Rows.begin() + reference.RowBytes()));
    EXPECT_TRUE(rows == reference.Rows);
    if (c.bits == 1) {
      EXPECT_EQ(img.Palette().Entries[1] & 0xFFFFFF, 0u) << "a set bit is black";
      EXPECT_EQ(img.Palette().Entries[0] & 0xFFFFFF, 0xFFFFFFu);
    }
  }
  EXPECT_FALSE(CommonDialog::Acquiring());
}

TEST_F(Acquisition, CancelAtEveryStageLeavesTheDocumentsAsTheyWere) {
  StartWithScanner();
  // The larger area and the read delay keep the scan going long enough for the progress window to
  // be caught and cancelled.
  const Settings slow = {{"br-x", "80"}, {"br-y", "100"}, {"read-delay", "yes"}, {"read-delay-duration", "20000"}};
  struct Case {
    const char* name;
    Settings config;
    std::vector<ModalSteps::Step> steps;
  };
  const Case cases[] = {
      {"device list", {}, {On<FrmScanDevices>([](FrmScanDevices& d) { d.Buttons->button(QDialogButtonBox::Cancel)->click(); })}},
      {"options", {}, {ChooseTestDevice(), On<FrmScanOptions>([](FrmScanOptions& o) { o.reject(); })}},
      {"scan", slow, {ChooseTestDevice(), ScanWith(), On<FrmScanProgress>([](FrmScanProgress& p) { p.CmdCancel->click(); })}},
      {"scan, by the close box", slow,
       {ChooseTestDevice(), ScanWith(), On<FrmScanProgress>([](FrmScanProgress& p) {
          p.close();
          // Closing the window has to count as a cancel request at once, just like pressing the
          // button.
          EXPECT_TRUE(p.Cancelling());
        })}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PresetTestDevice(c.config);
    ModalSteps steps(c.steps);
    Click(2);
    // Each case must get exactly as far as its last step: one window for the device list, two for
    // the options, three for a running scan.
    EXPECT_EQ(steps.Taken(), c.steps.size());
    EXPECT_EQ(Documents(), 0);
    EXPECT_TRUE(Prompts().empty());
  }
  // The device was left idle and closed: the next scan works.
  PresetTestDevice({});
  ModalSteps steps({ChooseTestDevice(), ScanWith()});
  Click(2);
  EXPECT_EQ(Documents(), 1);
}

TEST_F(Acquisition, FailuresAreReportedAndOpenNothing) {
  StartWithScanner();
  struct Case {
    const char* name;
    Settings config;
    int64_t cap;
    const char* says;
  };
  // The first three cases make the device answer reads with an error status and keep the normal
  // cap. The last one has no device error and fails because its data outgrow 20000 bytes.
  const Case cases[] = {
      {"device gone", {{"read-return-value", "SANE_STATUS_IO_ERROR"}}, platform::kScanCapBytes, "已断开连接"},
      {"paper jam", {{"read-return-value", "SANE_STATUS_JAMMED"}}, platform::kScanCapBytes, "卡纸"},
      {"feeder empty", {{"read-return-value", "SANE_STATUS_NO_DOCS"}}, platform::kScanCapBytes, "没有文稿"},
      {"hand scan beyond the cap", {{"hand-scanner", "yes"}}, 20000, "太大"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PresetTestDevice(c.config);
    // Boxes from the previous case would otherwise break the check for exactly one prompt.
    test::MessageBoxes().Clear();
    ModalSteps steps({ChooseTestDevice(), ScanWith()});
    // Called directly and not through the menu, because the byte cap is an argument here.
    EXPECT_EQ(CommonDialog::AcquireFromTwain(&W(), c.cap), nullptr);
    EXPECT_EQ(steps.Taken(), 2u);
    ASSERT_EQ(Prompts().size(), 1u);
    EXPECT_NE(Prompts()[0].find(c.says), std::string::npos) << Prompts()[0];
  }
}

TEST_F(Acquisition, NoSecondAcquisitionWhileOneRuns) {
  StartWithScanner();
  PresetTestDevice({});
  bool refused = false;
  // While the device list is open, a second acquisition is tried both directly and through the
  // menu. Both must return without opening a window; the step then picks the device so that the
  // first scan can finish.
  ModalSteps steps({[&](QWidget* w) {
                      auto* list = dynamic_cast<FrmScanDevices*>(w);
                      if (!list || list->Searching()) return false;
                      EXPECT_TRUE(CommonDialog::Acquiring());
                      refused = CommonDialog::AcquireFromTwain(&W()) == nullptr;
                      Click(2);  // the menu's way in
                      EXPECT_EQ(QApplication::activeModalWidget(), w) << "no second window";
                      return ChooseTestDevice()(w);
                    },
                    ScanWith()});
  Click(2);
  EXPECT_TRUE(refused);
  EXPECT_EQ(steps.Taken(), 2u);
  // One document proves that the first scan survived and that neither refused attempt added
  // another.
  EXPECT_EQ(Documents(), 1);
  EXPECT_FALSE(CommonDialog::Acquiring());
}

}  // namespace
