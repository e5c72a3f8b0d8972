#pragma once
// Runs a piece of a test with the process's address space held to what it uses now plus
// `extra` bytes, so that an allocation beyond that fails as it would on a machine
// without the memory. Not available under the address sanitizer, which reserves far
// more address space than any limit would allow.
#include <cstdint>
#include <functional>

namespace test {

// Whether WithAddressLimit can hold the address space in this build.
bool AddressLimitAvailable();

// Runs `body` with the soft address-space limit at the current size plus `extra`, then
// puts the old limit back. Returns false (body not run) when no limit can be set.
bool WithAddressLimit(uint64_t extra, const std::function<void()>& body);

}  // namespace test
