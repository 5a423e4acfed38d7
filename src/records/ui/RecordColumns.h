#pragma once
// The columns of the five record lists; column 0 holds each row's position.
#include "gui/ListColumns.h"
#include "gui/RowTableModel.h"
#include "records/RecordRows.h"

#include <array>

class QTableView;

namespace orvane {

inline constexpr std::array<ListColumn, 5> kFundColumns{{
    {"#", 50},
    {"交易类型", 100},
    {"交易金额", 100},
    {"交易时间", 150},
    {"备注", 300},
}};
inline constexpr std::array<ListColumn, 4> kRebateColumns{{
    {"  序号", 60},
    {"说明", 200},
    {"金额", 55},
    {"时间", 135},
}};
inline constexpr std::array<ListColumn, 6> kSmsRecordColumns{{
    {"#", 50},
    {"项目名称", 150},
    {"手机号", 100},
    {"金额", 50},
    {"消费时间", 130},
    {"收到记录/发送记录", 320},
}};
inline constexpr std::array<ListColumn, 5> kStatisticsColumns{{
    {"#", 50},
    {"项目ID", 100},
    {"项目名称", 450},
    {"数量", 100},
    {"金额", 100},
}};
inline constexpr std::array<ListColumn, 8> kWithdrawalColumns{{
    {"#", 50},
    {"用户名", 80},
    {"银行名", 80},
    {"金额", 80},
    {"收款账号", 150},
    {"提现申请时间", 120},
    {"处理状态", 80},
    {"交易号", 160},
}};

using RecordModel = RowTableModel<RecordRow>;

// A model of record rows shown in the view, owned by the view.
RecordModel* showRecordList(QTableView& view, ListColumns columns);

} // namespace orvane
