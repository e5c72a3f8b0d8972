/*
 * Drives the settings store through its public calls and compares the answers with settings.ini on
 * disk. Many tests save, then call Reload so that the next answer has to come from the file. The
 * store and its path are shared by the whole process, so the fixture deletes the file and reloads
 * before each test. Tests that change environment variables or block a path put things back in
 * their own last lines, before TearDown reloads.
 */
#include "platform/settings_store.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>

namespace SS = platform::SettingsStore;
namespace fs = std::filesystem;

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing file gives an empty string, since the iterator of a stream that did not open equals
  // the end iterator.
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& text) {
  // The folder may not exist yet when nothing has been saved, and an ofstream creates no folders.
  fs::create_directories(fs::path(path).parent_path());
  // The temporary stream closes at the end of the statement, so the text is in the file before the
  // caller reloads.
  std::ofstream(path, std::ios::binary) << text;
}

class SettingsStore : public ::testing::Test {
 protected:
  void SetUp() override {
    // The file goes first; a Reload before that would read the previous test's entries back in.
    fs::remove(SS::FilePath());
    SS::Reload();
  }
  void TearDown() override { SS::Reload(); }
};

TEST_F(SettingsStore, AnyTextRoundTripsThroughTheFile) {
  // Each pair puts a character with a meaning in INI text where it could be misread. The NUL case
  // passes its length, 3, because a plain literal would end after the "a".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain", "value"},
      {"equals", "a=b=c"},
      {"commas", "1,2,,3;4"},
      {"edges", "  padded\t "},
      {"lines", "one\ntwo\r\nthree\n"},
      {"backslash", "C:\\new\\table\\"},
      {"quotes", "\"quoted\" and \"more"},
      {"only quote", "\""},
      {"empty", ""},
      {"comment-like", ";not a comment #"},
      {"header-like", "[Section]"},
      {"chinese", "不再提示，文件=图像"},
      {"nul", std::string("a\0b", 3)},
      {"k=ey", "key with '='"},
      {" spaced key ", "x"},
      {";key", "starts like a comment"},
      {"[key]", "starts like a header"},
      {"\"key", "starts with a quote"},
  };
  for (const auto& [key, value] : cases) SS::SaveSetting("Round]Trip [x]", key, value);
  SS::Reload();
  // The fallback differs from each stored value, so the empty value cannot be mistaken for a lost
  // one.
  for (const auto& [key, value] : cases)
    EXPECT_EQ(SS::GetSetting("Round]Trip [x]", key, "<missing>"), value) << "key " << key;
  // The count shows entries that were split or merged: the 18 distinct keys must come back as 18
  // entries.
  EXPECT_EQ(SS::GetAllSettings("Round]Trip [x]").size(), cases.size());
}

TEST_F(SettingsStore, NamesIgnoreCaseAndKeepTheirFirstSpelling) {
  SS::SaveSetting("Window", "LastFolder", "/a");
  SS::SaveSetting("WINDOW", "lastfolder", "/b");
  // The accented letters need case folding beyond ASCII: ê must match Ê and é must match É.
  SS::SaveSetting("Fenêtre", "Clé", "1");
  SS::SaveSetting("FENÊTRE", "CLÉ", "2");
  SS::Reload();
  EXPECT_EQ(SS::GetSetting("window", "LASTFOLDER"), "/b");
  const auto all = SS::GetAllSettings("wInDoW");
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].first, "LastFolder");
  EXPECT_EQ(SS::GetSetting("fenêtre", "clé"), "2");
  EXPECT_EQ(SS::GetAllSettings("Fenêtre").size(), 1u);
  // The second save used WINDOW, yet the header in the file keeps the spelling of the first.
  EXPECT_NE(ReadFile(SS::FilePath()).find("[Window]"), std::string::npos);
}

TEST_F(SettingsStore, KeepsEntriesItDoesNotKnowInTheirOrder) {
  WriteFile(SS::FilePath(),
            "; written by hand\n"
            "[Zeta]\nz2=two\nz1=one\n\n"
            "[Alpha]\r\nb=2\r\na=1\r\n"
            "[zeta]\nz0=zero\n");
  // One save changes an entry in place and the next adds a section, so the rewrite of the
  // hand-written file is tested for both.
  SS::SaveSetting("Alpha", "a", "changed");
  SS::SaveSetting("Beta", "new", "x");
  SS::Reload();
  // The second header, [zeta], differs only in case, so z0 joins the first section behind z2 and
  // z1.
  const std::vector<std::pair<std::string, std::string>> zeta = {{"z2", "two"}, {"z1", "one"}, {"z0", "zero"}};
  EXPECT_EQ(SS::GetAllSettings("Zeta"), zeta);
  const std::vector<std::pair<std::string, std::string>> alpha = {{"b", "2"}, {"a", "changed"}};
  EXPECT_EQ(SS::GetAllSettings("Alpha"), alpha);
  const std::string text = ReadFile(SS::FilePath());
  EXPECT_LT(text.find("[Zeta]"), text.find("[Alpha]"));
  EXPECT_LT(text.find("[Alpha]"), text.find("[Beta]"));
}

