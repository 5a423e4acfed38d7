#pragma once
// Keeps the journal of numbers in step with the receive list: a number appended to the list is
// journaled as waiting, its code and message are written when its row turns "成功", and a row
// that times out, is blacklisted or leaves the list while still waiting (released one by one, or
// all when new numbers are obtained) ends its entry. Numbers the client never gave back (closed with "keep",
// or killed) stay waiting in the journal; restore() brings them back into the list.
#include "receive/NumberJournal.h"
#include "receive/ReceiveList.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// What to do at start with the entries still waiting.
struct RecoveryPlan {
    std::vector<JournalEntry> resume;  // obtained less than the time-out ago: back into the list
    std::vector<JournalEntry> expired; // older: to be released as a time-out would
};

// An entry resumes while now - obtainedAt is less than timeoutMinutes minutes (an entry from
// the future, after the clock was set back, counts as just obtained). A time-out of 0 or less
// resumes nothing.
RecoveryPlan planRecovery(const std::vector<JournalEntry>& waiting, std::int64_t now, int timeoutMinutes);

// The poll count a resumed row starts with, so that polling times it out when the time-out has
// passed since it was obtained: the whole intervals elapsed, at least 1.
long long resumedPolls(std::int64_t obtainedAt, std::int64_t now, int intervalSeconds);

class JournalRecorder {
public:
    // Follows list from now on until destroyed (destroy it before the list and the journal); now
    // dates the entries.
    JournalRecorder(NumberJournal& journal, ReceiveList& list, WallClock now);
    ~JournalRecorder();
    JournalRecorder(const JournalRecorder&) = delete;
    JournalRecorder& operator=(const JournalRecorder&) = delete;

    // The name journaled with the numbers of a project id from now on (GBK).
    void nameProject(const std::string& projectId, const std::string& name);

    // Appends a waiting row for each entry, continuing that entry rather than journaling a new
    // one; returns the new rows' ids.
    std::vector<RowId> restore(const std::vector<JournalEntry>& entries, int intervalSeconds);

    // Ends the entries as timed out (after the caller released their numbers).
    void expire(const std::vector<JournalEntry>& entries);

private:
    struct Tracked {
        std::int64_t entry = 0;
        bool waiting = true;
    };

    void changed(const ReceiveListChange& change);
    void appended(RowId id);
    void updated(RowId id);
    void leftWhileWaiting(const Tracked& tracked);

    NumberJournal& journal_;
    ReceiveList& list_;
    WallClock now_;
    std::mutex mutex_; // tracked_ and names_; changes arrive from several workers
    std::map<RowId, Tracked> tracked_;
    std::map<std::string, std::string> names_;
};

} // namespace orvane
