#pragma once
// The newer client the sandbox can offer: a file named on the command line, served under
// "/update/" together with its detached Ed25519 signature at the same address + ".sig". The
// sandbox signs the file itself when it starts.
//
// Without --update-key it signs with a fixed demo seed, the one whose public key is the client's
// built-in default (ORVANE_UPDATE_PUBLIC_KEY). That key pair is public knowledge and fit only for
// a client pointed at this local sandbox; a real server signs with a secret key of its own and the
// client is built with the matching public key. The secret key never goes into the client.
// A key file of one's own: head -c 32 /dev/urandom | od -An -tx1 -v | tr -d ' \n' > update.key
#include <atomic>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace httplib {
class Server;
}

namespace orvane::sandbox {

struct UpdateOptions {
    std::string offerFile;      // --offer-update FILE: the file offered as the newer client; empty: none
    std::string version = "v2"; // --client-version V: the version the configuration names
    std::string keyFile;        // --update-key FILE: the Ed25519 seed as 64 hex digits; empty: demo seed
};

// The URL path the offered file is served at; its signature is at this path + ".sig".
inline constexpr std::string_view kUpdatePath = "/update/Orvane用户端.exe";

class UpdateOffer {
public:
    // Reads and signs the offered file. nullptr, with the reason written to errors, when the file or
    // the key file cannot be used.
    static std::shared_ptr<UpdateOffer> load(const UpdateOptions& options, std::ostream& errors);

    // The offer stands until its signature has been fetched once - the last step of an update - so
    // that the restarted client is not offered the same file again.
    bool standing() const { return standing_.load(); }
    const std::string& version() const { return version_; }
    // The address the configuration names: origin ("http://127.0.0.1:port") + kUpdatePath.
    std::string address(std::string_view origin) const;
    // The public key of the signing key, 64 hex digits, for ORVANE_UPDATE_PUBLIC_KEY.
    const std::string& publicKeyHex() const { return publicKeyHex_; }

    const std::string& file() const { return file_; }
    const std::string& signature() const { return signature_; }
    void withdraw() { standing_.store(false); }

private:
    std::string version_;
    std::string file_;
    std::string signature_;
    std::string publicKeyHex_;
    std::atomic<bool> standing_{true};
};

// Serves GET kUpdatePath (the file) and kUpdatePath + ".sig" (64 raw signature bytes).
void registerUpdateRoutes(httplib::Server& server, const std::shared_ptr<UpdateOffer>& offer);

} // namespace orvane::sandbox
