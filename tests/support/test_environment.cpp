#include "support/test_environment.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/recording_message_box.h"

namespace test {

namespace {
std::string tempDir;
}

const std::string& TempDir() { return tempDir; }

void SetUpTestEnvironment() {
  // TL_TEST_QPA runs a window test under a real display (xcb and a window manager),
  // where the window manager frames windows only after they are shown.
  const char* platform = getenv("TL_TEST_QPA");
  setenv("QT_QPA_PLATFORM", platform && *platform ? platform : "offscreen", 1);
  std::string pattern = (std::filesystem::temp_directory_path() / "tessaline-test-XXXXXX").string();
  if (char* made = mkdtemp(pattern.data())) tempDir = made;
  setenv("XDG_CONFIG_HOME", (tempDir + "/config").c_str(), 1);
  if (!getenv("XDG_RUNTIME_DIR")) {
    std::filesystem::create_directories(tempDir + "/runtime");
    std::filesystem::permissions(tempDir + "/runtime", std::filesystem::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", (tempDir + "/runtime").c_str(), 1);
  }
  std::filesystem::create_directories(tempDir + "/config");
  // Scanner tests see the library's test device only, never a real or networked one.
  setenv("SANE_CONFIG_DIR", TL_FIXTURES_DIR "/sane", 1);
  MessageBox::SetPresenter(&MessageBoxes());
}

}  // namespace test
