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
//    of three digits ("123-456"), and digit groups one space apart ("4829 13", "8 8 2 1 5 3"), 4 to
//    9 digits in all, next to a code word count as one code. A letter-digit code keeps its case.
// 2. Else the first run of 4 to 9 digits anywhere.
// 3. When the number of step 1 or 2 is followed by one short word and a longer run of digits
//    ("OTP cua the 21312 la 7121312"), the longer run: the first named what the code is for.
// 4. Else the automatic pattern (automaticCode).
// Steps 1 to 3 skip runs that belong to a date, a time, an amount (￥, $, 元, "12.50"), a phone
// or card number (after 手机, 电话, 尾号, "Tel", ...; masked with "*" or with letters, "XX1245",
// "xxxx 2231"; written in groups such as "400-820-8820"), an order number (after 订单, 单号,
// "Order", ...) or the sender ("【12306】" at the start).
// Give it the message as received: spaces separate English words from a letter-digit code.
std::string smartExtractCode(std::string_view gbkText);

} // namespace orvane
