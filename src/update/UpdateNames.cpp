#include "update/UpdateNames.h"

#include "text/Text.h"

#include <algorithm>
#include <random>

namespace orvane {

namespace {

constexpr std::size_t kMaxVersionLength = 64;

bool isAsciiAlphanumeric(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

bool isSafeVersionText(std::string_view version)
{
    return !version.empty() && version.size() <= kMaxVersionLength &&
           std::all_of(version.begin(), version.end(),
                       [](char c) { return isAsciiAlphanumeric(c) || c == '.' || c == '-' || c == '_'; });
}

std::string downloadAddressOf(std::string_view updateAddress)
{
    const std::size_t slash = updateAddress.rfind('/');
    std::string_view name = slash == std::string_view::npos ? updateAddress : updateAddress.substr(slash + 1);
    name = name.substr(0, name.find(".exe"));
    if (name.empty()) {
        return std::string(updateAddress);
    }
    return replaceAll(updateAddress, name, urlEncode(name, UrlSafe::KeepSafe, UrlBytes::Utf8));
}

std::string installedFileName(std::string_view version)
{
    return "Orvane用户端" + std::string(version) + ".exe";
}

std::string randomAlphanumeric(std::size_t length)
{
    static constexpr std::string_view kClasses[] = {"0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                                                    "abcdefghijklmnopqrstuvwxyz"};
    std::random_device device;
    std::mt19937 engine(device());
    std::uniform_int_distribution<std::size_t> pickClass(0, std::size(kClasses) - 1);
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        const std::string_view chars = kClasses[pickClass(engine)];
        text += chars[std::uniform_int_distribution<std::size_t>(0, chars.size() - 1)(engine)];
    }
    return text;
}

} // namespace orvane
