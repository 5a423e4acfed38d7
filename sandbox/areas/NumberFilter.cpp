#include "areas/NumberFilter.h"

namespace orvane::sandbox {

namespace {

std::string operatorOf(const std::string& phoneType)
{
    if (phoneType == "CMCC") {
        return "移动";
    }
    if (phoneType == "UNICOM") {
        return "联通";
    }
    if (phoneType == "TELECOM") {
        return "电信";
    }
    return {};
}

} // namespace

NumberFilter numberFilterOf(const Pairs& params)
{
    NumberFilter filter;
    const std::string phoneType = params.raw("phoneType");
    const std::string vno = params.raw("vno");
    if (!phoneType.empty()) {
        const std::string name = operatorOf(phoneType);
        if (name.empty()) {
            filter.refusal = "0|运营商参数错误";
            return filter;
        }
        filter.conditions += " AND n.operator = ?";
        filter.values.push_back(name);
    } else if (vno == "1" || vno == "0") {
        filter.conditions += " AND n.virtual = ?";
        filter.values.push_back(vno);
    } else if (!vno.empty()) {
        filter.refusal = "0|虚拟运营商参数错误";
        return filter;
    }

    const std::string matching = params.raw("locationMatching");
    const std::string level = params.raw("locationLevel");
    const std::string location = params.lenientText("location");
    if (matching.empty() || level.empty() || location.empty()) {
        return filter;
    }
    const bool include = matching == "include";
    if ((!include && matching != "exclude") || (level != "p" && level != "c")) {
        filter.refusal = "0|地区参数错误";
        return filter;
    }
    filter.conditions +=
        std::string(" AND n.") + (level == "p" ? "province" : "city") + (include ? " = ?" : " <> ?");
    filter.values.push_back(location);
    return filter;
}

} // namespace orvane::sandbox
