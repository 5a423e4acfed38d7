#pragma once
// Text helpers shared by the whole client. A "text" is GBK (code page 936) bytes held in a
// std::string, without a zero byte; lengths count bytes, so a Chinese character counts 2.
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// Length in bytes of the character at pos: 2 for a GBK double-byte character (lead byte 0x81-0xFE
// followed by a trail byte 0x40-0xFE other than 0x7F), else 1. Every such pair is a character of
// code page 936; a lead byte without a valid trail byte counts as one (invalid) character.
std::size_t gbkCharLength(std::string_view text, std::size_t pos);

// Splits at every occurrence of sep, never inside a GBK double-byte character. Pieces between
// separators may be empty; a trailing piece is kept only when it is non-empty.
std::vector<std::string> splitText(std::string_view text, std::string_view sep);

// UTF-8 -> GBK exactly as Windows code page 936 converts: each invalid UTF-8 sequence becomes
// U+FFFD, every character GBK lacks becomes one "?" (no best-fit look-alikes; a character beyond
// the BMP is two UTF-16 units and becomes "??"). Stops at the first zero byte.
std::string utf8ToGbk(std::string_view utf8);
// GBK -> UTF-8 exactly as Windows code page 936 converts.
std::string gbkToUtf8(std::string_view gbk);

// GBK <-> UTF-16 (widget boundary, regular expressions). Every GBK character is one UTF-16 unit;
// bytes that form no character become "?". utf16ToGbk converts like utf8ToGbk (one "?" per
// UTF-16 unit GBK lacks). Both stop at the first zero.
std::u16string gbkToUtf16(std::string_view gbk);
std::string utf16ToGbk(std::u16string_view utf16);
// The number of bytes utf16ToGbk(utf16) gives, without building it.
std::size_t gbkLength(std::u16string_view utf16);
// Whether GBK holds every character of the text (up to the first zero), so that converting it
// loses nothing: false for an emoji or a character GBK lacks.
bool gbkHoldsAll(std::u16string_view utf16);

// Which bytes the escapes stand for: the text's own bytes, or its UTF-8 form (converted from GBK
// when encoding, back to GBK after decoding).
enum class UrlBytes { AsIs, Utf8 };
// Whether ASCII letters, digits, "-" and "." stay as they are or are escaped like every other byte.
enum class UrlSafe { EncodeAll, KeepSafe };

// Percent-encodes every byte ("%XX", uppercase), except the safe characters with KeepSafe. With
// Utf8 the GBK text is converted to UTF-8 first.
std::string urlEncode(std::string_view text, UrlSafe safe, UrlBytes bytes);
// "%XX" (either case) becomes that byte; "+" stays "+"; a "%" not followed by two hex digits is
// copied unchanged. With Utf8 the bytes are converted with utf8ToGbk.
std::string urlDecode(std::string_view text, UrlBytes bytes);

enum class HexCase { Lower, Upper };
enum class Md5Length { Full, Middle16 }; // Middle16: characters 9 to 24 of the 32

// MD5 as hex digits.
std::string md5Hex(std::string_view bytes, HexCase hexCase = HexCase::Lower,
                   Md5Length length = Md5Length::Full);
std::string hexEncode(std::string_view bytes);
std::string hexDecode(std::string_view text);

// '[2020年2月1日]' -> '2020-02-01'; input with fewer than three pieces comes back unchanged.
std::string normalizeDateText(std::string_view dateText);
// JavaScript unescape semantics ("%uXXXX", "%XX", "\uXXXX"), result in GBK; line breaks and
// single quotes survive unchanged.
std::string unescapeText(std::string_view text);

// Small text utilities the parsers share. Searches, like splitText, only match at character
// boundaries, so a trail byte never starts a match. An empty search text matches nothing in
// replaceAll/removeAll; contains(text, "") is true.
// findText: byte position of the first match starting at a character boundary at or after from
// (from itself must be a boundary), std::string_view::npos when there is none.
std::size_t findText(std::string_view text, std::string_view what, std::size_t from = 0);
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);
std::string removeAll(std::string_view text, std::string_view what);
bool contains(std::string_view text, std::string_view what);
// Removes ASCII spaces, tabs, CR and LF at both ends.
std::string trim(std::string_view text);
// The text between the first open and the next close after it (as a project id is cut from a
// project choice, or a code from between a rule's markers); empty when there is no such pair.
std::string textBetween(std::string_view text, std::string_view open, std::string_view close);

} // namespace orvane
