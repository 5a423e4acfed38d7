#pragma once
// libcurl, loaded on the first transfer rather than with the program: as Debian builds it, libcurl
// brings some 25 libraries (GnuTLS, Kerberos, LDAP, ...) whose loading would otherwise delay the
// first window. Transfers run in workers, so the GUI thread never waits for the loading.
#include <curl/curl.h>

namespace orvane::curl {

// The functions the transports call (curl_<name>).
// clang-format off
#define ORVANE_CURL_FUNCTIONS(X)                                                                  \
    X(global_init)                                                                                \
    X(easy_init) X(easy_cleanup) X(easy_reset) X(easy_setopt) X(easy_getinfo)                     \
    X(multi_init) X(multi_cleanup) X(multi_add_handle) X(multi_remove_handle) X(multi_perform)    \
    X(multi_poll) X(multi_wakeup) X(multi_info_read)                                              \
    X(share_init) X(share_setopt)                                                                 \
    X(slist_append) X(slist_free_all)                                                             \
    X(url) X(url_set) X(url_get) X(url_cleanup) X(free)
// clang-format on

struct Api {
// NOLINTNEXTLINE(bugprone-macro-parentheses): the argument names a member.
#define ORVANE_CURL_POINTER(name) decltype(&::curl_##name) name = nullptr;
    ORVANE_CURL_FUNCTIONS(ORVANE_CURL_POINTER)
#undef ORVANE_CURL_POINTER
    // False when libcurl or one of its functions was not found: every transfer then fails as a
    // transport failure, and none of the pointers may be called.
    bool loaded = false;
};

// Loads libcurl on the first call (thread-safe); later calls return the same functions.
const Api& api();

} // namespace orvane::curl
