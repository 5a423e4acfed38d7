#include "areas/Update.h"

#include <httplib.h>
#include <sodium.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <regex>

namespace orvane::sandbox {

namespace {

// Fixed and published on purpose: see the header. Its public key is the client's default.
constexpr std::string_view kDemoSeed = "orvane-sandbox-demo-update-seed!";
static_assert(kDemoSeed.size() == crypto_sign_SEEDBYTES);

std::optional<std::string> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // A read error (a directory, for one) surfaces as an exception from the stream buffer.
    try {
        std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (in.bad()) {
            return std::nullopt;
        }
        return content;
    } catch (const std::ios_base::failure&) {
        return std::nullopt;
    }
}

// The seed from a key file holding 64 hex digits, surrounding white space allowed.
std::optional<std::string> seedFromKeyFile(const std::string& path, std::ostream& errors)
{
    const std::optional<std::string> text = readFile(path);
    if (!text) {
        errors << "update key " << path << ": cannot be read\n";
        return std::nullopt;
    }
    const std::size_t first = text->find_first_not_of(" \t\r\n");
    const std::size_t last = text->find_last_not_of(" \t\r\n");
    const std::string hex =
        first == std::string::npos ? std::string() : text->substr(first, last - first + 1);
    std::string seed(crypto_sign_SEEDBYTES, '\0');
    std::size_t length = 0;
    const char* end = nullptr;
    if (sodium_hex2bin(reinterpret_cast<unsigned char*>(seed.data()), seed.size(), hex.data(), hex.size(),
                       nullptr, &length, &end) != 0 ||
        length != seed.size() || end != hex.data() + hex.size()) {
        errors << "update key " << path << ": expected the seed as " << 2 * crypto_sign_SEEDBYTES
               << " hex digits\n";
        return std::nullopt;
    }
    return seed;
}

std::string routePattern(std::string_view path)
{
    return std::regex_replace(std::string(path), std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
}

} // namespace

std::shared_ptr<UpdateOffer> UpdateOffer::load(const UpdateOptions& options, std::ostream& errors)
{
    if (sodium_init() < 0) {
        errors << "update offer: libsodium cannot be initialised\n";
        return nullptr;
    }
    const std::optional<std::string> seed = options.keyFile.empty()
                                                ? std::optional<std::string>(kDemoSeed)
                                                : seedFromKeyFile(options.keyFile, errors);
    if (!seed) {
        return nullptr;
    }
    std::optional<std::string> file = readFile(options.offerFile);
    if (!file) {
        errors << "offered update " << options.offerFile << ": cannot be read\n";
        return nullptr;
    }

    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    crypto_sign_seed_keypair(publicKey, secretKey, reinterpret_cast<const unsigned char*>(seed->data()));

    auto offer = std::make_shared<UpdateOffer>();
    offer->version_ = options.version;
    offer->file_ = std::move(*file);
    offer->signature_.assign(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(offer->signature_.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(offer->file_.data()), offer->file_.size(),
                         secretKey);
    sodium_memzero(secretKey, sizeof secretKey);

    char hex[2 * crypto_sign_PUBLICKEYBYTES + 1];
    sodium_bin2hex(hex, sizeof hex, publicKey, sizeof publicKey);
    offer->publicKeyHex_ = hex;
    return offer;
}

std::string UpdateOffer::address(std::string_view origin) const
{
    return std::string(origin) + std::string(kUpdatePath);
}

void registerUpdateRoutes(httplib::Server& server, const std::shared_ptr<UpdateOffer>& offer)
{
    server.Get(routePattern(kUpdatePath), [offer](const httplib::Request&, httplib::Response& response) {
        response.set_content(offer->file(), "application/octet-stream");
    });
    server.Get(routePattern(std::string(kUpdatePath) + ".sig"),
               [offer](const httplib::Request&, httplib::Response& response) {
                   response.set_content(offer->signature(), "application/octet-stream");
                   offer->withdraw();
               });
}

} // namespace orvane::sandbox
