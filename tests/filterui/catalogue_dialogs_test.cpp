// The keys of every family in the real dialog, with a stand-in run:
// where their controls stand, what OK and a reopening keep, and what the Alt reset gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include "adjust/ui/picture_box.h"
#include "controls/slider.h"
#include "controls/text_box.h"
#include "catalogue_family_keys.h"
#include "filterui/filter_catalogue.h"
#include "filterui/filter_setup.h"
#include "filterui/filter_state.h"
#include "filterui/frm_preview_filters.h"
#include "image/cimage.h"
#include "platform/settings_store.h"
#include "view/canvas_fixture.h"

namespace {

namespace SS = platform::SettingsStore;
using namespace filterui;

using cataloguetest::Entry;
using cataloguetest::FamilyKeys;

// Opens the real filter dialog over a canvas document, with runs that change nothing, so that the
// tests see only controls and settings. Each test loads a document, then Open sets the current
// key, builds the dialog and loads it; the test clicks buttons and reads ShownValues or single
// controls. Values travel from one opening to the next through the settings store, which outlives
// the dialog. For that reason a test that depends on defaults deletes the key's section before it
// opens the key.
bool Unchanged(CImage&, const FilterInputs&) { return true; }

// The catalogue with every run replaced by one that leaves the image.
const std::vector<FilterEntry>& StubCatalogue() {
  // Built at the first call and kept until the program ends, so the reference stays good for the
  // dialogs of later tests.
  static const std::vector<FilterEntry> stubs = [] {
    std::vector<FilterEntry> out(FilterCatalogue().begin(), FilterCatalogue().end());
    for (FilterEntry& e : out) e.run = Unchanged;
    return out;
  }();
  return stubs;
}

class CatalogueDialogTest : public test::CanvasTest {
 public:
  void TearDown() override {
    // The dialog was built on the canvas, so it has to go before the base class takes the canvas
    // down.
    dlg.reset();
    CanvasTest::TearDown();
  }
  // Replaces a dialog that is still open: the new one is built first, and the assignment then
  // destroys the old one. The key must be in FilterState before Load runs. A failed assertion
  // leaves only this helper, and the calling test goes on.
  void Open(std::string_view key) {
    FilterState::CurrentFilterKey = std::string(key);
    dlg = std::make_unique<FrmPreViewFilters>(*canvas, StubCatalogue());
    // A fixed time of day keeps whatever the dialog takes from it the same from run to run.
    dlg->UseTimeOfDay([] { return 1.0; });
    ASSERT_TRUE(dlg->Load());
    dlg->show();
  }
  // TL_GRAB_DIR=<dir> keeps a picture of the dialog as it opened, for looking at.
  void Grab(std::string_view key, int32_t bits) {
    if (const char* dir = std::getenv("TL_GRAB_DIR"))
      dlg->grab().save(QString::fromUtf8(dir) + "/" + QString::fromUtf8(key.data(), qsizetype(key.size())) + "_" +
                       QString::number(bits) + ".png");
  }
  // Every control the key shows lies inside the client area and clear of the preview.
  void ExpectControlsFit(const FilterEntry& e) {
    // Both rectangles are in the dialog's coordinates, while geometry() is relative to a widget's
    // own parent. That is why a row is represented by the panel around its slider and not by the
    // slider itself.
    const QRect client(0, 0, dlg->width(), dlg->height()), preview(0, 0, 275, 293);
    std::vector<QWidget*> shown;
    for (const RowSpec& r : e.rows) shown.push_back(dlg->SliderAt(int(r.slot))->parentWidget());
    if (e.angle) shown.push_back(dlg->PicPanel(0));
    for (const Place& p : e.places) shown.push_back(dlg->PlacedControl(p.what));
    for (QWidget* w : shown) {
      SCOPED_TRACE(w->metaObject()->className());
      EXPECT_TRUE(w->isVisibleTo(dlg.get()));
      EXPECT_TRUE(client.contains(w->geometry())) << w->x() << "," << w->y() << " " << w->width() << "x" << w->height();
      EXPECT_FALSE(preview.intersects(w->geometry()));
      // A panel narrowed to the dialog keeps its captions whole.
      QList<QAbstractButton*> buttons = w->findChildren<QAbstractButton*>();
      // findChildren leaves out the widget it is called on, so a placed control that is itself a
      // button or check box is added by hand.
      if (auto* b = qobject_cast<QAbstractButton*>(w)) buttons.push_back(b);
      for (QAbstractButton* b : buttons)
        EXPECT_LE(b->sizeHint().width(), b->width()) << b->text().toStdString();
    }
  }
  std::unique_ptr<FrmPreViewFilters> dlg;
};

// Compares what a reopening has to keep. The row texts are not among it, so a box that disagrees
// with its slider passes here and must be checked separately.
void ExpectSameControls(const SetupValues& a, const SetupValues& b) {
  for (size_t i = 0; i < a.Rows.size(); ++i) {
    EXPECT_EQ(a.Rows[i].Shown, b.Rows[i].Shown);
    EXPECT_EQ(a.Rows[i].Slider, b.Rows[i].Slider);
  }
  EXPECT_EQ(a.AngleText, b.AngleText);
  EXPECT_EQ(a.Selected, b.Selected);
  EXPECT_EQ(a.Ticked, b.Ticked);
  EXPECT_EQ(a.SplashMode, b.SplashMode);
}

// Takes each key through one life: settings cleared or damaged, opening, OK, reopening, Alt reset,
// closing. The order matters, since the reopening reads what OK wrote and the reset is compared
// with the values of the first opening.
TEST_F(CatalogueDialogTest, EveryKeyOpensFitsKeepsItsValuesAndResets) {
  for (int32_t bits : {24, 32}) {
    Load(64, 48, bits);
    for (std::string_view key : FamilyKeys()) {
      // The expectations come from the same table the dialog is built from. The test shows that
      // the dialog follows the table, not that the table's numbers are right.
      const FilterEntry& e = *FindFilter(FilterCatalogue(), key);
      for (bool damaged : {false, true}) {
        SCOPED_TRACE(std::string(key) + (damaged ? " damaged" : " empty") + " " + std::to_string(bits));
        // Without this, the values OK stored in the previous pass would be read in place of the
        // defaults.
        SS::DeleteSection(std::string(key));
        if (damaged) {
          // None of these texts is usable: "9e99,x" is not a number, -7 is no button, "ja" is no
          // truth word and 1e400 is beyond a double. Each control must therefore open exactly as
          // it does with an empty section.
          for (const RowSpec& r : e.rows) SS::SaveSetting(std::string(key), std::string(r.setting), "9e99,x");
          for (const OptionSpec& o : e.options) SS::SaveSetting(std::string(key), std::string(o.setting), "-7");
          for (const CheckSpec& k : e.checks) SS::SaveSetting(std::string(key), std::string(k.setting), "ja");
          if (e.angle) SS::SaveSetting(std::string(key), std::string(e.angle->setting), "1e400");
        }
        Open(key);
        if (!damaged) Grab(key, bits);
        EXPECT_EQ(dlg->windowTitle().toStdString(), e.caption);
        ExpectControlsFit(e);
        // Nothing readable was stored: the set-up defaults, held to their ranges.
        const SetupValues shown = dlg->ShownValues();
        for (const RowSpec& r : e.rows) {
          const RowValues& row = shown.Rows[size_t(r.slot)];
          // The range is taken from the dialog because it can depend on the document: BoxBlur
          // stops at 90 on 32 bits but takes 200 on 24. A default outside the range is expected at
          // the nearer end.
          EXPECT_EQ(row.Slider, std::clamp(r.setupDefault, row.Range.min, row.Range.max));
        }
        if (e.angle) {
          EXPECT_EQ(shown.AngleText, std::to_string(e.angle->setupDefault));
          EXPECT_EQ(shown.AngleLabel, e.angle->label == kAsForm ? "角度(&A):" : e.angle->label);
        }
        for (const OptionSpec& o : e.options) EXPECT_EQ(shown.Sel(o.group), o.setupDefault);
        for (const CheckSpec& k : e.checks) {
          EXPECT_EQ(shown.Ticked[size_t(k.box)], k.setupDefault != 0);
          EXPECT_TRUE(shown.CheckEnabled[size_t(k.box)]);
        }

        // A key without a name of its own leaves the one the repeat had.
        const std::string before = FilterState::LastFilterName;
        dlg->CmdOk()->click();
        EXPECT_EQ(FilterState::LastFilterName, e.lastFilterName.empty() ? before : std::string(e.lastFilterName));
        Open(key);
        ExpectSameControls(dlg->ShownValues(), shown);

        // With Alt down, Cancel resets the controls and leaves the dialog open, which is why its
        // values can still be read afterwards. The key press must arrive before the click.
        QKeyEvent alt(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
        QApplication::sendEvent(dlg.get(), &alt);
        dlg->CmdCancel()->click();
        const SetupValues reset = dlg->ShownValues();
        for (const RowSpec& r : e.rows) {
          const RowValues& row = reset.Rows[size_t(r.slot)];
          // A row without a factory value keeps what the set-up gave it.
          const int32_t want = std::clamp(r.factory.value_or(shown.Rows[size_t(r.slot)].Slider), row.Range.min, row.Range.max);
          EXPECT_EQ(row.Slider, want);
          EXPECT_EQ(row.Text, std::to_string(want));
        }
        // Angles and options need a factory value in the table, as it is read here without asking.
        // Only rows and checks may go without one.
        if (e.angle) {
          EXPECT_EQ(reset.AngleText, std::to_string(*e.angle->factory));
        }
        for (const OptionSpec& o : e.options) EXPECT_EQ(reset.Sel(o.group), *o.factory);
        for (const CheckSpec& k : e.checks) {
          if (k.factory) {
            EXPECT_EQ(reset.Ticked[size_t(k.box)], *k.factory != 0);
          }
        }
        dlg->reject();
      }
    }
  }
}

TEST_F(CatalogueDialogTest, OddDocumentsOpenWithEveryRowInRange) {
  for (auto [w, h, bits] : {std::tuple{1, 1, 24}, std::tuple{1, 1, 32}, std::tuple{9, 5, 8}}) {
    Load(w, h, bits);
    for (std::string_view key : FamilyKeys()) {
      SCOPED_TRACE(std::string(key) + " " + std::to_string(bits));
      // The lowest 32-bit integer, which overflows when negated, so it has to be clamped before
      // any such arithmetic. It is written under each key, whether or not the key has a row of
      // that name.
      SS::SaveSetting(std::string(key), "Radius", "-2147483648");
      Open(key);
      const SetupValues v = dlg->ShownValues();
      for (const RowValues& row : v.Rows) {
        // A row the key does not use has no range to keep to.
        if (!row.Shown) continue;
        EXPECT_GE(row.Slider, row.Range.min);
        EXPECT_LE(row.Slider, row.Range.max);
      }
      dlg->reject();
    }
  }
}

// "单色" of the noise dialog is stored as a truth word: ticked, committed and reopened, it
// is ticked again. On a grey document it is disabled and clear whatever was stored.
TEST_F(CatalogueDialogTest, SingleColourComesBackAfterOkAndStaysClearOnGrey) {
  Load(32, 24, 24);
  SS::DeleteSection("AddNoise");
  Open("AddNoise");
  QCheckBox* single = dlg->Chk(Check::Homochromy);
  // A click toggles the box, and a disabled box ignores it, so both states are settled before
  // "True" can be expected from one click.
  ASSERT_TRUE(single->isEnabled());
  ASSERT_FALSE(single->isChecked());
  single->click();
  dlg->CmdOk()->click();
  EXPECT_EQ(SS::GetSetting("AddNoise", "Homochromy", ""), "True");
  Open("AddNoise");
  EXPECT_TRUE(dlg->Chk(Check::Homochromy)->isChecked());
  dlg->reject();

  // AddNoise still holds the "True" from above, so both keys ask for a tick in both passes. The
  // grey pass comes first, and the tick seen at 32 bits then also shows that opening on grey did
  // not wipe the stored value.
  SS::SaveSetting("BrushedMetal", "Homochromy", "1");
  for (int32_t bits : {8, 32}) {
    Load(32, 24, bits);
    for (std::string_view key : {"AddNoise", "BrushedMetal"}) {
      SCOPED_TRACE(std::string(key) + " " + std::to_string(bits));
      Open(key);
      Grab(key, bits);
      EXPECT_EQ(dlg->Chk(Check::Homochromy)->isEnabled(), bits != 8);
      EXPECT_EQ(dlg->Chk(Check::Homochromy)->isChecked(), bits != 8);
      EXPECT_TRUE(dlg->Chk(Check::Homochromy)->isVisibleTo(dlg.get()));
      dlg->reject();
    }
  }
}

TEST_F(CatalogueDialogTest, TheFlatGridDisablesTheDepthRowAndTheDialsFollowTheirAngles) {
  Load(32, 24, 24);
  SS::DeleteSection("FillGrid");
  Open("FillGrid");
  // Gathers the enabled state of the slider, the text box and every label in the row's panel. The
  // expected vectors have four entries, so the panel must hold exactly two labels, and adding one
  // means changing them.
  auto rowTwoEnabled = [this] {
    std::vector<bool> parts = {dlg->SliderAt(1)->isEnabled(), dlg->TxtAt(1)->Enabled()};
    for (QLabel* l : dlg->SliderAt(1)->parentWidget()->findChildren<QLabel*>()) parts.push_back(l->isEnabled());
    return parts;
  };
  EXPECT_EQ(rowTwoEnabled(), std::vector<bool>(4, true));
  dlg->Opt(Group::GridType, 1)->click();
  EXPECT_EQ(rowTwoEnabled(), std::vector<bool>(4, false));
  EXPECT_TRUE(dlg->SliderAt(0)->isEnabled());
  dlg->Opt(Group::GridType, 0)->click();
  EXPECT_EQ(rowTwoEnabled(), std::vector<bool>(4, true));
  dlg->reject();

  SS::SaveSetting("Texture", "Angle", "30");
  Open("Texture");
  EXPECT_EQ(dlg->TxtAngle()->Text(), "30");
  // 30 degrees is pi / 6 radians; box and angle are both checked because the run needs the second.
  EXPECT_DOUBLE_EQ(dlg->FilterAngle(), 0.5235987755982833);
  dlg->reject();

  // The wood's 90 degrees: the hand runs from the centre straight up to (18, 0).
  SS::DeleteSection("Wood");
  Open("Wood");
  EXPECT_EQ(dlg->TxtAngle()->Text(), "90");
  const QImage dial = dlg->PicAngle()->Snapshot();
  // High red with low green is the colour of the hand near its upper end; the background is bright
  // in green too, as the last of the three pixels shows.
  EXPECT_GT(qRed(dial.pixel(18, 2)), 200);
  EXPECT_LT(qGreen(dial.pixel(18, 2)), 120);
  EXPECT_GT(qGreen(dial.pixel(27, 18)), 200);  // the background: no hand along the right-hand side
  dlg->reject();

  SS::SaveSetting("Checkerboard", "ScaleX", "500");
  Open("Checkerboard");
  EXPECT_EQ(dlg->SliderAt(0)->Value(), 200);
  EXPECT_EQ(dlg->TxtAt(0)->Text(), "200");
  dlg->reject();
}

// Dilating, eroding and the equalisation open on the values their partners' OK kept; the
// hard clustering has no anti-fuzzy list; the texture is there whatever the store holds.
TEST_F(CatalogueDialogTest, PartnerKeysShowTheirPartnersValuesAndThePanelsTheirLists) {
  Load(32, 24, 24);
  struct Case {
    std::string_view key, partner;
  };
  for (const Case& c : {Case{"Dilate", "MinFilter"}, Case{"Erode", "MaxFilter"}, Case{"FFTPseFilter", "FFTWienerFilter"}}) {
    SCOPED_TRACE(std::string(c.key));
    SS::DeleteSection(std::string(c.partner));
    Open(c.partner);
    dlg->SliderAt(1)->SetValue(7);
    dlg->CmdOk()->click();
    // 7 from the partner, 3 under the key's own name and 4 set later are all different, so the
    // number shown tells which store was read.
    SS::SaveSetting(std::string(c.key), std::string(Entry(c.key).rows.v[1].setting), "3");  // not read
    Open(c.key);
    EXPECT_EQ(dlg->SliderAt(1)->Value(), 7);
    dlg->SliderAt(1)->SetValue(4);
    dlg->CmdOk()->click();
    Open(c.partner);
    EXPECT_EQ(dlg->SliderAt(1)->Value(), 7);  // the partner's values stay as its own OK left them
    dlg->reject();
  }

  for (std::string_view key : {"HCM", "FCM"}) {
    SCOPED_TRACE(std::string(key));
    Open(key);
    Grab(key, 24);
    const bool fuzzy = key == "FCM";
    EXPECT_EQ(dlg->Cmb(List::AntiFuzzy)->isVisibleTo(dlg.get()), fuzzy);
    // Stays false when no label carries the caption, so a changed caption fails for FCM but passes
    // unnoticed for HCM.
    bool labelShown = false;
    for (QLabel* l : dlg->PicPanel(13)->findChildren<QLabel*>())
      if (l->text() == "反模糊方法:") labelShown = l->isVisibleTo(dlg.get());
    EXPECT_EQ(labelShown, fuzzy);
    const QFrame* frame = dlg->PicPanel(13)->findChild<QFrame*>("ShpHcm");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->height() == 90, !fuzzy);  // the frame closes under the lists shown
    // QRect's bottom is top + height - 1, so the frame may reach the panel's last pixel row but
    // not pass it.
    EXPECT_LE(frame->geometry().bottom(), dlg->PicPanel(13)->height() - 1);
    EXPECT_EQ(dlg->Cmb(List::IniCenter)->currentText(), "从缩略图中获得中心");
    dlg->reject();
  }

  // Neither text names a choice: "abc" is no list index and "9" is not taken as a tick, so the
  // list shows its default and the box stays clear.
  SS::SaveSetting("AddTexture", "Direction", "abc");
  SS::SaveSetting("AddTexture", "Invert", "9");
  Open("AddTexture");
  Grab("AddTexture_damaged", 24);
  ASSERT_NE(dlg->TextureImage(), nullptr);
  EXPECT_EQ(dlg->TextureImage()->Width(), 52);
  EXPECT_EQ(dlg->Cmb(List::Direction)->currentText(), "下");
  EXPECT_FALSE(dlg->ChkTextureInvert()->isChecked());
  dlg->reject();
}

}  // namespace
