// The colour-table mode: the built-in tables, editing cells with the picker, the one
// transparent entry, .act files in and out, and the palette preview with its commit.
#include <fstream>
#include <iterator>

#include <QPushButton>
#include <QTemporaryDir>

#include "color/colour_sets.h"
#include "color/start_up_tables.h"
#include "controls/tool_button.h"
#include "controls/xp_combox.h"
#include "dialogs/common_dialog.h"
#include "adjust/ui/adjust_pictures.h"
#include "frm_adjust_fixture.h"
#include "support/recording_message_box.h"

namespace {

using test::ClickAt;
using test::FrmAdjustTest;
using test::Mouse;

// Drives the colour-table dialog through its combo box, cell grid, transparency button and file
// buttons, then compares the dialog's table, the canvas palette and the drawn cells. Edits are
// expected to reach both the table and the previewed palette. File dialogs are answered by a
// provider that returns a preset path and notes whether opening or saving was asked, so the path
// has to be set before the button is clicked. Colour picks are answered the same way by the base
// fixture's fake service.
class AnswerFile : public CommonDialog::FileDialogProvider {
 public:
  std::string Path;
  std::vector<bool> Opens;
  std::string ShowFileDialog(QWidget*, const std::string&, const std::string&, std::string& filter, int32_t& index,
                             const std::string& title, bool isOpen, FrmPreview*) override {
    Opens.push_back(isOpen);
    // Loading and saving are expected to pass the same filter, index and title, so isOpen alone
    // tells the two requests apart.
    EXPECT_EQ(filter, "Act Files |*.Act");
    EXPECT_EQ(index, 0);
    EXPECT_EQ(title, "加载颜色表");
    return Path;
  }
};

// Reads in binary so that no byte is translated; a file that cannot be opened gives an empty
// vector, which the size checks then report.
std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

class ColorTableTest : public FrmAdjustTest {
 public:
  void SetUp() override {
    FrmAdjustTest::SetUp();
    StartUp::InitSwatches();
    StartUp::InitWebSafePalette();
    StartUp::InitMacSystemPalette();
    StartUp::InitWindowsSystemPalette();
    CommonDialog::SetFileDialogProvider(&files);
  }
  // The provider is a member of this fixture, so it is unregistered before the fixture goes away
  // and leaves a dangling pointer behind.
  void TearDown() override {
    CommonDialog::SetFileDialogProvider(nullptr);
    FrmAdjustTest::TearDown();
  }
  // A press and release on the middle of a cell.
  void ClickCell(int32_t cell) {
    // Cells are 16 pixels apart, so an offset of 7 lands well inside the cell and clear of its
    // neighbours.
    const QPointF p(adjust_ui::CellLeft(cell) + 7, adjust_ui::CellTop(cell) + 7);
    test::Mouse(dlg->PicColorTable(), QEvent::MouseButtonPress, p);
    test::Mouse(dlg->PicColorTable(), QEvent::MouseButtonRelease, p);
  }
  const ColorPalette& Table() const { return dlg->TablePalette(); }
  QColor CellPixel(int32_t cell, int32_t dx, int32_t dy) {
    return dlg->PicColorTable()->Snapshot().pixelColor(adjust_ui::CellLeft(cell) + dx, adjust_ui::CellTop(cell) + dy);
  }

