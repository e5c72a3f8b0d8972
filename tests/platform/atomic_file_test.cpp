#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/io/atomic_file.h"
#include "support/test_environment.h"

namespace {

namespace fs = std::filesystem;

// The id of a process that has ended: a child that exits at once, waited for.
long DeadProcessId() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return long(child);
}

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A save left behind by a killed process goes when the same target is saved next;
// files of running processes, of other targets and of other patterns stay.
TEST(AtomicFile, LeftoversOfDeadSavesOfTheTargetAreRemoved) {
  const std::string dir = test::TempDir() + "/atomic_leftovers";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string dead = std::to_string(DeadProcessId()), self = std::to_string(long(::getpid()));
  const std::vector<std::string> kept = {
      ".a.bmp." + self + ".7.tmp",   // a save of this process still under way
      ".a.bmp.1.2.tmp",              // a process that runs
      ".b.bmp." + dead + ".1.tmp",   // another target
      ".a.bmp." + dead + ".tmp",     // not the pattern
      ".a.bmp.x" + dead + ".1.tmp",  // nor this
      "a.bmp." + dead + ".1.tmp",    // nor this
  };
  const std::vector<std::string> gone = {".a.bmp." + dead + ".0.tmp", ".a.bmp." + dead + ".12.tmp"};
  for (const std::string& n : kept) std::ofstream(dir + "/" + n) << "x";
  for (const std::string& n : gone) std::ofstream(dir + "/" + n) << "part of a picture";

  AtomicFileWriter out(dir + "/a.bmp");
  out.U32(7);
  ASSERT_TRUE(out.Commit());
  std::vector<std::string> expected = kept;
  expected.push_back("a.bmp");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(dir), expected);
  fs::remove_all(dir);
}

}  // namespace
