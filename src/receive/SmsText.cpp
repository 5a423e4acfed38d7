#include "receive/SmsText.h"

#include "text/Text.h"

#include <algorithm>

namespace orvane {

namespace {

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

SmsText::SmsText(std::string_view gbk) : text_(gbk), lowered_(gbk)
{
    for (std::size_t pos = 0; pos < gbk.size(); pos += gbkCharLength(gbk, pos)) {
        starts_.push_back(pos);
        if (gbkCharLength(gbk, pos) == 1) {
            // Only single-byte characters: a trail byte may look like an ASCII letter.
            lowered_[pos] = lowerAscii(gbk[pos]);
        }
    }
    starts_.push_back(gbk.size());
}

std::string_view SmsText::at(std::size_t i) const
{
    if (i >= size()) {
        return {};
    }
    return std::string_view(lowered_).substr(starts_[i], starts_[i + 1] - starts_[i]);
}

bool SmsText::isDigit(std::size_t i) const
{
    const std::string_view c = at(i);
    return c.size() == 1 && c[0] >= '0' && c[0] <= '9';
}

bool SmsText::isLetter(std::size_t i) const
{
    const std::string_view c = at(i);
    return c.size() == 1 && c[0] >= 'a' && c[0] <= 'z';
}

bool SmsText::isOneOf(std::size_t i, const std::vector<std::string>& characters) const
{
    const std::string_view c = at(i);
    return !c.empty() && std::find(characters.begin(), characters.end(), c) != characters.end();
}

std::string SmsText::slice(std::size_t first, std::size_t last) const
{
    return std::string(text_.substr(starts_[first], starts_[last] - starts_[first]));
}

bool SmsText::isBoundary(std::size_t byte) const
{
    return std::binary_search(starts_.begin(), starts_.end(), byte);
}

std::size_t SmsText::indexOfByte(std::size_t byte) const
{
    return static_cast<std::size_t>(std::lower_bound(starts_.begin(), starts_.end(), byte) - starts_.begin());
}

bool SmsText::wordEndsAt(std::size_t end, const std::vector<std::string>& words) const
{
    if (end > size()) {
        return false;
    }
    const std::size_t endByte = starts_[end];
    return std::any_of(words.begin(), words.end(), [&](const std::string& word) {
        // The bytes first: most words differ in their first byte, and the boundary costs a search.
        return !word.empty() && word.size() <= endByte && lowered_[endByte - word.size()] == word.front() &&
               lowered_.compare(endByte - word.size(), word.size(), word) == 0 &&
               isBoundary(endByte - word.size());
    });
}

bool SmsText::wordBeginsAt(std::size_t begin, const std::vector<std::string>& words) const
{
    return wordLengthAt(begin, words) > 0;
}

std::size_t SmsText::wordLengthAt(std::size_t begin, const std::vector<std::string>& words) const
{
    if (begin >= size()) {
        return 0;
    }
    const std::size_t beginByte = starts_[begin];
    for (const std::string& word : words) {
        const std::size_t endByte = beginByte + word.size();
        if (!word.empty() && endByte <= lowered_.size() && lowered_[beginByte] == word.front() &&
            lowered_.compare(beginByte, word.size(), word) == 0 && isBoundary(endByte)) {
            return indexOfByte(endByte) - begin;
        }
    }
    return 0;
}

std::vector<std::string> gbkWordList(std::string_view utf8Words)
{
    std::vector<std::string> words;
    for (const std::string& word : splitText(utf8ToGbk(utf8Words), " ")) {
        if (word.empty()) {
            continue;
        }
        const SmsText lowered(word);
        std::string lower;
        for (std::size_t i = 0; i < lowered.size(); ++i) {
            lower += lowered.at(i);
        }
        words.push_back(std::move(lower));
    }
    return words;
}

} // namespace orvane
