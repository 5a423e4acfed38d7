#include "projects/ProjectChoices.h"

#include "protocol/ProjectChoice.h"
#include "text/Text.h"

namespace orvane {

namespace {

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

ProjectMenu projectMenuFor(const ProjectRow& row)
{
    if (row.name.empty()) {
        return {};
    }
    const bool favourite = row.favourite == kFavouriteYes;
    return {true, !favourite, favourite};
}

} // namespace orvane
