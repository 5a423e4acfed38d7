#pragma once
// The text a transport failure of the member and money requests is reported with, never an empty box.
#include "protocol/UserMessage.h"
#include "text/Text.h"

namespace orvane {

inline UserMessage networkFailureMessage()
{
    return {utf8ToGbk("网络连接失败，请检查网络后重试")};
}

} // namespace orvane
