#include "projects/ProjectChoices.h"

#include "api/Text.h"
#include "projects/ProjectChoice.h"

namespace orvane {

namespace {

constexpr std::size_t kChoiceFields = 2;

bool mentions(std::string_view text, std::string_view keyword)
{
    return contains(text, keyword);
}

} // namespace

ChoiceItems rebuildChoices(const std::vector<ProjectRow>& rows, std::string_view keyword)
{
    ChoiceItems choices{{std::string()}, 0};
    for (const ProjectRow& row : rows) {
        if (row.type != receiveProjectType()) {
            continue;
        }
        const bool wanted = keyword.empty() ? row.favourite == kFavouriteYes
                                            : mentions(row.id, keyword) || mentions(row.name, keyword);
        if (wanted) {
            choices.items.push_back(projectChoiceText(row.id, row.name, row.unitPrice));
        }
    }
    const std::size_t count = choices.items.size() - 1;
    choices.items.front() = keyword.empty() ? favouritesHeader(count) : searchHeader(count);
    return choices;
}

ChoiceItems parseFavouriteChoices(std::string_view answer)
{
    std::vector<std::string> found;
    for (const std::string& line : splitText(answer, "<br>")) {
        std::vector<std::string> fields = splitText(line, "|");
        if (fields.size() == kChoiceFields && fields[1] == receiveProjectType()) {
            found.push_back(std::move(fields[0]));
        }
    }
    ChoiceItems choices{{favouritesHeader(found.size())}, 0};
    choices.items.insert(choices.items.end(), found.rbegin(), found.rend());
    return choices;
}

ChoiceItems reloadFavouriteChoices(const PlatformClient& client)
{
    return parseFavouriteChoices(requestFavouriteChoices(client));
}

ProjectMenu projectMenuFor(const ProjectRow& row)
{
    if (row.name.empty()) {
        return {};
    }
    const bool favourite = row.favourite == kFavouriteYes;
    return {true, !favourite, favourite};
}

} // namespace orvane
