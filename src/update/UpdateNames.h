#pragma once
// Names the update works with: the address the new client is downloaded from, the file it is
// installed as, and the random names of its temporary files.
#include <cstddef>
#include <string>
#include <string_view>

namespace orvane {

// The version text names the installed file and goes into the hand-over script, so only letters,
// digits, ".", "-" and "_" are accepted, at most 64 of them.
bool isSafeVersionText(std::string_view version);

// The update address (GBK) with its file name - the text after the last "/", cut before the first
// ".exe" - percent-encoded over UTF-8, every occurrence of the name replaced.
std::string downloadAddressOf(std::string_view updateAddress);

// "Orvane用户端" + version + ".exe" as bytes on disk (UTF-8). Only for accepted version texts.
std::string installedFileName(std::string_view version);

// Digits and ASCII letters: each character first draws one of the three classes, then a
// character within it.
std::string randomAlphanumeric(std::size_t length);

inline constexpr std::string_view kTemporarySuffix = ".temp";
inline constexpr std::string_view kSignatureSuffix = ".sig";

} // namespace orvane
