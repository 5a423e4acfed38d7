#pragma once
// The built-in provinces and cities of the region filter, in GBK.
#include <string>
#include <vector>

namespace orvane {

struct Province {
    std::string name;
    std::vector<std::string> cities;
};

// 34 provinces with 462 city entries, in the platform's order, duplicates kept.
const std::vector<Province>& regionTable();

} // namespace orvane
