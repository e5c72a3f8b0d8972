/*
 * Drives the save-options dialog over small images made or loaded for each case and checks what
 * its pages enable, select, report and write. Most tests build an image, construct a FrmSave on it
 * with a format code and a target path, work its controls, then call accept or reject and look at
 * Result, Options or the file. Written files are checked by reading header bytes, by loading them
 * back or through an external converter. The fixture clears the stored save settings before each
 * test, because the JPEG page opens on the stored quality. A dialog must be built after the image
 * is prepared, since the page takes its opening state from it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <fstream>

#include "controls/slider.h"
#include "controls/text_box.h"
#include "controls/xp_combox.h"
#include "dialogs/dialog_test_support.h"
#include "dialogs/frm_save.h"
#include "formats/image_format.h"
#include "formats/jpg_parser.h"
#include "image/cimage.h"
#include "image/pixel_format.h"
#include "platform/settings_store.h"
#include "settings/app_settings.h"
#include "support/test_environment.h"
#include "view/canvas.h"
#include "view/zoom_levels.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::string Fixture(const std::string& name) { return std::string(TL_FIXTURES_DIR) + "/formats/" + name; }

// A document of w x h at `bits` (8 grey, 24, 32) with every nearby pixel different.
CImagePtr Picture(int32_t w, int32_t h, int32_t bits, uint8_t alpha = 255) {
  // EXPECT does not stop the caller, so a failed creation is reported here and the test runs on
  // with the image as it is.
  CImagePtr img = CImage::New();
  EXPECT_TRUE(img->CreateNewImage(w, h, bits, 0));
  const int bpp = bits / 8;
  // Colour bytes are (x * 7 + y * 3) * (c + 1) cut to 8 bits, so pixel (1, 0) holds 7, 14, 21. In
  // 32-bit images the fourth byte is 255 in even columns and `alpha` in odd ones, which puts two
  // alpha values side by side whenever `alpha` is not 255.
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      for (int c = 0; c < bpp; ++c)
        img->Pointer()[int64_t(y) * img->Stride() + x * bpp + c] =
            c == 3 ? uint8_t(x % 2 ? alpha : 255) : uint8_t((x * 7 + y * 3) * (c + 1));
  return img;
}

// One colour all over, so run-length coding pays.
CImagePtr Flat(int32_t w, int32_t h, int32_t bits) {
  CImagePtr img = CImage::New();
  EXPECT_TRUE(img->CreateNewImage(w, h, bits, 0x336699));
  return img;
}

// The file name is streamed into the failure message because several cases load through here. The
// image is returned even when loading failed.
CImagePtr Loaded(const std::string& file) {
  CImagePtr img = CImage::New();
  EXPECT_TRUE(img->LoadPictureFromFile(Fixture(file))) << file;
  return img;
}

// An 8-bit indexed document whose palette has `count` entries, every index in use.
CImagePtr Indexed(uint32_t count) {
  // The pixels start as 8-bit grey of the same depth, so switching the format to indexed needs no
  // new buffer layout; the loop below overwrites the values anyway.
  CImagePtr img = Picture(16, 8, 8);
  img->SetPixelFormat(PixelFormat8bppIndexed);
  platform::ColorPalette palette;
  palette.Count = count;
  // Each entry is opaque and a different multiple of 0x010305, so no two colours coincide: entry 2
  // is 0xFF02060A.
  for (uint32_t i = 0; i < count; ++i) palette.Entries[i] = 0xFF000000u | (i * 0x010305u);
  img->SetPalette(palette);
  // The 128 pixels are numbered 0 to 127 row by row before the modulo. A count of 12 wraps to 0 at
  // the thirteenth pixel, while 200 leaves the numbers as they are.
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 16; ++x) img->Pointer()[y * img->Stride() + x] = uint8_t((x + 16 * y) % count);
  return img;
}

std::string TempFile(const std::string& name) { return test::TempDir() + "/" + name; }

// A file that cannot be opened gives an empty vector, so callers check the size before they index.
Bytes ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), {});
}

// Reads four bytes with the lowest first: 28 00 00 00 in hex gives 40. There is no bounds check,
// so at + 3 must lie inside `b`. The casts keep the shift by 24 in unsigned arithmetic.
uint32_t Le32(const Bytes& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// What the converter makes of a file: its format, depth, compression and channels.
std::string Identify(const std::string& path) {
  // start() returns at once; waitForFinished does the waiting, up to 20 seconds. A converter that
  // cannot start or does not finish gives "?", which matches none of the substrings the tests look
  // for.
  QProcess p;
  p.start("/usr/bin/identify-im6.q16",
          {"-format", "%m %z %C %[channels] %wx%h\\n", QString::fromStdString(path)});
  if (!p.waitForFinished(20000)) return "?";
  // The format string ends each image's description with a newline, so a file with several images
  // would give several lines; the first one is kept.
  return p.readAllStandardOutput().trimmed().split('\n').front().toStdString();
}

// Taking the accessor as a member pointer lets one helper read different option groups. `n` must
// not exceed the size of the group, since each index is dereferenced.
std::vector<bool> Enabled(const FrmSave& d, QRadioButton* (FrmSave::*opt)(int) const, int n) {
  std::vector<bool> v;
  for (int i = 0; i < n; ++i) v.push_back((d.*opt)(i)->isEnabled());
  return v;
}

// Gives the index of the first checked button, or -1 when the group has none, which makes a
// missing selection fail a comparison with a real index.
int Selected(const FrmSave& d, QRadioButton* (FrmSave::*opt)(int) const, int n) {
  for (int i = 0; i < n; ++i)
    if ((d.*opt)(i)->isChecked()) return i;
  return -1;
}

class FrmSaveTest : public ::testing::Test {
 protected:
  // Without the deletion, a quality stored by one test would decide where the JPEG page opens in
  // the next. The back colour is global state too and gets a fixed value.
  void SetUp() override {
    platform::SettingsStore::DeleteSection("SaveSetting");
    AppSettings::SystemBackColor = 0xFFFFFF;
  }
};

// SGI, RAS and IFF share page 4 and differ in their caption alone, so the caption has to come from
// the format code rather than from the page. The preview box and the size label belong to page 1,
// the JPEG page.
TEST_F(FrmSaveTest, EachFormatShowsItsPage) {
  struct Case {
    int32_t code;
    int page;
    const char* caption;
    QSize client;
  };
  const Case cases[] = {{ImageFormatBmp, 0, "Bmp选项", {260, 340}}, {ImageFormatJpg, 1, "JPEG选项", {404, 130}},
                        {ImageFormatTif, 2, "Tiff选项", {260, 167}}, {ImageFormatTga, 3, "Tga选项", {324, 350}},
                        {ImageFormatDds, 5, "Dds选项", {294, 227}},  {ImageFormatPnm, 6, "Pnm选项", {260, 94}},
                        {ImageFormatSgi, 4, "Sgi选项", {260, 84}},   {ImageFormatRas, 4, "Ras选项", {260, 84}},
                        {ImageFormatIff, 4, "Iff选项", {260, 84}}};
  CImagePtr img = Picture(8, 8, 24);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_TRUE(SaveOptions::HasPage(c.code));
    FrmSave d(*img, c.code, TempFile("page"), nullptr);
    EXPECT_EQ(d.Page(), c.page);
    EXPECT_EQ(d.windowTitle().toStdString(), c.caption);
    EXPECT_EQ(d.size(), c.client);
    EXPECT_EQ(d.ChkPreview()->isVisibleTo(&d), c.page == 1);
    EXPECT_EQ(d.LblJpgSize()->isVisibleTo(&d), c.page == 1);
  }
  // A format without options reports no page, so a caller can ask before it builds a dialog.
  EXPECT_FALSE(SaveOptions::HasPage(ImageFormatPng));
}

// Pixel format, palette and source file -> the BMP page's enabled and selected options.
TEST_F(FrmSaveTest, BmpPageFollowsTheDocument) {
  // The positions in `depths` and the value of `depth` stand for 1, 4, 8, 16, 24 and 32 bits in
  // that order. `frame` covers the 16-bit layout buttons and the dither list, which are enabled
  // together, and `layout` is the selected 16-bit layout even while that group is disabled.
  struct Case {
    const char* name;
    std::function<CImagePtr()> make;
    std::vector<bool> depths;
    int depth;
    bool windows;
    bool rleEnabled, rleTicked, flipEnabled, flipTicked;
    bool frame;
    int layout;
  };
  // Changes the image in place and hands the same one back, so a case can build and adjust its
  // document in one expression.
  const auto with = [](CImagePtr img, std::function<void(CImage&)> f) {
    f(*img);
    return img;
  };
  // The documents are made inside the loop, after the trace is set, so a failed load names its
  // case. Twelve palette entries fit into 4 bits, which enables that depth as well; 200 entries
  // need 8 bits. Run-length coding is offered where the opening depth is 4 or 8 bits.
  const std::vector<Case> cases = {
      {"1-bit from a top-down file", [&] { return with(Loaded("bmp/mono.bmp"), [](CImage& i) { i.SetBmpFlipRow(true); }); },
       {1, 0, 0, 0, 0, 0}, 0, true, false, false, true, true, false, 2},
      {"4-bit with RLE", [&] { return with(Loaded("bmp/pal4.bmp"), [](CImage& i) { i.SetRleCompress(true); }); },
       {0, 1, 1, 0, 0, 0}, 1, true, true, true, true, false, false, 2},
      {"8-bit indexed, 12 entries", [] { return Indexed(12); }, {0, 1, 1, 0, 0, 0}, 2, true, true, false, true, false,
       false, 2},
      {"8-bit indexed, 200 entries", [] { return Indexed(200); }, {0, 0, 1, 0, 0, 0}, 2, true, true, false, true,
       false, false, 2},
      {"8-bit grey", [] { return Picture(4, 4, 8); }, {0, 0, 1, 0, 0, 0}, 2, true, true, false, true, false, false,
       2},
      {"24-bit top-down", [&] { return with(Picture(4, 4, 24), [](CImage& i) { i.SetBmpFlipRow(true); }); },
       {0, 0, 0, 1, 1, 1}, 4, true, false, false, true, true, false, 2},
      {"32-bit from ARGB 1555", [&] {
         // The pixels are 32-bit, but the recorded source format is 1555, so the page opens on 16
         // bits with layout 1 selected and the 16-bit group enabled.
         return with(Picture(4, 4, 32), [](CImage& i) { i.SetRawPixelFormat(PixelFormat16bppARGB1555); });
       },
       {0, 0, 0, 1, 1, 1}, 3, true, false, false, true, false, true, 1},
      {"other 32-bit", [] { return Picture(4, 4, 32); }, {0, 0, 0, 1, 1, 1}, 5, true, false, false, true, false,
       false, 2},
      {"OS/2 file", [] { return Loaded("bmp/os2.bmp"); }, {0, 0, 0, 0, 1, 0}, 4, false, false, false, false, false,
       false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CImagePtr img = c.make();
    FrmSave d(*img, ImageFormatBmp, TempFile("x.bmp"), nullptr);
    const std::vector<bool> depths = Enabled(d, &FrmSave::OptDepth, 6);
    EXPECT_EQ(depths, c.depths);
    EXPECT_EQ(Selected(d, &FrmSave::OptDepth, 6), c.depth);
    EXPECT_EQ(d.OptSystem(0)->isChecked(), c.windows);
    EXPECT_EQ(d.ChkBmpRLE()->isEnabled(), c.rleEnabled);
    EXPECT_EQ(d.ChkBmpRLE()->isChecked(), c.rleTicked);
    EXPECT_EQ(d.ChkFlipRow()->isEnabled(), c.flipEnabled);
    EXPECT_EQ(d.ChkFlipRow()->isChecked(), c.flipTicked);
    EXPECT_EQ(d.OptDepth16(2)->isEnabled(), c.frame);
    EXPECT_EQ(d.CmbDither()->Enabled(), c.frame);
    EXPECT_EQ(d.Bmp16Format(), c.layout);
    EXPECT_EQ(Selected(d, &FrmSave::OptDepth16, 7), c.layout);
    // The dither list opens on entry 1 in each case, including those where it is disabled.
    EXPECT_EQ(d.CmbDither()->ListIndex(), 1);
  }
}

// Checks how one choice on the BMP page limits the others: depth 3 opens the 16-bit layouts, and
// the OS/2 header pins the depth to 24 bits and closes the rest.
TEST_F(FrmSaveTest, BmpPageRules) {
  CImagePtr rgb = Picture(4, 4, 24);
  FrmSave d(*rgb, ImageFormatBmp, TempFile("x.bmp"), nullptr);
  d.Choose(d.OptDepth(3));
  EXPECT_EQ(Enabled(d, &FrmSave::OptDepth16, 7), (std::vector<bool>{1, 0, 1, 1, 1, 1, 0}))
      << "no alpha layouts for a 24-bit image";
  // Leaving the 16-bit depth has to disable all seven layouts again.
  d.Choose(d.OptDepth(4));
  EXPECT_EQ(Enabled(d, &FrmSave::OptDepth16, 7), std::vector<bool>(7, false));

  CImagePtr argb = Picture(4, 4, 32);
  FrmSave e(*argb, ImageFormatBmp, TempFile("x.bmp"), nullptr);
  // This document opens on 32 bits, a depth the OS/2 header does not offer, so the selection has
  // to move to 24 bits by itself.
  e.Choose(e.OptSystem(1));
  EXPECT_EQ(Selected(e, &FrmSave::OptDepth, 6), 4);
  EXPECT_EQ(Enabled(e, &FrmSave::OptDepth, 6), (std::vector<bool>{0, 0, 0, 0, 1, 0}));
  EXPECT_FALSE(e.ChkBmpRLE()->isEnabled());
  EXPECT_FALSE(e.ChkFlipRow()->isEnabled());
  EXPECT_FALSE(e.OptDepth16(0)->isEnabled());
  // Returning to the Windows header opens the depths again but does not restore the earlier
  // selection: it stays on 24 bits. Run-length coding stays closed because 24 bits does not offer
  // it.
  e.Choose(e.OptSystem(0));
  EXPECT_EQ(Selected(e, &FrmSave::OptDepth, 6), 4);
  EXPECT_EQ(Enabled(e, &FrmSave::OptDepth, 6), (std::vector<bool>{0, 0, 0, 1, 1, 1}));
  EXPECT_TRUE(e.ChkFlipRow()->isEnabled());
  EXPECT_FALSE(e.ChkBmpRLE()->isEnabled());
  e.Choose(e.OptDepth(3));
  EXPECT_EQ(Enabled(e, &FrmSave::OptDepth16, 7), std::vector<bool>(7, true)) << "a 32-bit image keeps its alpha";
  e.Choose(e.OptDepth16(6));
  EXPECT_EQ(e.Bmp16Format(), 6);
}

// What the BMP page writes, read back from the file's header and by the converter.
TEST_F(FrmSaveTest, BmpWritesWhatThePageShows) {
  // Each case pairs a document with the clicks to make on the page; the remaining fields are the
  // values expected in the file's header.
  struct Case {
    const char* name;
    std::function<CImagePtr()> make;
    std::function<void(FrmSave&)> choose;
    uint32_t header;  // header size: 40 (56 with bit fields) Windows, 12 OS/2
    uint16_t bits;
    uint32_t compression;
    bool topDown;
    uint32_t redMask;  // for bit-field files
  };
  const std::vector<Case> cases = {
      {"4-bit copy of 12 entries", [] { return Indexed(12); }, [](FrmSave& d) { d.Choose(d.OptDepth(1)); }, 40, 4, 0,
       false, 0},
      {"8-bit of a 4-bit with RLE8", [] { return Loaded("bmp/pal4.bmp"); },
       [](FrmSave& d) {
         d.Choose(d.OptDepth(2));
         d.ChkBmpRLE()->setChecked(true);
       },
       40, 8, 1, false, 0},
      {"4-bit RLE4", [] { return Loaded("bmp/pal4.bmp"); }, [](FrmSave& d) { d.ChkBmpRLE()->setChecked(true); }, 40, 4,
       2, false, 0},
      {"24-bit top-down", [] { return Picture(5, 3, 24); }, [](FrmSave& d) { d.ChkFlipRow()->setChecked(true); }, 40,
       24, 0, true, 0},
      {"32 to 24", [] { return Picture(5, 3, 32, 0); }, [](FrmSave& d) { d.Choose(d.OptDepth(4)); }, 40, 24, 0, false,
       0},
      {"24 to 32", [] { return Picture(5, 3, 24); }, [](FrmSave& d) { d.Choose(d.OptDepth(5)); }, 40, 32, 0, false,
       0},
      {"16-bit 565 diffused", [] { return Picture(5, 3, 24); },
       [](FrmSave& d) {
         // The depth is chosen first because the dither list is disabled until 16 bits is
         // selected.
         d.Choose(d.OptDepth(3));
         d.CmbDither()->SetListIndex(2);
       },
       56, 16, 3, false, 0xF800},
      {"16-bit A1R5G5B5 of a 1555 file", [] {
         // The recorded source format is enough for the page to select 16 bits and A1R5G5B5, so
         // this case chooses nothing and checks that the opening state is what gets written.
         CImagePtr i = Picture(5, 3, 32);
         i->SetRawPixelFormat(PixelFormat16bppARGB1555);
         return i;
       },
       [](FrmSave&) {}, 56, 16, 3, false, 0x7C00},
      {"OS/2 header", [] { return Picture(5, 3, 24); }, [](FrmSave& d) { d.Choose(d.OptSystem(1)); }, 12, 24, 0, false,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CImagePtr img = c.make();
    // Set before the dialog is built, so the resolution fields in the header can be compared with
    // a known value.
    img->SetResolution(300.0f);
    const int32_t pf = img->PixelFormat();
    // A copy of the whole buffer, row padding included, to prove afterwards that saving at another
    // depth left the document's own pixels alone.
    const Bytes before(img->Pointer(), img->Pointer() + int64_t(img->Stride()) * img->Height());
    const std::string path = TempFile("w.bmp");
    // All cases write to the same path. A file left by the previous case would otherwise hide a
    // write that did not happen.
    std::filesystem::remove(path);
    FrmSave d(*img, ImageFormatBmp, path, nullptr);
    c.choose(d);
    d.accept();
    ASSERT_EQ(d.Result(), SaveOptions::Outcome::Written);
    EXPECT_EQ(img->PixelFormat(), pf) << "the document is never converted";
    EXPECT_EQ(Bytes(img->Pointer(), img->Pointer() + before.size()), before);
    const Bytes b = ReadAll(path);
    // A missing file reads as empty, so this has to stop the test before the indexing below.
    ASSERT_GT(b.size(), 30u);
    EXPECT_EQ(b[0], 'B');
    // The file header takes 14 bytes; the next four hold the size of the information header, which
    // tells the two header kinds apart.
    EXPECT_EQ(Le32(b, 14), c.header);
    if (c.header == 12) {
      // The OS/2 header stores width and height in 16 bits each, so the bit count sits at offset
      // 24 instead of 28.
      EXPECT_EQ(b[24] | b[25] << 8, c.bits);
    } else {
      EXPECT_EQ(b[28] | b[29] << 8, c.bits);
      EXPECT_EQ(Le32(b, 30), c.compression);
      // A negative height marks rows stored from the top down: the 5 x 3 picture with the flip box
      // ticked stores -3.
      EXPECT_EQ(int32_t(Le32(b, 22)) < 0, c.topDown);
      if (c.redMask) {
        // The masks follow the first 40 header bytes, at 14 + 40 = 54, with red first. 0xF800 is
        // the top five bits of a 565 pixel; 0x7C00 is red in 1555, just below the alpha bit.
        EXPECT_EQ(Le32(b, 54), c.redMask);
      }
      // Copies and run-length files keep the document's 300 dpi: 300 x 39.35833333
      // pixels a metre, 11807.4999 rounded.
      EXPECT_EQ(Le32(b, 38), 11807u);
      EXPECT_EQ(Le32(b, 42), 11807u);
    }
    // The converter reads every one of them with the size written.
    const std::string seen = Identify(path);
    EXPECT_NE(seen.find("BMP"), std::string::npos) << seen;
    EXPECT_NE(seen.find(std::to_string(img->Width()) + "x" + std::to_string(img->Height())), std::string::npos)
        << seen;
  }
}

TEST_F(FrmSaveTest, OtherPagesFollowTheDocument) {
  // TIFF: which compressions a depth offers.
  struct Tiff {
    std::function<CImagePtr()> make;
    std::vector<bool> enabled;
  };
  // Options 0 and 4 are open to every depth here, option 3 to documents of 8 bits or fewer, and
  // options 1 and 2 to the 1-bit document alone.
  const Tiff tiffs[] = {{[] { return Picture(4, 4, 24); }, {1, 0, 0, 0, 1}},
                        {[] { return Picture(4, 4, 32); }, {1, 0, 0, 0, 1}},
                        {[] { return Loaded("bmp/pal4.bmp"); }, {1, 0, 0, 1, 1}},
                        {[] { return Picture(4, 4, 8); }, {1, 0, 0, 1, 1}},
                        {[] { return Loaded("bmp/mono.bmp"); }, {1, 1, 1, 1, 1}}};
  for (const Tiff& t : tiffs) {
    CImagePtr img = t.make();
    FrmSave d(*img, ImageFormatTif, TempFile("x.tif"), nullptr);
    EXPECT_EQ(Enabled(d, &FrmSave::OptTiff, 5), t.enabled);
    EXPECT_EQ(d.TiffCompression(), 2);
    // The page reports a compression code, not the button's index: it opens on 2 and the fifth
    // button gives 6. The options handed to the writer must carry that same code.
    d.OptTiff(4)->click();
    EXPECT_EQ(d.TiffCompression(), 6);
    EXPECT_EQ(d.Options().Integer(0), 6);
  }
  // DDS: the option the page opens on.
  struct Dds {
    const char* file;
    int selected;
  };
  // A null file stands for a new 32-bit document, which opens on the same option as a DXT1 file.
  // The uncompressed files share option 5, even the one with 16-bit pixels.
  for (const Dds& c : {Dds{"dds/argb32.dds", 5}, Dds{"dds/r5g6b5.dds", 5}, Dds{"dds/dxt5.dds", 11},
                       Dds{"dds/dxt1.dds", 7}, Dds{nullptr, 7}}) {
    SCOPED_TRACE(c.file ? c.file : "new");
    CImagePtr img = c.file ? Loaded(c.file) : Picture(4, 4, 32);
    FrmSave d(*img, ImageFormatDds, TempFile("x.dds"), nullptr);
    EXPECT_EQ(Selected(d, &FrmSave::OptDds, 12), c.selected);
  }
  // The DXT3 case loads no file; setting the recorded format and its four-character code by hand
  // is enough for the page.
  CImagePtr dxt3 = Picture(4, 4, 32);
  dxt3->SetRawImageFormat(ImageFormatDds);
  dxt3->SetRawDdsFileFormat(SaveOptions::FourCC('D', 'X', 'T', '3'));
  FrmSave d3(*dxt3, ImageFormatDds, TempFile("x.dds"), nullptr);
  EXPECT_EQ(Selected(d3, &FrmSave::OptDds, 12), 9);
  // The first character goes into the lowest byte: D, X, T, 3 are 0x44, 0x58, 0x54 and 0x33, which
  // together give 0x33545844.
  EXPECT_EQ(d3.Options().Integer(0), 0x33545844);
  // PNM: text files open on ASCII, others on RAWBITS.
  CImagePtr text = Loaded("pnm/text.ppm");
  FrmSave p1(*text, ImageFormatPnm, TempFile("x.ppm"), nullptr);
  EXPECT_TRUE(p1.OptPnm(0)->isChecked());
  EXPECT_EQ(p1.Options().Integer(0), 0);
  CImagePtr fresh = Picture(4, 4, 24);
  FrmSave p2(*fresh, ImageFormatPnm, TempFile("x.ppm"), nullptr);
  EXPECT_TRUE(p2.OptPnm(1)->isChecked());
  // TGA and run-length pages take the file's own choices only from a file of that format.
  CImagePtr tga = Picture(4, 4, 24);
  // The run-length flag and the texts are set while the document does not count as a TGA file, so
  // the first two dialogs must ignore them. Changing nothing but the recorded format then makes
  // the later dialogs pick them up.
  tga->SetRleCompress(true);
  tga->SetAuthorInformation("作者");
  tga->SetFileComment("说明");
  FrmSave t1(*tga, ImageFormatTga, TempFile("x.tga"), nullptr);
  EXPECT_FALSE(t1.ChkTgaRle()->isChecked());
  EXPECT_TRUE(t1.TxtAuthor()->toPlainText().isEmpty());
  FrmSave r1(*tga, ImageFormatSgi, TempFile("x.sgi"), nullptr);
  EXPECT_FALSE(r1.ChkRle()->isChecked());
  tga->SetRawImageFormat(ImageFormatTga);
  FrmSave t2(*tga, ImageFormatTga, TempFile("x.tga"), nullptr);
  EXPECT_TRUE(t2.ChkTgaRle()->isChecked());
  EXPECT_EQ(t2.TxtAuthor()->toPlainText(), QStringLiteral("作者"));
  EXPECT_EQ(t2.Options().Text(2), "说明");
  tga->SetRawImageFormat(ImageFormatRas);
  FrmSave r2(*tga, ImageFormatRas, TempFile("x.ras"), nullptr);
  EXPECT_TRUE(r2.ChkRle()->isChecked());
  EXPECT_TRUE(r2.Options().Boolean(0));
}

TEST_F(FrmSaveTest, TgaTextsKeepTheirLimits) {
  CImagePtr img = Picture(4, 4, 24);
  const std::string path = TempFile("long.tga");
  FrmSave d(*img, ImageFormatTga, path, nullptr);
  // The box limits characters and the file limits bytes. Of 50 characters the box keeps 41, which
  // would take 82 bytes in the file; 40 bytes hold 20 whole characters, and those come back as 60
  // bytes of UTF-8, the bound of 40 * 3 / 2.
  const QString author = QString(50, QChar(0x4E2D));  // 中, two bytes in the file's code page
  d.TxtAuthor()->setPlainText(author);
  EXPECT_EQ(d.TxtAuthor()->toPlainText().size(), 41);
  d.TxtComment()->setPlainText(QString(400, QLatin1Char('c')));
  EXPECT_EQ(d.TxtComment()->toPlainText().size(), 324);
  d.accept();
  ASSERT_EQ(d.Result(), SaveOptions::Outcome::Written);
  CImage back;
  ASSERT_TRUE(back.LoadPictureFromFile(path));
  EXPECT_EQ(back.Width(), 4);
  EXPECT_LE(back.AuthorInformation().size(), 40u * 3u / 2u) << "cut to the field, whole characters only";
  // The box accepts 324 characters, and 323 of them come back from the file.
  EXPECT_EQ(back.FileComment(), std::string(323, 'c'));
}

TEST_F(FrmSaveTest, TabLeavesTheTgaTextsWithoutATabInThem) {
  CImagePtr img = Picture(4, 4, 24);
  FrmSave d(*img, ImageFormatTga, TempFile("tab.tga"), nullptr);
  d.show();
  d.activateWindow();
  // Focus moves between widgets only in the active window, so the dialog must be shown and active
  // before the key is sent.
  QApplication::setActiveWindow(&d);
  d.TxtAuthor()->setFocus(Qt::TabFocusReason);
  d.TxtAuthor()->setPlainText("ab");
  // The event carries a tab character as its text, which a plain text edit inserts by default. The
  // dialog has to turn it into a focus change instead.
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
  QApplication::sendEvent(d.TxtAuthor(), &tab);
  QApplication::processEvents();
  EXPECT_EQ(d.TxtAuthor()->toPlainText(), QStringLiteral("ab"));
  EXPECT_TRUE(d.TxtComment()->hasFocus());
}

// The other pages write what they show; the converter reads each file back.
TEST_F(FrmSaveTest, OtherPagesWrite) {
  struct Case {
    int32_t code;
    const char* file;
    std::function<CImagePtr()> make;
    std::function<void(FrmSave&)> choose;
    const char* expected;  // in the converter's description
  };
  // `expected` may match the compression, the channels or the format name, whichever shows the
  // choice for that page. The TGA case uses a one-colour image, where repeated pixels give
  // run-length coding something to pack.
  const std::vector<Case> cases = {
      {ImageFormatTif, "o.tif", [] { return Picture(6, 4, 24); }, [](FrmSave&) {}, "LZW"},
      {ImageFormatTif, "n.tif", [] { return Picture(6, 4, 24); }, [](FrmSave& d) { d.OptTiff(4)->click(); }, "None"},
      {ImageFormatTga, "o.tga", [] { return Flat(6, 4, 32); }, [](FrmSave& d) { d.ChkTgaRle()->setChecked(true); },
       "RLE"},
      {ImageFormatDds, "o.dds", [] { return Picture(6, 4, 32); }, [](FrmSave& d) { d.OptDds(5)->setChecked(true); },
       "srgba"},
      {ImageFormatPnm, "o.ppm", [] { return Picture(6, 4, 24); }, [](FrmSave&) {}, "PPM"},
      {ImageFormatSgi, "o.sgi", [] { return Picture(6, 4, 24); }, [](FrmSave& d) { d.ChkRle()->setChecked(true); },
       "RLE"},
      {ImageFormatRas, "o.ras", [] { return Picture(6, 4, 24); }, [](FrmSave&) {}, "SUN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    CImagePtr img = c.make();
    FrmSave d(*img, c.code, TempFile(c.file), nullptr);
    c.choose(d);
    d.accept();
    ASSERT_EQ(d.Result(), SaveOptions::Outcome::Written);
    const std::string seen = Identify(TempFile(c.file));
    EXPECT_NE(seen.find(c.expected), std::string::npos) << seen;
    EXPECT_NE(seen.find("6x4"), std::string::npos) << seen;
  }
  // A8R8G8B8 keeps every alpha value exactly.
  CImagePtr img = Picture(6, 4, 32, 77);
  FrmSave d(*img, ImageFormatDds, TempFile("a.dds"), nullptr);
  d.OptDds(5)->setChecked(true);
  d.accept();
  CImage back;
  ASSERT_TRUE(back.LoadPictureFromFile(TempFile("a.dds")));
  // The loop below steps four bytes a pixel with alpha as the fourth, so any other format has to
  // stop the test first.
  ASSERT_EQ(back.PixelFormat(), PixelFormat32bppARGB);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 6; ++x)
      EXPECT_EQ(back.Pointer()[y * back.Stride() + 4 * x + 3], img->Pointer()[y * img->Stride() + 4 * x + 3]);
}

TEST_F(FrmSaveTest, FailedWriteIsReportedAndCancelWritesNothing) {
  CImagePtr img = Picture(4, 4, 24);
  // The folder does not exist, so no writer can create the file; each of these formats must report
  // Failed instead of Written.
  const std::string missing = test::TempDir() + "/no/such/folder/x.bmp";
  for (int32_t code : {ImageFormatBmp, ImageFormatJpg, ImageFormatTif, ImageFormatTga, ImageFormatPnm}) {
    FrmSave d(*img, code, missing, nullptr);
    d.accept();
    EXPECT_EQ(d.Result(), SaveOptions::Outcome::Failed) << code;
  }
  const std::string path = TempFile("cancel.bmp");
  // An earlier run's file would make the final check fail although this dialog wrote nothing.
  std::filesystem::remove(path);
  FrmSave c(*img, ImageFormatBmp, path, nullptr);
  c.show();
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // The key goes to a radio button rather than to the dialog, as it would when that button has the
  // focus, so it has to travel up to the dialog to close it.
  QCoreApplication::sendEvent(c.OptDepth(4), &esc);
  EXPECT_FALSE(c.isVisible());
  EXPECT_EQ(c.Result(), SaveOptions::Outcome::Cancelled);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(FrmSaveTest, OneAndSixThousandPixelImagesThroughEveryPage) {
  // The images are 1 x 1 and 6000 x 8: the smallest possible and a very wide one kept low so that
  // encoding stays cheap.
  for (int32_t side : {1, 6000}) {
    CImagePtr argb = Picture(side, side == 1 ? 1 : 8, 32);
    CImagePtr rgb = Picture(side, side == 1 ? 1 : 8, 24);
    for (int32_t code : {ImageFormatBmp, ImageFormatJpg, ImageFormatTif, ImageFormatTga, ImageFormatDds,
                         ImageFormatPnm, ImageFormatSgi, ImageFormatRas, ImageFormatIff}) {
      SCOPED_TRACE(std::to_string(side) + " " + std::to_string(code));
      // DDS gets the 32-bit image and the other formats the 24-bit one. Both are built once per
      // size and shared by all the dialogs.
      CImage& img = code == ImageFormatDds ? *argb : *rgb;
      FrmSave d(img, code, TempFile("edge"), nullptr);
      d.accept();
      EXPECT_EQ(d.Result(), SaveOptions::Outcome::Written);
    }
  }
}

TEST_F(FrmSaveTest, JpegQualityScaleAndReadOut) {
  // The 0 to 12 scale maps to v * 100 / 12, rounded to the nearest percent: 5 gives 41.67 and so
  // 42, 7 gives 58.33 and so 58.
  const std::pair<int, int> q[] = {{0, 0}, {5, 42}, {7, 58}, {8, 67}, {11, 92}, {12, 100}};
  for (auto [v, percent] : q) EXPECT_EQ(SaveOptions::JpegQualityPercent(v), percent) << v;
  EXPECT_EQ(SaveOptions::JpegSizeText(1023), "大小:1023字节");
  EXPECT_EQ(SaveOptions::JpegSizeText(1024), "大小:1.00KB");
  // 1152 / 1024 is exactly 1.125, so this pins the rounding of a half upwards to 1.13. The units
  // change at exactly 1024 and 1048576 bytes.
  EXPECT_EQ(SaveOptions::JpegSizeText(1152), "大小:1.13KB");
  EXPECT_EQ(SaveOptions::JpegSizeText(1048576), "大小:1.00MB");
}

TEST_F(FrmSaveTest, JpegControlsMoveTogether) {
  CImagePtr img = Picture(32, 24, 24);
  FrmSave d(*img, ImageFormatJpg, TempFile("x.jpg"), nullptr);
  // The size label is filled by a deferred encode; flushing runs it now so the label can be read.
  d.FlushJpgPreview();
  EXPECT_EQ(d.TxtJpgQuality()->Text(), "8") << "no stored setting: 8";
  EXPECT_EQ(d.SliderJpgQuality()->Value(), 8);
  EXPECT_EQ(d.CmbJpgQuality()->Text(), QStringLiteral("高"));
  Bytes at67;
  // Scale value 8 is 67 percent. Encoding the same image separately gives the size the label must
  // show.
  ASSERT_TRUE(JpgParser::EncodeImage(*img, 67, {}, at67));
  EXPECT_EQ(d.LblJpgSize()->text().toStdString(), SaveOptions::JpegSizeText(at67.size()));

  d.TxtJpgQuality()->SetText("2");
  d.FlushJpgPreview();
  EXPECT_EQ(d.SliderJpgQuality()->Value(), 2);
  EXPECT_EQ(d.CmbJpgQuality()->Text(), QStringLiteral("低"));
  // Picking a list entry moves the number only if the number lies outside that entry's range. So 2
  // stays under entry 0 and 11 stays under entry 3, while entries 1 and 2 move it to 5 and 8.
  d.CmbJpgQuality()->SetListIndex(0);
  EXPECT_EQ(d.TxtJpgQuality()->Text(), "2") << "低 holds 2 already";
  d.CmbJpgQuality()->SetListIndex(1);
  EXPECT_EQ(d.TxtJpgQuality()->Text(), "5");
  EXPECT_EQ(d.SliderJpgQuality()->Value(), 5);
  d.TxtJpgQuality()->SetText("11");
  d.CmbJpgQuality()->SetListIndex(3);
  EXPECT_EQ(d.TxtJpgQuality()->Text(), "11");
  d.CmbJpgQuality()->SetListIndex(2);
  EXPECT_EQ(d.TxtJpgQuality()->Text(), "8");
  // A number past 12, letters and an empty box are all ignored, so the slider keeps the last valid
  // value, 8.
  for (const char* bad : {"13", "abc", ""}) {
    d.TxtJpgQuality()->SetText(bad);
    EXPECT_EQ(d.SliderJpgQuality()->Value(), 8) << bad;
  }
  // The wheel stops at both ends of the scale: 12 does not go up, 0 does not go down, and one step
  // up from 0 gives 1.
  d.TxtJpgQuality()->SetText("12");
  d.JpgQualityWheel(true);
  EXPECT_EQ(d.TxtJpgQuality()->Text(), "12");
  d.TxtJpgQuality()->SetText("0");
  d.JpgQualityWheel(false);
  EXPECT_EQ(d.TxtJpgQuality()->Text(), "0");
  d.JpgQualityWheel(true);
  EXPECT_EQ(d.SliderJpgQuality()->Value(), 1);

  // Quick steps coalesce into one encode at the latest value.
  d.FlushJpgPreview();
  // Counted after the flush, so an encode still pending from the steps above is not charged to the
  // loop below.
  const int32_t encodes = d.JpgEncodeCount();
  // Eleven changes happen without a turn of the event loop. The one turn that follows may run a
  // single encode, and it must use the last value, 12, which is 100 percent.
  for (int v = 2; v <= 12; ++v) d.SliderJpgQuality()->SetValue(v);
  QCoreApplication::processEvents();
  EXPECT_EQ(d.JpgEncodeCount(), encodes + 1);
  Bytes at100;
  ASSERT_TRUE(JpgParser::EncodeImage(*img, 100, {}, at100));
  EXPECT_EQ(d.LblJpgSize()->text().toStdString(), SaveOptions::JpegSizeText(at100.size()));
}

TEST_F(FrmSaveTest, JpegStoresTheScaleValueAtOkOnly) {
  CImagePtr img = Picture(16, 16, 32, 0);
  {
    // The inner scope destroys the rejected dialog before the next one reads the settings.
    FrmSave d(*img, ImageFormatJpg, TempFile("q.jpg"), nullptr);
    d.SliderJpgQuality()->SetValue(5);
    d.reject();
  }
  EXPECT_EQ(platform::SettingsStore::GetSetting("SaveSetting", "JpegSaveQuality", "none"), "none");
  FrmSave d(*img, ImageFormatJpg, TempFile("q.jpg"), nullptr);
  // The stored text is the scale value 5, not its percentage 42, so a later dialog can put it
  // straight back into the box.
  d.SliderJpgQuality()->SetValue(5);
  d.accept();
  ASSERT_EQ(d.Result(), SaveOptions::Outcome::Written);
  EXPECT_EQ(platform::SettingsStore::GetSetting("SaveSetting", "JpegSaveQuality"), "5");
  EXPECT_EQ(img->PixelFormat(), PixelFormat32bppARGB);
  // The preview measures what the file holds (no property items to add).
  int32_t q = 42;
  FrmSave again(*img, ImageFormatJpg, TempFile("q2.jpg"), nullptr);
  EXPECT_EQ(again.TxtJpgQuality()->Text(), "5");
  EXPECT_EQ(again.UpdateJpgPreview(q), std::filesystem::file_size(TempFile("q.jpg")));
  // The argument is a reference, so the caller sees the limited value: 500 comes back as 100.
  int32_t far = 500;
  again.UpdateJpgPreview(far);
  EXPECT_EQ(far, 100) << "clamped and written back";
}

TEST_F(FrmSaveTest, StoredQualityOfOneStillFillsThePage) {
  // A stored value that is neither the default nor a list entry's own value must still select a
  // range and start the first encode; a label left at the bare caption would mean no size was
  // measured.
  platform::SettingsStore::SaveSetting("SaveSetting", "JpegSaveQuality", "1");
  CImagePtr img = Picture(16, 16, 24);
  FrmSave d(*img, ImageFormatJpg, TempFile("one.jpg"), nullptr);
  d.FlushJpgPreview();
  EXPECT_EQ(d.CmbJpgQuality()->Text(), QStringLiteral("低"));
  EXPECT_NE(d.LblJpgSize()->text(), QStringLiteral("大小"));
}

// The preview draws into the view's back buffer and never into the document; closing
// by any means brings the document's picture back.
TEST_F(FrmSaveTest, JpegPreviewInTheView) {
  // The zoom table is set up before the canvas, which draws by it, is created.
  StartUp::InitZoomLevels();
  QWidget window;
  window.resize(400, 300);
  window.show();
  auto* canvas = new Canvas(&window);
  canvas->resize(300, 250);
  canvas->show();
  ASSERT_TRUE(canvas->CreateNewImage(64, 48, 24, 0, 72, "doc"));
  CImage& img = *canvas->Cimg;
  // Neighbouring bytes differ by 37 modulo 256, a pattern that the lowest JPEG quality cannot
  // keep, so the preview is certain to differ from the document.
  for (int32_t y = 0; y < 48; ++y)
    for (int32_t x = 0; x < 64 * 3; ++x) img.Pointer()[y * img.Stride() + x] = uint8_t((x * 37 + y * 91) & 0xFF);
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  canvas->UpdateBufferImage();
  canvas->UpdateGraphics();
  // The drawn pixels of the back buffer, without the rows' padding.
  const auto grab = [&] {
    const platform::DibSection* b = canvas->BackBufferBitmap();
    // The stride may be longer than the drawn row, and bytes past the row's end are not picture
    // content, so the comparison leaves them out.
    const int32_t rowBytes = canvas->BackBufferWidth() * b->BitCount() / 8;
    Bytes out;
    for (int32_t y = 0; y < canvas->BackBufferHeight(); ++y) {
      const uint8_t* row = b->Bits() + int64_t(y) * canvas->BackBufferStride();
      out.insert(out.end(), row, row + rowBytes);
    }
    return out;
  };
  // The baseline is taken before any dialog exists; both passes below have to return to exactly
  // these bytes.
  const Bytes plain = grab();
  const Bytes doc(img.Pointer(), img.Pointer() + int64_t(img.Stride()) * img.Height());
  // Cancelling restores the view directly, while unticking the box goes through the deferred
  // preview and needs a flush. The second pass also starts from the view the first one restored.
  for (bool cancel : {true, false}) {
    SCOPED_TRACE(cancel ? "cancel" : "untick");
    FrmSave d(img, ImageFormatJpg, TempFile("p.jpg"), canvas);
    d.SliderJpgQuality()->SetValue(0);
    d.FlushJpgPreview();
    EXPECT_NE(grab(), plain) << "the encoded picture is shown";
    if (cancel) {
      d.reject();
    } else {
      d.ChkPreview()->click();
      d.FlushJpgPreview();
    }
    EXPECT_EQ(grab(), plain) << "the document's picture is back";
    EXPECT_EQ(Bytes(img.Pointer(), img.Pointer() + doc.size()), doc);
  }
}

}  // namespace
