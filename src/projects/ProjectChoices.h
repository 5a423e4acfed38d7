#pragma once
// The items of the receive tab's project box, rebuilt from the project list or reloaded from the
// favourite choices, and the project list's right-click menu. Item 0 is always the header line.
#include "projects/ProjectRequests.h"
#include "protocol/PlatformClient.h"

#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// The rebuild from the project list. With a keyword: the receive projects whose id or name
// contains it (case-sensitive), under "找到相关项目（n)个". Without: the receive projects marked
// as favourites, under "您共收藏了（n)个项目". (With a keyword the caller also starts a catalogue
// search for it, which rebuilds the box again when it ends.)
ChoiceItems rebuildChoices(const std::vector<ProjectRow>& rows, std::string_view keyword);

// The right-click menu of the project list for the selected row.
struct ProjectMenu {
    bool shown = false;         // only for a row with a name
    bool addVisible = false;    // "收藏此项目"
    bool removeVisible = false; // "取消收藏此项目"
};
ProjectMenu projectMenuFor(const ProjectRow& row);

} // namespace orvane
