/*
 * Runs the system queries on small made-up trees and compares what they report. A test writes the
 * proc, sys or etc files it needs with SystemTree and hands the root to SystemInfo; interface
 * addresses come from FakeCalls instead. Where a source is absent, the answer has to be an empty
 * optional or list, or the plain name "Linux".
 */
#include <gtest/gtest.h>

#include "platform/system_info.h"
#include "platform/system_tree_fixture.h"

namespace {

using test::FakeCalls;
using test::SystemTree;

TEST(SystemInfo, OneProcessorPerPackageFromItsFirstLogicalProcessor) {
  SystemTree t("cpu");
  // Processor 1 carries a different model name to show that the first logical processor speaks for
  // its package. Package 1 starts at processor 2, so its clock is read from cpu2.
  t.Write("proc/cpuinfo",
          "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Xeon A\nphysical id\t: 0\n\n"
          "processor\t: 1\nvendor_id\t: GenuineIntel\nmodel name\t: Xeon other\nphysical id\t: 0\n\n"
          "processor\t: 2\nvendor_id\t: AuthenticAMD\nmodel name\t: Xeon B\nphysical id\t: 1\n\n"
          "processor\t: 3\nvendor_id\t: AuthenticAMD\nmodel name\t: Xeon B\nphysical id\t: 1\n");
  // kHz to MHz, halves to even.
  t.Write("sys/devices/system/cpu/cpu0/cpufreq/scaling_cur_freq", "1799500\n");
  // 1799.5 MHz goes up to 1800 and 3800.5 goes down to 3800, the even neighbour each time;
  // rounding halves up would give 3801.
  t.Write("sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "3800500\n");
  t.Write("sys/devices/system/cpu/cpu2/cpufreq/scaling_cur_freq", "2400000\n");
  const platform::SystemInfo info(t.Root);
  const std::vector<platform::ProcessorPackage> p = info.Processors();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].Model, "Xeon A");
  EXPECT_EQ(p[0].Vendor, "GenuineIntel");
  EXPECT_EQ(p[0].CurrentMHz, 1800);
  EXPECT_EQ(p[0].MaxMHz, 3800);
  EXPECT_EQ(p[1].Model, "Xeon B");
  EXPECT_EQ(p[1].CurrentMHz, 2400);
  EXPECT_FALSE(p[1].MaxMHz);  // no such file: the line is left out
}

TEST(SystemInfo, ProcessorsWithoutModelOrPackageLines) {
  SystemTree t("arm");
  // An ARM board: no model name, vendor or physical id; packages from the topology.
  t.Write("proc/cpuinfo", "processor\t: 0\nBogoMIPS\t: 48.00\n\nprocessor\t: 1\nBogoMIPS\t: 48.00\n\n");
  // Both processors name package 0, so two of them make one entry.
  t.Write("sys/devices/system/cpu/cpu0/topology/physical_package_id", "0\n");
  t.Write("sys/devices/system/cpu/cpu1/topology/physical_package_id", "0\n");
  const std::vector<platform::ProcessorPackage> p = platform::SystemInfo(t.Root).Processors();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_FALSE(p[0].Model || p[0].Vendor || p[0].CurrentMHz || p[0].MaxMHz);

  // A virtual machine: no frequency files, the clock from the processor's own lines.
  SystemTree vm("vm");
  // Neither a physical id nor a topology file tells the two processors apart, so they count as one
  // package.
  vm.Write("proc/cpuinfo", "processor\t: 0\nmodel name\t: Virtual\ncpu MHz\t\t: 2695.948\n\n"
                           "processor\t: 1\ncpu MHz\t\t: 2695.948\n");
  const std::vector<platform::ProcessorPackage> v = platform::SystemInfo(vm.Root).Processors();
  ASSERT_EQ(v.size(), 1u);
  // 2695.948 is rounded to 2696; cutting off the fraction would give 2695.
  EXPECT_EQ(v[0].CurrentMHz, 2696);
  EXPECT_FALSE(v[0].MaxMHz);

  SystemTree none("nocpu");
  EXPECT_TRUE(platform::SystemInfo(none.Root).Processors().empty());
}

TEST(SystemInfo, MemoryInKilobytesWithoutCeiling) {
  SystemTree t("mem");
  t.Write("proc/meminfo",
          "MemTotal:       67108864000 kB\nMemFree:          100 kB\nMemAvailable:    8000000 kB\n"
          "SwapTotal:             0 kB\n");
  const platform::MemoryFacts m = platform::SystemInfo(t.Root).Memory();
  // The total is above 4294967295, so it would not fit in 32 bits.
  EXPECT_EQ(m.TotalKb, 67108864000);
  EXPECT_EQ(m.AvailableKb, 8000000);
  // A swap total of 0 is a value that was read, while the missing SwapFree line leaves its field
  // empty.
  EXPECT_EQ(m.SwapTotalKb, 0);
  EXPECT_FALSE(m.SwapFreeKb);
}

