#include "receive/ReceiveList.h"

#include <algorithm>
#include <utility>

namespace orvane {

const std::string& ReceiveRow::cell(ReceiveColumn column) const
{
    switch (column) {
    case ReceiveColumn::Position:
        return position;
    case ReceiveColumn::Phone:
        return phone;
    case ReceiveColumn::Location:
        return location;
    case ReceiveColumn::Message:
        return message;
    case ReceiveColumn::Code:
        return code;
    case ReceiveColumn::Status:
        return status;
    case ReceiveColumn::ProjectId:
        break;
    }
    return projectId;
}

std::string& ReceiveRow::cell(ReceiveColumn column)
{
    return const_cast<std::string&>(std::as_const(*this).cell(column));
}

void ReceiveList::setObserver(Observer observer)
{
    auto shared = observer ? std::make_shared<const Observer>(std::move(observer)) : nullptr;
    const std::lock_guard calling(notifying_);
    const std::lock_guard lock(mutex_);
    observer_ = std::move(shared);
}

void ReceiveList::setRecorder(Observer recorder)
{
    auto shared = recorder ? std::make_shared<const Observer>(std::move(recorder)) : nullptr;
    const std::lock_guard calling(notifying_);
    const std::lock_guard lock(mutex_);
    recorder_ = std::move(shared);
}

void ReceiveList::notify(const ReceiveListChange& change) const
{
    // Held through the calls, so that an observer that has been replaced is never called again.
    const std::lock_guard calling(notifying_);
    std::shared_ptr<const Observer> observer;
    std::shared_ptr<const Observer> recorder;
    {
        const std::lock_guard lock(mutex_);
        observer = observer_;
        recorder = recorder_;
    }
    for (const auto& call : {observer, recorder}) {
        if (call) {
            (*call)(change);
        }
    }
}

std::vector<ReceiveRow>::iterator ReceiveList::find(RowId id)
{
    return std::find_if(rows_.begin(), rows_.end(), [id](const ReceiveRow& row) { return row.id == id; });
}

std::vector<ReceiveRow>::const_iterator ReceiveList::find(RowId id) const
{
    return std::find_if(rows_.begin(), rows_.end(), [id](const ReceiveRow& row) { return row.id == id; });
}

RowId ReceiveList::appendLocked(ReceiveRow& row)
{
    row.id = ++lastId_;
    if (row.position.empty()) {
        row.position = std::to_string(rows_.size() + 1);
    }
    rows_.push_back(row);
    return row.id;
}

RowId ReceiveList::append(ReceiveRow row)
{
    RowId id = 0;
    {
        const std::lock_guard lock(mutex_);
        id = appendLocked(row);
    }
    notify({ReceiveListChange::Kind::Appended, id});
    return id;
}

std::optional<RowId> ReceiveList::appendIfGeneration(ReceiveRow row, std::uint64_t expected)
{
    RowId id = 0;
    {
        const std::lock_guard lock(mutex_);
        if (generation_ != expected) {
            return std::nullopt;
        }
        id = appendLocked(row);
    }
    notify({ReceiveListChange::Kind::Appended, id});
    return id;
}

std::vector<ReceiveRow> ReceiveList::rows() const
{
    const std::lock_guard lock(mutex_);
    return rows_;
}

std::optional<ReceiveRow> ReceiveList::row(RowId id) const
{
    const std::lock_guard lock(mutex_);
    const auto it = find(id);
    if (it == rows_.end()) {
        return std::nullopt;
    }
    return *it;
}

std::optional<std::size_t> ReceiveList::indexOf(RowId id) const
{
    const std::lock_guard lock(mutex_);
    const auto it = find(id);
    if (it == rows_.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(it - rows_.begin());
}

std::size_t ReceiveList::size() const
{
    const std::lock_guard lock(mutex_);
    return rows_.size();
}

std::uint64_t ReceiveList::generation() const
{
    const std::lock_guard lock(mutex_);
    return generation_;
}

bool ReceiveList::update(RowId id, const std::function<void(ReceiveRow&)>& change)
{
    {
        const std::lock_guard lock(mutex_);
        const auto it = find(id);
        if (it == rows_.end()) {
            return false;
        }
        change(*it);
        it->id = id; // the id is the list's, not the caller's
    }
    notify({ReceiveListChange::Kind::Updated, id});
    return true;
}

bool ReceiveList::updateIfStatus(RowId id, std::string_view expectedStatus,
                                 const std::function<void(ReceiveRow&)>& change)
{
    {
        const std::lock_guard lock(mutex_);
        const auto it = find(id);
        if (it == rows_.end() || it->status != expectedStatus) {
            return false;
        }
        change(*it);
        it->id = id;
    }
    notify({ReceiveListChange::Kind::Updated, id});
    return true;
}

bool ReceiveList::setCell(RowId id, ReceiveColumn column, std::string text)
{
    return update(id, [&](ReceiveRow& row) { row.cell(column) = std::move(text); });
}

bool ReceiveList::remove(RowId id)
{
    {
        const std::lock_guard lock(mutex_);
        const auto it = find(id);
        if (it == rows_.end()) {
            return false;
        }
        rows_.erase(it);
    }
    notify({ReceiveListChange::Kind::Removed, id});
    return true;
}

std::optional<ReceiveRow> ReceiveList::removeUnlessStatus(RowId id, std::string_view keptStatus)
{
    std::optional<ReceiveRow> removed;
    {
        const std::lock_guard lock(mutex_);
        const auto it = find(id);
        if (it == rows_.end() || it->status == keptStatus) {
            return std::nullopt;
        }
        removed = std::move(*it);
        rows_.erase(it);
    }
    notify({ReceiveListChange::Kind::Removed, id});
    return removed;
}

void ReceiveList::clear()
{
    takeAll();
}

std::vector<ReceiveRow> ReceiveList::takeAll()
{
    std::vector<ReceiveRow> taken;
    {
        const std::lock_guard lock(mutex_);
        taken.swap(rows_);
        ++generation_;
    }
    notify({ReceiveListChange::Kind::Cleared, 0});
    return taken;
}

} // namespace orvane
