/*
 * Clicks menu items on open documents and compares the outcome with a reference worked out here.
 * The geometric, colour and selection commands run from a table of cases: the pixels are read
 * before and after the click, checked against the case, and then undone to prove that one step
 * restores everything. The other tests cover what does not fit a table: the clipboard, duplicates,
 * refusals with their prompts, dialog keys, saved selections and view ticks. Prompts are answered
 * from a queue of replies, which has to be filled before the click.
 */
#include <cstring>
#include <fstream>
#include <functional>

#include <QMenu>

#include "app/adjust_menu.h"
#include "app/image_menu.h"
#include "dialogs/common_dialog.h"
#include "file_menu_fixture.h"
#include "menu_fixture.h"
#include "platform/clipboard.h"

namespace menu_test {
namespace {

using Pixels = std::vector<std::vector<uint32_t>>;  // rows of 0xRRGGBB

// Turns an image into rows of plain numbers so that images of different formats can be compared.
// Rows are found through the stride, because they may be longer than width times bytes per pixel.
// Alpha is dropped, and 8-bit grey gives its single byte. Other formats are read as three bytes a
// pixel, so do not pass an indexed image.
Pixels Read(const CImage& img) {
  const int32_t bpp = img.PixelFormat() == PixelFormat32bppARGB ? 4 : img.PixelFormat() == PixelFormat8bppGray ? 1 : 3;
  Pixels p(size_t(img.Height()), std::vector<uint32_t>(size_t(img.Width())));
  for (int32_t y = 0; y < img.Height(); ++y)
    for (int32_t x = 0; x < img.Width(); ++x) {
      const uint8_t* q = img.Pointer() + int64_t(y) * img.Stride() + x * bpp;
      // The bytes lie in the order blue, green, red: 0x10, 0x20, 0x30 become 0x302010.
      p[size_t(y)][size_t(x)] = bpp == 1 ? q[0] : uint32_t(q[2]) << 16 | uint32_t(q[1]) << 8 | q[0];
    }
  return p;
}

// The reference of a geometric command: where each pixel of the result comes from.
Pixels Remap(const Pixels& src, bool swapSides, const std::function<uint32_t(const Pixels&, size_t, size_t)>& at) {
  // Needs at least one row, as the width is taken from the first.
  const size_t h = src.size(), w = src[0].size();
  const size_t oh = swapSides ? w : h, ow = swapSides ? h : w;
  Pixels out(oh, std::vector<uint32_t>(ow));
  // The callback gets the column before the row, while Pixels is indexed by row first. With
  // swapped sides a source of 7x5 gives a result 5 wide and 7 high.
  for (size_t y = 0; y < oh; ++y)
    for (size_t x = 0; x < ow; ++x) out[y][x] = at(src, x, y);
  return out;
}

// One click and what must follow from it. Steps is the number of undo steps it may add; Width,
// Height and Format describe the image afterwards. An empty Check leaves the pixels uncompared,
// but size, format and undo are still tested.
struct Case {
  const char* Name;
  const char* Array;
  int16_t Index;
  bool Select;  // a rectangle (1,1)-(4,3) is selected first
  int32_t Steps;
  int32_t Width, Height, Format;
  std::function<bool(const Pixels& before, const Pixels& after)> Check;
};

bool Same(const Pixels& a, const Pixels& b) { return a == b; }

std::vector<Case> Cases() {
  // These helpers are captured by value in the checks below, which run after this function has
  // returned.
  const auto w = [](const Pixels& p) { return p[0].size(); };
  const auto h = [](const Pixels& p) { return p.size(); };
  std::vector<Case> c;
  c.push_back({"180", "RotateCanvas", 0, false, 1, 7, 5, PixelFormat24bppRGB, [=](const Pixels& b, const Pixels& a) {
                 // In the 7x5 picture the result's top left pixel comes from row 4, column 6, the
                 // bottom right.
                 return a == Remap(b, false, [&](const Pixels& s, size_t x, size_t y) { return s[h(s) - 1 - y][w(s) - 1 - x]; });
               }});
  c.push_back({"quarter clockwise", "RotateCanvas", 1, false, 1, 5, 7, PixelFormat24bppRGB,
               [=](const Pixels& b, const Pixels& a) {
                 // The top left of the result comes from row 4, column 0: the bottom left corner
                 // moves to the top left, which is a clockwise turn.
                 return a == Remap(b, true, [&](const Pixels& s, size_t x, size_t y) { return s[h(s) - 1 - x][y]; });
               }});
  c.push_back({"quarter counter-clockwise", "RotateCanvas", 2, false, 1, 5, 7, PixelFormat24bppRGB,
               [=](const Pixels& b, const Pixels& a) {
                 // Here the top left comes from row 0, column 6, the old top right corner, so the
                 // turn is counter-clockwise.
                 return a == Remap(b, true, [&](const Pixels& s, size_t x, size_t y) { return s[x][w(s) - 1 - y]; });
               }});
  c.push_back({"flip left-right", "RotateCanvas", 5, false, 1, 7, 5, PixelFormat24bppRGB,
               [=](const Pixels& b, const Pixels& a) {
                 return a == Remap(b, false, [&](const Pixels& s, size_t x, size_t y) { return s[y][w(s) - 1 - x]; });
               }});
  c.push_back({"flip top-bottom", "RotateCanvas", 6, false, 1, 7, 5, PixelFormat24bppRGB,
               [=](const Pixels& b, const Pixels& a) {
                 return a == Remap(b, false, [&](const Pixels& s, size_t x, size_t y) { return s[h(s) - 1 - y][x]; });
               }});
  // Mirrors: the result is symmetric and the kept half is the original's.
  const auto mirrorX = [](bool keepLeft) {
    return [keepLeft](const Pixels& b, const Pixels& a) {
      const size_t W = a[0].size();
      for (size_t y = 0; y < a.size(); ++y)
        for (size_t x = 0; x < W; ++x) {
          if (a[y][x] != a[y][W - 1 - x]) return false;
          // For a width of 7 the kept half is columns 0 to 2 or 4 to 6. Column 3 is its own mirror
          // image and is not compared with the original.
          if ((keepLeft ? x < W / 2 : x > W / 2) && a[y][x] != b[y][x]) return false;
        }
      // Rejects a command that did nothing, which the loop would let through on a symmetric
      // picture; the test picture must therefore not be symmetric.
      return a != b;
    };
  };
  const auto mirrorY = [](bool keepTop) {
    return [keepTop](const Pixels& b, const Pixels& a) {
      const size_t H = a.size();
      for (size_t y = 0; y < H; ++y) {
        // Works on whole rows. For a height of 5 the kept ones are 0 and 1 or 3 and 4, and the
        // middle row 2 is left uncompared.
        if (a[y] != a[H - 1 - y]) return false;
        if ((keepTop ? y < H / 2 : y > H / 2) && a[y] != b[y]) return false;
      }
      return a != b;
    };
  };
  // The side named first is the one that is kept, hence false for keepLeft here.
  c.push_back({"mirror right over left", "RotateCanvas", 8, false, 1, 7, 5, PixelFormat24bppRGB, mirrorX(false)});
  c.push_back({"mirror left over right", "RotateCanvas", 9, false, 1, 7, 5, PixelFormat24bppRGB, mirrorX(true)});
  c.push_back({"mirror bottom over top", "RotateCanvas", 10, false, 1, 7, 5, PixelFormat24bppRGB, mirrorY(false)});
  c.push_back({"mirror top over bottom", "RotateCanvas", 11, false, 1, 7, 5, PixelFormat24bppRGB, mirrorY(true)});
  // The mask removes the top byte that the complement sets: 0x102030 becomes 0xEFDFCF.
  c.push_back({"invert", "Adjust", 13, false, 1, 7, 5, PixelFormat24bppRGB, [](const Pixels& b, const Pixels& a) {
                 for (size_t y = 0; y < b.size(); ++y)
                   for (size_t x = 0; x < b[0].size(); ++x)
                     if (a[y][x] != (~b[y][x] & 0xFFFFFF)) return false;
                 return true;
               }});
  // Requires only that red, green and blue are equal in each pixel, not that they have a certain
  // brightness.
  c.push_back({"desaturate", "Adjust", 19, false, 1, 7, 5, PixelFormat24bppRGB, [](const Pixels&, const Pixels& a) {
                 for (const auto& row : a)
                   for (uint32_t p : row)
                     if ((p & 0xFF) != (p >> 8 & 0xFF) || (p & 0xFF) != (p >> 16)) return false;
                 return true;
               }});
  c.push_back({"auto levels", "Adjust", 0, false, 1, 7, 5, PixelFormat24bppRGB, nullptr});
  c.push_back({"equalize, whole image", "Adjust", 21, false, 1, 7, 5, PixelFormat24bppRGB, nullptr});
  // The pixels must be the same although the format changes, since Read leaves the new alpha byte
  // out.
  c.push_back({"to 32-bit", "ImageMode", 4, false, 1, 7, 5, PixelFormat32bppARGB, Same});
  // The image is in this mode already, so the click must not add an undo step.
  c.push_back({"to 24-bit, already", "ImageMode", 3, false, 0, 7, 5, PixelFormat24bppRGB, Same});
  // Depends on the Yes that the running test queues before each click.
  c.push_back({"to grey, answered yes", "ImageMode", 1, false, 1, 7, 5, PixelFormat8bppGray, nullptr});
  c.push_back({"copy", "Edit", 5, true, 0, 7, 5, PixelFormat24bppRGB, Same});
  const auto cleared = [](const Pixels& b, const Pixels& a) {
    for (size_t y = 0; y < b.size(); ++y)
      for (size_t x = 0; x < b[0].size(); ++x) {
        // The right and bottom edges do not belong to the selection: (1,1)-(4,3) covers columns 1
        // to 3 and rows 1 to 2, six pixels. Those turn white and all others keep their value.
        const bool inside = x >= 1 && x < 4 && y >= 1 && y < 3;
        if (a[y][x] != (inside ? 0xFFFFFFu : b[y][x])) return false;
      }
    return true;
  };
  c.push_back({"clear", "Edit", 7, true, 1, 7, 5, PixelFormat24bppRGB, cleared});
  c.push_back({"cut", "Edit", 4, true, 1, 7, 5, PixelFormat24bppRGB, cleared});
  // The 3x2 result starts at the selection's corner, so its pixel (0,0) is the original's (1,1).
  c.push_back({"crop", "ImageS", 4, true, 1, 3, 2, PixelFormat24bppRGB, [](const Pixels& b, const Pixels& a) {
                 for (size_t y = 0; y < 2; ++y)
                   for (size_t x = 0; x < 3; ++x)
                     if (a[y][x] != b[y + 1][x + 1]) return false;
                 return true;
               }});
  return c;
}

class MenuCommands : public MenuFixture {};

TEST_F(MenuCommands, EachCommandIsOneUndoStepWithTheReferenceResult) {
  Start();
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.Name);
    // Index and menu name together give each case a file of its own, such as c_13Adjust.bmp.
    Open(std::string("c_") + std::to_string(c.Index) + c.Array + ".bmp");
    if (c.Select) SelectRect(1, 1, 4, 3);
    const int32_t stepsBefore = Steps();
    const Pixels before = Read(*View().Cimg);
    // A Yes is queued for every case, though not every command asks. Whatever is left is thrown
    // away after the click, or it would answer a later prompt.
    test::MessageBoxes().QueuedReplies.push_back({MessageBox::IdYes, false});
    Click(c.Array, c.Index);
    test::MessageBoxes().QueuedReplies.clear();
    CImage& img = *View().Cimg;
    EXPECT_EQ(Steps() - stepsBefore, c.Steps);
    EXPECT_EQ(img.Width(), c.Width);
    EXPECT_EQ(img.Height(), c.Height);
    EXPECT_EQ(img.PixelFormat(), c.Format);
    if (c.Check) {
      EXPECT_TRUE(c.Check(before, Read(img)));
    }
    if (c.Steps == 1) {
      // One undo brings the document back as it was.
      View().Undo();
      // Documents are opened as 24-bit, so undoing a change to grey or 32-bit has to bring the
      // format back along with the pixels.
      EXPECT_EQ(View().Cimg->PixelFormat(), PixelFormat24bppRGB);
      EXPECT_EQ(Read(*View().Cimg), before);
    }
    // Clears the changed mark so that closing the document does not raise a prompt.
    View().SetImageChanged(false);
    W().CloseDocument(W().TabDocument()->CurrentPanel());
  }
}

