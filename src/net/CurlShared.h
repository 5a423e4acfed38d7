#pragma once
// libcurl plumbing shared by the transports. One process-wide runtime keeps a locked share with
// the DNS and TLS-session caches, and a pool of idle transfer handles. Each pooled handle owns
// a connection cache, so its live connections serve the next call that borrows it and a polling
// loop does not pay a TCP or TLS handshake per request. A handle serves one call at a time;
// connections are not handed between threads through libcurl's shared connection cache, which
// libcurl does not make thread-safe. Cookies are never kept: libcurl's cookie engine stays off.
#include <curl/curl.h>

#include <string>

namespace orvane::curl {

// A transfer handle (an easy handle driven by a multi handle that holds its connections) lent to
// one call; back to the pool, connections and all, when the loan ends.
class HandleLoan {
public:
    HandleLoan();
    ~HandleLoan();
    HandleLoan(const HandleLoan&) = delete;
    HandleLoan& operator=(const HandleLoan&) = delete;

    bool valid() const { return easy_ != nullptr && multi_ != nullptr; }
    CURL* easy() const { return easy_; }
    CURLM* multi() const { return multi_; }
    // Puts every option of the easy handle back to libcurl's default (connections and caches
    // stay) and attaches the shared caches.
    bool reset();

private:
    CURL* easy_ = nullptr;
    CURLM* multi_ = nullptr;
    bool pooled_ = false;
};

// Closes the idle handles of the pool, and their connections; nothing when no transfer ran yet.
void dropIdleHandles();

} // namespace orvane::curl
