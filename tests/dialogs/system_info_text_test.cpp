/*
 * Compares the system information page with literal text, using a made-up machine instead of the
 * real one. A SystemTree supplies the files under proc, sys and etc, and FakeCalls supplies what
 * would come from system calls; both go into platform::SystemInfo, from which Build composes the
 * page. Two tests compare the whole page, on a full and on an empty machine, and the rest check
 * smaller pieces at their edge cases.
 */
#include <gtest/gtest.h>

#include "base/program_version.h"
#include "dialogs/system_info_text.h"
#include "platform/message_box.h"
#include "platform/system_tree_fixture.h"

namespace {

using test::FakeCalls;
using test::SystemTree;

// Lines joined with CR LF, each line ending in one.
std::string Lines(std::initializer_list<const char*> lines) {
  std::string s;
  // The std::string is needed because two character pointers cannot be added.
  for (const char* l : lines) s += std::string(l) + "\r\n";
  return s;
}

TEST(SystemInfoText, WholePageOnAFullMachine) {
  SystemTree t("full");
  t.Write("etc/os-release", "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
  // Kilobytes are divided by 1024 and rounded: 16318496 gives 15936.03, shown as 15936MB.
  t.Write("proc/meminfo", "MemTotal:       16318496 kB\nMemAvailable:    8159248 kB\nSwapTotal:       1048576 kB\n"
                          "SwapFree:         524288 kB\n");
  // Two different physical ids give two processor blocks on the page, each with its own model and
  // clock.
  t.Write("proc/cpuinfo", "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Core X\nphysical id\t: 0\n\n"
                          "processor\t: 1\nvendor_id\t: GenuineIntel\nmodel name\t: Core Y\nphysical id\t: 1\n\n");
  // These files count in kHz, so 2400000 is shown as 2400MHz.
  t.Write("sys/devices/system/cpu/cpu0/cpufreq/scaling_cur_freq", "2400000\n");
  t.Write("sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "4200000\n");
  t.Write("sys/devices/system/cpu/cpu1/cpufreq/scaling_cur_freq", "800000\n");
  t.Write("sys/devices/system/cpu/cpu1/cpufreq/cpuinfo_max_freq", "4200000\n");
  t.Write("sys/class/dmi/id/bios_version", "1.2.3\n");
  t.Write("sys/class/dmi/id/bios_vendor", "Firmware Co.\n");
  t.Write("sys/class/dmi/id/bios_date", "03/14/2023\n");
  // The address is written in lower case with colons and must come out in upper case with dashes.
  t.NetInterface("eth0", 1, 2, "00:1a:2b:3c:4d:0a", true);
  FakeCalls calls;
  // Only the network list is set here; user, computer name, kernel and screen keep the values
  // FakeCalls starts with, and the page shows them.
  calls.Nets = {{"eth0", 2, true, false, std::array<uint8_t, 4>{192, 168, 1, 20}}};
  EXPECT_EQ(SystemInfoText::Build(platform::SystemInfo(t.Root, &calls)),
            Lines({"操作系统:",
                   "    操作系统类型 : Debian GNU/Linux 12 (bookworm) [Version: 6.1.0-18-amd64]",
                   "    系统国家     : China",
                   "    系统语言     : Chinese",
                   "    当前用户名   : lin",
                   "    计算机名称   : studio",
                   "    屏幕分辨率   : 1920×1080 真彩色 60 Hz",
                   "",
                   "系统内存:",
                   "    物理内存     : 15936MB",
                   "    页面文件     : 1024MB",
                   "    当前可用内存 : 7968MB",
                   "    当前可用页面 : 512MB",
                   "",
                   "网络   :",
                   "    IP地址       : 192.168.1.20",
                   "    网卡MAC为    : 00-1A-2B-3C-4D-0A",
                   "",
                   "处理器   :",
                   "    处理器型号   : Core X",
                   "    当前时钟速度 : 2400MHz",
                   "    最大时钟速度 : 4200MHz",
                   "    制造商       : GenuineIntel",
                   "",
                   "    处理器型号   : Core Y",
                   "    当前时钟速度 : 800MHz",
                   "    最大时钟速度 : 4200MHz",
                   "    制造商       : GenuineIntel",
                   "",
                   "Bios信息 :",
                   "    名称         : 1.2.3",
                   "    制造商       : Firmware Co.",
                   "    发布日期     : 03/14/2023",
                   "",
                   "TessaLine :",
                   "    主版本号    : 2",
                   "    次版本号    : 3",
                   "    修正版本号  : 0"}));
}

// Nothing to read and every call failing: the labels stay, the values are empty or
// the two failure texts; without swap there is no page file to show, and the C locale
// names no country or language. A system drive named in the environment is shown.
TEST(SystemInfoText, WholePageOnAnEmptyMachine) {
  SystemTree t("empty");
  // A total of 0 turns into empty text, which leaves the bare unit in the physical memory line.
  t.Write("proc/meminfo", "MemTotal: 0 kB\n");
  FakeCalls calls;
  // FakeCalls starts out filled, so each answer has to be emptied by hand.
  calls.Kernel.reset();
  calls.User.reset();
  calls.Screen.reset();
  calls.Names = {};
  calls.SystemDrive = "C:";
  EXPECT_EQ(SystemInfoText::Build(platform::SystemInfo(t.Root, &calls)),
            Lines({"操作系统:",
                   "    操作系统类型 : Unknown System Version!!",
                   "    系统盘       : C:",
                   "    当前用户名   : ",
                   "    计算机名称   : ",
                   "    屏幕分辨率   : 无法获取屏幕分辨率!",
                   "",
                   "系统内存:",
                   "    物理内存     : MB",
                   "    当前可用内存 : ",
                   "",
                   "网络   :",
                   "    IP地址       : ",
                   "    网卡MAC为    : ",
                   "",
                   "处理器   :",
                   "Bios信息 :",
                   "TessaLine :",
                   "    主版本号    : 2",
                   "    次版本号    : 3",
                   "    修正版本号  : 0"}));
}

TEST(SystemInfoText, ScreenModes) {
  // The rate is padded to three places and the depth names bring their own spacing, so 256色
  // touches the height and 144 Hz touches the name. A depth without a name, such as 30, leaves
  // blanks.
  const std::pair<platform::ScreenMode, const char*> cases[] = {
      {{1920, 1080, 32, 60}, "1920×1080 真彩色 60 Hz"}, {{1920, 1080, 24, 60}, "1920×1080 真彩色 60 Hz"},
      {{1024, 768, 8, 75}, "1024×768256色 75 Hz"},     {{800, 600, 16, 60}, "800×600 高彩色 60 Hz"},
      {{640, 480, 4, 60}, "640×480 16色 60 Hz"},       {{1920, 1080, 30, 60}, "1920×1080     60 Hz"},
      {{2560, 1440, 32, 144}, "2560×1440 真彩色144 Hz"},
  };
  for (const auto& [mode, text] : cases) EXPECT_EQ(SystemInfoText::ScreenModeText(mode), text);
  EXPECT_EQ(SystemInfoText::ScreenModeText(std::nullopt), "无法获取屏幕分辨率!");
}

TEST(SystemInfoText, MegabytesHalvesToEven) {
  // In megabytes 1536 and 2560 are 1.5 and 2.5, both giving 2; 511 rounds to 0, which is shown as
  // empty text. The last value needs 64 bits.
  const std::pair<int64_t, const char*> cases[] = {
      {16318496, "15936"}, {1536, "2"}, {2560, "2"}, {511, ""}, {0, ""}, {8LL << 30, "8388608"}};
  for (const auto& [kb, text] : cases) EXPECT_EQ(SystemInfoText::Megabytes(kb), text) << kb;
}

// The page's version lines and the message boxes' title come from one version.
TEST(SystemInfoText, VersionIsTheTitlesVersion) {
  // Compares the characters; EXPECT_EQ on two const char pointers would compare addresses.
  EXPECT_STREQ(ProgramVersion::kTitle, MessageBox::kDefaultTitle);
}

TEST(SystemInfoText, AdapterAddressByPlace) {
  SystemTree t("mac2");
  t.NetInterface("eth0", 1, 2, "0a:0b:0c:0d:0e:0f", true);
  const platform::SystemInfo info(t.Root);
  // Places count from 1, so with one adapter both 0 and 2 give empty text instead of failing.
  EXPECT_EQ(SystemInfoText::GetMACAddress(info, 1), "0A-0B-0C-0D-0E-0F");
  EXPECT_EQ(SystemInfoText::GetMACAddress(info, 2), "");
  EXPECT_EQ(SystemInfoText::GetMACAddress(info, 0), "");
}

}  // namespace
