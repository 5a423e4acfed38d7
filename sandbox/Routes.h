#pragma once
// The operations the sandbox serves, by request family. Each area registers its handlers; a
// handler gets the decoded pairs and returns its answer as UTF-8 text, which the server then
// writes in the family's own form.
#include "Wire.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace orvane::sandbox {

class Database;
class SandboxClock;
class SmsTraffic;
struct SandboxSettings;

// Everything a handler may use.
struct Sandbox {
    Database& db;
    SandboxClock& clock;
    SmsTraffic& sms;
    const SandboxSettings& settings;
};

struct Call {
    Pairs params;       // the pairs after the operation's leading one (URL first, then body)
    std::string origin; // "http://host:port" as the client reached the sandbox
};

using Handler = std::function<std::string(Sandbox&, const Call&)>;

enum class Family {
    Form,   // account API base, keyed by the leading query pair, e.g. "t=login"
    Action, // account API base, "?action=NAME", keyed by NAME
    Sealed, // code API base, keyed by the leading pair of the unsealed body, e.g. "u=hq_shop"
};

class Routes {
public:
    void add(Family family, std::string key, Handler handler);
    const Handler* find(Family family, std::string_view key) const;

    // A sealed operation whose client takes the unsealed bytes as GBK text, without converting
    // them from UTF-8: its answer is sealed over GBK bytes.
    void sealInGbk(std::string key);
    bool sealsInGbk(std::string_view key) const;

private:
    std::map<std::pair<Family, std::string>, Handler> handlers_;
    std::set<std::string, std::less<>> gbkSealed_;
};

} // namespace orvane::sandbox
