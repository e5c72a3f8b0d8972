#pragma once
#include <string>
#include <vector>

namespace Utility {

// Splits a command line into file names: blanks separate names, double quotes enclose
// a name with blanks, line breaks are dropped. The names go to entries 1, 2, ... of
// `fileNames` (entry 0 stays empty). False, with `fileNames` untouched, when the line
// is empty.
bool ParseCommandLine(const std::string& commandLine, std::vector<std::string>& fileNames);

// The same over the program's own arguments (those after the program name), joined
// into one line with a name that holds a blank put in quotes.
bool ParseCommandLine(std::vector<std::string>& fileNames);

}  // namespace Utility