  AnswerFile files;
  QTemporaryDir dir;
};

TEST(ColorTableCells, PointsMapToCellsAndOutsideTheGridToNone) {
  EXPECT_EQ(adjust_ui::CellAt(0, 0), 0);
  EXPECT_EQ(adjust_ui::CellAt(15.4, 15.4), 0);
  EXPECT_EQ(adjust_ui::CellAt(16, 0), 1);
  // Column 40 / 16 = 2 and row 33 / 16 = 2 give cell 2 * 16 + 2 = 34.
  EXPECT_EQ(adjust_ui::CellAt(40, 33), 34);
  EXPECT_EQ(adjust_ui::CellAt(255, 255), 255);
  // The grid ends at 16 * 16 = 256, so 255 is still in the last cell and 256 is already outside.
  for (const auto& [x, y] : {std::pair{-1.0, 4.0}, {4.0, -1.0}, {256.0, 4.0}, {4.0, 300.0}})
    EXPECT_EQ(adjust_ui::CellAt(x, y), std::nullopt) << x << "," << y;
}

TEST_F(ColorTableTest, BuiltInTablesPreviewOnThePaletteAndOkCommitsThem) {
  MakeDocument(6, 4, 8, true);
  Open("ColorTable");
  EXPECT_TRUE(dlg->Preview().PaletteOnly());
  EXPECT_TRUE(dlg->Calls.empty());
  EXPECT_EQ(Table().Count, beforePalette.Count);
  struct Case {
    int32_t Position;
    uint32_t Count;
  };
  // The sizes go up and down between cases, so a count left over from the previous table would
  // show.
  for (const Case& c : {Case{2, 122}, Case{5, 216}, Case{3, 256}, Case{4, 256}}) {
    dlg->CmbColorTable()->SetListIndex(c.Position);
    EXPECT_EQ(Table().Count, c.Count) << c.Position;
    EXPECT_EQ(canvas->Cimg->Palette().Count, c.Count);
  }
  // With 216 entries the last filled cell is 215, which leaves cell 230 empty.
  dlg->CmbColorTable()->SetListIndex(5);
  // Cells beyond the table show the empty-cell picture.
  EXPECT_EQ(CellPixel(230, 3, 0), QColor(0, 0, 0));
  EXPECT_EQ(CellPixel(230, 0, 0), QColor(255, 255, 255));
  dlg->CmbColorTable()->SetListIndex(6);
  // Multiplying by 0x010101 repeats i in all three colour bytes: entry 77 is 0x4D, so it reads
  // 0xFF4D4D4D.
  for (uint32_t i = 0; i < 256; ++i) ASSERT_EQ(Table().Entries[i], 0xFF000000u | i * 0x010101u) << i;
  const size_t runs = dlg->Calls.size();
  dlg->CmbColorTable()->SetListIndex(0);  // "自定" keeps the table and runs again
  EXPECT_EQ(dlg->Calls.size(), runs + 1);
  EXPECT_EQ(Table().Entries[77], 0xFF4D4D4Du);
  EXPECT_EQ(Bytes(), before);  // only the palette changes
  dlg->CmdOk()->click();
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(canvas->Cimg->Palette().Entries[77], 0xFF4D4D4Du);
  canvas->Undo();
  EXPECT_EQ(canvas->Cimg->Palette().Entries[77], beforePalette.Entries[77]);
}

TEST_F(ColorTableTest, CancelGivesThePaletteBack) {
  MakeDocument(6, 4, 8, true);
  Open("ColorTable");
  dlg->CmbColorTable()->SetListIndex(6);
  dlg->reject();  // Cancel, Esc and the close box end here
  EXPECT_EQ(Steps(), 0);
  EXPECT_EQ(canvas->Cimg->Palette().Entries[77], beforePalette.Entries[77]);
}

TEST_F(ColorTableTest, PickedCellsGrowTheTableAndCancelledPicksChangeNothing) {
  MakeDocument(6, 4, 8, true);
  Open("ColorTable");
  dlg->CmbColorTable()->SetListIndex(2);  // 122 entries
  // 10, 20 and 30 are 0x0A, 0x14 and 0x1E; the table stores them red first under an opaque alpha,
  // as 0xFF0A141E.
  services.Answer = platform::Rgb(10, 20, 30);
  // Cell 122 is the first one past the 122 entries, so the pick appends exactly one entry and the
  // combo moves to position 0, the custom table.
  ClickCell(122);
  ASSERT_EQ(services.Picks.size(), 1u);
  EXPECT_EQ(services.Picks[0].Caption, "选择颜色");
  EXPECT_EQ(services.Picks[0].Start, 0u);
  EXPECT_EQ(Table().Count, 123u);
  EXPECT_EQ(Table().Entries[122], 0xFF0A141Eu);
  EXPECT_EQ(dlg->CmbColorTable()->ListIndex(), 0);
  EXPECT_EQ(canvas->Cimg->Palette().Entries[122], 0xFF0A141Eu);

  ClickCell(130);  // beyond: black up to it, then the colour
  EXPECT_EQ(Table().Count, 131u);
  for (int32_t i = 123; i < 130; ++i) EXPECT_EQ(Table().Entries[i], 0xFF000000u);
  EXPECT_EQ(Table().Entries[130], 0xFF0A141Eu);

  // The fake fills in its answer even when it cancels, so this also proves that the dialog goes by
  // the return value and not by the colour handed back.
  services.Cancel = true;
  const ColorPalette kept = Table();
  ClickCell(140);
  ClickCell(5);
  // Picks 0 to 2 came from cells 122, 130 and 140, so index 3 is the click on cell 5, which must
  // start from that entry's own colour.
  EXPECT_EQ(services.Picks[3].Start, adjust_ui::EntryColor(kept, 5));
  EXPECT_EQ(Table().Count, kept.Count);
  EXPECT_TRUE(std::equal(kept.Entries, kept.Entries + 256, Table().Entries));
  EXPECT_EQ(CellPixel(140, 3, 0), QColor(0, 0, 0));  // the empty-cell picture again
  EXPECT_EQ(CellPixel(140, 0, 0), QColor(255, 255, 255));

  // A release outside the grid edits nothing.
  services.Cancel = false;
  // The press falls in cell 17 and the release at x = 300 is past the grid, so the number of picks
  // stays at 4.
  test::Mouse(dlg->PicColorTable(), QEvent::MouseButtonPress, QPointF(20, 20));
  test::Mouse(dlg->PicColorTable(), QEvent::MouseButtonRelease, QPointF(300, 20));
  EXPECT_EQ(services.Picks.size(), 4u);
}

TEST_F(ColorTableTest, OneTransparentEntryAtATime) {
  MakeDocument(6, 4, 8, true);
  Open("ColorTable");
  dlg->CmbColorTable()->SetListIndex(5);  // 216 entries
  ClickAt(dlg->PickTrans(), 5);
  ASSERT_EQ(dlg->PickTrans()->ButtonState(), controls::ToolButtonState::Selected);
  ClickCell(3);
  EXPECT_EQ(Table().Entries[3] >> 24, 0u);
  EXPECT_EQ(CellPixel(3, 0, 0), QColor(0, 0, 0));  // the transparent-cell picture
  EXPECT_EQ(CellPixel(3, 1, 1), QColor(255, 255, 255));
  EXPECT_EQ(CellPixel(3, 5, 1), QColor(187, 187, 187));
  // Marking cell 7 has to make cell 3 opaque again, since the table holds at most one transparent
  // entry.
  ClickCell(7);
  EXPECT_EQ(Table().Entries[3] >> 24, 0xFFu);
  EXPECT_EQ(Table().Entries[7] >> 24, 0u);
  ClickCell(220);  // beyond: opaque black, then one transparent black entry
  EXPECT_EQ(Table().Count, 221u);
  EXPECT_EQ(Table().Entries[7] >> 24, 0xFFu);
  for (int32_t i = 216; i < 220; ++i) EXPECT_EQ(Table().Entries[i], 0xFF000000u);
  EXPECT_EQ(Table().Entries[220], 0u);
  EXPECT_TRUE(services.Picks.empty());  // no picker while the button is down
  ClickAt(dlg->PickTrans(), 5);
  EXPECT_EQ(dlg->PickTrans()->ButtonState(), controls::ToolButtonState::Normal);
}

TEST_F(ColorTableTest, FourBitImagesKeepSixteenEntries) {
  MakeDocument(6, 4, 4);
  Open("ColorTable");
  EXPECT_TRUE(dlg->Preview().PaletteOnly());
  // The same position gives 256 greys on an 8-bit image; here the table is cut to the 16 entries
  // that 4 bits can address.
  dlg->CmbColorTable()->SetListIndex(6);
  EXPECT_EQ(Table().Count, 16u);
  EXPECT_EQ(canvas->Cimg->Palette().Count, 16u);
  // Cells 20 and 40 lie past the sixteenth entry, so neither the picker nor the transparency
  // button may grow the table.
  ClickCell(20);
  EXPECT_TRUE(services.Picks.empty());
  ClickAt(dlg->PickTrans(), 5);
  ClickCell(40);
  EXPECT_EQ(Table().Count, 16u);
}

TEST_F(ColorTableTest, ActFilesRoundTripAndBadFilesKeepTheTable) {
  MakeDocument(6, 4, 8, true);
  Open("ColorTable");
  dlg->CmbColorTable()->SetListIndex(6);
  // All 256 opaque: 768 bytes of colours.
  files.Path = dir.filePath("grey.act").toStdString();
  dlg->CmdSave()->click();
  std::vector<uint8_t> bytes = FileBytes(files.Path);
  ASSERT_EQ(bytes.size(), 768u);
  for (size_t i = 0; i < 768; ++i) ASSERT_EQ(bytes[i], uint8_t(i / 3)) << i;

  // 122 entries with entry 5 transparent: 772 bytes, count and index big-endian.
  dlg->CmbColorTable()->SetListIndex(2);
  ClickAt(dlg->PickTrans(), 5);
  ClickCell(5);
  ASSERT_EQ(Table().Count, 122u);
  const ColorPalette saved = Table();
  files.Path = dir.filePath("swatches.act").toStdString();
  dlg->CmdSave()->click();
  bytes = FileBytes(files.Path);
  ASSERT_EQ(bytes.size(), 772u);
  for (size_t i = 0; i < 256; ++i) {
    // Entry 5 is compared as well, so a transparent entry must still be written with its own
    // colour; the slots from 122 on are zero.
    const COLORREF c = i < 122 ? ColorTables::DefaultSwatchColors[i] : 0;
    ASSERT_EQ(bytes[i * 3], platform::RedOf(c)) << i;
    ASSERT_EQ(bytes[i * 3 + 1], platform::GreenOf(c)) << i;
    ASSERT_EQ(bytes[i * 3 + 2], platform::BlueOf(c)) << i;
  }
  // The four bytes after the 768 colour bytes are two 16-bit numbers: 0 * 256 + 122 entries, then
  // transparent index 0 * 256 + 5.
  EXPECT_EQ(bytes[768], 0);
  EXPECT_EQ(bytes[769], 122);
  EXPECT_EQ(bytes[770], 0);
  EXPECT_EQ(bytes[771], 5);

  // The grey table is put in first so that the load has something to replace: the count must fall
  // from 256 to 122.
  dlg->CmbColorTable()->SetListIndex(6);
  files.Path = dir.filePath("swatches.act").toStdString();
  dlg->CmdLoad()->click();
  EXPECT_EQ(Table().Count, 122u);
  for (uint32_t i = 0; i < 122; ++i) EXPECT_EQ(Table().Entries[i], saved.Entries[i]) << i;
  EXPECT_EQ(canvas->Cimg->Palette().Entries[5] >> 24, 0u);

  // A file of another length, a cancelled dialog: the table stays.
  const std::string bad = dir.filePath("bad.act").toStdString();
  // 700 bytes is neither of the two lengths saved above, 768 and 772, so the load is refused with
  // one message box.
  std::ofstream(bad, std::ios::binary) << std::string(700, 'x');
  files.Path = bad;
  dlg->CmdLoad()->click();
  EXPECT_EQ(Table().Count, 122u);
  ASSERT_EQ(test::MessageBoxes().Shown.size(), 1u);
  files.Path = "";
  dlg->CmdLoad()->click();
  dlg->CmdSave()->click();
  EXPECT_EQ(Table().Count, 122u);
  // In order: two saves, the good load, the bad load, then the cancelled load and the cancelled
  // save.
  EXPECT_EQ(files.Opens, (std::vector<bool>{false, false, true, true, true, false}));
}

}  // namespace
