#pragma once
// Protects the remembered password at rest. The settings file keeps the protected form as a
// fixed prefix followed by Base64; a value without the prefix is taken as the plain password.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

class SecretProtector {
public:
    virtual ~SecretProtector() = default;
    // GBK text -> stored form (prefix + Base64). Empty input gives empty output.
    virtual std::string protect(std::string_view plain) = 0;
    // Stored form -> GBK text. A value without the prefix comes back unchanged; a value with the
    // prefix that cannot be opened (other user, lost key) gives nullopt.
    virtual std::optional<std::string> unprotect(std::string_view stored) = 0;
    // Why the last protect() of a non-empty text gave nothing (file-system text, e.g. the key
    // file's name and the system's reason); empty when it worked.
    virtual std::string failure() const { return {}; }
};

// libsodium secretbox with a per-user key file (created on first use, mode 0600) outside the
// settings file: $XDG_CONFIG_HOME/orvane/secret.key, else ~/.config/orvane/secret.key.
std::shared_ptr<SecretProtector> makeUserSecretProtector(std::string keyFilePath = {});

} // namespace orvane
