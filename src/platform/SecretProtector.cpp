#include "platform/SecretProtector.h"

#include "platform/RunDirectory.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace orvane {

namespace {

// Marks the protected form; the version digit leaves room for another scheme later.
constexpr std::string_view kPrefix = "sodium1:";
constexpr int kBase64Variant = sodium_base64_VARIANT_ORIGINAL;

using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

bool readAll(int fd, unsigned char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t got = read(fd, data, size);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        data += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool writeAll(int fd, const unsigned char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t put = write(fd, data, size);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return false;
        }
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

std::optional<Key> readKeyFile(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    Key key{};
    struct stat info {};
    const bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                    info.st_size == static_cast<off_t>(key.size()) && readAll(fd, key.data(), key.size());
    ::close(fd);
    if (!ok) {
        sodium_memzero(key.data(), key.size());
        return std::nullopt;
    }
    return key;
}

// Writes a fresh key to a private temporary file and links it to its name, so that the key file
// appears complete or not at all; when another process got there first its key is kept.
bool createKeyFile(const std::filesystem::path& path)
{
    std::error_code error;
    if (std::filesystem::create_directories(path.parent_path(), error)) {
        std::filesystem::permissions(path.parent_path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, error);
    }
    std::string temporary = path.string() + ".new-XXXXXX";
    const int fd = mkstemp(temporary.data()); // mode 0600
    if (fd < 0) {
        return false;
    }
    Key key{};
    crypto_secretbox_keygen(key.data());
    const bool written = writeAll(fd, key.data(), key.size()) && fsync(fd) == 0;
    sodium_memzero(key.data(), key.size());
    ::close(fd);
    const bool linked = written && (link(temporary.c_str(), path.c_str()) == 0 || errno == EEXIST);
    unlink(temporary.c_str());
    return linked;
}

class SodiumSecretProtector final : public SecretProtector {
public:
    explicit SodiumSecretProtector(std::filesystem::path keyFile) : keyFile_(std::move(keyFile)) {}
    ~SodiumSecretProtector() override
    {
        if (key_) {
            sodium_memzero(key_->data(), key_->size());
        }
    }
    SodiumSecretProtector(const SodiumSecretProtector&) = delete;
    SodiumSecretProtector& operator=(const SodiumSecretProtector&) = delete;

    std::string protect(std::string_view plain) override
    {
        failure_.clear();
        if (plain.empty()) {
            return {};
        }
        if (!loadKey(true)) {
            failure_ = keyFile_.string() + ": " + std::strerror(errno == 0 ? EIO : errno);
            return {};
        }
        std::string sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
        auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
        randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
        crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                              reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), nonce,
                              key_->data());
        std::string encoded(sodium_base64_encoded_len(sealed.size(), kBase64Variant), '\0');
        sodium_bin2base64(encoded.data(), encoded.size(), nonce, sealed.size(), kBase64Variant);
        encoded.resize(encoded.size() - 1); // the terminating zero
        return std::string(kPrefix) + encoded;
    }

    std::optional<std::string> unprotect(std::string_view stored) override
    {
        if (!stored.starts_with(kPrefix)) {
            return std::string(stored);
        }
        if (!loadKey(false)) {
            return std::nullopt;
        }
        const std::string_view encoded = stored.substr(kPrefix.size());
        std::string sealed(encoded.size(), '\0');
        std::size_t sealedSize = 0;
        const char* end = nullptr;
        auto* bytes = reinterpret_cast<unsigned char*>(sealed.data());
        if (sodium_base642bin(bytes, sealed.size(), encoded.data(), encoded.size(), nullptr, &sealedSize,
                              &end, kBase64Variant) != 0 ||
            end != encoded.data() + encoded.size() ||
            sealedSize < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
            return std::nullopt;
        }
        const std::size_t cipherSize = sealedSize - crypto_secretbox_NONCEBYTES;
        std::string plain(cipherSize - crypto_secretbox_MACBYTES, '\0');
        if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                       bytes + crypto_secretbox_NONCEBYTES, cipherSize, bytes,
                                       key_->data()) != 0) {
            return std::nullopt;
        }
        return plain;
    }

    std::string failure() const override { return failure_; }

private:
    // Opening needs the existing key; only protecting creates one.
    bool loadKey(bool createIfMissing)
    {
        if (key_) {
            return true;
        }
        errno = 0;
        if (sodium_init() < 0) {
            return false;
        }
        key_ = readKeyFile(keyFile_);
        if (!key_ && createIfMissing && createKeyFile(keyFile_)) {
            key_ = readKeyFile(keyFile_);
        }
        return key_.has_value();
    }

    std::filesystem::path keyFile_;
    std::optional<Key> key_;
    std::string failure_;
};

} // namespace

std::shared_ptr<SecretProtector> makeUserSecretProtector(std::string keyFilePath)
{
    if (keyFilePath.empty()) {
        keyFilePath =
            (std::filesystem::path(userDirectory("XDG_CONFIG_HOME", ".config")) / "secret.key").string();
    }
    return std::make_shared<SodiumSecretProtector>(std::move(keyFilePath));
}

} // namespace orvane
