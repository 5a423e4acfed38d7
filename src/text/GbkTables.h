#pragma once
// The GBK (code page 936) lookup tables, generated at build time from ICU's windows-936-2000
// converter (text/generator/GbkTableGenerator.cpp). Read-only data: only the pages of the
// characters a text uses are ever read in.
#include <array>
#include <cstddef>
#include <cstdint>

namespace orvane::cp936 {

inline constexpr unsigned kFirstLead = 0x81;
inline constexpr unsigned kLastLead = 0xFE;
inline constexpr unsigned kFirstTrail = 0x40;
inline constexpr unsigned kLastTrail = 0xFE;
inline constexpr unsigned kTrailCount = kLastTrail - kFirstTrail + 1;
inline constexpr std::size_t kPairCount = (kLastLead - kFirstLead + 1) * kTrailCount;

// Single-byte codes to UTF-16; 0 where the byte is a lead byte or unmapped.
extern const std::array<char16_t, 256> kSingle;
// Double-byte codes to UTF-16, at (lead - kFirstLead) * kTrailCount + (trail - kFirstTrail);
// 0 = unmapped.
extern const std::array<char16_t, kPairCount> kPairs;
// BMP units to GBK codes (<= 0xFF: a single byte); 0 = GBK lacks the character.
extern const std::array<std::uint16_t, 0x10000> kFromUnicode;

} // namespace orvane::cp936
