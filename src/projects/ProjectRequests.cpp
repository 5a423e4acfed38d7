#include "projects/ProjectRequests.h"

#include "text/Text.h"

#include <algorithm>

namespace orvane {

namespace {

constexpr std::size_t kCatalogueFields = 5;
constexpr std::size_t kListingFields = 4;

// Fixed operation names go out exactly as the server knows them.
Param fixed(std::string name, std::string value)
{
    return {std::move(name), std::move(value), true};
}

std::string favouriteMark(const FavouriteSet& favourites, const std::string& id)
{
    return std::string(favourites.contains(id) ? kFavouriteYes : kFavouriteNo);
}

Outcome sendFavourite(const PlatformClient& client, std::string_view query, std::string_view projectId)
{
    if (projectId.empty()) {
        return Outcome::refused({utf8ToGbk("请输入项目iD！")});
    }
    const Credentials& user = client.credentials();
    return judgeFavouriteAnswer(client.form(RequestKind::Changing, query,
                                            {{"zh", user.account},
                                             {"mm", user.password},
                                             {"xmid", std::string(projectId)},
                                             {"key", client.key()}}));
}

Params favouriteIdParams(const PlatformClient& client)
{
    const Credentials& user = client.credentials();
    return {fixed("u", "hq_shop"), {"zh", user.account}, {"mm", user.password}, {"key", client.key()}};
}

Params catalogueParams(std::string_view keyword)
{
    // The keyword goes as escapes of its UTF-8 bytes, letters and digits included.
    return {fixed("xm", "query_list"),
            {"zh", ""},
            fixed("gjc", urlEncode(keyword, UrlSafe::EncodeAll, UrlBytes::Utf8)),
            {"xs", ""}};
}

} // namespace

std::string emptyKeywordMessage()
{
    return utf8ToGbk("请输入关键词内容 或 项目ID");
}

std::string requestFavouriteIds(const PlatformClient& client)
{
    return client.sealed(RequestKind::ReadOnly, favouriteIdParams(client));
}

std::string requestCatalogue(const PlatformClient& client, std::string_view keyword)
{
    return client.sealed(RequestKind::ReadOnly, catalogueParams(keyword));
}

std::vector<ProjectRow> parseCatalogue(std::string_view answer, const FavouriteSet& favourites)
{
    std::vector<ProjectRow> rows;
    for (const std::string& line : splitText(answer, "<br>")) {
        std::vector<std::string> fields = splitText(line, "|");
        // A line whose id is no number is no project (a page of the server's, garbage).
        if (fields.size() < kCatalogueFields || fields[0].empty() ||
            !std::all_of(fields[0].begin(), fields[0].end(), [](char c) { return c >= '0' && c <= '9'; })) {
            continue;
        }
        std::string mark = favouriteMark(favourites, fields[0]);
        rows.push_back({std::move(fields[0]), std::move(fields[1]), std::move(fields[2]),
                        std::move(fields[3]), std::move(mark), std::move(fields[4])});
    }
    return rows;
}

OutcomeWith<std::vector<ProjectRow>> searchCatalogue(const PlatformClient& client, std::string_view keyword,
                                                     FavouriteSet& favourites)
{
    const std::optional<std::string> ids =
        client.sealedAnswered(RequestKind::ReadOnly, favouriteIdParams(client));
    if (!ids) {
        return Outcome::unanswered();
    }
    const std::optional<std::string> catalogue =
        client.sealedAnswered(RequestKind::ReadOnly, catalogueParams(keyword));
    if (!catalogue) {
        return Outcome::unanswered();
    }
    favourites.load(*ids);
    return parseCatalogue(*catalogue, favourites);
}

std::string requestFavouritesListing(const PlatformClient& client, std::string_view keyword)
{
    return client.sealed(RequestKind::ReadOnly, {fixed("xm", "query_list"),
                                                 {"zh", client.credentials().account},
                                                 {"gjc", std::string(keyword)},
                                                 fixed("xs", "yes")});
}

std::vector<ProjectRow> parseFavouritesListing(std::string_view answer, const FavouriteSet& favourites)
{
    std::vector<ProjectRow> rows;
    for (const std::string& line : splitText(answer, "</br></br>")) {
        std::vector<std::string> fields = splitText(line, "</td></td>");
        if (fields.size() != kListingFields) {
            continue;
        }
        std::string mark = favouriteMark(favourites, fields[0]);
        rows.push_back({std::move(fields[0]),
                        std::move(fields[1]),
                        std::move(fields[2]),
                        std::move(fields[3]),
                        std::move(mark),
                        {}});
    }
    return rows;
}

std::vector<ProjectRow> listFavourites(const PlatformClient& client, std::string_view keyword,
                                       const FavouriteSet& favourites)
{
    return parseFavouritesListing(requestFavouritesListing(client, keyword), favourites);
}

Outcome judgeFavouriteAnswer(std::string_view answer)
{
    if (contains(answer, utf8ToGbk("已经存在了"))) {
        return Outcome::refused({utf8ToGbk("已经存在了，无需再次收藏！")});
    }
    if (contains(answer, "1")) {
        return Outcome::success();
    }
    // For no answer (an empty one) too.
    const UserMessage failure{utf8ToGbk("服务器响应超时！可能你收藏项目超过服务器储存！")};
    return trim(answer).empty() ? Outcome::unanswered(failure) : Outcome::refused(failure);
}

Outcome addFavourite(const PlatformClient& client, std::string_view projectId)
{
    return sendFavourite(client, "?u=sc_shop", projectId);
}

Outcome removeFavourite(const PlatformClient& client, std::string_view projectId)
{
    return sendFavourite(client, "?u=qx_shop", projectId);
}

Outcome changeFavourite(const PlatformClient& client, FavouriteSet& favourites, const std::string& projectId,
                        bool add)
{
    Outcome outcome = add ? addFavourite(client, projectId) : removeFavourite(client, projectId);
    if (outcome.succeeded()) {
        if (add) {
            favourites.add(projectId);
        } else {
            favourites.remove(projectId);
        }
    }
    return outcome;
}

} // namespace orvane
