#pragma once
#include <optional>
#include <string>

// Web pages in the desktop's browser.
namespace platform {

// The address as a web page to open: a well-formed http or https URL with a host, or
// nothing. Addresses come from settings files, so nothing else is ever handed on.
std::optional<std::string> WebPageAddress(const std::string& address);

// Opens a web page (checked as above) in the desktop's browser, without a shell; false
// when the address was refused or the desktop could not open it.
bool OpenUrl(const std::string& address);

}  // namespace platform
