#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Writes the bytes whole into a new file of the temporary folder ($TMPDIR, else /tmp)
// named prefix + six random characters + suffix, created exclusively (never an
// existing file or link) and readable by the user alone. Returns its path, or "" when
// it could not be written (nothing is left behind then).
std::string WritePrivateTempFile(const std::vector<uint8_t>& bytes, const std::string& prefix,
                                 const std::string& suffix);

}  // namespace platform
