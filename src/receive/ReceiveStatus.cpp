#include "receive/ReceiveStatus.h"

#include "receive/ReceiveList.h"
#include "text/IntegerText.h"
#include "text/Text.h"

namespace orvane {

namespace {

const std::string& waitingMarker()
{
    static const std::string text = utf8ToGbk("正在第");
    return text;
}

const std::string& ordinalOpen()
{
    static const std::string text = utf8ToGbk("第");
    return text;
}

const std::string& ordinalClose()
{
    static const std::string text = utf8ToGbk("次");
    return text;
}

} // namespace

const std::string& statusSuccess()
{
    static const std::string text = utf8ToGbk("成功");
    return text;
}

const std::string& statusTimedOut()
{
    static const std::string text = utf8ToGbk("超时释放");
    return text;
}

const std::string& statusBlacklisted()
{
    static const std::string text = utf8ToGbk("已加黑");
    return text;
}

const std::string& statusReleasing()
{
    static const std::string text = utf8ToGbk("正在释放");
    return text;
}

const std::string& statusReleaseFailed()
{
    static const std::string text = utf8ToGbk("释放失败");
    return text;
}

const std::string& noCodeText()
{
    static const std::string text = utf8ToGbk("请更换识别方式");
    return text;
}

std::string waitingStatus(long long polls)
{
    static const std::string tail = utf8ToGbk("次获取短信");
    return waitingMarker() + std::to_string(polls) + tail;
}

std::string completedStatus(std::size_t position)
{
    static const std::string tail = utf8ToGbk("次已完成");
    return ordinalOpen() + std::to_string(position) + tail;
}

int pollCountOf(std::string_view status)
{
    return readInteger(textBetween(status, ordinalOpen(), ordinalClose()));
}

bool reportsInsufficientBalance(std::string_view answer)
{
    static const std::string marker = utf8ToGbk("余额不足");
    return contains(answer, marker);
}

bool isPolled(const ReceiveRow& row)
{
    return !row.phone.empty() && row.status != statusSuccess() &&
           (contains(row.status, waitingMarker()) || reportsInsufficientBalance(row.status));
}

} // namespace orvane
