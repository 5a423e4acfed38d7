#include "protocol/UserType.h"

#include "text/Text.h"

#include <string>

namespace orvane {

UserType userTypeOf(std::string_view gbk)
{
    static const std::string ordinary = utf8ToGbk("普通用户");
    static const std::string developer = utf8ToGbk("开发用户");
    static const std::string dealer = utf8ToGbk("卡商用户");
    if (gbk == ordinary) {
        return UserType::Ordinary;
    }
    if (gbk == developer) {
        return UserType::Developer;
    }
    return gbk == dealer ? UserType::Dealer : UserType::Other;
}

} // namespace orvane
