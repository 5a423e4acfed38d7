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
    if (apiAccountWindow_.raiseOpen()) {
        return;
    }
    const GateModality modality = modal ? GateModality::Modal : GateModality::Modeless;
    openAfterSecurityCheck(
        context_, parent_,
        [this, modality] {
            auto* window = new ApiAccountWindow(context_, host_, parent_);
            apiAccountWindow_.track(window);
            showGuardedWindow(window, modality);
        },
        modality);
}

void MemberWindows::openWithdrawal()
{
    if (withdrawWindow_.raiseOpen()) {
        return;
    }
    openAfterSecurityCheck(context_, parent_, [this] {
        auto* window = new WithdrawWindow(context_, balance_, parent_);
        withdrawWindow_.track(window);
        connect(window, &QObject::destroyed, this, &MemberWindows::balanceMayHaveChanged);
        showGuardedWindow(window, GateModality::Modeless);
    });
}

void MemberWindows::openApiDocumentation()
{
    context_.desktop().openAddress(QString::fromStdString(
        apiDocumentationAddress(context_.config().apiDocUrl, context_.endpoints().accountBase)));
}

void MemberWindows::summaryArrived(const AccountSummary& summary)
{
    balance_ = parseMoney(summary.balance);
}

} // namespace orvane
