#pragma once
// libcurl plumbing shared by the transports. One process-wide runtime keeps a locked share with
// the DNS and TLS-session caches, and a pool of idle easy handles: a handle carries its live
// connections from one call to the next, so a polling loop does not pay a TCP or TLS handshake
// per request. A handle serves one call at a time; connections are not handed between threads
// through a shared connection cache, which libcurl does not make thread-safe. Cookies are never
// kept: no handle ever has libcurl's cookie engine switched on.
#include <curl/curl.h>

#include <string>

namespace orvane::curl {

// An easy handle lent to one call; back to the pool (with its connections) when the loan ends.
class HandleLoan {
public:
    HandleLoan();
    ~HandleLoan();
    HandleLoan(const HandleLoan&) = delete;
    HandleLoan& operator=(const HandleLoan&) = delete;

    CURL* get() const { return handle_; }
    // Puts every option back to libcurl's default (connections and caches stay) and attaches
    // the shared caches.
    bool reset();

private:
    CURL* handle_ = nullptr;
    bool pooled_ = false;
};

// The CA bundle set with setTransportSettings; empty for the system's.
std::string caFile();

// Benchmarks only: with reuse off, every call opens a handle of its own, shares no cache and
// closes its connection at the end.
void setConnectionReuse(bool enabled);

} // namespace orvane::curl
