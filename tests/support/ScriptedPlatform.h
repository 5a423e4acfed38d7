#pragma once
// A stand-in platform on loopback for the tests of every feature: every request reaching it
// is recorded as a call (action name or sealed text, pairs decoded to GBK) and answered by the
// test's script. Answers are written in UTF-8, as the platform sends them; sealed answers are
// sealed here.
#include "protocol/PlatformClient.h"
#include "support/RecordingServer.h"
#include "text/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvane::test {

inline const std::string kTestSalt = "582716";
inline const std::string kTestToken = "tok123";

// GBK text of a UTF-8 literal.
inline std::string gbk(std::string_view utf8)
{
    return utf8ToGbk(utf8);
}

struct PlatformCall {
    std::string family; // "action", "form" or "sealed"
    std::string name;   // action name, form query ("?u=sc_shop") or the sealed text's first value
    std::string query;  // the URL's query (action) or the form/sealed text, as sent
    std::vector<std::pair<std::string, std::string>> pairs; // name and raw value, in order

    // The value of the first pair with this name, percent-decoded (GBK); nullopt when missing.
    std::optional<std::string> value(const std::string& pairName) const
    {
        for (const auto& [key, raw] : pairs) {
            if (key == pairName) {
                return urlDecode(raw, UrlBytes::AsIs);
            }
        }
        return std::nullopt;
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> all;
        for (const auto& pair : pairs) {
            all.push_back(pair.first);
        }
        return all;
    }
};

class ScriptedPlatform {
public:
    // Returns the UTF-8 answer to a call.
    using Script = std::function<std::string(const PlatformCall&)>;

    explicit ScriptedPlatform(Script script = {})
        : script_(std::move(script)), server_([this](const support::RecordedRequest& request) {
              return support::Reply::ok(answer(request));
          })
    {
    }

    void setScript(Script script)
    {
        const std::lock_guard lock(mutex_);
        script_ = std::move(script);
    }

    ApiEndpoints endpoints() const { return {server_.url("/api/"), server_.url("/api/cv1/")}; }
    const support::RecordingServer& server() const { return server_; }

    PlatformClient client(const std::string& account = "user01", const std::string& password = "secret") const
    {
        return PlatformClient({server_.url("/api/"), server_.url("/api/cv1/")}, kTestSalt,
                              Credentials{account, password, kTestToken});
    }

    std::vector<PlatformCall> calls() const
    {
        const std::lock_guard lock(mutex_);
        return calls_;
    }
    std::vector<std::string> callNames() const
    {
        std::vector<std::string> names;
        for (const PlatformCall& call : calls()) {
            names.push_back(call.name);
        }
        return names;
    }

private:
    static std::vector<std::pair<std::string, std::string>> splitPairs(std::string_view text)
    {
        std::vector<std::pair<std::string, std::string>> pairs;
        for (const std::string& piece : splitText(text, "&")) {
            const std::size_t equals = piece.find('=');
            pairs.emplace_back(piece.substr(0, equals),
                               equals == std::string::npos ? std::string() : piece.substr(equals + 1));
        }
        return pairs;
    }

    std::string answer(const support::RecordedRequest& request)
    {
        PlatformCall call;
        const std::string target = request.target();
        const std::size_t question = target.find('?');
        const std::string path = target.substr(0, question);
        const bool sealed = path.ends_with("/cv1/");
        if (sealed) {
            call.family = "sealed";
            call.query = unsealText(request.body, kTestSalt);
            call.pairs = splitPairs(call.query);
            call.name = call.pairs.empty() ? std::string() : call.pairs.front().second;
        } else {
            const std::string query =
                question == std::string::npos ? std::string() : target.substr(question + 1);
            if (query.starts_with("action=")) {
                call.family = "action";
                call.query = query;
                call.pairs = splitPairs(query);
                call.name = call.pairs.front().second;
            } else {
                call.family = "form";
                call.name = "?" + query;
                call.query = request.body;
                call.pairs = splitPairs(request.body);
            }
        }
        Script script;
        {
            const std::lock_guard lock(mutex_);
            calls_.push_back(call);
            script = script_;
        }
        const std::string text = script ? script(call) : std::string();
        return sealed ? sealText(text, kTestSalt) : text;
    }

    mutable std::mutex mutex_;
    Script script_;
    std::vector<PlatformCall> calls_;
    support::RecordingServer server_;
};

} // namespace orvane::test
