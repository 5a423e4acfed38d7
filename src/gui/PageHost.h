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
    // The pages of the tab control 高级选择夹2, in the order of its tabs.
    enum class Page {
        Receive,       // 接收短信
        ProjectList,   // 项目列表
        Docking,       // 专属对接
        Funds,         // 资金明细
        SmsRecords,    // 短信记录
        Statistics,    // 收支明细
        Withdrawals,   // 提现记录
        PublicDocking, // 公开对接
        Recharge,      // 扫码充值
        Referral,      // 邀请链接
        Settings,      // 系统设置
        Member,        // 会员中心
    };
    static constexpr int kPageCount = 12;

    // The five parts of the status bar 状态条1, from the left.
    enum class StatusPart {
        Notice,  // the account at first, then the platform's notice and passing notes
        Balance, // 余额：
        Level,   // 等级：
        Account, // 账号：
        Uptime,  // 已运行：
    };
    static constexpr int kStatusParts = 5;

    // Switches the tab control to the page.
    virtual void showPage(Page page) = 0;
    virtual void setStatusText(StatusPart part, const QString& text) = 0;
    // Starts one more summary refresher (the recharge does after a payment).
    virtual void startSummaryRefresher() = 0;
    // Call after replacing the token in AppContext::login: running refreshers take the new one.
    virtual void credentialsChanged() = 0;
    // Asks for the account summary once now (balance and level), after money has moved.
    virtual void refreshSummary() = 0;
};

} // namespace orvane
