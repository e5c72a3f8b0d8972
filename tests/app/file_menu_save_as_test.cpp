#include <QDir>
#include <QImage>

#include "app/save_as_lists.h"
#include "file_menu_fixture.h"
#include "formats/image_format.h"
#include "platform/message_box.h"
#include "image/utility_caption.h"

namespace file_menu_test {
namespace {

using SaveAs = FileMenuFixture;

bool IsPng(const Bytes& b) { return b.size() > 8 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G'; }

// Save As of a document read from a 24-bit PNG, by the entry chosen: where it is
// written, whether the document moves to the new file and what it is then.
TEST_F(SaveAs, EntryDecidesWhetherTheDocumentMoves) {
  struct Case {
    const char* name;
    int32_t index;   // entry of the 24-bit list
    const char* to;  // the name the dialog returns
    bool cancelOptions;
    bool moves;
    int32_t formatAfter;
    std::vector<int32_t> optionCodes;  // formats handed to the options dialog
  };
  const std::vector<Case> cases = {
      {"own format moves", 3, "b.png", false, true, ImageFormatPng, {}},
      {"pcx is a copy", 7, "b.pcx", false, false, ImageFormatPng, {}},
      {"bmp through the options is a copy", 1, "b.bmp", false, false, ImageFormatPng, {ImageFormatBmp}},
      {"options cancelled", 1, "b.bmp", true, false, ImageFormatPng, {ImageFormatBmp}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string source = Copy("png/rgb24.png", "a.png");
    Start({source});
    Active().SetImageChanged(true);
    saveOptions.Cancel = c.cancelOptions;
    saveOptions.Codes.clear();
    dialog.Calls.clear();
    menus.FileMenuUpdates = 0;
    const std::string target = dir_ + "/" + c.to;
    dialog.Answers = {{target, c.index}};

    Click(6);

    ASSERT_EQ(dialog.Calls.size(), 1u);
    const CannedFileDialog::Call& call = dialog.Calls[0];
    EXPECT_EQ(call.Title, "另存为");
    EXPECT_FALSE(call.IsOpen);
    EXPECT_EQ(call.Preview, nullptr);
    EXPECT_EQ(call.FilterIndex, 3) << "opens on the document's own format";
    EXPECT_EQ(call.Filter, SaveAsLists::FilterString(*SaveAsLists::ListFor(PixelFormat24bppRGB)));
    EXPECT_EQ(call.FileName, source);
    EXPECT_EQ(call.InitialDir, source);

    EXPECT_EQ(saveOptions.Codes, c.optionCodes);
    EXPECT_EQ(std::filesystem::exists(target), !c.cancelOptions);
    EXPECT_EQ(Active().ImageChanged(), c.cancelOptions);
    EXPECT_EQ(menus.FileMenuUpdates, c.cancelOptions ? 0 : 1);
    EXPECT_EQ(Img().FileName(), c.moves ? target : source);
    EXPECT_EQ(W().TabDocument()->TagName(0).toStdString(), Utility::GetDocumentCaption(Img()));
    EXPECT_EQ(Img().RawImageFormat(), c.formatAfter);
    EXPECT_TRUE(Prompts().empty());
    // A later Save writes to wherever the document now lives.
    if (!c.cancelOptions) {
      const Bytes sourceBefore = ReadBytes(source);
      Img().Pointer()[0] = uint8_t(Img().Pointer()[0] ^ 0x55);
      Active().SetImageChanged(true);
      EXPECT_TRUE(Commands().Save(Active()));
      EXPECT_EQ(ReadBytes(source) != sourceBefore, !c.moves);
      EXPECT_TRUE(IsPng(ReadBytes(Img().FileName())));
    }
    window_.reset();
    std::filesystem::remove(target);
  }
}

// A document that came from a format that cannot be written back moves to whatever
// file the options dialog writes.
TEST_F(SaveAs, ReadOnlySourceMovesThroughTheOptions) {
  Start({Copy("psd/rgb_raw.psd", "a.psd")});
  const std::string target = dir_ + "/b.tiff";
  dialog.Answers = {{target, 4}};
  ASSERT_TRUE(Commands().SaveAs(Active()));
  EXPECT_EQ(saveOptions.Codes, std::vector<int32_t>{ImageFormatTif});
  EXPECT_EQ(Img().FileName(), target);
  EXPECT_EQ(dialog.Calls[0].FilterIndex, 1);
}

TEST_F(SaveAs, FailuresKeepTheDocumentDirty) {
  struct Case {
    const char* name;
    int32_t index;
    std::string to;
  };
  Start({Copy("png/rgb24.png", "a.png")});
  const std::string source = Img().FileName();
  const std::vector<Case> cases = {
      {"direct writer fails", 3, dir_ + "/missing/b.png"},
      {"options writer fails", 1, dir_ + "/missing/b.bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Active().SetImageChanged(true);
    test::MessageBoxes().Clear();
    dialog.Answers = {{c.to, c.index}};
    EXPECT_FALSE(Commands().SaveAs(Active()));
    EXPECT_TRUE(Active().ImageChanged());
    EXPECT_EQ(Img().FileName(), source);
    EXPECT_EQ(Img().RawImageFormat(), ImageFormatPng);
    EXPECT_FALSE(std::filesystem::exists(c.to));
    ASSERT_EQ(Prompts().size(), 1u);
    EXPECT_EQ(Prompts()[0].rfind("无法保存文件", 0), 0u) << Prompts()[0];
    EXPECT_EQ(test::MessageBoxes().Shown[0].Style & MessageBox::StyleIconMask, 0x10) << "an error shows the stop icon";
  }
}

// The grey list offers icons at any size, but the icon writer stores 256 pixels a side
// at most: its refusal is reported and the document stays dirty.
TEST_F(SaveAs, IconWriterRefusalIsReported) {
  newImage.ColorBit = 8;
  newImage.Width = 300;
  Start();
  Click(0);
  ASSERT_EQ(Img().PixelFormat(), PixelFormat8bppGray);
  Active().SetImageChanged(true);
  const std::string target = dir_ + "/big.ico";
  dialog.Answers = {{target, 5}};
  EXPECT_FALSE(Commands().SaveAs(Active()));
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_TRUE(Active().ImageChanged());
  ASSERT_EQ(Prompts().size(), 1u);
  EXPECT_EQ(Prompts()[0].rfind("无法保存文件", 0), 0u) << Prompts()[0];
}

// Icons hold 255 pixels a side at most in the deep lists; the writer is not reached.
TEST_F(SaveAs, LargeIconIsRefusedAndStaysDirty) {
  newImage.Width = 256;
  newImage.Height = 16;
  Start();
  Click(0);
  ASSERT_EQ(W().TabDocument()->PanelCount(), 1);
  Active().SetImageChanged(true);
  const std::string target = dir_ + "/big.ico";
  dialog.Answers = {{target, 5}};
  EXPECT_FALSE(Commands().SaveAs(Active()));
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_TRUE(Active().ImageChanged());
  ASSERT_EQ(Prompts().size(), 1u);

  // Below the limit it is written.
  newImage.Width = 255;
  Click(0);
  dialog.Answers = {{target, 5}};
  EXPECT_TRUE(Commands().SaveAs(Active()));
  EXPECT_TRUE(std::filesystem::exists(target));
}

// A new document has no file: Save As starts at the last folder under its bare name,
// and after a save to another format Save still asks where, rather than writing to
// the provisional name.
TEST_F(SaveAs, NewDocumentKeepsAskingUntilItHasAFile) {
  Start();
  Click(0);
  ASSERT_EQ(Img().FileName(), "未标题-1");
  const std::string png = dir_ + "/n.png";
  dialog.Answers = {{png, 3}};
  Click(5);
  ASSERT_EQ(dialog.Calls.size(), 1u);
  EXPECT_EQ(dialog.Calls[0].FileName, "未标题-1");
  EXPECT_EQ(dialog.Calls[0].InitialDir, QDir::homePath().toStdString());
  EXPECT_EQ(dialog.Calls[0].FilterIndex, 1);
  EXPECT_TRUE(IsPng(ReadBytes(png)));
  EXPECT_FALSE(Active().ImageChanged());
  EXPECT_EQ(Img().FileName(), "未标题-1");
  EXPECT_EQ(Img().RawImageFormat(), ImageFormatPng);
  EXPECT_EQ(Img().RawPixelFormat(), Img().PixelFormat());

  Active().SetImageChanged(true);
  dialog.Answers = {{"", 0}};
  EXPECT_FALSE(Commands().Save(Active()));
  ASSERT_EQ(dialog.Calls.size(), 2u);
  EXPECT_EQ(dialog.Calls[1].InitialDir, dir_) << "the folder of the last save";
  EXPECT_FALSE(std::filesystem::exists("未标题-1"));
  EXPECT_FALSE(std::filesystem::exists("/未标题-1"));
  EXPECT_TRUE(Active().ImageChanged());
}

// The 32-bit list's PNG entry gives a new document the file it wrote.
TEST_F(SaveAs, NewArgbDocumentTakesThePngPath) {
  newImage.ColorBit = 32;
  Start();
  Click(0);
  ASSERT_EQ(Img().PixelFormat(), PixelFormat32bppARGB);
  const std::string png = dir_ + "/n.png";
  dialog.Answers = {{png, 3}};
  ASSERT_TRUE(Commands().SaveAs(Active()));
  EXPECT_EQ(Img().FileName(), png);
  EXPECT_EQ(W().TabDocument()->TagName(0).toStdString(), Utility::GetDocumentCaption(Img()));
  Active().SetImageChanged(true);
  EXPECT_TRUE(Commands().Save(Active()));
  EXPECT_EQ(dialog.Calls.size(), 1u) << "Save writes the file now";
}

// A name whose extension no entry of the list writes goes without it, so that the
// file gets the chosen type's extension rather than a GIF's over BMP bytes.
TEST_F(SaveAs, ForeignExtensionIsLeftOff) {
  const std::string source = Copy("gif/many.gif", "a.gif");
  Start();
  // Frame 2 shows more colours than one table holds: 32-bit, whose list has no GIF
  // entry.
  OpenFrameIndex = 1;
  W().OpenDocument(source);
  ASSERT_EQ(SaveAsLists::SaveAsFilterIndex(*SaveAsLists::ListFor(Img().PixelFormat()), ImageFormatGif), 1);
  Commands().SaveAs(Active());
  ASSERT_EQ(dialog.Calls.size(), 1u);
  EXPECT_EQ(dialog.Calls[0].FileName, dir_ + "/a");
  EXPECT_EQ(dialog.Calls[0].InitialDir, source);
  EXPECT_EQ(dialog.Calls[0].FilterIndex, 1);
}

// A thumbnail out of a database starts at the last folder under a name without the
// database's extension, so the dialog gives it the chosen type's.
TEST_F(SaveAs, ThumbnailSuggestsABareName) {
  std::filesystem::create_directories(dir_ + "/db");
  Start({ThumbnailDatabase(dir_ + "/db/Thumbs.db")});
  ASSERT_EQ(Img().RawImageFormat(), ImageFormatThumbNail);
  EXPECT_FALSE(Active().Origin.HasRealPath);
  Commands().SaveAs(Active());
  ASSERT_EQ(dialog.Calls.size(), 1u);
  EXPECT_EQ(dialog.Calls[0].FileName, "Thumbs");
  EXPECT_EQ(dialog.Calls[0].InitialDir, QDir::homePath().toStdString());
  EXPECT_EQ(dialog.Calls[0].FilterIndex, 1);
}

}  // namespace
}  // namespace file_menu_test
