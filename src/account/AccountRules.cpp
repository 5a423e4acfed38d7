#include "account/AccountRules.h"

#include "text/Text.h"

namespace orvane {

FormCheck checkNewPassword(std::string_view password, std::string_view confirmation)
{
    if (password.size() < kShortestPassword) {
        return UserMessage{utf8ToGbk("用户密码最少不能低于6位")};
    }
    if (password != confirmation) {
        return UserMessage{utf8ToGbk("两次的密码不一致")};
    }
    return std::nullopt;
}

} // namespace orvane
