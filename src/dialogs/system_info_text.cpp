/*
 * Puts the facts of one platform::SystemInfo together as a single labelled text. Build walks the
 * sections from operating system to program version; the small getters return a bare value, which
 * Build sets behind its label through Line or its own lineIfAny. The memory, processor and BIOS
 * getters return finished blocks instead, including the blank line that closes them. Nothing is
 * kept here between calls, and missing facts turn into empty strings or a fixed message rather
 * than errors.
 */
#include "dialogs/system_info_text.h"

#include <cstdio>

#include "base/pixel_math.h"
#include "base/program_version.h"

namespace SystemInfoText {

namespace {

constexpr const char* kEol = "\r\n";

// Characters of a UTF-8 text (the bytes that start one).
size_t Characters(const std::string& s) {
  size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "真彩色" counts as 3 although
  // it takes 9 bytes.
  for (const char c : s) n += (uint8_t(c) & 0xC0) != 0x80;
  return n;
}

// Pads by characters, not bytes, so Chinese text lines up as intended; a text already at or over
// the width comes back uncut.
std::string RightAligned(const std::string& s, size_t width) {
  const size_t n = Characters(s);
  return n >= width ? s : std::string(width - n, ' ') + s;
}

// Appends the row even when value is empty; a caller that wants the row left out must test the
// value first.
void Line(std::string& text, const char* label, const std::string& value) {
  text += label;
  text += value;
  text += kEol;
}

}  // namespace

std::string GetWindowsVersion(const platform::SystemInfo& info) {
  const std::optional<platform::KernelName> kernel = info.Calls().Uname();
  // The fixed message keeps this value from being empty, and the distribution name is not asked
  // for when the kernel gives no answer.
  if (!kernel) return "Unknown System Version!!";
  return info.OsPrettyName() + " [Version: " + kernel->Release + "]";
}

// Linux keeps no product key of its own; machine ids and serial numbers are
// identifiers, not a key, and are not gathered.
std::string GetSystemCDKey(const platform::SystemInfo&) { return {}; }

std::string GetCountry(const platform::SystemInfo& info) { return info.Calls().Locale().Country; }
std::string GetLanguage(const platform::SystemInfo& info) { return info.Calls().Locale().Language; }

// No system folders of that kind here.
std::string GetWindowsDirectorys(const platform::SystemInfo&) { return {}; }
std::string GetSystemDirectoryS(const platform::SystemInfo&) { return {}; }

// An unknown user becomes an empty value, so the row in Build keeps its label.
std::string GetUserNames(const platform::SystemInfo& info) { return info.Calls().UserName().value_or(""); }

std::string GetComputerNames(const platform::SystemInfo& info) {
  const std::optional<platform::KernelName> kernel = info.Calls().Uname();
  return kernel ? kernel->NodeName : std::string();
}

std::string ScreenModeText(const std::optional<platform::ScreenMode>& mode) {
  if (!mode) return "无法获取屏幕分辨率!";
  const char* colours = "";
  switch (mode->Depth) {
    case 4: colours = "16色"; break;
    case 8: colours = "256色"; break;
    case 16: colours = "高彩色"; break;
    case 24:
    case 32: colours = "真彩色"; break;
    // An unlisted depth leaves colours empty, which RightAligned turns into four spaces.
    default: break;
  }
  // For 1920, 1080, depth 32 and 60 Hz, the colour text is padded from 3 to 4 characters and "60"
  // to 3, and that padding is what separates the parts.
  return std::to_string(mode->Width) + "×" + std::to_string(mode->Height) + RightAligned(colours, 4) +
         RightAligned(std::to_string(mode->RefreshHz), 3) + " Hz";
}

std::string GetScreenResolution(const platform::SystemInfo& info) {
  return ScreenModeText(info.Calls().PrimaryScreen());
}

std::string GetDirectXVersion(const platform::SystemInfo&) { return {}; }

std::string Megabytes(int64_t kb) {
  // 1536 kB is 1.5 and gives 2, while 2560 kB is 2.5 and also gives 2; 512 kB is 0.5, rounds to 0
  // and yields the empty text.
  const int64_t mb = RoundHalfEven64(double(kb) / 1024.0);
  return mb == 0 ? std::string() : std::to_string(mb);
}

std::string GetSystemMemoryStates(const platform::SystemInfo& info) {
  const platform::MemoryFacts m = info.Memory();
  std::string text;
  // An amount the system does not give becomes an empty value without the unit.
  auto amount = [](const std::optional<int64_t>& kb) { return kb ? Megabytes(*kb) + "MB" : std::string(); };
  // Swap stands for the page file; a machine without swap has no page file to show.
  const bool swap = m.SwapTotalKb.value_or(0) > 0;
  Line(text, "    物理内存     : ", amount(m.TotalKb));
  if (swap) Line(text, "    页面文件     : ", amount(m.SwapTotalKb));
  Line(text, "    当前可用内存 : ", amount(m.AvailableKb));
  if (swap) Line(text, "    当前可用页面 : ", amount(m.SwapFreeKb));
  // Closes the block with a blank line; Build relies on this and adds none of its own after the
  // memory section.
  text += kEol;
  return text;
}

std::string GetIPAddress(const platform::SystemInfo& info) {
  const std::optional<std::array<uint8_t, 4>> a = info.Ipv4Address();
  if (!a) return {};
  return std::to_string((*a)[0]) + "." + std::to_string((*a)[1]) + "." + std::to_string((*a)[2]) + "." +
         std::to_string((*a)[3]);
}

std::string MacText(const std::array<uint8_t, 6>& address) {
  // Six pairs of digits, five hyphens and the terminating zero make 18.
  char text[18];
  std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", address[0], address[1], address[2], address[3],
                address[4], address[5]);
  return text;
}