TEST_F(MenuCommands, CutPutsTheSelectionOnTheClipboardAndPasteMakesAnUntitledDocument) {
  Start();
  Open();
  const int32_t recent = W().RecentFiles().Count();
  SelectRect(1, 1, 4, 3);
  const Pixels before = Read(*View().Cimg);
  Click("Edit", 4);
  // The cut itself must make the clipboard state current, because the paste that follows relies on
  // it.
  EXPECT_TRUE(clipboard.HoldsPicture());
  Click("Edit", 6);
  ASSERT_EQ(W().TabDocument()->PanelCount(), 2) << ::testing::PrintToString(Prompts());
  EXPECT_EQ(View().Cimg->FileName(), "\\未标题");
  // The file name begins with a backslash, the caption does not. A reverse search limited to
  // position 0 is a test for how the text starts.
  EXPECT_EQ(TabCaptions()[1].rfind("未标题", 0), 0u) << TabCaptions()[1];
  // The size is that of the selection: 4 - 1 = 3 wide and 3 - 1 = 2 high.
  EXPECT_EQ(View().Cimg->Width(), 3);
  EXPECT_EQ(View().Cimg->Height(), 2);
  EXPECT_EQ(W().RecentFiles().Count(), recent) << "a pasted document is no recent file";
  EXPECT_EQ(W().Canvas(Shell::TabCanvasMap[1])->Widget()->geometry(), W().Canvas(Shell::TabCanvasMap[0])->Widget()->geometry())
      << "placed like an opened file";
  EXPECT_TRUE(Item("File", 5)->isEnabled()) << "never saved";
}

