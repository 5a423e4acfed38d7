#pragma once
// What the pages of the MainWindow may ask of the frame around them.
#include <QString>

namespace orvane {

// Opens and closes the LoadingWindow ("加载中，请稍后..."). No nesting count: the first
// setLoading(false) closes it even while other workers still run.
class LoadingSwitch {
public:
    virtual ~LoadingSwitch() = default;
    virtual void setLoading(bool on) = 0;
};

class PageHost : public LoadingSwitch {
public:
    // Page indexes of the tab control 高级选择夹2.
    enum Page {
        ReceivePage = 0,       // 接收短信
        ProjectListPage = 1,   // 项目列表
        DockingPage = 2,       // 专属对接
        FundsPage = 3,         // 资金明细
        SmsRecordsPage = 4,    // 短信记录
        StatisticsPage = 5,    // 收支明细
        WithdrawalsPage = 6,   // 提现记录
        PublicDockingPage = 7, // 公开对接
        RechargePage = 8,      // 扫码充值
        ReferralPage = 9,      // 邀请链接
        SettingsPage = 10,     // 系统设置
        MemberPage = 11,       // 会员中心
    };

    // Switches the tab control to the page.
    virtual void showPage(int index) = 0;
    // Writes one of the five parts of the status bar 状态条1 (0 to 4).
    virtual void setStatusText(int part, const QString& text) = 0;
    // Starts one more summary refresher (the recharge does after a payment).
    virtual void startSummaryRefresher() = 0;
    // Call after replacing the token in AppContext::login: running refreshers take the new one.
    virtual void credentialsChanged() = 0;
};

} // namespace orvane
