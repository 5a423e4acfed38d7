#pragma once
// The widget boundary: widgets hold QString, the rest of the client holds GBK bytes.
#include <QString>

#include <string>
#include <string_view>

namespace orvane {

std::string toGbk(const QString& text);
QString fromGbk(std::string_view gbk);

} // namespace orvane
