#pragma once
// The main window's record pages by their tab.
#include "gui/PageHost.h"

namespace orvane {

class AppContext;
class MainPage;

// Fund details, SMS records, statistics, withdrawals and the "邀请链接" page; nullptr for any
// other page.
MainPage* createRecordPage(AppContext& context, PageHost& host, PageHost::Page page);

} // namespace orvane
