#include "text/RegexSyntax.h"

namespace orvane {
namespace {

constexpr std::u16string_view kDigit = u"[0-9]";
constexpr std::u16string_view kNonDigit = u"[^0-9]";
constexpr std::u16string_view kWordSet = u"[A-Za-z0-9_]";
constexpr std::u16string_view kNonWordSet = u"[^A-Za-z0-9_]";
constexpr std::u16string_view kSpace = u"[ \\f\\n\\r\\t\\x{B}]";
constexpr std::u16string_view kNonSpace = u"[^ \\f\\n\\r\\t\\x{B}]";
// Outside a class case folding is switched off for word characters: ICU would add U+017F and
// U+212A (the long s and the Kelvin sign) to [A-Za-z] under case-insensitive matching.
constexpr std::u16string_view kWord = u"(?-i:[A-Za-z0-9_])";
constexpr std::u16string_view kNonWord = u"(?-i:[^A-Za-z0-9_])";
constexpr std::u16string_view kBoundary =
    u"(?-i:(?<=[A-Za-z0-9_])(?![A-Za-z0-9_])|(?<![A-Za-z0-9_])(?=[A-Za-z0-9_]))";
constexpr std::u16string_view kNonBoundary =
    u"(?-i:(?<=[A-Za-z0-9_])(?=[A-Za-z0-9_])|(?<![A-Za-z0-9_])(?![A-Za-z0-9_]))";
constexpr std::u16string_view kAnyButLineEnd = u"[^\\n\\r\\x{2028}\\x{2029}]";
constexpr std::u16string_view kLineStart = u"(?:\\A|(?<=[\\n\\r\\x{2028}\\x{2029}]))";
constexpr std::u16string_view kLineEnd = u"(?=[\\n\\r\\x{2028}\\x{2029}]|\\z)";
constexpr std::u16string_view kNothing = u"(?!)";
constexpr std::u16string_view kAnything = u"[\\x{0}-\\x{10FFFF}]";

bool isAsciiLetter(char32_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isAsciiDigit(char32_t c)
{
    return c >= '0' && c <= '9';
}

bool isHex(char32_t c)
{
    return isAsciiDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// What the shorthand escapes \d \D \w \W \s \S (and outside a class \b \B) stand for; empty for
// any other letter.
std::u16string_view regexShorthand(char32_t c, bool inClass)
{
    switch (c) {
    case 'd':
        return kDigit;
    case 'D':
        return kNonDigit;
    case 'w':
        return inClass ? kWordSet : kWord;
    case 'W':
        return inClass ? kNonWordSet : kNonWord;
    case 's':
        return kSpace;
    case 'S':
        return kNonSpace;
    case 'b':
        return inClass ? std::u16string_view() : kBoundary;
    case 'B':
        return inClass ? std::u16string_view() : kNonBoundary;
    default:
        return {};
    }
}

class Translator {
public:
    Translator(std::u16string_view pattern, bool multiline) : in_(pattern), multiline_(multiline) {}

    std::u16string run()
    {
        while (pos_ < in_.size()) {
            if (inClass_) {
                classCharacter();
            } else {
                plainCharacter();
            }
        }
        return out_;
    }

private:
    char16_t peek(std::size_t ahead = 0) const { return pos_ + ahead < in_.size() ? in_[pos_ + ahead] : 0; }

    bool hexFollows(std::size_t count) const
    {
        for (std::size_t i = 0; i < count; ++i) {
            if (!isHex(peek(i))) {
                return false;
            }
        }
        return count > 0;
    }

    // Takes the next whole character (a surrogate pair counts as one).
    char32_t take()
    {
        const char16_t u = in_[pos_++];
        if (u >= 0xD800 && u <= 0xDBFF && pos_ < in_.size() && in_[pos_] >= 0xDC00 && in_[pos_] <= 0xDFFF) {
            return 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (in_[pos_++] - 0xDC00);
        }
        return u;
    }

    void literal(char32_t c)
    {
        static constexpr char16_t digits[] = u"0123456789ABCDEF";
        std::u16string hex;
        for (char32_t v = c; hex.empty() || v != 0; v >>= 4) {
            hex.insert(hex.begin(), digits[v & 0xF]);
        }
        out_ += u"\\x{";
        out_ += hex;
        out_ += u'}';
    }

    // \xhh and \uhhhh; without their digits the letter stands for itself.
    void hexEscape(char32_t letter)
    {
        const std::size_t count = letter == 'x' ? 2 : 4;
        if (!hexFollows(count)) {
            out_ += static_cast<char16_t>(letter);
            return;
        }
        char32_t value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const char16_t d = in_[pos_++];
            value = value * 16 + (isAsciiDigit(d) ? d - u'0' : (d | 0x20) - u'a' + 10);
        }
        literal(value);
    }

    // Escapes that mean the same inside and outside a class; false when c is not one of them.
    bool commonEscape(char32_t c)
    {
        switch (c) {
        case 'n':
        case 'r':
        case 't':
        case 'f':
            out_ += u'\\';
            out_ += static_cast<char16_t>(c);
            return true;
        case 'v':
            literal(0x0B);
            return true;
        case 'x':
        case 'u':
            hexEscape(c);
            return true;
        case 'c':
            if (isAsciiLetter(peek())) {
                literal(take() % 32);
            } else {
                literal('\\');
                out_ += u'c';
            }
            return true;
        default:
            return false;
        }
    }

    void plainEscape()
    {
        if (pos_ >= in_.size()) {
            out_ += u'\\'; // a pattern ending in a lone backslash is invalid
            return;
        }
        const char32_t c = take();
        if (const std::u16string_view set = regexShorthand(c, false); !set.empty()) {
            out_ += set;
            return;
        }
        if (c == '0') {
            literal(0);
            return;
        }
        if (commonEscape(c)) {
            return;
        }
        if (c >= '1' && c <= '9') {
            out_ += u'\\'; // back reference
            out_ += static_cast<char16_t>(c);
        } else if (isAsciiLetter(c)) {
            out_ += static_cast<char16_t>(c);
        } else {
            literal(c);
        }
    }

    void classEscape()
    {
        if (pos_ >= in_.size()) {
            out_ += u'\\';
            return;
        }
        const char32_t c = take();
        if (const std::u16string_view set = regexShorthand(c, true); !set.empty()) {
            out_ += set;
            return;
        }
        if (c == 'b') {
            literal(0x08); // a backspace inside a class
            return;
        }
        if (commonEscape(c)) {
            return;
        }
        if (c >= '0' && c <= '7') { // an octal escape of up to three digits, at most 0377
            char32_t value = c - '0';
            for (int i = 0; i < 2 && peek() >= u'0' && peek() <= u'7' && value * 8 + (peek() - u'0') <= 0xFF;
                 ++i) {
                value = value * 8 + (in_[pos_++] - u'0');
            }
            literal(value);
        } else if (isAsciiLetter(c) || isAsciiDigit(c)) {
            out_ += static_cast<char16_t>(c);
        } else {
            literal(c);
        }
    }

    // "{n}", "{n,}" or "{n,m}" at the current position (which holds "{").
    std::size_t quantifierLength() const
    {
        std::size_t i = 1;
        const auto digits = [&] {
            const std::size_t start = i;
            while (isAsciiDigit(peek(i))) {
                ++i;
            }
            return i > start;
        };
        if (!digits()) {
            return 0;
        }
        if (peek(i) == u',') {
            ++i;
            digits();
        }
        return peek(i) == u'}' ? i + 1 : 0;
    }

    void openClass()
    {
        ++pos_;
        if (peek() == u']') {
            out_ += kNothing;
            ++pos_;
        } else if (peek() == u'^' && peek(1) == u']') {
            out_ += kAnything;
            pos_ += 2;
        } else {
            out_ += u'[';
            if (peek() == u'^') {
                out_ += u'^';
                ++pos_;
            }
            inClass_ = true;
        }
    }

    void plainCharacter()
    {
        const char16_t c = peek();
        switch (c) {
        case u'\\':
            ++pos_;
            plainEscape();
            return;
        case u'[':
            openClass();
            return;
        case u'.':
            ++pos_;
            out_ += kAnyButLineEnd;
            return;
        case u'^':
            ++pos_;
            out_ += multiline_ ? kLineStart : u"\\A";
            return;
        case u'$':
            ++pos_;
            out_ += multiline_ ? kLineEnd : u"\\z";
            return;
        case u'{':
            if (const std::size_t length = quantifierLength(); length > 0) {
                out_ += in_.substr(pos_, length);
                pos_ += length;
                return;
            }
            [[fallthrough]];
        case u'}':
        case u']':
            ++pos_;
            out_ += u'\\';
            out_ += c;
            return;
        default:
            out_ += c;
            ++pos_;
            return;
        }
    }

    void classCharacter()
    {
        const char16_t c = in_[pos_++];
        if (c == u']') {
            out_ += c;
            inClass_ = false;
        } else if (c == u'\\') {
            classEscape();
        } else if (c < 0x80 && c != u'-' && !isAsciiLetter(c) && !isAsciiDigit(c) && c > u' ') {
            out_ += u'\\'; // ICU gives "[", "&", "^", "$", "{", "}" and others a meaning in classes
            out_ += c;
        } else {
            out_ += c;
        }
    }

    std::u16string_view in_;
    bool multiline_;
    std::size_t pos_ = 0;
    bool inClass_ = false;
    std::u16string out_;
};

} // namespace

std::u16string translateRegexPattern(std::u16string_view pattern, bool multiline)
{
    return Translator(pattern, multiline).run();
}

} // namespace orvane
