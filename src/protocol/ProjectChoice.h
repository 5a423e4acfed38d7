#pragma once
// The items of the receive tab's project box: "[" + id + "]" + name + "(" + unit price + ")",
// below a header line that counts them. The project id is read back from between the brackets.
// The project list builds these items and the reception reads them, so they live here, below
// both.
#include "protocol/PlatformClient.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

std::string projectChoiceText(std::string_view id, std::string_view name, std::string_view unitPrice);

// The text between the first "[" and the next "]" after it; empty when there is no such pair
// (the header line, for example).
std::string projectIdOf(std::string_view choiceText);

// "您共收藏了（" + n + ")个项目": the favourites header.
std::string favouritesHeader(std::size_t count);
// "找到相关项目（" + n + ")个": the keyword search header.
std::string searchHeader(std::size_t count);

// "收验证码": the type of the projects numbers can be obtained for.
const std::string& receiveProjectType();

// The items of the project box.
struct ChoiceItems {
    std::vector<std::string> items; // header first
    std::size_t selected = 0;
};

// Sealed "u=sc": rows separated by "<br>", fields by "|": choice text, type.
std::string requestFavouriteChoices(const PlatformClient& client);
// The favourite-choices answer: field 0 of every row of exactly 2 fields whose type is a receive
// project, in reverse answer order, under "您共收藏了（n)个项目".
ChoiceItems parseFavouriteChoices(std::string_view answer);
// The reload; nullopt when no answer came, so that the box keeps what it shows.
std::optional<ChoiceItems> reloadFavouriteChoices(const PlatformClient& client);

} // namespace orvane
