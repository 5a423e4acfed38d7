#pragma once
// The main window's entries into the member centre's windows: the API account window and the
// withdrawal window, both behind the security check, and the API documentation in the browser.
#include <QObject>

#include "gui/SingleWindow.h"
#include "text/Money.h"

#include <optional>

class QWidget;

namespace orvane {

class AppContext;
class PageHost;
struct AccountSummary;

class MemberWindows final : public QObject {
    Q_OBJECT
public:
    // The windows open above parent.
    MemberWindows(AppContext& context, PageHost& host, QWidget* parent);

    // "查看API账号名" (modeless) and the member centre's link "点击查看API账户名" (modal). Each
    // window is open once at most: opening it again raises it.
    void openApiAccount(bool modal);
    // "提现": the withdrawal window, which refuses amounts above the balance last shown.
    void openWithdrawal();
    // "API对接文档": the documentation address (apiDocumentationAddress), handed to the desktop.
    void openApiDocumentation();
    // Each summary pass: the balance the status bar shows.
    void summaryArrived(const AccountSummary& summary);

signals:
    // The withdrawal window has gone: the balance may have moved.
    void balanceMayHaveChanged();

private:
    AppContext& context_;
    PageHost& host_;
    QWidget* parent_;
    std::optional<Money> balance_;
    SingleWindow apiAccountWindow_;
    SingleWindow withdrawWindow_;
};

} // namespace orvane
