#pragma once
// One hop of an exchange on libcurl, loaded by the first hop.
#include "net/ExchangeHop.h"

#include <memory>
#include <optional>
#include <string>

namespace orvane::curl {

class HandleLoan;

// Carries the hops of one exchange on one borrowed handle, taken at the first hop.
class HopRunner {
public:
    HopRunner();
    ~HopRunner();
    HopRunner(const HopRunner&) = delete;
    HopRunner& operator=(const HopRunner&) = delete;

    // Sends the hop; the caller's request gives the proxy, the limits, the sink and the stop.
    HttpResponse perform(const Hop& hop, const HttpRequest& request, ExchangeClock::time_point deadline);
    // The Location of the answer perform gave last, made absolute; empty without one.
    std::string redirectTarget() const;

private:
    std::unique_ptr<HandleLoan> loan_;
};

// The origin of an absolute http or https URL by libcurl's parser; nothing for anything else.
std::optional<UrlOrigin> webOrigin(const std::string& url);

} // namespace orvane::curl
