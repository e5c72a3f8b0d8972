/*
 * Drives the File menu commands through the fixture and checks the tabs, pictures, prompts and
 * dialog calls that result. Each test calls Start, sometimes with files to open, prepares the
 * canned dialog results or queued message box replies, and only then clicks an item by its index,
 * because the click runs the whole command. Results are read back through the window, the active
 * image and the recorded calls. Some state is global, such as OpenFrameIndex and MaxOpenFileCount,
 * and is set before Start where the opening files depend on it.
 */
#include <QMimeData>
#include <QUrl>
#include <cstring>

#include "app/file_menu_open_filter.h"
#include "dialogs/frm_preview.h"
#include "file_menu_fixture.h"
#include "platform/message_box.h"

namespace file_menu_test {
namespace {

using FileCommands = FileMenuFixture;
using MessageBox::IdCancel;
using MessageBox::IdNo;
using MessageBox::IdYes;

// A packed 24-bit bitmap of 3 x 2 pixels, bottom-up, as a scanner hands it over.
Bytes ScannedDib() {
  Bytes b(40, 0);
  auto put = [&](size_t at, uint32_t v) {
    // Writes the value low byte first whatever the host's byte order, so 40 becomes 28 00 00 00 in
    // hex.
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
  };
  put(0, 40);
  put(4, 3);
  put(8, 2);
  // Planes and bit depth are 16-bit fields; both values fit the low byte and the high one stays
  // zero from the fill.
  b[12] = 1;
  b[14] = 24;
  for (int row = 0; row < 2; ++row) {
    // Stored row 0 holds 0 to 8 and row 1 holds 100 to 108, so a single byte tells which row ended
    // up on top.
    for (int i = 0; i < 9; ++i) b.push_back(uint8_t(row * 100 + i));
    b.resize(b.size() + 3, 0);  // rows are padded to four bytes
  }
  return b;
}

TEST_F(FileCommands, NewMakesADocumentFromTheDialogResults) {
  Start();
  Click(0);
  EXPECT_EQ(newImage.Shown, 1);
  ASSERT_EQ(W().TabDocument()->PanelCount(), 1);
  EXPECT_EQ(Shell::ActiveCanvasIndex, 0) << "the first new document takes slot 0";
  EXPECT_EQ(Img().Width(), 64);
  EXPECT_EQ(Img().Height(), 48);
  EXPECT_EQ(Img().PixelFormat(), PixelFormat24bppRGB);
  EXPECT_FLOAT_EQ(Img().Resolution(), 300.0f);
  EXPECT_EQ(Img().FileName(), "未标题-1");
  EXPECT_EQ(Img().RawImageFormat(), 0);
  // Pixels are stored blue, green, red, so index 1 is the green byte of the first pixel.
  EXPECT_EQ(Img().Pointer()[1], 0xFF) << "green background";
  EXPECT_FALSE(Active().Origin.HasRealPath);
  // The command clears the colour depth when it is done, while the size stays as the dialog left
  // it.
  EXPECT_EQ(FileMenu::NewImageColorBit, 0);
  EXPECT_EQ(FileMenu::NewImageWidth, 64) << "the other results stay";
  EXPECT_TRUE(W().TabDocument()->isVisible());

  // Cancelled: nothing.
  newImage.Cancel = true;
  Click(0);
  EXPECT_EQ(W().TabDocument()->PanelCount(), 1);
  EXPECT_TRUE(Prompts().empty());
}

TEST_F(FileCommands, NewRefusalsLeaveNoDocument) {
  // With room for two documents, the opened file takes slot 0 and leaves exactly one free, which
  // the refused attempt must give back.
  AppSettings::MaxOpenFileCount = 2;
  Start({Copy("png/rgb24.png", "a.png")});
  // A size the image cannot have: refused, and the open document stays active.
  newImage.Width = 0;
  Click(0);
  EXPECT_EQ(W().TabDocument()->PanelCount(), 1);
  EXPECT_EQ(Shell::ActiveCanvasIndex, 0);
  EXPECT_EQ(W().SlotTable(), (std::vector<int32_t>{0, -1}));
  EXPECT_EQ(W().Canvas(1), nullptr);
  EXPECT_EQ(Prompts(), std::vector<std::string>{"无法完成请求，因为他不是所指类型的文档."});
  EXPECT_EQ(FileMenu::NewImageColorBit, 0);

  // A valid size fills the last slot, so the click after it can only be refused for the document
  // limit.
  newImage.Width = 10;
  Click(0);
  ASSERT_EQ(W().TabDocument()->PanelCount(), 2);
  // Drops the prompt of the refused size, so that the count below covers the limit's box alone.
  test::MessageBoxes().Clear();
  Click(0);
  EXPECT_EQ(W().TabDocument()->PanelCount(), 2);
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
  EXPECT_EQ(test::MessageBoxes().Shown[0].Prompt, "无法同时打开更多的文档.");
  EXPECT_EQ(test::MessageBoxes().Shown[0].Title, "错误");
  EXPECT_EQ(FileMenu::NewImageColorBit, 0);
}

TEST_F(FileCommands, AcquireMakesAnUnnamedDocument) {
  Start();
  Click(2);
  EXPECT_EQ(W().TabDocument()->PanelCount(), 0) << "no picture, no document";
  acquisition.Dib = ScannedDib();
  Click(2);
  ASSERT_EQ(W().TabDocument()->PanelCount(), 1);
  EXPECT_EQ(Img().Width(), 3);
  EXPECT_EQ(Img().FileName(), "\\未标题");
  EXPECT_EQ(Img().Pointer()[0], 100) << "the last row of the bitmap is the top";
  EXPECT_FALSE(Active().Origin.HasRealPath);
  // Save asks where.
  Click(5);
  ASSERT_EQ(dialog.Calls.size(), 1u);
  EXPECT_EQ(dialog.Calls[0].Title, "另存为");
  // The image's name begins with a backslash, but the dialog is offered the name without it.
  EXPECT_EQ(dialog.Calls[0].FileName, "未标题");
}

TEST_F(FileCommands, OpenAsksAndOpensAtTheChosenFrame) {
  Start();
  const std::string a = Copy("tif/pages.tif", "a.tif");
  dialog.Answers = {{"", 0}};
  Click(1);
  ASSERT_EQ(dialog.Calls.size(), 1u);
  const CannedFileDialog::Call& call = dialog.Calls[0];
  EXPECT_EQ(call.Title, "打开");
  EXPECT_TRUE(call.IsOpen);
  EXPECT_EQ(call.FilterIndex, 0);
  EXPECT_EQ(call.FileName, "");
  EXPECT_EQ(call.InitialDir, "");
  EXPECT_EQ(call.Filter, FileMenu::OpenFilter());
  EXPECT_NE(call.Preview, nullptr);
  EXPECT_EQ(W().TabDocument()->PanelCount(), 0);

  // The preview stepped to page 3.
  OpenFrameIndex = 2;
  // The dialog's result is a list: a null ends each entry and a second one ends the list. The
  // nulls are appended as counted strings because a literal "\0" would convert to an empty string.
  dialog.Answers = {{a + std::string(1, '\0') + std::string(1, '\0'), 0}};
  Click(1);
  ASSERT_EQ(TabFiles(), std::vector<std::string>{a});
  EXPECT_EQ(OpenFrameIndex, 2) << "the chosen frame stays chosen after the dialog";
  EXPECT_EQ(Active().Origin.FrameCount, 3);
  EXPECT_TRUE(Active().Origin.HasRealPath);
  CImage page3;
  // Frames count from 0, so index 2 is the third page.
  int32_t index = 2;
  ASSERT_TRUE(page3.LoadPictureFromFile(a, index));
  EXPECT_EQ(Img().Width(), page3.Width());
  // Comparing the first row is enough to tell the pages apart only if they differ there; the whole
  // stride is compared, padding included.
  EXPECT_EQ(std::vector<uint8_t>(Img().Pointer(), Img().Pointer() + Img().Stride()),
            std::vector<uint8_t>(page3.Pointer(), page3.Pointer() + page3.Stride()));

  // Opening it again only brings it to the front.
  dialog.Answers = {{a + std::string(2, '\0'), 0}};
  Click(1);
  EXPECT_EQ(W().TabDocument()->PanelCount(), 1);
}

// Every way of opening a file loads the frame the preview last chose: a drop, a
// recent file and the command line as much as the dialog.
TEST_F(FileCommands, EveryOpenLoadsTheChosenFrame) {
  // Three copies under different names, because a path that is already open would only come to the
  // front and load nothing.
  const std::string dropped = Copy("gif/anim.gif", "dropped.gif");
  const std::string recent = Copy("gif/anim.gif", "recent.gif");
  const std::string given = Copy("gif/anim.gif", "given.gif");
  CImage frame3;
  int32_t index = 2;
  ASSERT_TRUE(frame3.LoadPictureFromFile(dropped, index));
  // Looks up the active image on each call, so it checks whichever document was opened last.
  auto showsFrame3 = [&] {
    const CImage& img = Img();
    ASSERT_EQ(img.PixelFormat(), frame3.PixelFormat());
    for (int32_t y = 0; y < img.Height(); ++y)
      EXPECT_EQ(0, std::memcmp(img.Pointer() + int64_t(y) * img.Stride(), frame3.Pointer() + int64_t(y) * frame3.Stride(),
                               size_t(img.Width())))
          << "row " << y;
  };

  // Set before Start, which opens the given file; it is not set again, so the later opens also
  // show that loading leaves it alone.
  OpenFrameIndex = 2;
  Start({given});
  ASSERT_EQ(TabFiles(), std::vector<std::string>{given});
  showsFrame3();

  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(dropped))});
  W().QueueDroppedFiles(data);
  // The drop is only queued until the event loop runs; without this the new tab would not be there
  // yet.
  QApplication::processEvents();
  ASSERT_EQ(TabFiles(), (std::vector<std::string>{given, dropped}));
  showsFrame3();

  // The file added last is entry 0 of the recent list.
  W().AddRecentFile(recent);
  W().OpenRecentFile(0);
  ASSERT_EQ(TabFiles(), (std::vector<std::string>{given, dropped, recent}));
  showsFrame3();
}