TEST_F(SettingsStore, DeletesReachTheFile) {
  SS::SaveSetting("A", "k1", "1");
  SS::SaveSetting("A", "k2", "2");
  SS::SaveSetting("B", "k", "3");
  SS::DeleteSetting("a", "K1");
  SS::DeleteSection("b");
  SS::Reload();
  EXPECT_EQ(SS::GetSetting("A", "k1", "gone"), "gone");
  EXPECT_EQ(SS::GetSetting("A", "k2"), "2");
  EXPECT_TRUE(SS::GetAllSettings("B").empty());
  // What stands behind a deleted entry or section is still found, before and after a
  // new read of the file.
  SS::SaveSetting("C", "k", "4");
  // k3 stands behind k2, so deleting k2 moves it; the section is then deleted and made anew, and
  // may hold only k4.
  SS::SaveSetting("A", "k3", "5");
  SS::DeleteSetting("A", "k2");
  SS::DeleteSection("A");
  SS::SaveSetting("A", "k4", "6");
  // The first pass asks the store as the changes left it, the second after the file has been read
  // again.
  for (int read = 0; read < 2; ++read) {
    EXPECT_EQ(SS::GetSetting("c", "K"), "4");
    EXPECT_EQ(SS::GetSetting("A", "k3", "gone"), "gone");
    EXPECT_EQ(SS::GetSetting("a", "K4"), "6");
    SS::Reload();
  }
}

TEST_F(SettingsStore, BatchWritesOnceWhenTheOutermostEnds) {
  const std::string path = SS::FilePath();
  {
    SS::Batch outer;
    SS::SaveSetting("S", "a", "1");
    {
      SS::Batch inner;
      SS::SaveSetting("S", "b", "2");
    }
    // The inner batch has ended by now, but the outer one still holds the write back.
    EXPECT_FALSE(fs::exists(path)) << "written while a batch was open";
  }
  ASSERT_TRUE(fs::exists(path));
  SS::Reload();
  EXPECT_EQ(SS::GetSetting("S", "a"), "1");
  EXPECT_EQ(SS::GetSetting("S", "b"), "2");
}

TEST_F(SettingsStore, WritesLeaveNoTemporaryFiles) {
  for (const char* key : {"k0", "k1", "k2", "k3", "k4"}) SS::SaveSetting("S", key, "v");
  const fs::path dir = fs::path(SS::FilePath()).parent_path();
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  // The comparison covers the whole folder, so anything another test leaves there would fail it
  // too.
  EXPECT_EQ(names, std::vector<std::string>{"settings.ini"});
}

TEST_F(SettingsStore, DamagedFilesAreReadAsFarAsTheyMakeSense) {
  // The first string passes its length, 9, to keep its NUL bytes; the long ones repeat a single
  // character 100000 times to strain the parser.
  const std::vector<std::string> garbage = {
      std::string("\0\xff\xfe\x01[\0]=\0", 9),
      "[unterminated\nkey=\"unterminated quote\\",
      "no equals sign here\n=\n==\n[]\n[\n\"\n\\",
      "\xEF\xBB\xBF" "key before any section=1\n",
      std::string(100000, '['),
      std::string(100000, '\\') + "=" + std::string(100000, '"'),
  };
  for (const std::string& g : garbage) {
    // The newline before [Good] ends the damaged line, so that the header starts a line of its
    // own.
    WriteFile(SS::FilePath(), g + "\n[Good]\nkey=value\n");
    SS::Reload();
    EXPECT_EQ(SS::GetSetting("Good", "key"), "value") << "after " << g.substr(0, 40);
    // Saving rewrites the file with whatever was kept of the damage, and the second Reload shows
    // that the result can still be read.
    SS::SaveSetting("Good", "other", "x");
    SS::Reload();
    EXPECT_EQ(SS::GetSetting("Good", "key"), "value");
    EXPECT_EQ(SS::GetSetting("Good", "other"), "x");
  }
}

