#pragma once
// "智能提取": cutting the verification code out of an SMS by what stands around it, instead of
// taking the first run of digits.
#include <string>
#include <string_view>

namespace orvane {

// The verification code of an SMS, GBK in and out; empty when the text offers none.
//
// 1. A run of 4 to 9 digits, or a 4 to 8 character token of ASCII letters and digits, that stands
//    next to a code word (验证码, 校验码, 动态码, 确认码, 激活码, code, OTP, verification, ...), before
//    or after it, at most 10 Chinese characters or English words away, with no digit and no
//    sentence break in between. The closest one wins; on a tie, the one after its word. Two groups
//    of three digits ("123-456") next to a code word count as one six-digit code. A letter-digit
//    code keeps its case.
// 2. Else the first run of 4 to 9 digits anywhere.
// 3. Else the automatic pattern (automaticCode).
// Steps 1 and 2 skip runs that belong to a date, a time, an amount (￥, $, 元, "12.50"), a phone
// or card number (after 手机, 电话, 尾号, "Tel", ...; masked with "*"; written in groups such as
// "400-820-8820"), an order number (after 订单, 单号, "Order", ...) or the sender ("【12306】" at the
// start).
// Give it the message as received: spaces separate English words from a letter-digit code.
std::string smartExtractCode(std::string_view gbkText);

} // namespace orvane
