#pragma once
// Answers and request checks the outside services share.
#include "Auth.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace orvane::sandbox {

struct Sandbox;

// 200 with the JSON text, "application/json". Non-ASCII characters are written as \u escapes, so
// the text survives a client that converts answers to GBK before parsing them.
void answerJson(httplib::Response& response, const nlohmann::json& value);
// A small UTF-8 HTML page with a title and one paragraph (both escaped).
void answerPage(httplib::Response& response, int status, std::string_view title, std::string_view text);

// A recharge order request ("&zh=&mm=&rmb=&key=", the body of both channels): the keyed account
// and the amount in fen, or the refusal to answer.
struct OrderRequest {
    std::optional<Account> account;
    std::int64_t amountCents = 0;
    std::string refusal; // non-empty: the request is refused with this message
};
OrderRequest readOrderRequest(Sandbox& sandbox, Connection& db, const httplib::Request& request,
                              std::int64_t smallestCents, bool wholeYuanOnly);

// 302 to the address; bytes a Location header cannot carry as they are (controls, spaces,
// non-ASCII) go as "%XX".
void redirect(httplib::Response& response, std::string_view address);

// {"code":0,"msg":message}
nlohmann::json refusalJson(std::string_view message);

} // namespace orvane::sandbox