TEST_F(MenuCommands, DuplicateNamesTheCopyAfterItsSource) {
  Start();
  Open("photo.bmp");
  SelectRect(1, 1, 4, 3);
  Click("ImageS", 7);
  ASSERT_EQ(W().TabDocument()->PanelCount(), 2);
  // The suffix goes behind the whole name, after the extension, and the folder is kept.
  EXPECT_EQ(View().Cimg->FileName(), dir_ + "/photo.bmp副本");
  EXPECT_FALSE(View().Selection->UseDefaultSetting()) << "the selection comes along";
  // The copy begins with an empty history, yet its first change must be undoable: inverting and
  // undoing has to give the source's pixels again.
  EXPECT_EQ(Steps(), 0);
  View().Cimg->Invert();
  View().Undo();
  EXPECT_EQ(Read(*View().Cimg), Read(*W().Canvas(Shell::TabCanvasMap[0])->Cimg()));
}

TEST_F(MenuCommands, PasteAndDuplicateWithEverySlotUsedChangeNothing) {
  // A limit of four lets the four files below fill every slot.
  AppSettings::MaxOpenFileCount = 4;
  Start();
  for (const char* name : {"f0.bmp", "f1.bmp", "f2.bmp", "f3.bmp"}) Open(name);
  // The clipboard needs a picture here; otherwise the paste would be refused for its content and
  // not for the lack of a slot.
  ASSERT_TRUE(View().Cimg->CopyToClipBoard());
  const int32_t active = Shell::ActiveCanvasIndex;
  for (const char* array : {"Edit", "ImageS"}) {
    test::MessageBoxes().Clear();
    // Edit 6 is paste and ImageS 7 is duplicate; both have to end in the same error.
    Click(array, std::string(array) == "Edit" ? 6 : 7);
    ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
    EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt, "无法同时打开更多的文档.");
    EXPECT_EQ(test::MessageBoxes().Shown[0].Title, "错误");
    EXPECT_EQ(W().TabDocument()->PanelCount(), 4);
    EXPECT_EQ(Shell::ActiveCanvasIndex, active);
  }
}

