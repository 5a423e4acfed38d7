#include "gui/MainPage.h"

namespace orvane {

MainPage::MainPage(AppContext& context, PageHost& host, QWidget* parent)
    : QWidget(parent), context_(context), host_(host)
{
}

void MainPage::applySettings(const Settings&) {}

void MainPage::frameShown() {}

void MainPage::summaryArrived(const AccountSummary&) {}

bool MainPage::startEntryCommand()
{
    return false;
}

} // namespace orvane
