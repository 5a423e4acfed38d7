// The project box: the id read back from a choice text, the favourite-choices answer and the
// rebuild from a project list. Input: choice text, zero byte, answer, zero byte, keyword.
#include "projects/ProjectChoices.h"

#include "FuzzSupport.h"
#include "protocol/ProjectChoice.h"
#include "text/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvane;
    const std::vector<std::string_view> parts = fuzz::splitInput(fuzz::asText(data, size), 3);
    const std::string_view choiceText = parts[0];
    const std::string_view answer = parts[1];
    const std::string_view keyword = parts[2];

    const std::string id = projectIdOf(choiceText);
    fuzz::require(id.size() <= choiceText.size(), "an id is part of its choice", choiceText, id);
    if (fuzz::isCleanGbk(choiceText) && !contains(choiceText, "]")) {
        // A clean id without "]" comes back from the text the box shows.
        const std::string shown = projectChoiceText(choiceText, "name", "1.5");
        fuzz::require(projectIdOf(shown) == choiceText, "the id comes back from its choice", choiceText,
                      shown);
    }

    // Rows of "id|name|price|type|favourite" from the answer's lines.
    const ChoiceItems favourites = parseFavouriteChoices(answer);
    fuzz::require(!favourites.items.empty() &&
                      favourites.items.front() == favouritesHeader(favourites.items.size() - 1),
                  "the favourites start with their counted header", answer);
    std::vector<ProjectRow> rows;
    for (const std::string& line : splitText(answer, "<br>")) {
        ProjectRow row;
        splitFields(line, "|", {&row.id, &row.name, &row.unitPrice, &row.type, &row.favourite});
        rows.push_back(row);
        const ProjectMenu menu = projectMenuFor(row);
        fuzz::require(!menu.shown || menu.addVisible != menu.removeVisible, "the menu offers add or remove",
                      line);
    }
    const ChoiceItems rebuilt = rebuildChoices(rows, keyword);
    const std::size_t count = rebuilt.items.size() - 1;
    fuzz::require(rebuilt.items.front() == (keyword.empty() ? favouritesHeader(count) : searchHeader(count)),
                  "the rebuilt box starts with its counted header", answer, keyword);
    fuzz::require(count <= rows.size(), "no more choices than rows", answer);
    return 0;
}
