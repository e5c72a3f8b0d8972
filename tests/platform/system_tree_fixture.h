/*
 * Supplies what the system information tests run on in place of the real machine. SystemTree
 * writes files below a root folder of its own, and FakeCalls answers the queries that go through
 * the SystemCalls interface. A test fills the tree, sets the fields it cares about, and passes
 * Root and, where needed, a pointer to the calls to platform::SystemInfo.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/system_info.h"
#include "support/test_environment.h"

namespace test {

// A stand-in for /proc, /sys and /etc under the test run's temporary folder.
struct SystemTree {
  std::string Root;
  // Emptied first, as files from an earlier run would be found too; trees used side by side need
  // different names.
  explicit SystemTree(const std::string& name) : Root(TempDir() + "/systree_" + name) {
    std::filesystem::remove_all(Root);
    std::filesystem::create_directories(Root);
  }
  void Write(const std::string& rel, const std::string& content) const {
    const std::filesystem::path p = Root + "/" + rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
  }
  // A network interface as /sys/class/net shows it; physical ones have a device link.
  void NetInterface(const std::string& name, int type, int index, const std::string& address, bool physical) const {
    const std::string dir = "sys/class/net/" + name + "/";
    Write(dir + "type", std::to_string(type) + "\n");
    Write(dir + "ifindex", std::to_string(index) + "\n");
    // An empty address still makes a file, holding just the newline.
    Write(dir + "address", address + "\n");
    // A plain folder takes the link's place here.
    if (physical) std::filesystem::create_directories(Root + "/" + dir + "device");
  }
};

// System calls with fixed answers.
struct FakeCalls : platform::SystemCalls {
  std::optional<platform::KernelName> Kernel = platform::KernelName{"6.1.0-18-amd64", "studio"};
  std::optional<std::string> User = std::string("lin");
  std::optional<platform::ScreenMode> Screen = platform::ScreenMode{1920, 1080, 32, 60};
  // The overrides return the fields as they are at each call, so a test may change them between
  // two queries.
  std::vector<platform::InterfaceAddress> Nets;
  platform::LocaleNames Names{"China", "Chinese"};
  std::string SystemDrive;

  std::optional<platform::KernelName> Uname() const override { return Kernel; }
  std::optional<std::string> UserName() const override { return User; }
  std::optional<platform::ScreenMode> PrimaryScreen() const override { return Screen; }
  std::vector<platform::InterfaceAddress> Interfaces() const override { return Nets; }
  platform::LocaleNames Locale() const override { return Names; }
  std::string Environment(const std::string& name) const override {
    return name == "SystemDrive" ? SystemDrive : std::string();
  }
};

}  // namespace test
