// extractCode in both modes on an arbitrary message. Input: one byte (mode), then project id,
// message, and rules as project id, before marker, after marker, all separated by zero bytes.
#include "receive/CodeExtraction.h"

#include "FuzzSupport.h"
#include "text/Text.h"

#include <algorithm>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvane;
    if (size == 0)
        return 0;
    const auto mode = static_cast<ExtractionMode>(data[0] % 3);
    const std::vector<std::string_view> parts = fuzz::splitInput(fuzz::asText(data + 1, size - 1), 11);
    const std::string_view projectId = parts[0];
    std::vector<CodeRule> rules;
    for (std::size_t i = 2; i + 2 < parts.size(); i += 3) {
        rules.push_back({std::to_string(rules.size() + 4), std::string(parts[i]), std::string(parts[i + 1]),
                         std::string(parts[i + 2])});
    }
    std::string message(parts[1]);
    const ExtractedCode code = extractCode(mode, rules, projectId, message);

    fuzz::require(message == removeAll(parts[1], " "), "the message loses its spaces", parts[1], message);
    if (mode == ExtractionMode::None)
        fuzz::require(!code.found, "no mode finds nothing", message);
    if (!code.found) {
        fuzz::require(code.code.empty(), "no code without found", message, code.code);
        return 0;
    }
    if (mode == ExtractionMode::Automatic) {
        // 4 to 9 digits standing between two non-digit characters of the message.
        fuzz::require(code.code.size() >= 4 && code.code.size() <= 9, "an automatic code has 4 to 9 digits",
                      message, code.code);
        fuzz::require(std::all_of(code.code.begin(), code.code.end(), isDigit), "an automatic code is digits",
                      message, code.code);
        bool standsAlone = false;
        for (std::size_t at = findText(message, code.code); at != std::string::npos && !standsAlone;
             at = findText(message, code.code, at + 1)) {
            const std::size_t end = at + code.code.size();
            standsAlone =
                at > 0 && end < message.size() && !isDigit(message[at - 1]) && !isDigit(message[end]);
        }
        fuzz::require(standsAlone, "an automatic code stands between non-digits", message, code.code);
    } else {
        fuzz::require(mode == ExtractionMode::Manual, "only the two modes find codes", message);
        // Markers reach the rules as whole characters (typed text, the UTF-8 settings file, derived
        // markers that drop half characters); only such markers cut whole characters.
        const auto rule =
            std::find_if(rules.begin(), rules.end(), [&](const CodeRule& r) { return r.sid == projectId; });
        fuzz::require(rule != rules.end(), "a manual code comes from the project's rule", message);
        if (fuzz::isCleanGbk(ruleMarkerText(rule->front)) && fuzz::isCleanGbk(ruleMarkerText(rule->after)))
            fuzz::require(contains(message, code.code), "a manual code is part of the message", message,
                          code.code);
    }
    return 0;
}
