#pragma once
// The project catalogue and the favourites on the platform: search, favourites listing, favourite
// ids and choices, adding and removing a favourite. Wrappers send one request each with the
// client's account; parsers turn answers into rows. All texts GBK.
#include "projects/FavouriteSet.h"
#include "protocol/Outcome.h"
#include "protocol/PlatformClient.h"
#include "protocol/ProjectChoice.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// One line of the project list.
struct ProjectRow {
    std::string id;
    std::string name;
    std::string unitPrice;
    std::string type;        // "收验证码" marks a receive project
    std::string favourite;   // "YES" or "NO"
    std::string description; // catalogue search only

    bool operator==(const ProjectRow&) const = default;
};

inline constexpr std::string_view kFavouriteYes = "YES";
inline constexpr std::string_view kFavouriteNo = "NO";

// "请输入关键词内容 或 项目ID": shown instead of searching with an empty keyword.
std::string emptyKeywordMessage();

// Sealed "u=hq_shop": the favourite ids, each framed by "|".
std::string requestFavouriteIds(const PlatformClient& client);

// Sealed "xm=query_list" without account: rows separated by "<br>", fields by "|": id, name,
// unit price, type, description. Rows with fewer than 5 fields are skipped.
std::string requestCatalogue(const PlatformClient& client, std::string_view keyword);
std::vector<ProjectRow> parseCatalogue(std::string_view answer, const FavouriteSet& favourites);
// The catalogue worker: reloads the favourite ids, then searches. When an answer did not come the
// favourite ids and the list stay as they were, and the network failure is told.
OutcomeWith<std::vector<ProjectRow>> searchCatalogue(const PlatformClient& client, std::string_view keyword,
                                                     FavouriteSet& favourites);

// Sealed "xm=query_list" with the account and "xs=yes": rows separated by "</br></br>", fields
// by "</td></td>": id, name, unit price, type. Only rows of exactly 4 fields are listed.
std::string requestFavouritesListing(const PlatformClient& client, std::string_view keyword);
std::vector<ProjectRow> parseFavouritesListing(std::string_view answer, const FavouriteSet& favourites);
std::vector<ProjectRow> listFavourites(const PlatformClient& client, std::string_view keyword,
                                       const FavouriteSet& favourites);

// The answer rule shared by adding and removing: "已经存在了" fails, a "1" anywhere succeeds
// silently; the failure boxes have no icon.
Outcome judgeFavouriteAnswer(std::string_view answer);
// Form "?u=sc_shop" / "?u=qx_shop". An empty id fails at once and sends nothing.
Outcome addFavourite(const PlatformClient& client, std::string_view projectId);
Outcome removeFavourite(const PlatformClient& client, std::string_view projectId);
// Adds or removes and, on success, updates the set as well.
Outcome changeFavourite(const PlatformClient& client, FavouriteSet& favourites, const std::string& projectId,
                        bool add);

} // namespace orvane