TEST_F(SettingsStore, FileLivesUnderTheConfigFolder) {
  // The variable must be set for the test run, as a std::string cannot be built from a null
  // pointer. The copy also outlives the setenv calls below.
  const std::string xdg = std::getenv("XDG_CONFIG_HOME");
  EXPECT_EQ(SS::FilePath(), xdg + "/DravnTessaLine/settings.ini");
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", "/nonexistent-home", 1);
  // FilePath follows the environment at the time of the call, so the old values must be back
  // before TearDown.
  EXPECT_EQ(SS::FilePath(), "/nonexistent-home/.config/DravnTessaLine/settings.ini");
  setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
  setenv("HOME", home.c_str(), 1);
}

// What stands where the settings file should be but cannot be read as one is moved
// aside (each under a name of its own), reported once, and the store starts from its
// defaults; the next change writes a fresh file. The huge file is sparse: 604 MB of
// nothing that takes no disk.
TEST_F(SettingsStore, FilesThatCannotBeReadAreSetAside) {
  const std::string path = SS::FilePath();
  struct Case {
    const char* what;
    std::function<void()> make;
    std::string aside;
  };
  // The names count up because what earlier cases set aside is still there: .unreadable, then
  // .unreadable.1, then .unreadable.2.
  const Case cases[] = {
      {"folder", [&] { fs::create_directories(path + "/inside"); }, path + ".unreadable"},
      {"link to a device", [&] { fs::create_symlink("/dev/zero", path); }, path + ".unreadable.1"},
      {"huge", [&] {
         WriteFile(path, "[A]\nb=stored\n");
         fs::resize_file(path, uint64_t(604) << 20);
       }, path + ".unreadable.2"},
  };
  // Leftovers of an earlier run would shift the numbers that the cases expect.
  for (const char* end : {"", ".1", ".2"}) fs::remove_all(path + ".unreadable" + end);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the fresh file that the previous case saved; the folder or link could not be created
    // over it.
    fs::remove_all(path);
    c.make();
    SS::Reload();
    EXPECT_EQ(SS::GetSetting("A", "b", "default"), "default");
    const SS::ReadProblem problem = SS::TakeReadProblem();
    EXPECT_EQ(problem.Path, path);
    EXPECT_EQ(problem.MovedTo, c.aside);
    // Taking the problem also clears it, so a second call has nothing to report.
    EXPECT_TRUE(SS::TakeReadProblem().Path.empty());
    // symlink_status looks at the link itself; status would follow it to the device.
    EXPECT_NE(fs::symlink_status(c.aside).type(), fs::file_type::not_found);
    SS::SaveSetting("A", "b", "new");
    // The exact text shows that nothing of the unreadable content, such as b=stored, was carried
    // over.
    EXPECT_EQ(ReadFile(path), "[A]\nb=new\n");
    EXPECT_FALSE(SS::HasUnwrittenChanges());
  }
  // WritesLeaveNoTemporaryFiles expects settings.ini to be alone in this folder.
  for (const char* end : {"", ".1", ".2"}) fs::remove_all(path + ".unreadable" + end);
  // A missing file is no problem.
  fs::remove_all(path);
  SS::Reload();
  EXPECT_TRUE(SS::TakeReadProblem().Path.empty());
}

// Where the file cannot be written the changes stay in the store, which says that the
// file lacks them; here the settings folder's place is taken by a file.
TEST_F(SettingsStore, ChangesThatCannotBeWrittenAreKeptAndReported) {
  const std::string xdg = std::getenv("XDG_CONFIG_HOME");
  const std::string blocked = xdg + "/blocked";
  fs::create_directories(blocked);
  WriteFile(blocked + "/DravnTessaLine", "not a folder");
  setenv("XDG_CONFIG_HOME", blocked.c_str(), 1);
  SS::Reload();
  EXPECT_EQ(SS::GetSetting("A", "b", "default"), "default");
  // A path that leads through a plain file counts as a missing file, not as a read problem.
  EXPECT_TRUE(SS::TakeReadProblem().Path.empty());
  EXPECT_FALSE(SS::HasUnwrittenChanges());
  SS::SaveSetting("A", "b", "kept");
  EXPECT_EQ(SS::GetSetting("A", "b"), "kept");
  EXPECT_TRUE(SS::HasUnwrittenChanges());
  // The path is restored before TearDown, whose Reload then drops the entry that was never
  // written.
  setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
  fs::remove_all(blocked);
}

}  // namespace
