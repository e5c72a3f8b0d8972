/*
 * Exercises the preview panel of a file dialog, the worker that renders for it in the background,
 * and the helpers that look at a file before it is drawn. Panel tests hand a path to UpdateThumb,
 * wait until Busy turns false and then read labels, buttons and pixels, because the result arrives
 * after the call has returned. Rendering, header peeking and extension checks are also called
 * directly where no panel is needed. The selected frame lives in the global OpenFrameIndex, which
 * a new panel and a newly shown file both set to 0, so the tests drive one panel at a time.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <zlib.h>

#include <QLabel>
#include <QPushButton>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "dialog_test_support.h"
#include "dialogs/file_dialog_file_check.h"
#include "dialogs/file_dialog_preview_probe.h"
#include "dialogs/file_dialog_preview_worker.h"
#include "dialogs/file_dialog_thumbnail.h"
#include "dialogs/frm_preview.h"
#include "formats/image_format.h"
#include "platform/io/io_count.h"
#include "settings/app_settings.h"

using namespace dialog_test;
using namespace CommonDialog;

namespace {

std::string Text(const QLabel* label) { return label->text().toStdString(); }

// An ASSERT in a helper leaves only the helper, so after a timeout the calling test carries on and
// its own checks fail too. The file name in the message tells which call hung.
void Shown(FrmPreview& panel, const std::string& file) {
  panel.UpdateThumb(file);
  ASSERT_TRUE(WaitFor([&] { return !panel.Busy(); })) << file;
}

// Needs an enabled button: click() on a disabled QPushButton does nothing, Busy stays false, and
// the wait would succeed at once with the old frame still showing.
void Click(FrmPreview& panel, QPushButton* button) {
  button->click();
  ASSERT_TRUE(WaitFor([&] { return !panel.Busy(); }));
}

// Coordinates count from the corner of the picture, not of the panel, where the picture's label
// sits at (9, 9).
QRgb At(const FrmPreview& panel, int x, int y) { return panel.Picture().pixel(x, y); }

// Reads the colour from the palette, so the label need not be painted for the check.
bool IsRed(const QLabel* label) { return label->palette().color(QPalette::WindowText) == QColor(Qt::red); }

// A PNG whose header declares a picture of gigabytes.
std::string HugePng() {
  // Builds one PNG chunk: big-endian length, four-letter type, data, then checksum.
  auto chunk = [](const std::string& type, const std::string& data) {
    std::string out;
    // The length counts the data alone, without type or checksum: 13 header bytes give 00 00 00
    // 0D.
    const uint32_t n = uint32_t(data.size());
    out += {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
    out += type + data;
    const std::string body = type + data;
    // The checksum covers type and data but not the length, so both are joined again without the
    // prefix.
    const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
    out += {char(crc >> 24), char(crc >> 16), char(crc >> 8), char(crc)};
    return out;
  };
  // 20000 is 0x4E20 and is stored as 00 00 4E 20. Squared it makes 400 million pixels, or 1.2 GB
  // at three bytes each, while the file itself stays tiny.
  const uint32_t side = 20000;
  std::string ihdr = {char(side >> 24), char(side >> 16), char(side >> 8), char(side),
                      char(side >> 24), char(side >> 16), char(side >> 8), char(side), 8, 2, 0, 0, 0};
  // The explicit length of the IDAT data matters: it contains zero bytes, and a plain C string
  // would be cut off after the third byte.
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) +
         chunk("IEND", "");
}

TEST(FrmPreview, StartsEmptyOverTheCheckerboard) {
  // Starts from a value other than 0, so the check below proves that the constructor resets the
  // index.
  OpenFrameIndex = 7;
  FrmPreview panel;
  EXPECT_EQ(OpenFrameIndex, 0);
  EXPECT_EQ(panel.size(), QSize(592, 191));
  EXPECT_EQ(panel.PicOpen->geometry(), QRect(0, 0, 561, 169));
  // isVisibleTo asks whether the child would show if the panel did. isVisible would be false here
  // in any case, as the panel itself was never shown.
  EXPECT_FALSE(panel.PicOpen->isVisibleTo(&panel)) << "hidden until the dialog embeds it";
  EXPECT_EQ(panel.PicPreView->geometry(), QRect(9, 9, 128, 128));
  EXPECT_FALSE(panel.CmdBefore->isEnabled());
  EXPECT_FALSE(panel.CmdNext->isEnabled());
  EXPECT_EQ(panel.CmdBefore->toolTip().toStdString(), "上一帧");
  EXPECT_EQ(panel.CmdNext->toolTip().toStdString(), "下一帧");
  EXPECT_EQ(Text(panel.lblPath), "文件路径：");
  EXPECT_EQ(Text(panel.lblFrame), "帧信息：");
  // Cells of CheckBoardSize in the settings' two colours.
  EXPECT_EQ(QColor(At(panel, 0, 0)), QColor(Qt::white));
  // One cell to the right the colour flips; one cell right and one down it flips twice and is
  // white again.
  EXPECT_EQ(QColor(At(panel, AppSettings::CheckBoardSize, 0)), QColor(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(QColor(At(panel, AppSettings::CheckBoardSize, AppSettings::CheckBoardSize)), QColor(Qt::white));
}

TEST(FrmPreview, JpegThumbnailFittedIntoTheBox) {
  FrmPreview panel;
  Shown(panel, Fixture("photo.jpg"));
  EXPECT_EQ(Text(panel.lblsize), "图像大小： 160 × 120像素    位深:24位");
  EXPECT_EQ(Text(panel.lblFilesize), "文件大小： 1169 字节");
  EXPECT_FALSE(IsRed(panel.lblFilesize));
  EXPECT_EQ(Text(panel.lblFrame), "帧信息  ： 该图像共有1帧，当前选中第1帧。");
  // rfind with position 0 can match only at the start, so this is a starts-with test. The rest of
  // the line depends on where the fixtures are kept.
  EXPECT_EQ(Text(panel.lblPath).rfind("文件路径： ", 0), 0u);
  EXPECT_FALSE(panel.CmdNext->isEnabled());
  // 160 x 120 shrinks to 128 x 96, 16 pixels from the top: the band above is the
  // checkerboard, the picture runs from red at its top to blue at its bottom.
  EXPECT_EQ(QColor(At(panel, 64, 4)), QColor(Qt::white));
  // The picture fills rows 16 to 111, so rows 20 and 108 lie just inside its two ends. The bounds
  // are loose because JPEG is lossy and scaling mixes neighbouring rows.
  const QColor top(At(panel, 64, 20)), bottom(At(panel, 64, 108));
  EXPECT_GT(top.red(), 200);
  EXPECT_LT(top.blue(), 60);
  EXPECT_GT(bottom.blue(), 200);
  EXPECT_LT(bottom.red(), 60);
}

TEST(FrmPreview, SteppingThroughTheFramesOfAGif) {
  FrmPreview panel;
  Shown(panel, Fixture("anim5.gif"));
  EXPECT_EQ(panel.FrameCount(), 5);
  EXPECT_TRUE(panel.CmdBefore->isEnabled()) << "both buttons come on for several frames";
  EXPECT_TRUE(panel.CmdNext->isEnabled());
  EXPECT_EQ(QColor(At(panel, 64, 64)), QColor(Qt::red));

  panel.CmdBefore->click();  // on the first frame: nothing happens
  EXPECT_EQ(OpenFrameIndex, 0);
  // Asked at once, without a wait: a step before the first frame must not even start a render.
  EXPECT_FALSE(panel.Busy());

  const std::vector<QColor> colours = {Qt::red, QColor(0, 255, 0), Qt::blue, Qt::yellow, Qt::magenta};
  // i is the zero-based index that the click leads to, while the label counts from one: index 4 is
  // reported as frame 5.
  for (int i = 1; i <= 4; ++i) {
    Click(panel, panel.CmdNext);
    EXPECT_EQ(OpenFrameIndex, i);
    EXPECT_EQ(QColor(At(panel, 64, 64)), colours[size_t(i)]) << i;
  }
  EXPECT_EQ(Text(panel.lblFrame), "帧信息  ： 该图像共有5帧，当前选中第5帧。");
  // The two ends behave differently. After loading, the button for the previous frame is enabled
  // although its click is ignored, whereas arriving at the last frame disables the one for the
  // next; a step back enables it again.
  EXPECT_FALSE(panel.CmdNext->isEnabled());
  EXPECT_TRUE(panel.CmdBefore->isEnabled());

  Click(panel, panel.CmdBefore);
  EXPECT_EQ(OpenFrameIndex, 3);
  EXPECT_TRUE(panel.CmdNext->isEnabled());
  EXPECT_EQ(QColor(At(panel, 64, 64)), QColor(Qt::yellow));

  // A new file starts at its first frame again.
  Shown(panel, Fixture("photo.jpg"));
  EXPECT_EQ(OpenFrameIndex, 0);
  EXPECT_FALSE(panel.CmdBefore->isEnabled());
  EXPECT_FALSE(panel.CmdNext->isEnabled());
}

TEST(FrmPreview, PagesOfATiffAndImagesOfAnIcon) {
  FrmPreview panel;
  Shown(panel, Fixture("pages3.tif"));
  EXPECT_EQ(panel.FrameCount(), 3);
  // Each page has a size of its own, so the label shows whether the selected page was measured or
  // just the first.
  EXPECT_EQ(Text(panel.lblsize), "图像大小： 30 × 20像素    位深:24位");
  Click(panel, panel.CmdNext);
  EXPECT_EQ(Text(panel.lblsize), "图像大小： 20 × 40像素    位深:24位");
  Click(panel, panel.CmdNext);
  EXPECT_EQ(Text(panel.lblsize), "图像大小： 10 × 10像素    位深:24位");
  EXPECT_EQ(Text(panel.lblFrame), "帧信息  ： 该图像共有3帧，当前选中第3帧。");
  EXPECT_FALSE(panel.CmdNext->isEnabled());

  // The TIFF was left on its last page. Seeing 16 × 16 first and 48 × 48 after two clicks shows
  // that the icon starts again at index 0.
  Shown(panel, Fixture("icons3.ico"));
  EXPECT_EQ(panel.FrameCount(), 3);
  EXPECT_EQ(Text(panel.lblsize).rfind("图像大小： 16 × 16像素", 0), 0u) << Text(panel.lblsize);
  Click(panel, panel.CmdNext);
  Click(panel, panel.CmdNext);
  EXPECT_EQ(Text(panel.lblsize).rfind("图像大小： 48 × 48像素", 0), 0u) << Text(panel.lblsize);
}

// The depth is the file's: 16 bits a channel count in full, and a GIF's frames are all
// 8-bit whatever their composition needs.
TEST(FrmPreview, DepthIsTheFilesOnEveryFrame) {
  struct Case {
    std::string File;
    int32_t Frames;
    const char* Depth;
  };
  const std::string formats = std::string(TL_FIXTURES_DIR) + "/formats/";
  for (const Case& c : std::vector<Case>{{formats + "tif/rgb48.tif", 1, "位深:48位"},
                                         {formats + "tif/grey16.tif", 1, "位深:16位"},
                                         {formats + "png/rgb48.png", 1, "位深:48位"},
                                         {formats + "gif/anim_local.gif", 5, "位深:8位"},
                                         {Fixture("anim5.gif"), 5, "位深:8位"}}) {
    SCOPED_TRACE(c.File);
    FrmPreview panel;
    Shown(panel, c.File);
    ASSERT_EQ(panel.FrameCount(), c.Frames);
    for (int32_t frame = 0; frame < c.Frames; ++frame) {
      // Loading already selects the first frame, so five frames take four clicks.
      if (frame > 0) Click(panel, panel.CmdNext);
      const std::string line = Text(panel.lblsize);
      // Cuts the line from the depth label to its end and compares that whole piece. Searching for
      // "8位" alone would also accept "48位".
      const size_t at = line.rfind("位深");
      ASSERT_NE(at, std::string::npos) << line;
      EXPECT_EQ(line.substr(at), c.Depth) << "frame " << frame + 1;
    }
  }
}

TEST(FrmPreview, MismatchWarningAndFolders) {
  FrmPreview panel;
  // The name says JPEG but the content is PNG, so the size line gains the real format's short name
  // and turns red.
  Shown(panel, Fixture("x.jpg"));
  EXPECT_EQ(Text(panel.lblFilesize), "文件大小： 273 字节      图像的实际格式为:png");
  EXPECT_TRUE(IsRed(panel.lblFilesize));

  const std::string folder = Fixture("");
  // Clearing takes effect within the call, so the labels are read without waiting.
  panel.ClearThumb(folder);
  EXPECT_EQ(Text(panel.lblPath).rfind("文件夹路径： ", 0), 0u);
  EXPECT_EQ(Text(panel.lblsize), "图像大小： 无效属性");
  EXPECT_EQ(Text(panel.lblFilesize), "文件大小： 无效属性");
  EXPECT_EQ(Text(panel.lblFrame), "帧信息  ： 无效属性。");
  EXPECT_FALSE(IsRed(panel.lblFilesize)) << "a red size line turns black";
  EXPECT_EQ(panel.Picture(), CheckBoardPicture());
}

TEST(FrmPreview, FilesThatAreNoPicture) {
  const std::string dir = MakeDir("preview_nonimage");
  // The text has 15 characters of one byte each, the size expected below.
  WriteFile(dir + "/notes.txt", "just some words");
  FrmPreview panel;
  Shown(panel, dir + "/notes.txt");
  EXPECT_EQ(Text(panel.lblsize), "图像大小： 非图像文件或本系统不支持的图像文件。");
  EXPECT_EQ(Text(panel.lblFrame), "帧信息  ： 无效属性。");
  EXPECT_EQ(Text(panel.lblFilesize), "文件大小： 15 字节");
  EXPECT_FALSE(panel.CmdNext->isEnabled());

  // A missing file changes nothing.
  panel.UpdateThumb(dir + "/missing.png");
  // Busy is still false right after the call, so no render was started and the labels go on
  // describing notes.txt.
  EXPECT_FALSE(panel.Busy());
  EXPECT_EQ(Text(panel.lblFilesize), "文件大小： 15 字节");

  // A pipe is no regular file: the dialog never opens it, and a preview asked for
  // anyway comes back without waiting for a writer.
  const std::string fifo = dir + "/pipe.png";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(IsPreviewableFile(fifo));
  // -1 means "not a regular file", even when the path exists, as this device and the folder below
  // do.
  EXPECT_EQ(RegularFileSize("/dev/zero"), -1);
  EXPECT_EQ(RegularFileSize(dir), -1);
  EXPECT_FALSE(IsPreviewableFile(Fixture("empty.bin")));
  EXPECT_TRUE(IsPreviewableFile(Fixture("photo.jpg")));
  // A plain open of a pipe for reading blocks until someone writes. A render that did so would
  // keep Busy true and make this wait time out.
  Shown(panel, fifo);
  EXPECT_EQ(Text(panel.lblsize), "图像大小： 非图像文件或本系统不支持的图像文件。");
}

TEST(FrmPreview, DeclaredGiantsAreNotDecoded) {
  const std::string dir = MakeDir("preview_huge");
  WriteFile(dir + "/huge.png", HugePng());
  int64_t w = 0, h = 0;
  // The size comes from the header, so it is known before any pixel memory is needed.
  ASSERT_TRUE(PeekDeclaredSize(dir + "/huge.png", ImageFormatPng, 0, w, h));
  EXPECT_EQ(w, 20000);
  EXPECT_EQ(h, 20000);

  PreviewRequest request;
  request.FileName = dir + "/huge.png";
  const PreviewResult r = RenderPreview(request);
  EXPECT_EQ(r.Format, ImageFormatPng);
  // Refusing is an ordinary result: the format is still named and the picture is the bare
  // checkerboard, so the panel has something to show.
  EXPECT_TRUE(r.TooLarge);
  EXPECT_FALSE(r.Drawn);
  EXPECT_EQ(r.Picture, CheckBoardPicture());

  FrmPreview panel;
  Shown(panel, dir + "/huge.png");
  EXPECT_EQ(Text(panel.lblsize), "图像大小： 20000 × 20000像素    图像过大，不显示预览。");

  // JPEG previews decode at an eighth: 12 megapixels make 1.5 % of the cap.
  EXPECT_EQ(PreviewDecodedPixels(ImageFormatJpg, 4000, 3000), 500 * 375);
  // At an eighth, 60000 × 60000 becomes 7500 × 7500, or 56.25 million pixels, which is under the
  // cap. A PNG of 10000 × 10000, 100 million pixels, is over it.
  EXPECT_LT(PreviewDecodedPixels(ImageFormatJpg, 60000, 60000), kMostPreviewPixels);
  EXPECT_GT(PreviewDecodedPixels(ImageFormatPng, 10000, 10000), kMostPreviewPixels);
}

TEST(FrmPreview, APreviewOpensItsFileOnce) {
  const std::string formats = std::string(TL_FIXTURES_DIR) + "/formats/";
  for (const auto& [file, format] : std::vector<std::pair<std::string, int32_t>>{
           {"bmp/pal4.bmp", ImageFormatBmp}, {"psd/thumb1036.psd", ImageFormatPsd}}) {
    SCOPED_TRACE(file);
    PreviewRequest request;
    request.FileName = formats + file;
    // The count adds up across calls, so it is zeroed right before the render. Otherwise the
    // second pass would include the open of the first and read 2.
    ResetIoCount();
    const PreviewResult r = RenderPreview(request);
    EXPECT_EQ(r.Format, format);
    EXPECT_TRUE(r.Drawn);
    EXPECT_GT(r.Width, 0);
    // The head that named the format also feeds the drawing.
    EXPECT_EQ(CurrentIoCount().Opens, 1u);
  }
}

TEST(FrmPreview, HeaderLookOfEveryPage) {
  struct Case {
    std::string File;
    // Frame counts from zero, so Frame 1 of the TIFF is its second page, 20 × 40.
    int32_t Format, Frame;
    int64_t W, H;
  };
  const std::string formats = std::string(TL_FIXTURES_DIR) + "/formats/";
  for (const Case& c : std::vector<Case>{{Fixture("pages3.tif"), ImageFormatTif, 1, 20, 40},
                                         {Fixture("pages3.tif"), ImageFormatTif, 2, 10, 10},
                                         {formats + "tif/big_endian.tif", ImageFormatTif, 0, 7, 5},
                                         {Fixture("anim5.gif"), ImageFormatGif, 3, 16, 12},
                                         {Fixture("photo.jpg"), ImageFormatJpg, 0, 160, 120}}) {
    // Starting at -1 makes sure that the values compared below were really written by the call.
    int64_t w = -1, h = -1;
    ASSERT_TRUE(PeekDeclaredSize(c.File, c.Format, c.Frame, w, h)) << c.File << " " << c.Frame;
    EXPECT_EQ(w, c.W) << c.File;
    EXPECT_EQ(h, c.H) << c.File;
  }
  int64_t w = 0, h = 0;
  // Three pages have the indexes 0 to 2, so 3 must be refused.
  EXPECT_FALSE(PeekDeclaredSize(Fixture("pages3.tif"), ImageFormatTif, 3, w, h)) << "past the last page";
  // The content has to agree with the format asked for: this file holds a PNG, so looking for a
  // JPEG header fails.
  EXPECT_FALSE(PeekDeclaredSize(Fixture("x.jpg"), ImageFormatJpg, 0, w, h));
}

TEST(FrmPreview, ExtensionCheckComparesWholeExtensions) {
  struct Case {
    std::string File;
    int32_t Format;
    bool Match;
  };
  // ".peg" is the tail of ".jpeg" and would pass a suffix comparison. ".JPEG" shows that case is
  // ignored, and in "/p.png/noext" the dot belongs to the folder, so the file has no extension.
  for (const Case& c : std::vector<Case>{{"/p/a.jpg", ImageFormatJpg, true},
                                         {"/p/a.JPEG", ImageFormatJpg, true},
                                         {"/p/x.peg", ImageFormatJpg, false},
                                         {"/p/logo.wbmp", ImageFormatWbm, true},
                                         {"/p/logo.wbm", ImageFormatWbm, true},
                                         {"/p/run.rle", ImageFormatBmp, true},
                                         {"/p/Thumbs.db", ImageFormatThumbNail, true},
                                         {"/p/Thumbs.jpg", ImageFormatThumbNail, false},
                                         {"/p/page.tiff", ImageFormatTif, true},
                                         {"/p/x.jpg", ImageFormatPng, false},
                                         {"/p.png/noext", ImageFormatPng, false}})
    EXPECT_EQ(ExtensionMatchesFormat(c.File, c.Format), c.Match) << c.File;
  EXPECT_EQ(FormatShortName(ImageFormatPng), "png");
  EXPECT_EQ(FormatShortName(ImageFormatJpg), "jpg");
  EXPECT_EQ(FormatShortName(ImageFormatFit), "fit");
  EXPECT_EQ(FormatShortName(ImageFormatThumbNail), "db");
}

// A newer request replaces the one still waiting, and the panel drops results of
// selections it has left.
TEST(FrmPreview, NewSelectionsAbandonOldPreviews) {
  // The mutex guards release and both lists, which the render callback and this thread share.
  std::mutex m;
  std::condition_variable cv;
  bool release = false;
  std::atomic<int> started{0};
  std::vector<std::string> rendered, delivered;
  {
    PreviewWorker worker([&](const PreviewRequest& r) {
      {
        std::unique_lock<std::mutex> lock(m);
        rendered.push_back(r.FileName);
        ++started;
        // Waiting gives up the mutex, so the test can set release meanwhile. A render that starts
        // later finds release already true and passes straight through.
        cv.wait(lock, [&] { return release; });
      }
      PreviewResult result;
      result.FileName = r.FileName;
      return result;
    });
    auto deliver = [&](PreviewResult r) {
      std::lock_guard<std::mutex> lock(m);
      delivered.push_back(r.FileName);
    };
    worker.Submit({"a"}, deliver);
    // "a" must be inside its render before "b" is submitted; were it still waiting, "b" would
    // replace it and the expected lists would be wrong.
    ASSERT_TRUE(WaitFor([&] { return started.load() == 1; }));
    worker.Submit({"b"}, deliver);
    // "b" is still waiting while "a" is held, so "c" takes its place and "b" is neither rendered
    // nor delivered.
    worker.Submit({"c"}, deliver);
    {
      std::lock_guard<std::mutex> lock(m);
      release = true;
    }
    cv.notify_all();
    ASSERT_TRUE(WaitFor([&] {
      std::lock_guard<std::mutex> lock(m);
      return delivered.size() == 2;
    }));
  }
  // The worker went out of scope with the block above, so the lists are read without the mutex.
  EXPECT_EQ(rendered, (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(delivered, (std::vector<std::string>{"a", "c"}));

  FrmPreview panel;
  panel.UpdateThumb(Fixture("anim5.gif"));
  panel.ClearThumb(Fixture(""));
  // Gives the abandoned GIF preview time to finish. Without this the checks could pass merely
  // because its result had not arrived yet.
  DrainPreviewWorker();
  EXPECT_EQ(Text(panel.lblsize), "图像大小： 无效属性") << "the GIF's preview came too late";
  EXPECT_EQ(panel.Picture(), CheckBoardPicture());

  panel.UpdateThumb(Fixture("anim5.gif"));
  panel.UpdateThumb(Fixture("photo.jpg"));
  ASSERT_TRUE(WaitFor([&] { return !panel.Busy(); }));
  DrainPreviewWorker();
  EXPECT_EQ(Text(panel.lblsize), "图像大小： 160 × 120像素    位深:24位");
  EXPECT_FALSE(panel.CmdNext->isEnabled()) << "the GIF's frame count came too late";
}

}  // namespace
