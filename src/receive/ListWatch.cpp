#include "receive/ListWatch.h"

#include "receive/ReceiveStatus.h"

#include <set>

namespace orvane {

const char* departureName(Departure departure)
{
    switch (departure) {
    case Departure::TimedOut:
        return "timed-out";
    case Departure::Blacklisted:
        return "blacklisted";
    case Departure::Released:
        break;
    }
    return "released";
}

namespace {

// Waiting for its code, or claimed by a release or blacklisting whose request is out or failed:
// the number is still the account's, so the row going means it left.
bool holdsItsNumber(const ReceiveRow& row)
{
    return isPolled(row) ||
           (!row.phone.empty() && (row.status == statusReleasing() || row.status == statusReleaseFailed()));
}

} // namespace

std::optional<Departure> departureByStatus(const ReceiveRow& row)
{
    if (row.status == statusTimedOut()) {
        return Departure::TimedOut;
    }
    if (row.status == statusBlacklisted()) {
        return Departure::Blacklisted;
    }
    return std::nullopt;
}

void ListWatch::expect(RowId id, Departure why)
{
    expected_[id] = why;
}

std::vector<ListEvent> ListWatch::look(const std::vector<ReceiveRow>& rows)
{
    std::vector<ListEvent> events;
    std::set<RowId> present;
    for (const ReceiveRow& row : rows) {
        present.insert(row.id);
    }
    for (const auto& [id, before] : seen_) {
        if (present.contains(id) || !holdsItsNumber(before)) {
            continue;
        }
        const auto expected = expected_.find(id);
        events.push_back({ListEvent::Kind::Left, before,
                          expected != expected_.end() ? expected->second : Departure::Released});
    }
    std::map<RowId, ReceiveRow> seen;
    for (const ReceiveRow& row : rows) {
        const auto before = seen_.find(row.id);
        const bool isNew = before == seen_.end();
        if (isNew && !row.phone.empty()) {
            events.push_back({ListEvent::Kind::Obtained, row});
        }
        // Holding its number when last seen (waiting, or claimed by a request that is out or
        // failed), or never seen, and now marked as gone.
        if (const std::optional<Departure> why = departureByStatus(row);
            why && !row.phone.empty() && (isNew || holdsItsNumber(before->second))) {
            events.push_back({ListEvent::Kind::Left, row, *why});
        }
        seen.emplace(row.id, row);
    }
    seen_ = std::move(seen);
    std::erase_if(expected_, [&](const auto& entry) { return !present.contains(entry.first); });
    return events;
}

} // namespace orvane
