#pragma once
#include <string>
#include <vector>

namespace platform {

// The editor's built-in resources, by type and name ("SOUND", "Normal"). The files
// live under resources/<TYPE>/<name>.<ext> in the source tree.
namespace Resources {

bool Exists(const std::string& type, const std::string& name);
// Empty when the resource does not exist.
std::vector<uint8_t> Load(const std::string& type, const std::string& name);

}  // namespace Resources
}  // namespace platform