std::string GetMACAddress(const platform::SystemInfo& info, int32_t id) {
  const std::vector<std::array<uint8_t, 6>> list = info.EthernetAddresses();
  // The sign is tested before the cast to size_t, where a negative id would become a huge number;
  // an id past the end of the list gives an empty text.
  if (id < 1 || size_t(id) > list.size()) return {};
  return MacText(list[size_t(id) - 1]);
}

std::string GetProcessorInfo(const platform::SystemInfo& info) {
  std::string text;
  for (const platform::ProcessorPackage& p : info.Processors()) {
    // A field the system does not give leaves its line out.
    if (p.Model) Line(text, "    处理器型号   : ", *p.Model);
    if (p.CurrentMHz) Line(text, "    当前时钟速度 : ", std::to_string(*p.CurrentMHz) + "MHz");
    if (p.MaxMHz) Line(text, "    最大时钟速度 : ", std::to_string(*p.MaxMHz) + "MHz");
    if (p.Vendor) Line(text, "    制造商       : ", *p.Vendor);
    // Ends the block of one package, so several processors stay apart on the page.
    text += kEol;
  }
  return text;
}

std::string GetBiosInfo(const platform::SystemInfo& info) {
  std::string text;
  // Without BIOS facts the result is wholly empty, with not even the closing blank line.
  if (const std::optional<platform::BiosFacts> b = info.Bios()) {
    if (b->Version) Line(text, "    名称         : ", *b->Version);
    if (b->Vendor) Line(text, "    制造商       : ", *b->Vendor);
    if (b->Date) Line(text, "    发布日期     : ", *b->Date);
    text += kEol;
  }
  return text;
}

std::string Build(const platform::SystemInfo& info) {
  std::string text;
  text += std::string("操作系统:") + kEol;
  // The rows of things this system has no counterpart of (product key, system drive and
  // folders, DirectX; country and language under the plain C locale) are left out rather
  // than shown empty; a system drive named in the environment is shown.
  const auto lineIfAny = [&text](const char* label, const std::string& value) {
    if (!value.empty()) Line(text, label, value);
  };
  Line(text, "    操作系统类型 : ", GetWindowsVersion(info));
  lineIfAny("    系统CDKEY    : ", GetSystemCDKey(info));
  lineIfAny("    系统国家     : ", GetCountry(info));
  lineIfAny("    系统语言     : ", GetLanguage(info));
  lineIfAny("    系统盘       : ", info.Calls().Environment("SystemDrive"));
  lineIfAny("    Windows文件夹: ", GetWindowsDirectorys(info));
  lineIfAny("    系统文件夹   : ", GetSystemDirectoryS(info));
  // These three rows go through Line, so their labels stay on the page even when no value is
  // found.
  Line(text, "    当前用户名   : ", GetUserNames(info));
  Line(text, "    计算机名称   : ", GetComputerNames(info));
  Line(text, "    屏幕分辨率   : ", GetScreenResolution(info));
  lineIfAny("    DirectX版本  : ", GetDirectXVersion(info));
  text += kEol;
  text += std::string("系统内存:") + kEol;
  text += GetSystemMemoryStates(info);
  text += std::string("网络   :") + kEol;
  Line(text, "    IP地址       : ", GetIPAddress(info));
  // Asks for the first adapter in the list; further ones do not appear on the page.
  Line(text, "    网卡MAC为    : ", GetMACAddress(info, 1));
  text += kEol;
  text += std::string("处理器   :") + kEol;
  text += GetProcessorInfo(info);
  text += std::string("Bios信息 :") + kEol;
  text += GetBiosInfo(info);
  text += std::string("TessaLine :") + kEol;
  Line(text, "    主版本号    : ", std::to_string(ProgramVersion::Major));
  Line(text, "    次版本号    : ", std::to_string(ProgramVersion::Minor));
  Line(text, "    修正版本号  : ", std::to_string(ProgramVersion::Revision));
  return text;
}

}  // namespace SystemInfoText
