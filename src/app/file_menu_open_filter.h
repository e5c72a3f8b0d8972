#pragma once
#include <string>

namespace FileMenu {

// The open dialog's filter: every readable type at once, all files, then one entry
// per format, in the "Description|patterns|..." form of the file dialog.
const std::string& OpenFilter();

}  // namespace FileMenu
