#pragma once
// Authenticity of a downloaded client: a detached Ed25519 signature (64 raw bytes) over the whole
// file, made with the secret key that belongs to the public key the client is built with.
#include <filesystem>
#include <string_view>

namespace orvane {

// publicKeyHex: 64 hex digits. False for a malformed key or signature, an unreadable file, or a
// signature that does not match.
bool verifyFileSignature(const std::filesystem::path& file, std::string_view signature,
                         std::string_view publicKeyHex);

} // namespace orvane
