#include "protocol/UserMessage.h"

#include "text/Text.h"

namespace orvane {

UserMessage networkFailureMessage()
{
    return {utf8ToGbk("网络连接失败，请检查网络后重试"), MessageIcon::Information};
}

} // namespace orvane
