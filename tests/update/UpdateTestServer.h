#pragma once
// A loopback server that offers a client update: the file at "/dl/Orvane用户端.exe" and its
// detached signature at the same address + ".sig", made with a key pair of the test's own. Shared
// by the core tests and the window test of the update.
#include "support/RecordingServer.h"

#include <sodium.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>

namespace orvane::test {

// A fresh Ed25519 key pair of the test's own, signing as the update server does.
class SigningKey {
public:
    SigningKey()
    {
        if (sodium_init() < 0) {
            throw std::runtime_error("libsodium cannot be initialised");
        }
        crypto_sign_keypair(publicKey_, secretKey_);
    }

    // The detached signature of content, 64 raw bytes.
    std::string sign(const std::string& content) const
    {
        std::string signature(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(content.data()), content.size(),
                             secretKey_);
        return signature;
    }
    std::string publicKeyHex() const
    {
        char hex[2 * crypto_sign_PUBLICKEYBYTES + 1];
        sodium_bin2hex(hex, sizeof hex, publicKey_, sizeof publicKey_);
        return hex;
    }

private:
    unsigned char publicKey_[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey_[crypto_sign_SECRETKEYBYTES];
};

class UpdateTestServer {
public:
    // The path as the configuration names it (UTF-8) and as the client requests it.
    static constexpr const char* kNamedPath = "/dl/Orvane用户端.exe";
    static constexpr const char* kFileTarget = "/dl/Orvane%E7%94%A8%E6%88%B7%E7%AB%AF.exe";
    static constexpr const char* kSignatureTarget = "/dl/Orvane%E7%94%A8%E6%88%B7%E7%AB%AF.exe.sig";

    explicit UpdateTestServer(support::Security security = support::Security::Plain)
        : server_([this](const support::RecordedRequest& request) { return reply(request.target()); },
                  security)
    {
    }

    // Offers content, signed correctly unless a signature is given.
    void offer(const std::string& content) { offer(content, sign(content)); }
    void offer(const std::string& content, const std::string& signature)
    {
        std::lock_guard lock(mutex_);
        files_[kFileTarget] = content;
        files_[kSignatureTarget] = signature;
    }
    // The signature request is taken and never answered.
    void stallSignature()
    {
        std::lock_guard lock(mutex_);
        stallSignature_ = true;
    }
    void removeSignature()
    {
        std::lock_guard lock(mutex_);
        files_.erase(kSignatureTarget);
    }

    std::string sign(const std::string& content) const { return key_.sign(content); }
    std::string publicKeyHex() const { return key_.publicKeyHex(); }
    // The update address as the configuration names it, UTF-8.
    std::string address() const { return server_.url(kNamedPath); }
    // The address the client downloads from, its file name percent-encoded.
    std::string fileUrl() const { return server_.url(kFileTarget); }
    // How many requests asked for target; with an empty target, all requests.
    long hits(const std::string& target = {}) const
    {
        const std::vector<support::RecordedRequest> requests = server_.requests();
        return std::count_if(requests.begin(), requests.end(), [&](const support::RecordedRequest& request) {
            return target.empty() || request.target() == target;
        });
    }

private:
    support::Reply reply(const std::string& target)
    {
        std::lock_guard lock(mutex_);
        if (stallSignature_ && target == kSignatureTarget) {
            return support::Reply{"", support::Ending::Stall};
        }
        const auto found = files_.find(target);
        if (found == files_.end()) {
            return support::Reply::answer(404, "Not Found", "");
        }
        return support::Reply::ok(found->second, {"Content-Type: application/octet-stream"});
    }

    SigningKey key_;
    std::mutex mutex_;
    std::map<std::string, std::string> files_;
    bool stallSignature_ = false;
    support::RecordingServer server_; // last: stops before the files it serves go
};

} // namespace orvane::test
