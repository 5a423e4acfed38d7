#pragma once
// The paged record lists (rebates, withdrawals): a fixed number of rows per page, newest first.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::sandbox {

inline constexpr std::int64_t kPageSize = 10;

// The page a list request asks for: 1 and up, at most nine digits; nullopt otherwise.
std::optional<std::int64_t> pageNumber(std::string_view text);

// A page: rows joined by "</br>", each row's fields by "</td>", then "</br>" and the summary piece
// "共<total>条</td>第<page>页". The summary makes a page of one row split into two pieces, which is
// what the client takes for data; its two fields are fewer than any list's rows, so the client
// skips it. A page without rows is the empty text, the client's "no data".
std::string pagedAnswer(const std::vector<std::vector<std::string>>& rows, std::int64_t total,
                        std::int64_t page);

} // namespace orvane::sandbox
