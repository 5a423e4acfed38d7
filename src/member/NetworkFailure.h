#pragma once
// How the member and money requests report a failed transfer: this text without an icon, whether
// the server erred or did not answer; never an empty box.
#include "protocol/Outcome.h"
#include "text/Text.h"

namespace orvane {

inline Outcome memberRequestUnanswered()
{
    return Outcome::unanswered({utf8ToGbk("网络连接失败，请检查网络后重试")});
}

} // namespace orvane
