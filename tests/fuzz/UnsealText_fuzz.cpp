// unsealText: hex text deciphered with RC4. Input: client key, zero byte, hex text.
#include "FuzzSupport.h"
#include "protocol/PlatformClient.h"
#include "text/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvane;
    const std::vector<std::string_view> parts = fuzz::splitInput(fuzz::asText(data, size), 2);
    const std::string_view key = parts[0];
    const std::string_view hex = parts[1];

    const std::string plain = unsealText(hex, key);
    fuzz::require(plain.size() == (key.empty() ? 0 : hex.size() / 2), "one byte per two hex digits", hex,
                  plain);

    // Sealing is the inverse: the body of a sealed request deciphers to the text that was sealed.
    const std::string sealed = sealText(hex, key);
    fuzz::require(sealed.size() == (key.empty() ? 0 : hex.size() * 2), "two hex digits per byte", hex,
                  sealed);
    fuzz::require(sealed.find_first_not_of("0123456789ABCDEF") == std::string::npos, "sealed text is hex",
                  sealed);
    if (!key.empty())
        fuzz::require(unsealText(sealed, key) == hex, "unsealing undoes sealing", hex, sealed);
    fuzz::require(hexDecode(hexEncode(hex)) == hex, "hex decoding undoes hex encoding", hex);
    return 0;
}
