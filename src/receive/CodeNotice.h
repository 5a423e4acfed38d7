#pragma once
// What a desktop notification says when a code arrives: the project, the number's last digits
// and the code, short enough for a notification bubble. GBK in and out.
#include <string>
#include <string_view>

namespace orvane {

struct CodeNotice {
    std::string title; // "收到验证码"
    std::string body;  // project + " 尾号" + last four digits + "：" + code
};

// projectName may be empty: "项目" + projectId stands for it then.
CodeNotice codeNotice(std::string_view projectName, std::string_view projectId, std::string_view phone,
                      std::string_view code);

// The name in a project box item "[id]name(price)": between the first "]" and the last "(";
// empty when the item has no such shape.
std::string projectNameOfChoice(std::string_view choiceText);

} // namespace orvane
