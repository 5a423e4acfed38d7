#include "records/ui/RecordPages.h"

#include "gui/PageHost.h"
#include "records/ui/FundsPage.h"
#include "records/ui/ReferralPage.h"
#include "records/ui/SmsRecordsPage.h"
#include "records/ui/StatisticsPage.h"
#include "records/ui/WithdrawalsPage.h"

namespace orvane {

MainPage* createRecordPage(AppContext& context, PageHost& host, PageHost::Page page)
{
    switch (page) {
    case PageHost::Page::Funds:
        return new FundsPage(context, host);
    case PageHost::Page::SmsRecords:
        return new SmsRecordsPage(context, host);
    case PageHost::Page::Statistics:
        return new StatisticsPage(context, host);
    case PageHost::Page::Withdrawals:
        return new WithdrawalsPage(context, host);
    case PageHost::Page::Referral:
        return new ReferralPage(context, host);
    default:
        return nullptr;
    }
}

} // namespace orvane
