// Writes the C++ source of the GBK (code page 936) lookup tables, read from ICU's
// "windows-936-2000" converter at build time. The client then converts by a plain walk over
// constant tables: no converter is opened at run time, so neither ICU's conversion code nor its
// data are loaded into the client for GBK text. Usage: gbk_table_generator OUTPUT.cpp
#include "text/GbkTables.h"

#include <unicode/ucnv.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

namespace {

using namespace orvane::cp936;

// One complete GBK code as one UTF-16 unit; 0 when the converter maps it otherwise or not at all.
char16_t convertCode(UConverter* converter, const char* bytes, int32_t length)
{
    UChar out[4];
    UErrorCode error = U_ZERO_ERROR;
    const int32_t units = ucnv_toUChars(converter, out, 4, bytes, length, &error);
    return U_FAILURE(error) || units != 1 ? 0 : static_cast<char16_t>(out[0]);
}

template <typename Unit>
void writeArray(std::ofstream& out, const char* declaration, const std::vector<Unit>& values)
{
    out << declaration << " = {";
    for (std::size_t n = 0; n < values.size(); ++n) {
        out << (n % 16 == 0 ? "\n   " : "") << ' ' << static_cast<unsigned>(values[n]) << ',';
    }
    out << "\n};\n\n";
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fputs("usage: gbk_table_generator OUTPUT.cpp\n", stderr);
        return 2;
    }
    UErrorCode error = U_ZERO_ERROR;
    const std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(ucnv_open("windows-936-2000", &error),
                                                                       &ucnv_close);
    if (U_FAILURE(error)) {
        std::fprintf(stderr, "ICU has no windows-936-2000 converter: %s\n", u_errorName(error));
        return 1;
    }
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
    if (U_FAILURE(error)) {
        std::fprintf(stderr, "the converter takes no stop callback: %s\n", u_errorName(error));
        return 1;
    }

    std::vector<char16_t> single(256, 0);
    std::vector<char16_t> pairs(kPairCount, 0);
    std::vector<std::uint16_t> fromUnicode(0x10000, 0);
    for (unsigned byte = 1; byte <= 0xFF; ++byte) {
        const char code = static_cast<char>(byte);
        const char16_t unit = convertCode(converter.get(), &code, 1);
        single[byte] = unit;
        if (unit != 0) {
            fromUnicode[unit] = static_cast<std::uint16_t>(byte);
        }
    }
    for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead) {
        for (unsigned trail = kFirstTrail; trail <= kLastTrail; ++trail) {
            if (trail == 0x7F) {
                continue;
            }
            const char code[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            const char16_t unit = convertCode(converter.get(), code, 2);
            pairs[(lead - kFirstLead) * kTrailCount + (trail - kFirstTrail)] = unit;
            if (unit != 0) {
                fromUnicode[unit] = static_cast<std::uint16_t>(lead << 8 | trail);
            }
        }
    }

    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << "// Generated at build time from ICU's windows-936-2000 converter; do not edit.\n"
           "#include \"text/GbkTables.h\"\n\nnamespace orvane::cp936 {\n\n";
    writeArray(out, "const std::array<char16_t, 256> kSingle", single);
    writeArray(out, "const std::array<char16_t, kPairCount> kPairs", pairs);
    writeArray(out, "const std::array<std::uint16_t, 0x10000> kFromUnicode", fromUnicode);
    out << "} // namespace orvane::cp936\n";
    out.close();
    if (!out) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
