/*
 * Drives the dialog for a new image through its controls and checks the boxes, lists, size
 * read-out and final result. Most tests pass their own document list and clipboard callback
 * through Sources, so they don't depend on the system clipboard. Choosing a preset or typing in a
 * box updates the read-out, and OK checks the boxes before it fills Result and sets Closed. Tests
 * that involve focus show and activate the window and let events settle first, because the checks
 * on leaving a box depend on focus. Message boxes go to a shared recorder, and AppSettings is
 * shared as well, so tests clear or restore them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "controls/text_box.h"
#include "controls/xp_combox.h"
#include "dialogs/frm_new_image.h"
#include "dialogs/new_image_presets.h"
#include "formats/clipboard_dib.h"
#include "platform/clipboard.h"
#include "image/cimage.h"
#include "image/pixel_format.h"
#include "settings/app_settings.h"
#include "support/recording_message_box.h"

namespace {

// The callback holds its own copy of the size, so it gives the same answer however often the
// dialog asks. An empty optional stands for a clipboard without a picture.
NewImage::Sources Sources(std::optional<QSize> clipboard, std::vector<NewImage::Document> docs = {}) {
  return {std::move(docs), [clipboard] { return clipboard; }};
}

std::string Str(const QString& s) { return s.toStdString(); }
std::string Item(const controls::XpCombox* list) { return Str(list->Text()); }

// Several passes, because handling one event can post another, as when a change of focus leads to
// a check that moves the focus again.
void Settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// What the user can read off the dialog, kept as text so that an emptied box can be told from a
// zero.
struct Boxes {
  std::string Width, Height, Resolution, ReadOut;
};
Boxes Read(const FrmNewImage& d) {
  return {d.TxtWidth()->Text(), d.TxtHeight()->Text(), d.TxtResolution()->Text(), Str(d.LblImageSize()->text())};
}

TEST(FrmNewImage, OpensOnItsDefaults) {
  FrmNewImage d(Sources(std::nullopt));
  EXPECT_EQ(d.windowTitle(), QStringLiteral("新建"));
  EXPECT_EQ(d.TxtName()->Text(), "未标题-1");
  EXPECT_TRUE(d.TxtName()->EditWindow()->hasSelectedText());
  EXPECT_EQ(Item(d.CmbPreSet()), "自定");
  EXPECT_FALSE(d.CmbPreSet()->ItemInfo(NewImage::kClipboard)->Enabled) << "no picture: the clipboard is greyed";
  EXPECT_EQ(d.CmbPreSet()->ListCount(), 12) << "fixed entries and 自定, no documents";
  const Boxes b = Read(d);
  EXPECT_EQ(b.Width, "1024");
  EXPECT_EQ(b.Height, "768");
  EXPECT_EQ(b.Resolution, "72");
  // 1024 * 3 bytes per row * 768 rows = 2359296 bytes, which is 2.25 * 1048576.
  EXPECT_EQ(b.ReadOut, "2.25MB");
  EXPECT_EQ(Item(d.CmbColorMode()), "RGB颜色");
  EXPECT_EQ(Item(d.CmbContent()), "白色");
  EXPECT_FALSE(d.CmbSize()->Enabled());
  EXPECT_EQ(d.CmbSize()->ListCount(), 0);
  EXPECT_FALSE(d.LblSizeCaption()->isEnabled());
}

// One table: how the dialog is opened and what is chosen -> boxes, lists and read-out.
TEST(FrmNewImage, PresetsAndChoicesSetTheBoxes) {
  // act runs on a freshly built dialog, and the other members describe the dialog afterwards.
  // sizeList stands for two things at once: the size list is enabled and it has entries.
  struct Case {
    const char* name;
    std::optional<QSize> clipboard;
    std::function<void(FrmNewImage&)> act;
    Boxes expected;
    const char* preset;
    const char* mode;
    const char* content;
    bool sizeList;
  };
  const std::vector<NewImage::Document> none;
  // The read-outs follow from rows padded to a multiple of 4 bytes. At 454 x 340 a row of 1362
  // bytes becomes 1364, and 1364 * 340 = 463760 bytes or 452.89KB. Grey takes one byte per pixel,
  // so 10 x 10 needs 12 * 10 = 120 bytes. The resolution plays no part in these sizes.
  const std::vector<Case> cases = {
      {"clipboard picture", QSize(300, 200), [](FrmNewImage&) {}, {"300", "200", "72", "175.78KB"}, "剪贴板",
       "RGB颜色", "白色", false},
      {"default after transparent and grey", std::nullopt,
       [](FrmNewImage& d) {
         // Moves content and mode away from their defaults first, so the row shows that this
         // preset puts both back. The photo group in the next row leaves the chosen mode alone.
         d.CmbContent()->SetListIndex(2);
         d.CmbColorMode()->SetListIndex(1);
         d.CmbPreSet()->SetListIndex(NewImage::kDefaultSize);
       },
       {"454", "340", "72", "452.89KB"}, "默认Tessaline大小", "RGB颜色", "白色", false},
      {"photo group keeps mode and content", std::nullopt,
       [](FrmNewImage& d) {
         d.CmbColorMode()->SetListIndex(1);
         d.CmbPreSet()->SetListIndex(NewImage::kPhoto);
       },
       {"900", "600", "300", "527.34KB"}, "照片", "灰度", "白色", true},
      {"web entry", std::nullopt,
       [](FrmNewImage& d) {
         d.CmbPreSet()->SetListIndex(NewImage::kWeb);
         // The group has to be chosen before this line, since that choice fills the size list this
         // index refers to.
         d.CmbSize()->SetListIndex(4);
       },
       {"1280", "1024", "72", "3.75MB"}, "Web", "RGB颜色", "白色", true},
      {"film entry at 300", std::nullopt,
       [](FrmNewImage& d) {
         d.CmbPreSet()->SetListIndex(NewImage::kFilmVideo);
         d.CmbSize()->SetListIndex(12);
       },
       {"1440", "1080", "300", "4.45MB"}, "胶片和视频", "RGB颜色", "白色", true},
      {"separator of a group sets nothing", std::nullopt,
       [](FrmNewImage& d) {
         d.CmbPreSet()->SetListIndex(NewImage::kIsoPaper);
         // Entry 4 is a separator. The boxes keep the 1240 x 1748 that choosing the group had
         // already put there.
         d.CmbSize()->SetListIndex(4);
       },
       {"1240", "1748", "300", "6.20MB"}, "国际标准纸张", "RGB颜色", "白色", true},
      {"typing switches to custom", std::nullopt,
       [](FrmNewImage& d) {
         d.CmbPreSet()->SetListIndex(NewImage::kMobile);
         // Just the width is typed; the height of 208 is left over from the mobile preset. The
         // size list is emptied and disabled once the preset turns to custom.
         d.TxtWidth()->SetText("17");
       },
       {"17", "208", "72", "10.56KB"}, "自定", "RGB颜色", "白色", false},
      {"grey 10 x 10", std::nullopt,
       [](FrmNewImage& d) {
         d.CmbColorMode()->SetListIndex(1);
         d.TxtWidth()->SetText("10");
         d.TxtHeight()->SetText("10");
       },
       {"10", "10", "72", "120字节"}, "自定", "灰度", "白色", false},
      {"grey 36 x 32 rounds half away", std::nullopt,
       [](FrmNewImage& d) {
         // 36 * 32 = 1152 bytes is exactly 1.125KB. Rounding half away from zero shows 1.13, where
         // rounding half to even would show 1.12.
         d.CmbColorMode()->SetListIndex(1);
         d.TxtWidth()->SetText("36");
         d.TxtHeight()->SetText("32");
       },
       {"36", "32", "72", "1.13KB"}, "自定", "灰度", "白色", false},
      {"transparent", std::nullopt, [](FrmNewImage& d) { d.CmbContent()->SetListIndex(2); },
       {"1024", "768", "72", "3.00MB"}, "自定", "RGB颜色", "透明", false},
      {"emptied width blanks the read-out", std::nullopt,
       [](FrmNewImage& d) {
         // Emptying the inner edit field leaves the box without a number, so the text and the
         // working width part ways: nothing is shown, but 1024 is kept.
         d.TxtWidth()->EditWindow()->setText(QString());
         EXPECT_EQ(d.WorkingWidth(), 1024) << "the working width stays";
       },
       {"", "768", "72", ""}, "自定", "RGB颜色", "白色", false},
      {"wheel steps and stops", std::nullopt,
       [](FrmNewImage& d) {
         // Width and height are put at their upper and lower limits and turned outwards, so both
         // must stay put. The resolution has room and goes from 72 to 73.
         d.TxtWidth()->SetText("6000");
         d.BoxWheel(d.TxtWidth(), true);
         d.TxtHeight()->SetText("1");
         d.BoxWheel(d.TxtHeight(), false);
         d.BoxWheel(d.TxtResolution(), true);
       },
       {"6000", "1", "73", "17.58KB"}, "自定", "RGB颜色", "白色", false},
      {"wheel on an empty box", std::nullopt,
       [](FrmNewImage& d) {
         d.TxtWidth()->EditWindow()->setText(QString());
         // An empty box has no number to step from, so the wheel must leave it empty rather than
         // bring the old width back.
         d.BoxWheel(d.TxtWidth(), true);
       },
       {"", "768", "72", ""}, "自定", "RGB颜色", "白色", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new dialog for each case, so that no choice carries over from the one before.
    FrmNewImage d(Sources(c.clipboard));
    c.act(d);
    const Boxes b = Read(d);
    EXPECT_EQ(b.Width, c.expected.Width);
    EXPECT_EQ(b.Height, c.expected.Height);
    EXPECT_EQ(b.Resolution, c.expected.Resolution);
    EXPECT_EQ(b.ReadOut, c.expected.ReadOut);
    EXPECT_EQ(Item(d.CmbPreSet()), c.preset);
    EXPECT_EQ(Item(d.CmbColorMode()), c.mode);
    EXPECT_EQ(Item(d.CmbContent()), c.content);
    EXPECT_EQ(d.CmbSize()->Enabled(), c.sizeList);
    EXPECT_EQ(d.CmbSize()->ListCount() > 0, c.sizeList);
  }
}

TEST(FrmNewImage, EveryPresetRowReachesTheBoxes) {
  struct Row {
    int32_t group;
    const char* caption;
    int32_t w, h, ppi;
  };
  // A few rows read back from each table, the two kept oddities among them.
  const Row spot[] = {{NewImage::kUsPaper, "小报用纸(Tabloid)", 3300, 5100, 300},
                      {NewImage::kIsoPaper, "日本明信片", 1181, 1748, 300},
                      {NewImage::kPhoto, "Yotsugiri，横向", 3602, 3000, 300},
                      {NewImage::kWeb, "宽竖长矩形，160 x 600", 160, 600, 72},
                      {NewImage::kMobile, "352 x 416", 352, 416, 72},
                      {NewImage::kFilmVideo, "HDV 1080p/29.97", 1440, 1080, 300},
                      {NewImage::kFilmVideo, "胶片(4K)", 4096, 3312, 72},
                      {NewImage::kFilmVideo, "PAL/D1 DV ", 720, 576, 72}};
  // One dialog serves all six groups in turn, so each choice of a group must also replace the size
  // list of the previous one.
  FrmNewImage d(Sources(std::nullopt));
  const int32_t groups[] = {NewImage::kUsPaper, NewImage::kIsoPaper, NewImage::kPhoto,
                            NewImage::kWeb,     NewImage::kMobile,   NewImage::kFilmVideo};
  // In the order of groups, separators included. These fixed counts catch a lost row, which the
  // loop can't see because it compares the dialog with the same table the dialog is filled from.
  const size_t counts[] = {3, 14, 17, 11, 5, 21};
  for (size_t g = 0; g < 6; ++g) {
    const auto rows = NewImage::GroupSizes(groups[g]);
    ASSERT_EQ(rows.size(), counts[g]);
    d.CmbPreSet()->SetListIndex(groups[g]);
    ASSERT_EQ(d.CmbSize()->ListCount(), int32_t(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(std::to_string(groups[g]) + "/" + std::to_string(i));
      d.CmbSize()->SetListIndex(int32_t(i));
      // A row without a caption is a separator. It shows up in the list with ExtraData -1 and has
      // no size to compare.
      if (!rows[i].Caption) {
        EXPECT_EQ(d.CmbSize()->ItemInfo(int32_t(i))->ExtraData, -1);
        continue;
      }
      // The list shows captions without outer blanks, while the table may have them, as in "PAL/D1
      // DV ". The second loop below compares the raw table caption and so keeps the blank.
      EXPECT_EQ(Item(d.CmbSize()), QString::fromUtf8(rows[i].Caption).trimmed().toStdString());
      EXPECT_EQ(d.TxtWidth()->Text(), std::to_string(rows[i].Width));
      EXPECT_EQ(d.TxtHeight()->Text(), std::to_string(rows[i].Height));
      EXPECT_EQ(d.TxtResolution()->Text(), std::to_string(rows[i].Resolution));
      // The preset writes to the same boxes a user types in, but unlike typing this must not
      // switch the preset to custom.
      EXPECT_EQ(Item(d.CmbPreSet()), Str(d.CmbPreSet()->GetText(groups[g]))) << "the group stays chosen";
    }
  }
  // Compares the table with figures written out here, which would reveal a wrong number in the
  // table itself. The found flag keeps a renamed caption from passing unnoticed.
  for (const Row& r : spot) {
    const auto rows = NewImage::GroupSizes(r.group);
    bool found = false;
    for (const NewImage::SizePreset& p : rows)
      if (p.Caption && std::string(p.Caption) == r.caption) {
        found = true;
        EXPECT_EQ(p.Width, r.w) << r.caption;
        EXPECT_EQ(p.Height, r.h) << r.caption;
        EXPECT_EQ(p.Resolution, r.ppi) << r.caption;
      }
    EXPECT_TRUE(found) << r.caption;
  }
}

TEST(FrmNewImage, DocumentsAreListedFromTheLastTab) {
  FrmNewImage d(Sources(std::nullopt, {{"b.png (RGB/8)", 640, 480, 96.5f}, {"a.jpg (RGB/8)", 30, 20, 71.5f}}));
  // 11 fixed entries at 0 to 10, the two documents at 11 and 12, a separator at 13 and the custom
  // entry at 14.
  ASSERT_EQ(d.CmbPreSet()->ListCount(), 15);
  EXPECT_EQ(Str(d.CmbPreSet()->GetText(11)), "b.png (RGB/8)");
  EXPECT_EQ(Str(d.CmbPreSet()->GetText(12)), "a.jpg (RGB/8)");
  EXPECT_EQ(d.CmbPreSet()->ItemInfo(13)->ExtraData, -1);
  EXPECT_EQ(Str(d.CmbPreSet()->GetText(14)), "自定");
  // Set to grey and to the background colour first, so that the checks below show a document
  // choice going back to RGB and white.
  d.CmbColorMode()->SetListIndex(1);
  d.CmbContent()->SetListIndex(1);
  d.CmbPreSet()->SetListIndex(11);
  EXPECT_EQ(Read(d).Width, "640");
  EXPECT_EQ(Read(d).Resolution, "96") << "96.5 rounds to the even neighbour";
  EXPECT_EQ(Item(d.CmbColorMode()), "RGB颜色");
  EXPECT_EQ(Item(d.CmbContent()), "白色");
  d.CmbPreSet()->SetListIndex(12);
  // 71.5 goes up to 72 while 96.5 went down to 96. The pair tells rounding to even from
  // truncation, which would give 71 here, and from rounding half up, which would give 97 before.
  EXPECT_EQ(Read(d).Resolution, "72");
  EXPECT_EQ(Item(d.CmbPreSet()), "a.jpg (RGB/8)");
}

TEST(FrmNewImage, GreyGreysTransparentButKeepsIt) {
  FrmNewImage d(Sources(std::nullopt));
  // Transparent is chosen while RGB still allows it. The switch to grey then disables the entry
  // without changing the choice.
  d.CmbContent()->SetListIndex(2);
  d.CmbColorMode()->SetListIndex(1);
  EXPECT_FALSE(d.CmbContent()->ItemInfo(2)->Enabled);
  EXPECT_EQ(Item(d.CmbContent()), "透明");
  d.CmdOk()->click();
  EXPECT_EQ(d.Closed(), NewImage::Closing::Ok);
  // Grey wins over the transparent choice that is still displayed: the result has 8 bits on white,
  // not 32 bits.
  EXPECT_EQ(d.Result().ColorBit, 8);
  EXPECT_EQ(d.Result().BackColor, 0xFFFFFFu);
  d.CmbColorMode()->SetListIndex(0);
  EXPECT_TRUE(d.CmbContent()->ItemInfo(2)->Enabled);
}

TEST(FrmNewImage, OkCancelAndEscape) {
  // A colour different from white, so that a result using the background setting can't be confused
  // with one using the white entry.
  AppSettings::SystemBackColor = 0x123456;
  struct Case {
    const char* name;
    int content;
    std::function<void(FrmNewImage&)> close;
    NewImage::Closing closed;
    int32_t bits;
    COLORREF back;
  };
  const std::vector<Case> cases = {
      {"transparent", 2, [](FrmNewImage& d) { d.CmdOk()->click(); }, NewImage::Closing::Ok, 32, 0xFFFFFF},
      {"background colour", 1, [](FrmNewImage& d) { d.CmdOk()->click(); }, NewImage::Closing::Ok, 24, 0x123456},
      {"white", 0, [](FrmNewImage& d) { d.CmdOk()->click(); }, NewImage::Closing::Ok, 24, 0xFFFFFF},
      {"cancel", 1, [](FrmNewImage& d) { d.CmdCancel()->click(); }, NewImage::Closing::Cancel, 0, 0},
      {"escape", 1,
       [](FrmNewImage& d) {
         // Sent to a list inside the dialog rather than to the dialog, so the key has to find its
         // way up from a child control. The outcome is None, which sets Escape apart from the
         // Cancel button.
         QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
         QCoreApplication::sendEvent(d.CmbContent(), &esc);
       },
       NewImage::Closing::None, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrmNewImage d(Sources(std::nullopt));
    // Shown first, so that the later check for an invisible window proves it was closed.
    d.show();
    d.TxtName()->SetText("");
    d.TxtWidth()->SetText("33");
    d.CmbContent()->SetListIndex(c.content);
    c.close(d);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.Closed(), c.closed);
    EXPECT_EQ(d.Result().ColorBit, c.bits);
    EXPECT_EQ(d.Result().BackColor, c.back);
    // OK alone fills Result; after the other ways out it keeps its zeros, even though a width of
    // 33 had been typed.
    const bool ok = c.closed == NewImage::Closing::Ok;
    EXPECT_EQ(d.Result().Width, ok ? 33 : 0);
    EXPECT_EQ(d.Result().Height, ok ? 768 : 0);
    EXPECT_EQ(d.Result().Resolution, ok ? 72 : 0);
    EXPECT_EQ(d.Result().Name, "") << "an empty name is taken as typed";
  }
  // Back to white, since the setting outlives this test.
  AppSettings::SystemBackColor = 0xFFFFFF;
}

// Enter reaches OK while a box holds what was typed: the box's own check runs first.
TEST(FrmNewImage, OkChecksTheFocusedBoxFirst) {
  struct Case {
    // A pointer to the getter, because the table is built before any dialog exists. It is applied
    // to the current dialog further down.
    controls::TextBox* (FrmNewImage::*box)() const;
    const char* typed;
    const char* after;
    const char* message;
  };
  const Case cases[] = {
      {&FrmNewImage::TxtWidth, "", "1024", "无效数字项，要求数字必须在1和6000之间的整数。已恢复原来的有效数字。"},
      {&FrmNewImage::TxtHeight, "7000", "6000", "要求1和6000之间的整数。已插入最接近的数值。"},
      {&FrmNewImage::TxtResolution, "0", "1", "要求1到9999之间的整数。已插入最接近的数值。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The recorder is shared by the whole run, so it is cleared to make sure the last message
    // belongs to this case.
    test::MessageBoxes().Clear();
    FrmNewImage d(Sources(std::nullopt));
    d.show();
    d.activateWindow();
    controls::TextBox* box = (d.*c.box)();
    box->SetFocus();
    Settle();
    // The case is about the box that has the focus, so the test stops here if the window system
    // didn't grant it.
    ASSERT_TRUE(box->EditWindow()->hasFocus());
    box->EditWindow()->setText(QString::fromUtf8(c.typed));
    // Corrects the box and reports it but doesn't close. An empty box gets its last valid number
    // back, while a number out of range moves to the nearest limit, so 7000 becomes 6000 and 0
    // becomes 1.
    d.accept();
    EXPECT_TRUE(d.isVisible()) << "the corrected value is shown before anything is made";
    EXPECT_EQ(d.Closed(), NewImage::Closing::None);
    EXPECT_EQ(box->Text(), c.after);
    Settle();
    ASSERT_FALSE(test::MessageBoxes().Shown.empty());
    EXPECT_EQ(test::MessageBoxes().Shown.back().Prompt, c.message);
    d.CmdOk()->click();
    EXPECT_EQ(d.Closed(), NewImage::Closing::Ok);
    // The product is positive only if none of the three was left at zero. The largest case, 1024 *
    // 6000 * 72 = 442368000, still fits in 32 bits.
    EXPECT_GT(d.Result().Width * d.Result().Height * d.Result().Resolution, 0);
  }
}

TEST(FrmNewImage, OkSaysWhyItWaitsForABoxThatWasNeverChecked) {
  // The width emptied while another window held the activation: no check ran on leaving.
  test::MessageBoxes().Clear();
  FrmNewImage d(Sources(std::nullopt));
  d.show();
  d.activateWindow();
  // The focus rests on the name, so neither of the two boxes changed below is ever left and no
  // check on leaving can run for them.
  d.TxtName()->SetFocus();
  Settle();
  d.TxtWidth()->EditWindow()->setText("");
  d.TxtResolution()->EditWindow()->setText("0");
  // Both boxes hold bad text, but this press stops at the width: one message, the old number
  // restored and the focus moved there.
  d.CmdOk()->click();
  EXPECT_EQ(d.Closed(), NewImage::Closing::None);
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
  EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt,
            "无效数字项，要求数字必须在1和6000之间的整数。已恢复原来的有效数字。");
  EXPECT_EQ(d.TxtWidth()->Text(), "1024");
  EXPECT_TRUE(d.TxtWidth()->EditWindow()->hasFocus());
  EXPECT_EQ(Str(d.LblImageSize()->text()), "2.25MB");
  // The next OK meets the resolution, then makes the image.
  d.CmdOk()->click();
  // Each press deals with one bad box, so the second message appears now and a third press is
  // needed to close the dialog.
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 2u);
  EXPECT_EQ(test::MessageBoxes().Shown[1].Prompt, "要求1到9999之间的整数。已插入最接近的数值。");
  d.CmdOk()->click();
  EXPECT_EQ(d.Closed(), NewImage::Closing::Ok);
  EXPECT_EQ(d.Result().Resolution, 1);
}

// Sends the key to whichever widget really has the focus, which is the edit field inside the box.
// The Return key must therefore get from there to the OK button.
TEST(FrmNewImage, EnterInAnyBoxPressesOk) {
  for (controls::TextBox* (FrmNewImage::*box)() const :
       {&FrmNewImage::TxtName, &FrmNewImage::TxtWidth, &FrmNewImage::TxtResolution}) {
    FrmNewImage d(Sources(std::nullopt));
    d.show();
    d.activateWindow();
    QApplication::setActiveWindow(&d);
    (d.*box)()->SetFocus();
    // Lets the focus arrive first; until then QApplication::focusWidget() could be null or another
    // control.
    Settle();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(QApplication::focusWidget(), &enter);
    EXPECT_EQ(d.Closed(), NewImage::Closing::Ok);
    EXPECT_EQ(d.Result().Width, 1024);
  }
}

TEST(FrmNewImage, LeavingTheResolutionAtZero) {
  test::MessageBoxes().Clear();
  FrmNewImage d(Sources(std::nullopt));
  d.show();
  d.activateWindow();
  d.TxtResolution()->SetFocus();
  Settle();
  // Setting 0 is accepted for the moment, as the range is checked when the box is left. The move
  // to the name box below sets that check off.
  d.TxtResolution()->SetText("0");
  d.TxtName()->SetFocus();
  Settle();
  EXPECT_EQ(d.TxtResolution()->Text(), "1");
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
  EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt, "要求1到9999之间的整数。已插入最接近的数值。");
  EXPECT_EQ(test::MessageBoxes().Shown[0].Title, "新建");
  EXPECT_TRUE(d.TxtResolution()->EditWindow()->hasFocus()) << "the box takes the focus back";
}

TEST(FrmNewImage, ClipboardEmptiedAfterOpening) {
  bool holds = true;
  // The callback reads holds through a reference, so the test can empty the clipboard while the
  // dialog is open. It shows that the dialog asks again when the entry is chosen and doesn't rely
  // on the answer it got at opening.
  FrmNewImage d({{}, [&holds]() -> std::optional<QSize> {
                   if (holds) return QSize(50, 40);
                   return std::nullopt;
                 }});
  EXPECT_EQ(Read(d).Width, "50");
  d.CmbPreSet()->SetListIndex(NewImage::kDefaultSize);
  holds = false;
  // Another preset was chosen in between, so the 454 x 340 in the boxes can be told from the first
  // clipboard size of 50 x 40.
  d.CmbPreSet()->SetListIndex(NewImage::kClipboard);
  EXPECT_EQ(Read(d).Width, "454") << "no picture any more: the values stay";
  EXPECT_EQ(Read(d).ReadOut, "452.89KB");
}

// The size the platform's clipboard reports for a picture put there, and none once it is
// emptied.
TEST(FrmNewImage, PlatformClipboardSize) {
  CImage img;
  ASSERT_TRUE(img.CreateNewImage(7, 3, 24, 0x102030));
  // The clipboard is opened, emptied, filled and closed in that order, and it is closed before its
  // size is asked for.
  ASSERT_TRUE(platform::Clipboard::Open());
  platform::Clipboard::Empty();
  platform::Clipboard::SetDib(ClipboardDib::Make(img));
  platform::Clipboard::Close();
  EXPECT_EQ(NewImage::PlatformClipboardSize(), QSize(7, 3));
  // With default Sources the dialog takes the size from the platform's clipboard, so it opens on
  // the picture just put there.
  FrmNewImage d(NewImage::Sources{});
  EXPECT_EQ(Item(d.CmbPreSet()), "剪贴板");
  EXPECT_EQ(Read(d).Width, "7");
  ASSERT_TRUE(platform::Clipboard::Open());
  platform::Clipboard::Empty();
  platform::Clipboard::Close();
  EXPECT_EQ(NewImage::PlatformClipboardSize(), std::nullopt);
}

TEST(FrmNewImage, ByteCountsOfTheThreeDepths) {
  // The flags are grey, then transparent, and rows are padded to 4 bytes. A single RGB pixel
  // therefore takes 4 bytes instead of 3, while 6000 x 6000 with alpha needs 6000 * 4 * 6000 =
  // 144000000.
  EXPECT_EQ(NewImage::ImageBytes(10, 10, true, false), 120u);
  EXPECT_EQ(NewImage::ImageBytes(454, 340, false, false), 463760u);
  EXPECT_EQ(NewImage::ImageBytes(1024, 768, false, true), 3145728u);
  EXPECT_EQ(NewImage::ImageBytes(6000, 6000, false, true), 144000000u);
  EXPECT_EQ(NewImage::ImageBytes(1, 1, false, false), 4u);
}

// What the results make: a transparent document is white with alpha 0; the background
// colour gives 24 bits of that colour.
TEST(FrmNewImage, ResultsMakeTheDocument) {
  // Three different components, so that a swapped byte order would show up in the pixel check.
  AppSettings::SystemBackColor = 0x3366CC;
  for (int content : {2, 1}) {
    FrmNewImage d(Sources(std::nullopt));
    d.TxtWidth()->SetText("3");
    d.TxtHeight()->SetText("2");
    d.CmbContent()->SetListIndex(content);
    d.CmdOk()->click();
    CImage img;
    // Hands the dialog's result on unchanged, which ties the bit depth chosen there to the pixel
    // format the image ends up with.
    ASSERT_TRUE(img.CreateNewImage(d.Result().Width, d.Result().Height, d.Result().ColorBit, d.Result().BackColor));
    const uint8_t* p = img.Pointer();
    if (content == 2) {
      EXPECT_EQ(img.PixelFormat(), PixelFormat32bppARGB);
      EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{255, 255, 255, 0}));
    } else {
      EXPECT_EQ(img.PixelFormat(), PixelFormat24bppRGB);
      // A COLORREF keeps red in its lowest byte, so 0x3366CC has blue 0x33, green 0x66 and red
      // 0xCC. The 24-bit pixel stores blue first, which gives this order in memory.
      EXPECT_EQ((std::vector<int>{p[0], p[1], p[2]}), (std::vector<int>{0x33, 0x66, 0xCC}));
    }
  }
  AppSettings::SystemBackColor = 0xFFFFFF;
}

}  // namespace
