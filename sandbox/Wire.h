#pragma once
// What travels on the wire. Requests carry "name=value" pairs whose values are percent-encoded
// bytes: GBK as the client sends them, UTF-8 for the few values the client encodes through
// UTF-8. The sandbox works in UTF-8 and writes its answers in the family's own form.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvane::sandbox {

class Pairs {
public:
    // Splits "a=1&b=2" and percent-decodes names and values to bytes ("+" stays "+"). A piece
    // without "=" is a name with an empty value; empty pieces are skipped.
    static Pairs parse(std::string_view text);
    // The same for the control endpoint's plain UTF-8 forms, where "+" stands for a space.
    static Pairs parseHtmlForm(std::string_view text);

    void append(const Pairs& more);
    // Every pair but the first.
    Pairs tail() const;
    const std::vector<std::pair<std::string, std::string>>& all() const { return pairs_; }
    bool empty() const { return pairs_.empty(); }

    bool has(std::string_view name) const { return find(name) != nullptr; }
    // The decoded bytes of the first pair of that name; "" when absent.
    std::string raw(std::string_view name) const;
    // Those bytes taken as GBK, as UTF-8.
    std::string text(std::string_view name) const;
    // For values the client encodes through UTF-8: taken as UTF-8 when they are valid UTF-8,
    // else as GBK.
    std::string lenientText(std::string_view name) const;

private:
    static Pairs parseWith(std::string_view text, bool plusIsSpace);
    const std::string* find(std::string_view name) const;
    std::vector<std::pair<std::string, std::string>> pairs_;
};

bool isValidUtf8(std::string_view bytes);

// A free text (a remark, an SMS) as one cell of a list answer: the row and column markers
// "</br>" and "</td>" inside it become spaces, so it cannot split its row.
std::string answerCell(std::string_view text);

// Answer bodies of the three families, from UTF-8 answer texts.
std::string formAnswerBody(std::string_view utf8);
std::string actionAnswerBody(std::string_view utf8);
std::string sealedAnswerBody(std::string_view utf8, std::string_view clientKey);

} // namespace orvane::sandbox
