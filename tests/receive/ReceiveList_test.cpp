// The receive list model: row identity, conditional updates and change notices.
#include "receive/ReceiveList.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace orvane {
namespace {

ReceiveRow rowWith(std::string phone, std::string status = "waiting")
{
    ReceiveRow row;
    row.phone = std::move(phone);
    row.status = std::move(status);
    row.projectId = "1001";
    return row;
}

TEST(ReceiveList, IdsAreNeverReusedAcrossRemovalAndEmptying)
{
    ReceiveList list;
    const RowId first = list.append(rowWith("13900000001"));
    const RowId second = list.append(rowWith("13900000002"));
    ASSERT_TRUE(list.remove(second));
    list.clear();
    const RowId third = list.append(rowWith("13900000003"));
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
    EXPECT_FALSE(list.row(first).has_value());
    EXPECT_FALSE(list.update(first, [](ReceiveRow& row) { row.status = "changed"; }));
    EXPECT_FALSE(list.remove(second));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.rows().front().phone, "13900000003");
}

TEST(ReceiveList, EmptyPositionBecomesThePositionAfterTheAppend)
{
    ReceiveList list;
    list.append(rowWith("a"));
    const RowId second = list.append(rowWith("b"));
    ReceiveRow particular = rowWith("c");
    particular.position = "1#77";
    list.append(particular);
    list.remove(second);
    list.append(rowWith("d"));

    std::vector<std::string> positions;
    for (const ReceiveRow& row : list.rows()) {
        positions.push_back(row.position);
    }
    EXPECT_EQ(positions, (std::vector<std::string>{"1", "1#77", "3"}));
}

TEST(ReceiveList, UpdateIfStatusAppliesOnlyWhileTheStatusIsUnchanged)
{
    ReceiveList list;
    const RowId id = list.append(rowWith("13900000001", "old"));
    EXPECT_FALSE(list.updateIfStatus(id, "other", [](ReceiveRow& row) { row.status = "late"; }));
    EXPECT_EQ(list.row(id)->status, "old");
    EXPECT_TRUE(list.updateIfStatus(id, "old", [](ReceiveRow& row) {
        row.status = "new";
        row.id = 999; // the id is not the caller's to change
    }));
    EXPECT_EQ(list.row(id)->status, "new");
    EXPECT_EQ(list.row(id)->id, id);
}

TEST(ReceiveList, AppendIfGenerationRefusesAfterTheListWasEmptied)
{
    ReceiveList list;
    const std::uint64_t before = list.generation();
    EXPECT_TRUE(list.appendIfGeneration(rowWith("a"), before).has_value());
    const std::vector<ReceiveRow> taken = list.takeAll();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken.front().phone, "a");
    EXPECT_FALSE(list.appendIfGeneration(rowWith("b"), before).has_value());
    EXPECT_EQ(list.size(), 0u);
    EXPECT_TRUE(list.appendIfGeneration(rowWith("c"), list.generation()).has_value());
}

TEST(ReceiveList, CellsAreAddressedByColumn)
{
    ReceiveList list;
    const RowId id = list.append(rowWith("13900000001"));
    const ReceiveColumn columns[] = {ReceiveColumn::Position, ReceiveColumn::Phone, ReceiveColumn::Location,
                                     ReceiveColumn::Message,  ReceiveColumn::Code,  ReceiveColumn::Status,
                                     ReceiveColumn::ProjectId};
    for (const ReceiveColumn column : columns) {
        const std::string text = "cell" + std::to_string(static_cast<int>(column));
        ASSERT_TRUE(list.setCell(id, column, text));
        EXPECT_EQ(list.row(id)->cell(column), text);
    }
    const ReceiveRow row = *list.row(id);
    EXPECT_EQ(row.phone, "cell1");
    EXPECT_EQ(row.projectId, "cell6");
}

TEST(ReceiveList, ObserverHearsEveryChangeWithItsRow)
{
    ReceiveList list;
    std::vector<std::pair<ReceiveListChange::Kind, RowId>> heard;
    list.setObserver([&](const ReceiveListChange& change) {
        // The list may be read from the observer.
        list.size();
        heard.emplace_back(change.kind, change.id);
    });
    const RowId id = list.append(rowWith("a"));
    list.setCell(id, ReceiveColumn::Code, "1234");
    list.updateIfStatus(id, "no such status", [](ReceiveRow&) {});
    list.remove(id);
    list.clear();
    using Kind = ReceiveListChange::Kind;
    const std::vector<std::pair<Kind, RowId>> expected{
        {Kind::Appended, id}, {Kind::Updated, id}, {Kind::Removed, id}, {Kind::Cleared, 0}};
    EXPECT_EQ(heard, expected);
}

TEST(ReceiveList, ConcurrentWorkersKeepEveryRowIntact)
{
    ReceiveList list;
    constexpr int kRowsPerWorker = 200;
    auto worker = [&list](char tag) {
        for (int i = 0; i < kRowsPerWorker; ++i) {
            const RowId id = list.append(rowWith(std::string(1, tag)));
            list.update(id, [](ReceiveRow& row) { row.status = "done"; });
        }
    };
    std::thread a(worker, 'a');
    std::thread b(worker, 'b');
    a.join();
    b.join();
    const std::vector<ReceiveRow> rows = list.rows();
    ASSERT_EQ(rows.size(), 2u * kRowsPerWorker);
    std::set<RowId> ids;
    for (const ReceiveRow& row : rows) {
        ids.insert(row.id);
        EXPECT_EQ(row.status, "done");
    }
    EXPECT_EQ(ids.size(), rows.size());
}

} // namespace
} // namespace orvane
