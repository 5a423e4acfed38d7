#pragma once
// Requests the sandbox tests send through the client's generic request families, and small
// helpers to read their answers. Texts are GBK; gbk() turns this file's UTF-8 literals into GBK.
#include "protocol/PlatformClient.h"
#include "text/Text.h"

#include <string>
#include <string_view>
#include <vector>

namespace orvane::sandboxtest {

inline std::string gbk(std::string_view utf8)
{
    return utf8ToGbk(utf8);
}

inline std::vector<std::string> pieces(std::string_view text, std::string_view separator)
{
    return splitText(text, separator);
}

// A value the client sends encoded through UTF-8 (keywords, operator labels, region names).
inline Param utf8Param(std::string name, std::string_view valueGbk)
{
    return Param{std::move(name), urlEncode(valueGbk, UrlSafe::EncodeAll, UrlBytes::Utf8), true};
}

// A keyed body: the leading pair, then account, password, the extra pairs and the key last.
inline Params keyed(const PlatformClient& client, Param leading, Params extra = {})
{
    Params params{
        std::move(leading), {"zh", client.credentials().account}, {"mm", client.credentials().password}};
    params.insert(params.end(), extra.begin(), extra.end());
    params.push_back({"key", client.key()});
    return params;
}

inline std::string getPhone(const PlatformClient& client, const std::string& projectId, Params extra = {})
{
    Params params{{"sid", projectId}, tokenSlot(), {"qx", "1"}};
    params.insert(params.end(), extra.begin(), extra.end());
    return client.action(RequestKind::Changing, "getPhone", params);
}

inline std::string getMessage(const PlatformClient& client, const std::string& projectId,
                              const std::string& phone)
{
    return client.action(RequestKind::ReadOnly, "getMessage",
                         {{"sid", projectId}, {"phone", phone}, tokenSlot(), {"author", ""}});
}

// The result of the release and blacklist requests as the client reads it: "0|" and "1|" removed.
inline std::string numberResult(std::string_view answer)
{
    return removeAll(removeAll(answer, "0|"), "1|");
}

} // namespace orvane::sandboxtest