TEST_F(MenuCommands, PasteOfTextOrNothingIsRefusedAndLosesNothing) {
  Start();
  Open();
  platform::Clipboard::SetText("no picture");
  clipboard.Refresh();
  EXPECT_FALSE(clipboard.HoldsPicture());
  Click("Edit", 6);
  EXPECT_EQ(Prompts(), (std::vector<std::string>{"无法完成请求，因为他不是所指类型的文档."}));
  EXPECT_EQ(W().TabDocument()->PanelCount(), 1);
  ASSERT_NE(View().Cimg, nullptr);
  // The document must still be usable after the refusal, so a change to it has to leave something
  // to undo.
  View().Cimg->Invert();
  EXPECT_TRUE(View().GetUndoState());
}

TEST_F(MenuCommands, GrayQuestionStoresItsCheckBoxWhicheverAnswer) {
  Start();
  Open();
  EXPECT_EQ(ImageMenu::GrayPrompt(true), "是否要扔掉颜色信息?" + std::string(28, ' ') +
                                             "\r\n\r\n要控制转换,请使用\r\n图像->调整 ->转换.");
  // The second value is the state of the check box. It is ticked together with No, to show that
  // the tick is stored even when the conversion is turned down.
  test::MessageBoxes().QueuedReplies.push_back({MessageBox::IdNo, true});
  Click("ImageMode", 1);
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
  const MessageBox::Request& r = test::MessageBoxes().Shown[0];
  EXPECT_EQ(r.Prompt, ImageMenu::GrayPrompt(true));
  EXPECT_EQ(r.Title, "信息");
  EXPECT_EQ(r.CheckText, "不再提示");
  EXPECT_EQ(r.Style & MessageBox::StyleIconMask, 64);
  EXPECT_EQ(View().Cimg->PixelFormat(), PixelFormat24bppRGB) << "No changes nothing";
  EXPECT_FALSE(AppSettings::ShowPromptChangeToGrayMode);
  // No reply is queued this time: the stored tick must let the conversion run without a question.
  Click("ImageMode", 1);
  EXPECT_EQ(test::MessageBoxes().Shown.size(), 1u) << "no longer asked";
  EXPECT_EQ(View().Cimg->PixelFormat(), PixelFormat8bppGray);
  EXPECT_TRUE(Item("ImageMode", 1)->isChecked()) << "the menus follow the new mode";
  // Index on a grey image relabels it at once; on others the dialog opens.
  Click("ImageMode", 2);
  EXPECT_EQ(View().Cimg->PixelFormat(), PixelFormat8bppIndexed);
  EXPECT_TRUE(dialogs.Calls.empty());
  // Item 3 turns the image back to 24-bit, so the next click on item 2 meets a colour image and
  // must open the dialog.
  Click("ImageMode", 3);
  Click("ImageMode", 2);
  EXPECT_EQ(dialogs.Calls, (std::vector<std::string>{"MultiUse:ChangeToIndexMode"}));
}

