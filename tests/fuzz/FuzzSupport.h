#pragma once
// Helpers shared by the fuzzing harnesses: cutting one input into several texts, telling whether a
// text is clean GBK, and stopping loudly when a property fails, so that libFuzzer and the replay
// both report it as a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::fuzz {

inline std::string_view asText(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// The first count - 1 pieces end at a zero byte each; the last piece takes the rest, zero bytes
// included, so the stop at a zero is still exercised. Missing pieces are empty.
std::vector<std::string_view> splitInput(std::string_view input, std::size_t count);

// Every character of text is a GBK character the codec maps (a literal "?" included): no zero
// byte, no lone lead byte, no code that converts to "?".
bool isCleanGbk(std::string_view text);

// Prints the failed property with its texts (hex-escaped) and aborts.
[[noreturn]] void fail(const char* property, std::string_view first = {}, std::string_view second = {});

inline void require(bool holds, const char* property, std::string_view first = {},
                    std::string_view second = {})
{
    if (!holds)
        fail(property, first, second);
}

} // namespace orvane::fuzz
