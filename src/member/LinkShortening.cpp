#include "member/LinkShortening.h"

#include "member/NetworkFailure.h"
#include "net/Transport.h"
#include "text/JsonReader.h"
#include "text/Text.h"

namespace orvane {

std::string shortenerRequestBody(std::string_view link)
{
    return "type=1&url=" + urlEncode(link, UrlSafe::KeepSafe, UrlBytes::AsIs);
}

ShortenedLink shortenedLinkOf(std::string_view answer)
{
    if (trim(answer).empty()) {
        return memberRequestUnanswered();
    }
    JsonReader reader;
    reader.parse(answer);
    std::string shortLink = reader.text("dwz1");
    if (!shortLink.empty()) {
        return shortLink;
    }
    const std::string reason = reader.text("msg");
    const UserMessage failure{utf8ToGbk("缩短推广链接失败，已保留原链接") +
                              (reason.empty() ? "" : utf8ToGbk("：") + reason)};
    // Without a reason the answer is none the shortener gives.
    return reason.empty() ? Outcome::malformed(failure) : Outcome::refused(failure);
}

ShortenedLink shortenLink(std::string_view shortenerBase, std::string_view link, std::stop_token stop)
{
    HttpRequest request;
    request.url = std::string(shortenerBase) + "/ajax.php?act=creat";
    // Changes nothing on the platform: a second short link to the same address harms no one.
    request.kind = RequestKind::ReadOnly;
    request.method = HttpMethod::Post;
    request.body = shortenerRequestBody(link);
    request.stop = std::move(stop);
    const HttpResponse response = sessionTransport(request);
    // JSON travels as UTF-8.
    return shortenedLinkOf(response.status == 200 ? utf8ToGbk(response.body) : std::string());
}

} // namespace orvane
