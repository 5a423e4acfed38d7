#pragma once
// Base of the twelve pages of the MainWindow's tab control 高级选择夹2. The frame calls the hooks
// below; a page overrides those it needs.
#include <QWidget>

namespace orvane {

class AppContext;
class PageHost;
struct AccountSummary;
struct Settings;

class MainPage : public QWidget {
    Q_OBJECT
public:
    MainPage(AppContext& context, PageHost& host, QWidget* parent = nullptr);

    // At MainWindow creation, when the preferences row could be read at start-up.
    virtual void applySettings(const Settings& settings);
    // Once, when the MainWindow is first shown and its pending events have been processed.
    virtual void frameShown();
    // After each successful summary pass of the status bar (on the GUI thread).
    virtual void summaryArrived(const AccountSummary& summary);
    // The command the page's toolbar or menu entry starts after switching to the page (for
    // example the docking list's refresh). False when the page has no such command yet.
    virtual bool startEntryCommand();

protected:
    AppContext& context_;
    PageHost& host_;
};

} // namespace orvane
