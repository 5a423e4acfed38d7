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
void registerAccountArea(Routes& routes);           // configuration, login, account summary
void registerProjectsArea(Routes& routes);          // catalogue and favourites
void registerNumbersArea(Routes& routes);           // numbers and their SMS
void registerSecurityArea(Routes& routes);   // registration, security check, password and question changes
void registerRechargeArea(Routes& routes);   // recharge order state
void registerMemberArea(Routes& routes);     // member centre, API account name, referral, rebates
void registerWithdrawalArea(Routes& routes); // withdrawals, their records, OpenID binding

inline void registerAreas(Routes& routes)
{
    registerAccountArea(routes);
    registerProjectsArea(routes);
    registerNumbersArea(routes);
    registerExclusiveDockingsArea(routes);
    registerPublicDockingsArea(routes);
    registerRecordsArea(routes);
    registerSubmissionsArea(routes);
    registerSecurityArea(routes);
    registerRechargeArea(routes);
    registerMemberArea(routes);
    registerWithdrawalArea(routes);
}

} // namespace orvane::sandbox
