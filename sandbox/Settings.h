#pragma once
// What the sandbox agreed with its clients, fixed at start.
#include "protocol/PlatformConfig.h"

#include <memory>
#include <string>

namespace orvane::sandbox {

class UpdateOffer;

struct SandboxSettings {
    PlatformConfig platform;             // salt (also the RC4 client key), configuration placeholder, bases
    std::string accountPath = "/api/";   // path of the account API base: form and action requests
    std::string codePath = "/api/cv1/";  // path of the code API base: sealed requests
    std::string clientVersion = "v1";    // field 1 of the configuration answer while no offer stands
    std::shared_ptr<UpdateOffer> update; // the offered newer client; null: none
    int smsDelaySeconds = 5;             // from taking a number to its SMS
    std::string listenOrigin;            // "http://ADDR:PORT" once bound
};

} // namespace orvane::sandbox
