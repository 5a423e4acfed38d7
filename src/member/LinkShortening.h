#pragma once
// Shortening the referral link through the URL shortener: POST "/ajax.php?act=creat" with
// "type=1&url=" and the link as a URL component; the JSON answer's "dwz1" is the short link.
#include "protocol/Outcome.h"

#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

namespace orvane {

// The short link, or why not (the long link stays); no box has an icon.
using ShortenedLink = OutcomeWith<std::string>;

std::string shortenerRequestBody(std::string_view link);
// The answer text (GBK) as the shortener gave it; empty for a transport failure.
ShortenedLink shortenedLinkOf(std::string_view answer);
ShortenedLink shortenLink(std::string_view shortenerBase, std::string_view link, std::stop_token stop = {});

} // namespace orvane