TEST_F(MenuCommands, AdjustRefusesAnEmptySelectionWithItsOwnMessage) {
  Start();
  Open();
  SelectRect(1, 1, 3, 3);
  View().Cimg->IsSelectionEmpty();
  // A selection moved off the image leaves nothing to work on.
  View().Selection->SetLeft(100);
  // The area to work on is computed again after the move; with its left edge at 100 the selection
  // lies beyond the picture.
  View().Cimg->UpdateSelectionDealRect();
  ASSERT_TRUE(View().Cimg->IsSelectionEmpty());
  const Pixels before = Read(*View().Cimg);
  for (int16_t i : {0, 1, 13, 16}) Click("Adjust", i);
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 4u);
  const auto& shown = test::MessageBoxes().Shown;
  EXPECT_EQ(shown[0].Prompt, "不能完成\"\"自动色阶\"\"命令,因为所选区域是空的.");
  EXPECT_EQ(shown[0].Style & MessageBox::StyleIconMask, 16);
  EXPECT_EQ(shown[2].Prompt, AdjustMenu::EmptySelectionText("反色"));
  EXPECT_EQ(shown[3].Prompt, AdjustMenu::EmptySelectionText("渐变隐射"));
  // The first message is the only one of the four with an icon style, so they cannot share one
  // expected value.
  for (size_t i = 1; i < 4; ++i) EXPECT_EQ(shown[i].Style & MessageBox::StyleIconMask, 0);
  EXPECT_EQ(Read(*View().Cimg), before);
  EXPECT_TRUE(dialogs.Calls.empty());
}

