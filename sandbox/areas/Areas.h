#pragma once
// The sandbox's areas, organised like the client's: each registers the operations it serves.
#include "Routes.h"

namespace orvane::sandbox {

void registerAccountArea(Routes& routes);           // configuration, login, account summary
void registerProjectsArea(Routes& routes);          // catalogue and favourites
void registerNumbersArea(Routes& routes);           // numbers and their SMS
void registerExclusiveDockingsArea(Routes& routes); // joined dockings, take-card flag
void registerPublicDockingsArea(Routes& routes);    // public list, markup rule, docking requests
void registerRecordsArea(Routes& routes);           // fund details, SMS records, statistics
void registerSubmissionsArea(Routes& routes);       // project submissions

inline void registerAreas(Routes& routes)
{
    registerAccountArea(routes);
    registerProjectsArea(routes);
    registerNumbersArea(routes);
    registerExclusiveDockingsArea(routes);
    registerPublicDockingsArea(routes);
    registerRecordsArea(routes);
    registerSubmissionsArea(routes);
}

} // namespace orvane::sandbox
