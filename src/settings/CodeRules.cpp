#include "settings/CodeRules.h"

#include "store/CodeMarkers.h"
#include "text/Text.h"

namespace orvane {

namespace {

FormCheck firstEmptyBox(const RuleDraft& draft)
{
    const std::pair<const std::string*, const char*> boxes[] = {
        {&draft.projectId, "请输入项目ID"},
        {&draft.sms, "请输入完整短信"},
        {&draft.before, "请输入验证码前，或者进行自动匹配！"},
        {&draft.after, "请输入验证码后，或者进行自动匹配！"},
    };
    for (const auto& [text, message] : boxes) {
        if (text->empty()) {
            return UserMessage{utf8ToGbk(message), MessageIcon::Information};
        }
    }
    return std::nullopt;
}

} // namespace

FormCheck addCodeRule(ClientSettings& settings, const RuleDraft& draft)
{
    if (FormCheck message = firstEmptyBox(draft)) {
        return message;
    }
    if (draft.before == kNoMarker || draft.after == kNoMarker) {
        return UserMessage{utf8ToGbk("请按要求完成配置"), MessageIcon::None};
    }
    if (settings.hasStoredRule(draft.projectId)) {
        return UserMessage{utf8ToGbk("项目存在，请更换项目或者删除后再添加！"), MessageIcon::None};
    }
    settings.addRule(draft.projectId, draft.before, draft.after);
    return std::nullopt;
}

void deleteCodeRule(ClientSettings& settings, std::string_view ruleId)
{
    if (ruleId.empty()) {
        return;
    }
    settings.deleteRule(std::string(ruleId));
}

} // namespace orvane
