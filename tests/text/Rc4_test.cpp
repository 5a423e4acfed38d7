#include "text/Rc4.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

std::string bytesOf(std::initializer_list<int> values)
{
    std::string bytes;
    for (int value : values) {
        bytes.push_back(static_cast<char>(value));
    }
    return bytes;
}

std::string hexOf(std::string_view bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 0x0f];
    }
    return hex;
}

struct KeystreamVector {
    std::string key;
    std::size_t offset;
    const char* keystream; // 16 bytes at offset, hex
};

// RFC 6229, "Test Vectors for the Stream Cipher RC4", keys 0x0102...
TEST(Rc4, MatchesRfc6229Keystreams)
{
    const std::string key40 = bytesOf({1, 2, 3, 4, 5});
    const std::string key64 = bytesOf({1, 2, 3, 4, 5, 6, 7, 8});
    const std::string key128 = bytesOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    const KeystreamVector vectors[] = {
        {key40, 0, "b2396305f03dc027ccc3524a0a1118a8"},    {key40, 16, "6982944f18fc82d589c403a47a0d0919"},
        {key40, 240, "28cb1132c96ce286421dcaadb8b69eae"},  {key40, 256, "1cfcf62b03eddb641d77dfcf7f8d8c93"},
        {key40, 4080, "068326a2118416d21f9d04b2cd1ca050"}, {key40, 4096, "ff25b58995996707e51fbdf08b34d875"},
        {key64, 0, "97ab8a1bf0afb96132f2f67258da15a8"},    {key64, 4096, "3fb46e2c8f0f068edce8cdcd7dfc5862"},
        {key128, 0, "9ac7cc9a609d1ef7b2932899cde41b97"},   {key128, 4080, "ff38265c1642c1abe8d3c2fe5e572bf8"},
    };
    for (const KeystreamVector& vector : vectors) {
        // Enciphering zero bytes yields the keystream itself.
        const std::string keystream = rc4(std::string(vector.offset + 16, '\0'), vector.key);
        EXPECT_EQ(hexOf(keystream.substr(vector.offset)), vector.keystream)
            << "key length " << vector.key.size() << ", offset " << vector.offset;
    }
}

TEST(Rc4, MatchesClassicTextVectors)
{
    EXPECT_EQ(hexOf(rc4("Plaintext", "Key")), "bbf316e8d940af0ad3");
    EXPECT_EQ(hexOf(rc4("pedia", "Wiki")), "1021bf0420");
    EXPECT_EQ(hexOf(rc4("Attack at dawn", "Secret")), "45a01f645fc35b383552544b9bf5");
}

TEST(Rc4, StreamsAcrossCallsAndInvertsItself)
{
    const std::string plain = "t=vipinfo&type=list&zh=\xD6\xD0\xCE\xC4";
    const std::string whole = rc4(plain, "582716");

    Rc4 cipher("582716");
    std::string pieces = cipher.apply(plain.substr(0, 5));
    pieces += cipher.apply(plain.substr(5));
    EXPECT_EQ(pieces, whole);
    EXPECT_NE(whole, plain);
    EXPECT_EQ(rc4(whole, "582716"), plain);
}

TEST(Rc4, WithoutKeyProducesNothing)
{
    EXPECT_EQ(rc4("secret text", ""), "");
    EXPECT_EQ(rc4("", "Key"), "");
}

} // namespace
} // namespace orvane
