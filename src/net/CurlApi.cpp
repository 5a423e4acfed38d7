#include "net/CurlApi.h"

#include <dlfcn.h>

namespace orvane::curl {
namespace {

// The library's run-time names (sonames), the first one found taken. The GnuTLS build comes first:
// loaded and set up, it costs the client about half a mebibyte less than the OpenSSL build, which
// brings a second TLS library along (libssh2 and librtmp pull in GnuTLS in either build).
constexpr const char* kLibraries[] = {"libcurl-gnutls.so.4", "libcurl.so.4"};

Api load()
{
    Api found;
    // Never closed: handles, the share and the global state live until the process ends.
    void* library = nullptr;
    for (const char* name : kLibraries) {
        if ((library = dlopen(name, RTLD_NOW | RTLD_LOCAL)) != nullptr) {
            break;
        }
    }
    if (library == nullptr) {
        return found;
    }
    bool complete = true;
#define ORVANE_CURL_RESOLVE(name)                                                                            \
    found.name = reinterpret_cast<decltype(found.name)>(dlsym(library, "curl_" #name));                      \
    complete = complete && found.name != nullptr;
    ORVANE_CURL_FUNCTIONS(ORVANE_CURL_RESOLVE)
#undef ORVANE_CURL_RESOLVE
    found.loaded = complete;
    return found;
}

} // namespace

const Api& api()
{
    static const Api loaded = load();
    return loaded;
}

} // namespace orvane::curl
