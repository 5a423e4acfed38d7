#include "projects/SampleAnalysis.h"

#include "text/Regex.h"
#include "text/Text.h"

#include <algorithm>

namespace orvane {

namespace {

constexpr std::size_t kAfterBytes = 2;

std::vector<std::string> matchTexts(std::string_view patternUtf8, std::string_view subject)
{
    std::vector<std::string> texts;
    for (RegexMatch& match : Regex(utf8ToGbk(patternUtf8)).allMatches(subject)) {
        if (!match.text.empty()) {
            texts.push_back(std::move(match.text));
        }
    }
    return texts;
}

} // namespace

SampleAnalysis analyseSample(std::string_view smsGbk)
{
    SampleAnalysis analysis;
    for (const char* pattern :
         {R"((\（[^\)]*\）))", R"((\【[^\)]*\】))", R"((\[[^\)]*\]))", R"((\([^\)]*\)))"}) {
        for (const std::string& part : matchTexts(pattern, smsGbk)) {
            if (!analysis.featureText.empty()) {
                analysis.featureText += '|';
            }
            analysis.featureText += part;
        }
    }
    analysis.candidates = matchTexts("([0-9]{4,9})", smsGbk);
    return analysis;
}

CodeChoice chooseCode(std::string_view smsGbk, std::string_view codeGbk, const SampleAnalysis& analysis)
{
    const std::string notFound(kNotFound);
    const auto& candidates = analysis.candidates;
    if (std::find(candidates.begin(), candidates.end(), codeGbk) == candidates.end()) {
        return {notFound, notFound, notFound};
    }
    const std::size_t at = findText(smsGbk, codeGbk);
    if (at == std::string_view::npos) {
        return {notFound, notFound, notFound};
    }
    CodeChoice choice;
    choice.before = std::string(smsGbk.substr(0, at));
    // Whole characters only, so the text never ends in half of a double-byte character.
    std::size_t end = at + codeGbk.size();
    while (end < smsGbk.size()) {
        const std::size_t length = gbkCharLength(smsGbk, end);
        if (end + length > at + codeGbk.size() + kAfterBytes) {
            break;
        }
        end += length;
    }
    choice.after = removeAll(smsGbk.substr(at + codeGbk.size(), end - at - codeGbk.size()), "?");
    choice.featureBox = analysis.featureText.empty() ? notFound : analysis.featureText;
    return choice;
}

} // namespace orvane