TEST_F(MenuCommands, DialogItemsStoreTheirKeys) {
  Start();
  Open();
  const std::vector<std::pair<const char*, int16_t>> items = {
      {"Edit", 9}, {"ImageS", 2}, {"ImageS", 5}, {"ImageS", 11}, {"RotateCanvas", 3}, {"ImageMode", 0},
      {"ColorTableMenu", -1}, {"Adjust", 3}, {"Adjust", 4}, {"Adjust", 8}, {"Adjust", 10}, {"Adjust", 23},
      {"Selection", 4}, {"Selection", 10}, {"Selection", 19}, {"Help", 1}, {"Help", 3}};
  // The order of the items matters. Some dialogs store no key, and their entry repeats the last
  // one stored: Level and Curve show ColorTable, and About shows LoadSelection. Put a new item
  // where it does not come between such a pair, or adapt the strings after it.
  for (const auto& [array, index] : items) Click(array, index);
  EXPECT_EQ(dialogs.Calls,
            (std::vector<std::string>{"MultiUse:Fill", "MultiUse:ImageSize", "MultiUse:TrimImage",
                                      "PropertyAndSysInfo:ImageProperty", "MultiUse:Rotate", "MultiUse:ChangeToBitMap",
                                      "Adjust:ColorTable", "Level:ColorTable", "Curve:ColorTable", "Adjust:AdjustHSB",
                                      "BlackAndWhite:AdjustHSB", "Adjust:HighLow", "Selection:ColorRange",
                                      "Selection:SelectionFeather", "Selection:LoadSelection", "About:LoadSelection",
                                      "PropertyAndSysInfo:SystemInfo"}));
  // Equalize with a selection asks first.
  dialogs.Calls.clear();
  SelectRect(1, 1, 3, 3);
  // Without a selection the same item acts at once as a single undo step, as the case table shows.
  Click("Adjust", 21);
  EXPECT_EQ(dialogs.Calls, (std::vector<std::string>{"Adjust:Equalize"}));
}

TEST_F(MenuCommands, SaveSelectionWritesByTheChosenFilter) {
  file_menu_test::CannedFileDialog files;
  CommonDialog::SetFileDialogProvider(&files);
  Start();
  Open();
  SelectRect(1, 1, 4, 3);
  // No answer has been supplied yet, so the dialog counts as cancelled: it is the first of four
  // calls, but no file comes from it.
  Click("Selection", 18);  // cancelled
  // The number is the chosen filter counted from 1: bitmap, GIF, then selection file. The 0
  // expected in the request further down means that none was preset.
  files.Answers = {{dir_ + "/a.bmp", 1}, {dir_ + "/a.gif", 2}, {dir_ + "/a.Sel", 3}};
  for (int i = 0; i < 3; ++i) Click("Selection", 18);
  // Taken out before the first ASSERT, which could end the test early while the provider is still
  // a local of it.
  CommonDialog::SetFileDialogProvider(nullptr);
  ASSERT_EQ(files.Calls.size(), 4u);
  EXPECT_EQ(files.Calls[0].Filter, "Bmp Files |*.bmp|Gif Files|*.gif|Selection Files|*.Sel");
  EXPECT_EQ(files.Calls[0].FilterIndex, 0);
  EXPECT_EQ(files.Calls[0].Title, "保存选区");
  EXPECT_FALSE(files.Calls[0].IsOpen);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 4) << "the picture and three files";
  const auto head = [](const std::string& p) {
    const auto b = file_menu_test::ReadBytes(p);
    // The length is capped, so a file shorter than three bytes gives a failed comparison and not a
    // read past its end.
    return std::string(b.begin(), b.begin() + std::min<size_t>(3, b.size()));
  };
  EXPECT_EQ(head(dir_ + "/a.bmp").substr(0, 2), "BM");
  EXPECT_EQ(head(dir_ + "/a.gif"), "GIF");
  EXPECT_NE(head(dir_ + "/a.Sel").substr(0, 2), "BM");
}

