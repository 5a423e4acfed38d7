#pragma once
// Amounts of money (balances, prices, fees, markups, sums), exact: a signed count of 1/10000 yuan,
// never floating point.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
// Not before <string>: moc (for the windows that show amounts) cannot read <compare> when it is
// the first standard header it meets.
#include <compare>

namespace orvane {

class Money {
public:
    static constexpr std::int64_t kUnitsPerYuan = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(std::int64_t units) { return Money(units); }
    static constexpr Money fromYuan(std::int64_t yuan) { return Money(yuan * kUnitsPerYuan); }

    constexpr std::int64_t units() const { return units_; }
    constexpr bool isZero() const { return units_ == 0; }
    constexpr bool isPositive() const { return units_ > 0; }
    // How many decimals the amount needs (0 to 4).
    int decimals() const;

    constexpr Money operator+(Money other) const { return Money(units_ + other.units_); }
    constexpr Money operator-(Money other) const { return Money(units_ - other.units_); }
    constexpr Money operator-() const { return Money(-units_); }
    Money& operator+=(Money other)
    {
        units_ += other.units_;
        return *this;
    }
    // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 misreads the defaulted comparison.
    constexpr auto operator<=>(const Money&) const = default;

    // The amount times numerator / denominator, when that is a whole number of units (2 % of
    // 100.1 is 2.002); nullopt when it is not, when it overflows, or for a denominator of 0.
    std::optional<Money> times(std::int64_t numerator, std::int64_t denominator) const;

    // The shortest exact text: "2", "2.002", "0.5", "-0.5".
    std::string text() const;
    // Exactly `decimals` decimals (0 to 4), rounded half away from zero: fixed(2) of 2.005 is "2.01".
    std::string fixed(int decimals) const;

private:
    explicit constexpr Money(std::int64_t units) : units_(units) {}
    std::int64_t units_ = 0;
};

// What a person types: optional surrounding spaces, digits, optionally "." and at most four more
// digits ("12", "12.5", "0.50", ".5" and "12." are refused as unclear). No sign, exponent or other
// character, at most 12 whole digits. A server's text with a leading "-" is read by
// parseSignedMoney.
std::optional<Money> parseMoney(std::string_view text);
std::optional<Money> parseSignedMoney(std::string_view text);

} // namespace orvane
