#include "Amounts.h"

#include "text/Money.h"

namespace orvane::sandbox {

namespace {

// Money's units in one unit of 10^-decimals yuan.
std::int64_t moneyUnitsPer(int decimals)
{
    std::int64_t scale = Money::kUnitsPerYuan;
    for (int i = 0; i < decimals; ++i) {
        scale /= 10;
    }
    return scale;
}

Money asMoney(std::int64_t units, int decimals)
{
    return Money::fromUnits(units * moneyUnitsPer(decimals));
}

} // namespace

std::optional<std::int64_t> parseAmount(std::string_view text, int decimals)
{
    const std::optional<Money> money = parseMoney(text);
    if (!money || money->decimals() > decimals) {
        return std::nullopt;
    }
    return money->units() / moneyUnitsPer(decimals);
}

std::string fixedAmount(std::int64_t units, int decimals)
{
    return asMoney(units, decimals).fixed(decimals);
}

std::string shortestAmount(std::int64_t units, int decimals)
{
    return asMoney(units, decimals).text();
}

} // namespace orvane::sandbox