TEST_F(MenuCommands, CheckForUpdatesOpensOnlyAStoredWebAddress) {
  Start();
  Click("Help", 5);
  EXPECT_TRUE(dialogs.Calls.empty()) << "no address ships";
  // Each of these must open nothing: a local file, a bare program name, a script, a web scheme
  // with no host, and text that starts like a command option.
  for (const char* bad : {"file:///etc/passwd", "calc.exe", "javascript:alert(1)", "https://", " -new-window x"}) {
    platform::SettingsStore::SaveSetting("SystemSetting", "CheckUpdateAddress", bad);
    Click("Help", 5);
  }
  EXPECT_TRUE(dialogs.Calls.empty());
  platform::SettingsStore::SaveSetting("SystemSetting", "CheckUpdateAddress", "https://example.org/update?v=2.3");
  // The setting is read at the click, without a reload or restart, and the address is passed on
  // unchanged with its query.
  Click("Help", 5);
  EXPECT_EQ(dialogs.Calls, (std::vector<std::string>{"web:https://example.org/update?v=2.3"}));
}

TEST_F(MenuCommands, ViewItemsFollowTheirTicks) {
  Start();
  Canvas& first = Open("a.bmp");
  Canvas& second = Open("b.bmp");
  const bool ruler = second.ShowRuler();
  Click("View", 6);
  EXPECT_EQ(second.ShowRuler(), !ruler);
  EXPECT_EQ(first.ShowRuler(), ruler) << "the other document keeps its rulers";
  // Going back to the first document must set the tick to that document's own state, which the
  // click on the second did not touch.
  W().TabDocument()->SetCurrentPanel(0);
  EXPECT_EQ(Item("View", 6)->isChecked(), ruler);
  Click("View", 9);
  // isHidden reports the toolbox's own hidden state, whether or not its parents are on screen.
  EXPECT_TRUE(W().PicToolBox()->isHidden());
  Click("View", 9);
  EXPECT_FALSE(W().PicToolBox()->isHidden());
  Click("View", 13);  // the mode that is on already
  EXPECT_TRUE(Item("View", 13)->isChecked());
  EXPECT_FALSE(Item("View", 14)->isChecked());
  EXPECT_FALSE(commands->FullScreen());
}

TEST_F(MenuCommands, PurgeEmptiesTheClipboardAndTheHistoryButKeepsTheDirtyFlag) {
  Start();
  Open();
  View().Cimg->Invert();
  ASSERT_TRUE(View().Cimg->CopyToClipBoard());
  // The signal is emitted by hand because the menus bring their enabled states up to date when
  // they are about to open.
  W().Menu().Menu("EditMenu")->aboutToShow();
  EXPECT_TRUE(Item("Edit", 6)->isEnabled());
  W().Menu().Menu("PurgeMenu")->aboutToShow();
  EXPECT_TRUE(Item("Purge", 1)->isEnabled());
  EXPECT_TRUE(Item("Purge", 2)->isEnabled());
  // Item 3 does both purges in one click: undo and paste are off afterwards without a menu being
  // opened again.
  Click("Purge", 3);
  EXPECT_FALSE(Item("Edit", 0)->isEnabled());
  EXPECT_FALSE(Item("Edit", 6)->isEnabled());
  EXPECT_FALSE(Item("Edit", 12)->isEnabled());
  // Losing the history does not make the picture unchanged; it must still count as unsaved.
  EXPECT_TRUE(View().ImageChanged());
}

}  // namespace
}  // namespace menu_test
