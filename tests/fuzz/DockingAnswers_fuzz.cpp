// The docking answers: the exclusive list, the public list, the docking code of a number, and the
// join and change answer rules. Input: the answer.
#include "FuzzSupport.h"
#include "dockings/DockingRequests.h"
#include "dockings/PublicDockings.h"
#include "text/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvane;
    const std::string_view answer = fuzz::asText(data, size);

    const std::vector<DockingRow> rows = parseDockingList(answer);
    fuzz::require(rows.size() <= splitText(answer, "</br>").size(), "a piece gives at most one docking",
                  answer);
    for (const DockingRow& row : rows)
        fuzz::require(row.code.size() <= answer.size(), "a docking's code is part of the answer", answer);

    const PublicPage page = parsePublicList(answer);
    fuzz::require(!page.empty || page.rows.empty(), "an empty page has no rows", answer);

    if (const std::optional<std::string> code = parseDockingCode(answer))
        fuzz::require(!code->empty() && code->find('|') == std::string::npos,
                      "a docking code is not empty and holds no |", answer, *code);
    judgeJoinAnswer(answer);
    judgeChangeAnswer(answer);
    return 0;
}
