/*
 * Checks what Save does with a document: write it back to its file, ask first, hand over to Save
 * As, or do nothing. The tests open a copy of a fixture, mark it changed, since an unchanged file
 * is skipped, queue replies for the message boxes and call Save directly, through the menu or by
 * the accelerator. No test here queues an answer for the file dialog, so whenever Save As takes
 * over it is cancelled, and Save returns false with the document still dirty. Bytes on disk,
 * recorded dialogs and messages then show which path was taken.
 */
#include <QImage>

#include "file_menu_fixture.h"
#include "formats/gif_parser.h"
#include "formats/ico_parser.h"
#include "formats/image_format.h"
#include "formats/tif_parser.h"
#include "platform/message_box.h"
#include "image/utility_caption.h"

namespace file_menu_test {
namespace {

using Save = FileMenuFixture;
using MessageBox::IdCancel;
using MessageBox::IdNo;
using MessageBox::IdYes;

// Reads four bytes, lowest first, without a bounds check, so at + 3 must lie inside b. The casts
// come before the shifts because a byte of 0x80 or more shifted by 24 would not fit a signed int.
uint32_t U32At(const Bytes& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

bool StartsWith(const std::string& text, const std::string& head) { return text.rfind(head, 0) == 0; }

// Save on a document just read and then changed, by where it came from and what
// stands in the way: which file is written, whether Save As takes over, the dirty
// flag, the document's name and the messages.
TEST_F(Save, SaveCaseTable) {
  // Obstacles set up after the document has been opened, so that loading is normal and only Save
  // meets them.
  enum class Prep { None, RemoveFolder, UpperCase, ModeChanged, Unnamed, PromptOn };
  struct Case {
    const char* name;
    const char* fixture;  // "" for a thumbnail database made here
    const char* file;
    Prep prep;
    std::vector<int32_t> answers;  // replies to the message boxes, in order
    const char* written;           // the file that must have changed or appeared, "" none
    bool saveAsShown;
    bool dirty;
    const char* fileNameAfter;
    std::vector<const char*> prompts;  // heads of the messages shown
    bool result;
  };
  // Heads only: StartsWith compares the beginning of each message and leaves the rest open.
  const char* kFrames = "文件“";
  const char* kFailed = "无法保存文件";
  const std::vector<Case> cases = {
      {"png written back", "png/rgb24.png", "a.png", Prep::None, {}, "a.png", false, false, "a.png", {}, true},
      {"jpeg written back", "jpg/rgb.jpg", "a.jpg", Prep::None, {}, "a.jpg", false, false, "a.jpg", {}, true},
      {"gif of five frames, yes", "gif/anim.gif", "a.gif", Prep::None, {IdYes}, "a.gif", false, false, "a.gif", {kFrames}, true},
      {"gif of five frames, no goes to save as", "gif/anim.gif", "a.gif", Prep::None, {IdNo}, "", true, true, "a.gif", {kFrames}, false},
      {"gif of five frames, cancel", "gif/anim.gif", "a.gif", Prep::None, {IdCancel}, "", false, true, "a.gif", {kFrames}, false},
      {"tiff of three pages, yes", "tif/pages.tif", "a.tif", Prep::None, {IdYes}, "a.tif", false, false, "a.tif", {kFrames}, true},
      {"tiff of three pages, no", "tif/pages.tif", "a.tif", Prep::None, {IdNo}, "", true, true, "a.tif", {kFrames}, false},
      {"icon of several images, no", "ico/multi.ico", "a.ico", Prep::None, {IdNo}, "", true, true, "a.ico", {kFrames}, false},
      {"folder gone", "png/rgb24.png", "sub/a.png", Prep::RemoveFolder, {}, "", false, true, "sub/a.png", {kFailed}, false},
      {"upper case names the file written", "png/rgb24.png", "a.png", Prep::UpperCase, {}, "A.PNG", false, false, "A.PNG", {}, true},
      {"changed colour mode", "png/rgb24.png", "a.png", Prep::ModeChanged, {}, "", true, true, "a.png", {}, false},
      {"never saved", "png/rgb24.png", "a.png", Prep::Unnamed, {}, "", true, true, "a.png", {}, false},
      {"psd asks, then save as", "psd/rgb_raw.psd", "a.psd", Prep::PromptOn, {}, "", true, true, "a.psd",
       {"很抱歉，WMF、EMF、PSD、DCM、PCD等图像无法保存为原始格式"}, false},
      {"psd without the prompt", "psd/rgb_raw.psd", "a.psd", Prep::None, {}, "", true, true, "a.psd", {}, false},
      {"thumbnail database goes to save as", "", "Thumbs.db", Prep::None, {}, "", true, true, "Thumbs.db", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Needed in each round, as the case with the removed folder uses sub/. For a plain name the
    // parent is dir_ itself and nothing happens.
    std::filesystem::create_directories(std::filesystem::path(dir_ + "/" + c.file).parent_path());
    const std::string path = *c.fixture ? Copy(c.fixture, c.file) : ThumbnailDatabase(dir_ + "/" + c.file);
    Start({path});
    ASSERT_EQ(W().TabDocument()->PanelCount(), 1);
    Active().SetImageChanged(true);
    switch (c.prep) {
      // The document stays open in memory while its file and folder vanish, so the write has
      // nowhere to go.
      case Prep::RemoveFolder: std::filesystem::remove_all(dir_ + "/sub"); break;
      // Switched on after opening, so the document is still named a.png when Save writes A.PNG.
      case Prep::UpperCase: AppSettings::UseUpperCase = true; break;
      // The image itself remains 24-bit; only the recorded mode of the file now says 8-bit grey.
      // That mismatch is what sends Save to Save As.
      case Prep::ModeChanged: Img().SetRawPixelFormat(PixelFormat8bppGray); break;
      // With no known source format the document counts as never saved, although it still has a
      // file name.
      case Prep::Unnamed: Img().SetRawImageFormat(ImageFormatUnknown); break;
      case Prep::PromptOn: AppSettings::ShowPromptSaveNotSupported = true; break;
      case Prep::None: break;
    }
    // Read after the preparation: with the folder gone this is empty, and the untouched check
    // below is skipped because the file no longer exists.
    const Bytes before = ReadBytes(path);
    dialog.Calls.clear();
    menus.FileMenuUpdates = 0;
    // The second value is the state of the message box's check box, left unticked here.
    for (int32_t a : c.answers) test::MessageBoxes().QueuedReplies.push_back({a, false});

    EXPECT_EQ(Commands().Save(Active()), c.result);

    if (*c.written) {
      const std::string written = dir_ + "/" + c.written;
      EXPECT_TRUE(std::filesystem::exists(written));
      // Bytes are compared only when the source itself was rewritten. A.PNG is a new file, so its
      // existence is the proof.
      if (written == path) {
        EXPECT_NE(ReadBytes(written), before);
      }
    }
    if (std::filesystem::exists(path) && (!*c.written || dir_ + "/" + c.written != path)) {
      EXPECT_EQ(ReadBytes(path), before) << "the source file is untouched";
    }
    EXPECT_EQ(dialog.Calls.size(), c.saveAsShown ? 1u : 0u);
    if (c.saveAsShown) {
      EXPECT_EQ(dialog.Calls[0].Title, "另存为");
    }
    EXPECT_EQ(Active().ImageChanged(), c.dirty);
    // The menu is refreshed once for a successful save and not at all for a refused, failed or
    // cancelled one.
    EXPECT_EQ(menus.FileMenuUpdates, c.result ? 1 : 0);
    EXPECT_EQ(Img().FileName(), dir_ + "/" + c.fileNameAfter);
    EXPECT_EQ(W().TabDocument()->TagName(0).toStdString(), Utility::GetDocumentCaption(Img()));
    const std::vector<std::string> shown = Prompts();
    // Must stop here on a mismatch, since the loop below indexes both lists with the same i.
    ASSERT_EQ(shown.size(), c.prompts.size());
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_TRUE(StartsWith(shown[i], c.prompts[i])) << shown[i];
    window_.reset();
    // Settings are global: the PSD case without the prompt directly follows the one that turned it
    // on and depends on this reset.
    AppSettings::ResetToDefaults();
    test::MessageBoxes().Clear();
  }
}

// What is written back keeps what the file recorded when it was read.
TEST_F(Save, WritesBackWithTheStoredChoices) {
  struct Case {
    const char* fixture;
    std::function<void(const Bytes&)> check;
  };
  // The offsets follow from the BMP layout: the file header takes 14 bytes, so the info header's
  // size is at 14 and its compression field at 14 + 16 = 30. A size of 12 means the OS/2 header,
  // 40 the common Windows one.
  const std::vector<Case> cases = {
      // An OS/2 header stays 12 bytes long.
      {"bmp/os2.bmp", [](const Bytes& b) { EXPECT_EQ(U32At(b, 14), 12u); }},
      // Run-length rows stay run-length coded (compression 1, RLE8).
      {"bmp/rle8.bmp", [](const Bytes& b) { EXPECT_EQ(U32At(b, 30), 1u); }},
      {"bmp/rgb24.bmp", [](const Bytes& b) { EXPECT_EQ(U32At(b, 14), 40u); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    const std::string path = Copy(c.fixture, "a.bmp");
    Start({path});
    const Bytes before = ReadBytes(path);
    // XOR with a nonzero value changes the byte whatever it held, 0x00 to 0x55 and 0xFF to 0xAA,
    // so the file written must differ.
    Img().Pointer()[0] = uint8_t(Img().Pointer()[0] ^ 0x55);
    Active().SetImageChanged(true);
    Click(5);
    const Bytes after = ReadBytes(path);
    EXPECT_NE(after, before);
    c.check(after);
    EXPECT_FALSE(Active().ImageChanged());
    EXPECT_TRUE(dialog.Calls.empty());
    window_.reset();
  }
}

TEST_F(Save, GreyJpegIsWrittenAsColourThenGoesToSaveAs) {
  const std::string path = Copy("jpg/grey.jpg", "g.jpg");
  Start({path});
  ASSERT_EQ(Img().PixelFormat(), PixelFormat8bppGray);
  Active().SetImageChanged(true);
  const Bytes before = ReadBytes(path);
  // The conversion is announced, not asked about: the message needs no queued reply and the save
  // still succeeds.
  EXPECT_TRUE(Commands().Save(Active()));
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
  const MessageBox::Request& box = test::MessageBoxes().Shown[0];
  EXPECT_EQ(box.Prompt, "很抱歉，无法保留原始的灰度格式，将转换为24位JPG图像.");
  EXPECT_EQ(box.Title, MessageBox::kDefaultTitle);
  EXPECT_NE(ReadBytes(path), before);
  EXPECT_FALSE(QImage(QString::fromStdString(path)).isNull());
  // Save records the mode it wrote, 24-bit, and this is what the next Save compares the grey
  // document with.
  EXPECT_EQ(Img().RawPixelFormat(), PixelFormat24bppRGB);
  EXPECT_TRUE(dialog.Calls.empty());
  // The next Save of a change no longer matches the file's colour mode.
  Active().SetImageChanged(true);
  Commands().Save(Active());
  EXPECT_EQ(dialog.Calls.size(), 1u);
}

TEST_F(Save, ReadOnlyPromptIsDroppedOnceTicked) {
  AppSettings::ShowPromptSaveNotSupported = true;
  Start({Copy("psd/rgb_raw.psd", "a.psd")});
  Active().SetImageChanged(true);
  // The reply is OK with the check box ticked, which is what turns the setting off.
  test::MessageBoxes().QueuedReplies.push_back({MessageBox::IdOk, true});
  Commands().Save(Active());
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
  EXPECT_EQ(test::MessageBoxes().Shown[0].CheckText, "不再提示");
  EXPECT_EQ(test::MessageBoxes().Shown[0].Title, "提示");
  EXPECT_FALSE(AppSettings::ShowPromptSaveNotSupported);
  // The first Save As was cancelled, so the document is still dirty and goes straight to the file
  // dialog, this time without the message.
  Commands().Save(Active());
  EXPECT_EQ(test::MessageBoxes().Shown.size(), 1u);
  EXPECT_EQ(dialog.Calls.size(), 2u);
}

TEST_F(Save, OnlyOneFrameIsAskedAboutOnce) {
  const std::string path = Copy("gif/anim.gif", "a.gif");
  Start({path});
  ASSERT_EQ(Active().Origin.FrameCount, 5);
  Active().SetImageChanged(true);
  // A single reply is queued for two saves, because the second must not ask.
  test::MessageBoxes().QueuedReplies.push_back({IdYes, false});
  ASSERT_TRUE(Commands().Save(Active()));
  // Counted from the file on disk: answering Yes replaced the five frames with the one being
  // edited.
  EXPECT_EQ(GifParser().GetFrameCount(path), 1);
  // The file holds one frame now: nothing more to lose.
  Active().SetImageChanged(true);
  EXPECT_TRUE(Commands().Save(Active()));
  EXPECT_EQ(test::MessageBoxes().Shown.size(), 1u);
}

// An untouched document read from a file is that file: Save, from the menu or the
// keyboard, writes nothing (a JPEG would come back at another quality) and asks
// nothing, whatever stands in the way of writing it back.
TEST_F(Save, AnUntouchedFileIsNotWrittenAgain) {
  // One file that could be written back, one that would ask about its frames and one whose format
  // cannot be written at all.
  for (const char* fixture : {"jpg/progressive.jpg", "gif/anim.gif", "psd/rgb_raw.psd"}) {
    SCOPED_TRACE(fixture);
    // Turned on so that the PSD would show its message if Save got as far as looking at the
    // format.
    AppSettings::ShowPromptSaveNotSupported = true;
    const std::string name = std::string("a") + std::filesystem::path(fixture).extension().string();
    const std::string path = Copy(fixture, name);
    // The time stamp also catches a rewrite that happens to produce identical bytes.
    const auto stamp = std::filesystem::last_write_time(path);
    Start({path});
    ASSERT_FALSE(Active().ImageChanged());
    // False here means that nothing was written, not that something failed, so no message goes
    // with it.
    EXPECT_FALSE(Commands().Save(Active()));
    W().OnAcceleratorCommand(1002);  // Ctrl+S
    Click(5);
    EXPECT_EQ(ReadBytes(path), ReadBytes(Fixture(fixture)));
    EXPECT_EQ(std::filesystem::last_write_time(path), stamp);
    EXPECT_TRUE(dialog.Calls.empty());
    EXPECT_TRUE(Prompts().empty());
    EXPECT_EQ(menus.FileMenuUpdates, 0);
    window_.reset();
    test::MessageBoxes().Clear();
  }
}

// A failed save from the close prompt keeps the document open and dirty.
TEST_F(Save, FailedSaveAtClosePromptKeepsTheDocument) {
  std::filesystem::create_directories(dir_ + "/sub");
  const std::string path = Copy("png/rgb24.png", "sub/a.png");
  Start({path});
  Active().SetImageChanged(true);
  // Removed while the document is open, so the save that follows the Yes below must fail.
  std::filesystem::remove_all(dir_ + "/sub");
  test::MessageBoxes().QueuedReplies.push_back({IdYes, false});
  // The failed save is reported to the caller as a cancel, and the tab stays.
  EXPECT_EQ(W().CloseDocument(0), IdCancel);
  EXPECT_EQ(W().TabDocument()->PanelCount(), 1);
  EXPECT_TRUE(Active().ImageChanged());
  // The question about saving comes first, the failure message second, hence index 1 below.
  EXPECT_EQ(Prompts().size(), 2u);
  EXPECT_TRUE(StartsWith(Prompts()[1], "无法保存文件"));
}

}  // namespace
}  // namespace file_menu_test
