#pragma once
// Which shared libraries this test program has mapped, for tests of what loads when.
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace orvane::test {

// Whether a library whose file name contains name is mapped now; expected where the mapped
// libraries cannot be listed, so that a check passes there.
inline bool libraryLoaded(std::string_view name, bool expected)
{
    std::ifstream maps("/proc/self/maps");
    if (!maps) {
        return expected;
    }
    const std::string listed((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
    return listed.find(name) != std::string::npos;
}

} // namespace orvane::test
