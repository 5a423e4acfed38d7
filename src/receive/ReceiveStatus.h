#pragma once
// The status texts of the receive list's "状态" column (GBK) and the rules read from them.
#include <cstddef>
#include <string>
#include <string_view>

namespace orvane {

struct ReceiveRow;

const std::string& statusSuccess();     // "成功": message received, never polled again
const std::string& statusTimedOut();    // "超时释放": waited too long, given back
const std::string& statusBlacklisted(); // "已加黑"
const std::string& statusReleasing();   // "正在释放": its release request is out
// "释放失败": the platform did not answer its release; the number is still the account's and is
// released again on the next polling pass.
const std::string& statusReleaseFailed();
const std::string& noCodeText(); // "请更换识别方式": shown as the code when none was found

// "正在第" + polls + "次获取短信": still waiting, polls counts the polls so far.
std::string waitingStatus(long long polls);
// "第" + position + "次已完成": received, and obtained again in a new row (multi-receive).
std::string completedStatus(std::size_t position);

// The integer between the first "第" and the next "次" of a status, 0 when there is none.
int pollCountOf(std::string_view status);
// An answer of the platform refusing for lack of balance ("余额不足").
bool reportsInsufficientBalance(std::string_view answer);
// A row is polled while it has a number, has not succeeded and is waiting ("正在第") or was
// refused for lack of balance.
bool isPolled(const ReceiveRow& row);

} // namespace orvane