// Several files come back as the folder and the names; they open in that order, and
// one that is open already only comes to the front.
TEST_F(FileCommands, OpenSeveralInTheDialogsOrder) {
  // Deliberately unsorted, so that opening in alphabetical order would fail the test.
  std::vector<std::string> names = {"e.png", "b.png", "d.png", "a.png", "c.png"};
  std::vector<std::string> paths;
  for (const std::string& n : names) paths.push_back(Copy("png/rgb24.png", n));
  Start({paths[2]});
  // Builds folder, null, each name with its null, then the closing null. Appending char values
  // keeps the nulls in the string.
  std::string result = dir_ + '\0';
  for (const std::string& n : names) result += n + '\0';
  result += '\0';
  dialog.Answers = {{result, 0}};
  Click(1);
  // d.png was open from the start and keeps tab 0; the others follow as e, b, a, c, which leaves
  // c.png current at tab 4.
  EXPECT_EQ(TabFiles(), (std::vector<std::string>{paths[2], paths[0], paths[1], paths[3], paths[4]}));
  EXPECT_EQ(W().TabDocument()->CurrentPanel(), 4);
  EXPECT_TRUE(Prompts().empty());
}

TEST_F(FileCommands, PrintShowsTheDialog) {
  Start();
  Click(8);
  EXPECT_EQ(print.Shown, 1);
}

