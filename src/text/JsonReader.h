#pragma once
// Reads the JSON answers of the recharge page, the payment gateway and the URL shortener. Texts in
// and out are GBK; members are found by dotted paths ("data.code_url"). A number is read as the
// exact text it has in the answer, so a long order id keeps every digit.
//
//   JsonReader reader;
//   if (reader.parse(answerGbk)) { std::string url = reader.text("data.code_url"); }
#include <memory>
#include <string>
#include <string_view>

namespace orvane {

class JsonReader {
public:
    JsonReader();
    ~JsonReader();
    JsonReader(const JsonReader&);
    JsonReader& operator=(const JsonReader&);

    // Parses the GBK text as JSON. True when it is well-formed and its value is not null; on false
    // every path reads as empty.
    bool parse(std::string_view textGbk);
    bool parsed() const;

    // The member at the path: member names joined by "." from the root (a name of digits also
    // indexes an array). A string gives its text (GBK), a number its text as written, true and
    // false their names; anything else, and a member missing at any level, empty text.
    std::string text(std::string_view path) const;
    // Whether the path leads to a value (null included).
    bool has(std::string_view path) const;

private:
    struct Document;
    std::shared_ptr<const Document> document_; // immutable once parsed, so copies share it
};

} // namespace orvane
