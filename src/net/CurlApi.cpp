#include "net/CurlApi.h"

#include <dlfcn.h>

namespace orvane::curl {
namespace {

// The library's run-time name (its soname), as the dynamic linker would have looked it up.
constexpr const char* kLibrary = "libcurl.so.4";

Api load()
{
    Api found;
    // Never closed: handles, the share and the global state live until the process ends.
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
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