// Three documents, the middle one's prompt cancelled: the last closes, the walk stops.
TEST_F(FileCommands, CloseAllStopsAtACancel) {
  std::vector<std::string> files;
  for (int i = 0; i < 3; ++i) files.push_back(Copy("png/rgb24.png", std::to_string(i) + ".png"));
  Start(files);
  // Tabs and canvas slots are numbered separately, so the map gives the slot behind tab 1. Only
  // this document is changed, so the single queued reply goes to its prompt.
  W().Canvas(Shell::TabCanvasMap[1])->SetImageChanged(true);
  test::MessageBoxes().QueuedReplies.push_back({IdCancel, false});
  Click(13);
  EXPECT_EQ(TabFiles(), (std::vector<std::string>{files[0], files[1]}));

  // Close: the current tab, whose prompt Yes saves it first.
  W().TabDocument()->SetCurrentPanel(1);
  test::MessageBoxes().QueuedReplies.push_back({IdYes, false});
  CImage& second = *W().Canvas(Shell::TabCanvasMap[1])->Cimg();
  // Flipping bits with a nonzero mask changes the byte whatever it held, so a saved file cannot
  // match the old one. The cancelled close left the document marked as changed, which is why Close
  // prompts again.
  second.Pointer()[0] = uint8_t(second.Pointer()[0] ^ 0x55);
  const Bytes before = ReadBytes(files[1]);
  Click(12);
  EXPECT_EQ(TabFiles(), std::vector<std::string>{files[0]});
  EXPECT_NE(ReadBytes(files[1]), before);
}

TEST_F(FileCommands, ExitClosesTheWindowUnlessCancelled) {
  Start({Copy("png/rgb24.png", "a.png")});
  Active().SetImageChanged(true);
  test::MessageBoxes().QueuedReplies.push_back({IdCancel, false});
  Click(14);
  EXPECT_EQ(quits, 0);
  EXPECT_EQ(W().TabDocument()->PanelCount(), 1);
  // Cancelling keeps both the document and its changed mark, so the second Exit asks again and
  // needs a reply of its own; No lets the window close without saving.
  test::MessageBoxes().QueuedReplies.push_back({IdNo, false});
  Click(14);
  EXPECT_EQ(quits, 1);
}

}  // namespace
}  // namespace file_menu_test
