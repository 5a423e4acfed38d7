#pragma once
// An SMS (GBK) as a row of characters, for reading a number's surroundings. ASCII letters are
// compared in lower case; the words looked for are GBK and lower case.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

class SmsText {
public:
    explicit SmsText(std::string_view gbk);

    std::size_t size() const { return starts_.size() - 1; } // in characters
    std::string_view at(std::size_t i) const;               // character i, ASCII letters lowered
    bool isDigit(std::size_t i) const;                      // ASCII 0-9; false outside the text
    bool isLetter(std::size_t i) const;                     // ASCII a-z, A-Z; false outside the text
    bool isOneOf(std::size_t i, const std::vector<std::string>& characters) const;
    // The characters [first, last) as written.
    std::string slice(std::size_t first, std::size_t last) const;

    // Whether a word of the list ends right before character end / begins at character begin.
    bool wordEndsAt(std::size_t end, const std::vector<std::string>& words) const;
    bool wordBeginsAt(std::size_t begin, const std::vector<std::string>& words) const;
    // The length in characters of the word of the list that begins at begin; 0 when none does.
    std::size_t wordLengthAt(std::size_t begin, const std::vector<std::string>& words) const;

private:
    bool isBoundary(std::size_t byte) const;
    std::size_t indexOfByte(std::size_t byte) const;

    std::string_view text_;
    std::string lowered_;
    std::vector<std::size_t> starts_; // byte offset of each character, then the text's size
};

// The GBK forms of UTF-8 words separated by spaces, ASCII letters lowered.
std::vector<std::string> gbkWordList(std::string_view utf8Words);

} // namespace orvane
