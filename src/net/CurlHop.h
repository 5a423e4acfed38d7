#pragma once
// One hop of an exchange on libcurl: https, proxies, credentials and any URL outside the plain
// form. libcurl is loaded by the first hop that takes this way.
#include "net/ExchangeHop.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::curl {

class HandleLoan;

// Carries the hops of one exchange on one borrowed handle, taken at the first hop.
class HopRunner {
public:
    HopRunner();
    ~HopRunner();
    HopRunner(const HopRunner&) = delete;
    HopRunner& operator=(const HopRunner&) = delete;

    HopOutcome perform(const Hop& hop, const ExchangeRequest& request, ExchangeClock::time_point deadline);

private:
    std::unique_ptr<HandleLoan> loan_;
};

// The origin of an absolute http or https URL by libcurl's parser; nothing for anything else.
std::optional<UrlOrigin> webOrigin(const std::string& url);

// A Location resolved against the URL it answered, by libcurl's parser; empty when it cannot be.
std::string resolveLocation(const std::string& base, std::string_view location);

} // namespace orvane::curl
