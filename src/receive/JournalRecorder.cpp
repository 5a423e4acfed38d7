#include "receive/JournalRecorder.h"

#include "receive/ReceiveStatus.h"

#include <algorithm>
#include <optional>

namespace orvane {

namespace {

// The entry a row appended by restore() on this thread continues.
thread_local std::optional<std::int64_t> restoringEntry;

} // namespace

RecoveryPlan planRecovery(const std::vector<JournalEntry>& waiting, std::int64_t now, int timeoutMinutes)
{
    RecoveryPlan plan;
    const std::int64_t timeoutSeconds = static_cast<std::int64_t>(timeoutMinutes) * 60;
    for (const JournalEntry& entry : waiting) {
        const std::int64_t age = std::max<std::int64_t>(0, now - entry.obtainedAt);
        (age < timeoutSeconds ? plan.resume : plan.expired).push_back(entry);
    }
    return plan;
}

long long resumedPolls(std::int64_t obtainedAt, std::int64_t now, int intervalSeconds)
{
    if (intervalSeconds <= 0 || now <= obtainedAt) {
        return 1;
    }
    return std::max<long long>(1, (now - obtainedAt) / intervalSeconds);
}

JournalRecorder::JournalRecorder(NumberJournal& journal, ReceiveList& list, WallClock now)
    : journal_(journal), list_(list), now_(std::move(now))
{
    list_.setRecorder([this](const ReceiveListChange& change) { changed(change); });
}

JournalRecorder::~JournalRecorder()
{
    list_.setRecorder({});
}

void JournalRecorder::nameProject(const std::string& projectId, const std::string& name)
{
    const std::lock_guard lock(mutex_);
    names_[projectId] = name;
}

std::vector<RowId> JournalRecorder::restore(const std::vector<JournalEntry>& entries, int intervalSeconds)
{
    std::vector<RowId> rows;
    const std::int64_t now = now_();
    for (const JournalEntry& entry : entries) {
        ReceiveRow row;
        row.phone = entry.phone;
        row.projectId = entry.projectId;
        row.status = waitingStatus(resumedPolls(entry.obtainedAt, now, intervalSeconds));
        {
            const std::lock_guard lock(mutex_);
            if (!entry.projectName.empty()) {
                names_.try_emplace(entry.projectId, entry.projectName);
            }
        }
        restoringEntry = entry.id;
        rows.push_back(list_.append(std::move(row)));
        restoringEntry.reset();
    }
    return rows;
}

void JournalRecorder::expire(const std::vector<JournalEntry>& entries)
{
    for (const JournalEntry& entry : entries) {
        journal_.setEnded(entry.id, JournalState::TimedOut);
    }
}

void JournalRecorder::changed(const ReceiveListChange& change)
{
    switch (change.kind) {
    case ReceiveListChange::Kind::Appended:
        appended(change.id);
        return;
    case ReceiveListChange::Kind::Updated:
        updated(change.id);
        return;
    case ReceiveListChange::Kind::Removed: {
        const std::lock_guard lock(mutex_);
        if (const auto found = tracked_.find(change.id); found != tracked_.end()) {
            leftWhileWaiting(found->second);
            tracked_.erase(found);
        }
        return;
    }
    case ReceiveListChange::Kind::Cleared: {
        const std::lock_guard lock(mutex_);
        for (const auto& [id, tracked] : tracked_) {
            leftWhileWaiting(tracked);
        }
        tracked_.clear();
        return;
    }
    }
}

void JournalRecorder::appended(RowId id)
{
    const std::optional<std::int64_t> continued = restoringEntry;
    const std::optional<ReceiveRow> row = list_.row(id);
    if (!row || row->phone.empty()) {
        return;
    }
    const std::lock_guard lock(mutex_);
    if (continued) {
        tracked_[id] = {*continued, true};
        return;
    }
    const auto name = names_.find(row->projectId);
    const std::optional<std::int64_t> entry =
        journal_.add(row->projectId, name == names_.end() ? std::string() : name->second, row->phone, now_());
    if (entry) {
        tracked_[id] = {*entry, true};
    }
}

void JournalRecorder::updated(RowId id)
{
    const std::optional<ReceiveRow> row = list_.row(id);
    const std::lock_guard lock(mutex_);
    const auto found = tracked_.find(id);
    if (!row || found == tracked_.end() || !found->second.waiting) {
        return;
    }
    Tracked& tracked = found->second;
    if (row->status == statusSuccess()) {
        journal_.setReceived(tracked.entry, row->code, now_(), row->smsGbk);
    } else if (row->status == statusTimedOut()) {
        journal_.setEnded(tracked.entry, JournalState::TimedOut);
    } else if (row->status == statusBlacklisted()) {
        journal_.setEnded(tracked.entry, JournalState::Blacklisted);
    } else {
        return; // still waiting (another poll counted, a balance refusal)
    }
    tracked.waiting = false;
}

void JournalRecorder::leftWhileWaiting(const Tracked& tracked)
{
    if (tracked.waiting) {
        journal_.setEnded(tracked.entry, JournalState::Released);
    }
}

} // namespace orvane
