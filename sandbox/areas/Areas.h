#pragma once
// The sandbox's areas, organised like the client's: each registers the operations it serves.
#include "Routes.h"

namespace orvane::sandbox {

void registerAccountArea(Routes& routes);  // configuration, login, account summary
void registerProjectsArea(Routes& routes); // catalogue and favourites
void registerNumbersArea(Routes& routes);  // numbers and their SMS

inline void registerAreas(Routes& routes)
{
    registerAccountArea(routes);
    registerProjectsArea(routes);
    registerNumbersArea(routes);
}

} // namespace orvane::sandbox
