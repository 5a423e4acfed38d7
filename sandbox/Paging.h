#pragma once
// Paged lists: the client asks for a page by number, from 1; a page past the last one is empty.
#include "Wire.h"
#include "text/IntegerText.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace orvane::sandbox {

struct Page {
    std::int64_t limit = 0;
    std::int64_t offset = 0;
    // " LIMIT n OFFSET m" for a statement.
    std::string clause() const
    {
        return " LIMIT " + std::to_string(limit) + " OFFSET " + std::to_string(offset);
    }
};

// The "page" pair read as the client reads its page box; below 1 (or no number) it is page 1.
inline Page pageOf(const Pairs& params, int pageSize)
{
    const std::int64_t number = std::max(1, readInteger(params.raw("page")));
    return Page{pageSize, (number - 1) * pageSize};
}

} // namespace orvane::sandbox
