#pragma once
#include <string>

namespace test {
// Points XDG_CONFIG_HOME at a fresh temporary folder and installs the recording
// message box. Called by the test mains before any test runs.
void SetUpTestEnvironment();
// The temporary folder of this test run.
const std::string& TempDir();
}  // namespace test