TEST(SystemInfo, OsNameFromOsRelease) {
  // A null pointer means that the file is not written. etc/os-release wins as soon as it exists:
  // in the Nameless case it has no PRETTY_NAME, and the answer is "Linux" and not the name from
  // usr/lib.
  const struct {
    const char* Etc;
    const char* UsrLib;
    const char* Name;
  } cases[] = {
      {"NAME=\"Debian\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n", nullptr, "Debian GNU/Linux 12 (bookworm)"},
      {"PRETTY_NAME='Single quoted'\n", nullptr, "Single quoted"},
      {"PRETTY_NAME=Bare\n", nullptr, "Bare"},
      {"PRETTY_NAME=\"Say \\\"hi\\\"\"\n", nullptr, "Say \"hi\""},
      {nullptr, "PRETTY_NAME=\"From usr/lib\"\n", "From usr/lib"},
      {"NAME=Nameless\n", "PRETTY_NAME=\"Not read\"\n", "Linux"},
      {nullptr, nullptr, "Linux"},
  };
  int n = 0;
  for (const auto& c : cases) {
    // Each case gets a tree of its own, so no file of the case before is found.
    SystemTree t("os" + std::to_string(n++));
    if (c.Etc) t.Write("etc/os-release", c.Etc);
    if (c.UsrLib) t.Write("usr/lib/os-release", c.UsrLib);
    EXPECT_EQ(platform::SystemInfo(t.Root).OsPrettyName(), c.Name);
  }
}

TEST(SystemInfo, EthernetAddressesPhysicalFirstThenByIndex) {
  SystemTree t("mac");
  t.NetInterface("lo", 772, 1, "00:00:00:00:00:00", false);
  t.NetInterface("docker0", 1, 2, "02:42:ac:11:00:01", false);
  t.NetInterface("wlan0", 1, 4, "0a:1b:2c:3d:4e:5f", true);
  t.NetInterface("eth0", 1, 3, "00:11:22:33:44:55", true);
  t.NetInterface("tun0", 65534, 5, "", false);
  t.NetInterface("dummy0", 1, 6, "00:00:00:00:00:00", true);
  const auto list = platform::SystemInfo(t.Root).EthernetAddresses();
  // lo, tun0 and dummy0 drop out; dummy0 has type 1 and a device link, so its all-zero address
  // alone rules it out. Of the rest, eth0 (index 3) precedes wlan0 (4), and docker0 comes last
  // despite index 2, having no device link.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0], (std::array<uint8_t, 6>{0x00, 0x11, 0x22, 0x33, 0x44, 0x55}));
  EXPECT_EQ(list[1], (std::array<uint8_t, 6>{0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F}));
  EXPECT_EQ(list[2][0], 0x02);

  SystemTree none("nomac");
  EXPECT_TRUE(platform::SystemInfo(none.Root).EthernetAddresses().empty());
}

TEST(SystemInfo, Ipv4OfTheFirstUpInterfaceThatIsNoLoopback) {
  SystemTree t("ip");
  // The tree only says that eth0 is physical; its address comes from the calls below, matched by
  // name.
  t.NetInterface("eth0", 1, 5, "00:11:22:33:44:55", true);
  FakeCalls calls;
  calls.Nets = {
      {"lo", 1, true, true, std::array<uint8_t, 4>{127, 0, 0, 1}},
      {"docker0", 3, true, false, std::array<uint8_t, 4>{172, 17, 0, 1}},
      {"eth1", 2, false, false, std::array<uint8_t, 4>{10, 0, 0, 9}},
      {"eth0", 5, true, false, std::array<uint8_t, 4>{192, 168, 1, 20}},
      {"wg0", 4, true, false, std::nullopt},
  };
  // SystemInfo is given a pointer, so the later changes to calls.Nets reach it, and calls has to
  // outlive it.
  const platform::SystemInfo info(t.Root, &calls);
  // eth0 wins over docker0 although its index is higher, because it is physical.
  EXPECT_EQ(info.Ipv4Address(), (std::array<uint8_t, 4>{192, 168, 1, 20}));
  // Without a physical one, the lowest index.
  calls.Nets.pop_back();
  // With wg0 and eth0 gone, eth1 has the lowest index after lo, 2, but is down; docker0 with 3 is
  // taken.
  calls.Nets.pop_back();
  EXPECT_EQ(info.Ipv4Address(), (std::array<uint8_t, 4>{172, 17, 0, 1}));
  calls.Nets.clear();
  EXPECT_FALSE(info.Ipv4Address());
}

TEST(SystemInfo, BiosFromTheDmiTable) {
  SystemTree t("bios");
  t.Write("sys/class/dmi/id/bios_vendor", "American Megatrends Inc.\n");
  t.Write("sys/class/dmi/id/bios_date", "03/14/2023\n");
  const std::optional<platform::BiosFacts> b = platform::SystemInfo(t.Root).Bios();
  ASSERT_TRUE(b);
  // One readable file is enough for a result; the version file was not written, so only that field
  // stays empty.
  EXPECT_FALSE(b->Version);
  EXPECT_EQ(b->Vendor, "American Megatrends Inc.");
  EXPECT_EQ(b->Date, "03/14/2023");
  SystemTree none("nobios");
  EXPECT_FALSE(platform::SystemInfo(none.Root).Bios());
}

}  // namespace
