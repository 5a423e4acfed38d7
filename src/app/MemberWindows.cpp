#include "app/MemberWindows.h"

#include <QUrl>

#include "account/ui/SecurityCheckPassed.h"
#include "gui/AppContext.h"
#include "member/ApiDocumentation.h"
#include "member/ui/ApiAccountWindow.h"
#include "member/ui/WithdrawWindow.h"
#include "protocol/StartupRequests.h"

namespace orvane {

MemberWindows::MemberWindows(AppContext& context, PageHost& host, QWidget* parent)
    : QObject(parent), context_(context), host_(host), parent_(parent)
{
}

void MemberWindows::openApiAccount(bool modal)
{
    const GateModality modality = modal ? GateModality::Modal : GateModality::Modeless;
    openAfterSecurityCheck(
        context_, parent_,
        [this, modality] { showGuardedWindow(new ApiAccountWindow(context_, host_, parent_), modality); },
        modality);
}

void MemberWindows::openWithdrawal()
{
    openAfterSecurityCheck(context_, parent_, [this] {
        showGuardedWindow(new WithdrawWindow(context_, balance_, parent_), GateModality::Modeless);
    });
}

void MemberWindows::openApiDocumentation()
{
    context_.desktop.openAddress(QString::fromStdString(
        apiDocumentationAddress(context_.config.apiDocUrl, context_.endpoints.accountBase)));
}

void MemberWindows::summaryArrived(const AccountSummary& summary)
{
    balance_ = parseMoney(summary.balance);
}

} // namespace orvane
