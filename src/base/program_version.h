#pragma once
#include <cstdint>

// The program's own version: the system-information page and every message box's
// title read it from here.
#define TL_VERSION_MAJOR 2
#define TL_VERSION_MINOR 3
#define TL_VERSION_REVISION 0

#define TL_VERSION_TEXT_(x) #x
#define TL_VERSION_TEXT(x) TL_VERSION_TEXT_(x)

namespace ProgramVersion {
constexpr int32_t Major = TL_VERSION_MAJOR;
constexpr int32_t Minor = TL_VERSION_MINOR;
constexpr int32_t Revision = TL_VERSION_REVISION;
// "Dravn TessaLine 2.3": the title of message boxes and of the main window.
constexpr const char* kTitle = "Dravn TessaLine " TL_VERSION_TEXT(TL_VERSION_MAJOR) "." TL_VERSION_TEXT(TL_VERSION_MINOR);
}  // namespace ProgramVersion
