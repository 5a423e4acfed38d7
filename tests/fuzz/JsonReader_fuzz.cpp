// The JSON reader of the outside services' answers. Input: dotted path, zero byte, answer (GBK).
#include "text/JsonReader.h"

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvane;
    const std::vector<std::string_view> parts = fuzz::splitInput(fuzz::asText(data, size), 2);
    const std::string_view path = parts[0];
    const std::string_view answer = parts[1];

    JsonReader reader;
    const bool parsed = reader.parse(answer);
    fuzz::require(parsed == reader.parsed(), "parsed() tells what parse() said", answer);
    const std::string text = reader.text(path);
    const bool present = reader.has(path);
    if (!parsed) {
        fuzz::require(text.empty() && !present, "an answer that did not parse reads as empty", answer, path);
    }
    if (!present) {
        fuzz::require(text.empty(), "a missing member reads as empty", answer, path);
    }
    // Copies share the document and read alike.
    const JsonReader copy = reader;
    fuzz::require(copy.text(path) == text && copy.has(path) == present, "a copy reads alike", answer, path);
    return 0;
}
