#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/system_info.h"

// The text of the system-information page: fixed labels in a fixed order, every line
// ending in CR LF, each value from one source of platform::SystemInfo. A source that
// has nothing leaves its label with an empty value; the rows of what this system has no
// counterpart of (product key, system folders, DirectX, a page file without swap, the
// country and language of the plain C locale) are left out.
namespace SystemInfoText {

// The whole page, the sources asked in the order of its lines.
std::string Build(const platform::SystemInfo& info);

// The sources, one line's value each (the memory, processor and BIOS ones give whole
// blocks of lines).
std::string GetWindowsVersion(const platform::SystemInfo& info);
std::string GetSystemCDKey(const platform::SystemInfo& info);
std::string GetCountry(const platform::SystemInfo& info);
std::string GetLanguage(const platform::SystemInfo& info);
std::string GetWindowsDirectorys(const platform::SystemInfo& info);
std::string GetSystemDirectoryS(const platform::SystemInfo& info);
std::string GetUserNames(const platform::SystemInfo& info);
std::string GetComputerNames(const platform::SystemInfo& info);
std::string GetScreenResolution(const platform::SystemInfo& info);
std::string GetDirectXVersion(const platform::SystemInfo& info);
std::string GetSystemMemoryStates(const platform::SystemInfo& info);
std::string GetIPAddress(const platform::SystemInfo& info);
// id: the adapter's place in the list, from 1.
std::string GetMACAddress(const platform::SystemInfo& info, int32_t id);
std::string GetProcessorInfo(const platform::SystemInfo& info);
std::string GetBiosInfo(const platform::SystemInfo& info);

// "1920×1080 真彩色 60 Hz"; "无法获取屏幕分辨率!" without a screen.
std::string ScreenModeText(const std::optional<platform::ScreenMode>& mode);
// "00-1A-2B-3C-4D-5E".
std::string MacText(const std::array<uint8_t, 6>& address);
// kB as whole megabytes, halves to even; nothing at all for 0.
std::string Megabytes(int64_t kb);

}  // namespace SystemInfoText
