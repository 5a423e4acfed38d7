#pragma once
// Reads what a request carried the way a web server does: the pairs of a form body or of a URL's
// query, "+" taken as a space and "%XX" decoded byte for byte.
#include "text/Text.h"

#include <map>
#include <string>
#include <string_view>

namespace orvane::test {

using FormPairs = std::multimap<std::string, std::string>;

inline FormPairs formPairs(std::string_view text)
{
    FormPairs pairs;
    for (const std::string& piece : splitText(text, "&")) {
        const std::size_t equals = piece.find('=');
        const std::string name = piece.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : piece.substr(equals + 1);
        pairs.emplace(urlDecode(name, UrlBytes::AsIs),
                      urlDecode(replaceAll(value, "+", " "), UrlBytes::AsIs));
    }
    return pairs;
}

// The pairs of the query of a request target ("/api/?a=1&b=2").
inline FormPairs queryPairs(std::string_view target)
{
    const std::size_t question = target.find('?');
    return question == std::string_view::npos ? FormPairs{} : formPairs(target.substr(question + 1));
}

// The first value of name, or "<missing>".
inline std::string valueOf(const FormPairs& pairs, const std::string& name)
{
    const auto found = pairs.find(name);
    return found == pairs.end() ? std::string("<missing>") : found->second;
}

} // namespace orvane::test
