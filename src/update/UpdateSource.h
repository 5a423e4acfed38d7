#pragma once
// Which update addresses a key may vouch for. The sandbox's demo key pair is published with its
// secret half, so a download signed with it proves nothing unless it comes from this machine.
#include <string_view>

namespace orvane {

// True when address (http or https) names a host on the loopback interface: 127.0.0.0/8,
// "localhost" or [::1].
bool isLoopbackAddress(std::string_view address);

// An update may be fetched from address when the key is the platform's own, or when it is the
// sandbox's demo key and the address is on the loopback interface.
bool updateSourceTrusted(std::string_view publicKeyHex, std::string_view address);

} // namespace orvane
