#pragma once
// The main window's record pages by their index in the tab control.
namespace orvane {

class AppContext;
class MainPage;
class PageHost;

// Fund details, SMS records, statistics, withdrawals and the "邀请链接" page; nullptr for any
// other index.
MainPage* createRecordPage(AppContext& context, PageHost& host, int index);

} // namespace orvane
