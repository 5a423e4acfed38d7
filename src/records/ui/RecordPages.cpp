#include "records/ui/RecordPages.h"

#include "gui/PageHost.h"
#include "records/ui/FundsPage.h"
#include "records/ui/ReferralPage.h"
#include "records/ui/SmsRecordsPage.h"
#include "records/ui/StatisticsPage.h"
#include "records/ui/WithdrawalsPage.h"

namespace orvane {

MainPage* createRecordPage(AppContext& context, PageHost& host, int index)
{
    switch (index) {
    case PageHost::FundsPage:
        return new FundsPage(context, host);
    case PageHost::SmsRecordsPage:
        return new SmsRecordsPage(context, host);
    case PageHost::StatisticsPage:
        return new StatisticsPage(context, host);
    case PageHost::WithdrawalsPage:
        return new WithdrawalsPage(context, host);
    case PageHost::ReferralPage:
        return new ReferralPage(context, host);
    default:
        return nullptr;
    }
}

} // namespace orvane
