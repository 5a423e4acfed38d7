#pragma once
// The seven-column number list of the receive tab, without any widget. Acquisition fills it,
// polling passes update it and the number operations act on it, each from its own worker thread;
// every access goes through one lock. Rows carry an id that is never reused, and every change is
// applied by id, so a worker that still holds the id of a row that has gone changes nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

using RowId = std::uint64_t;

enum class ReceiveColumn { Position = 0, Phone, Location, Message, Code, Status, ProjectId };
inline constexpr int kReceiveColumnCount = 7;

struct ReceiveRow {
    RowId id = 0;
    std::string position;  // "#": 1-based position when added, or "1#" + a fourth field
    std::string phone;     // "手机号"
    std::string location;  // "归属地"
    std::string message;   // "完整短信"
    std::string code;      // "验证码"
    std::string status;    // "状态"
    std::string projectId; // "SID" (hidden column)
    std::string smsGbk;    // the SMS as received, spaces kept (not shown; the journal keeps it)

    bool operator==(const ReceiveRow&) const = default;
    const std::string& cell(ReceiveColumn column) const;
    std::string& cell(ReceiveColumn column);
};

// What changed; the list itself is the truth, so an observer re-reads the rows it needs.
struct ReceiveListChange {
    enum class Kind { Appended, Updated, Removed, Cleared } kind;
    RowId id = 0; // 0 for Cleared
};

class ReceiveList {
public:
    using Observer = std::function<void(const ReceiveListChange&)>;

    // Called after each change, outside the lock, on the thread that made it.
    void setObserver(Observer observer);
    // A second observer, called the same way after the first: the journal of numbers.
    void setRecorder(Observer recorder);

    // Appends a row and returns its new id. An empty position is filled with the row's 1-based
    // position after the append, as decimal text.
    RowId append(ReceiveRow row);
    // The same, only while the list has not been emptied since generation() returned expected.
    std::optional<RowId> appendIfGeneration(ReceiveRow row, std::uint64_t expected);

    std::vector<ReceiveRow> rows() const;
    std::optional<ReceiveRow> row(RowId id) const;
    std::optional<std::size_t> indexOf(RowId id) const;
    std::size_t size() const;
    // Rises every time the list is emptied.
    std::uint64_t generation() const;

    // Runs change on the row when it still exists; returns whether it did.
    bool update(RowId id, const std::function<void(ReceiveRow&)>& change);
    // The same, only while the row's status still equals expectedStatus, so that a worker's
    // late result does not overwrite what another operation has set meanwhile.
    bool updateIfStatus(RowId id, std::string_view expectedStatus,
                        const std::function<void(ReceiveRow&)>& change);
    bool setCell(RowId id, ReceiveColumn column, std::string text);
    bool remove(RowId id);
    // Removes the row unless its status is keptStatus, and hands back the row as it was; nullopt
    // when it is gone or kept.
    std::optional<ReceiveRow> removeUnlessStatus(RowId id, std::string_view keptStatus);
    void clear();
    // Empties the list and hands back the rows it held, in list order.
    std::vector<ReceiveRow> takeAll();

private:
    void notify(const ReceiveListChange& change) const;
    std::vector<ReceiveRow>::iterator find(RowId id);
    std::vector<ReceiveRow>::const_iterator find(RowId id) const;
    RowId appendLocked(ReceiveRow& row);

    mutable std::mutex mutex_;
    // Orders notifications against a change of observer: a worker may outlive the page's table.
    mutable std::recursive_mutex notifying_;
    std::vector<ReceiveRow> rows_;
    RowId lastId_ = 0;
    std::uint64_t generation_ = 0;
    std::shared_ptr<const Observer> observer_;
    std::shared_ptr<const Observer> recorder_;
};

} // namespace orvane
