#pragma once
// The journal of obtained numbers, "Orvane.journal" beside the settings file: every number the
// receive list gets (project, number, state, time obtained, code and time it came), so that
// numbers still waiting survive a closed or killed client, so that statistics and the CSV export
// have something to count, and so that a rule can be tried on the messages a project sent. Each
// message is kept as received, GBK bytes in a blob of its own that the other queries never read.
// SQLite in WAL mode: a writer killed at any moment leaves every committed entry in place. Texts
// in and out are GBK; the file holds UTF-8. Safe to call from several threads (one lock around
// the one connection). The file is the user's alone (0600), and one that claims to be a journal
// is trusted no further than its shape: an ordinary table of the expected columns without
// triggers, statements bounded in time, answers and file size.
#include "platform/WallClock.h"
#include "store/SqliteHandle.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace orvane {

enum class JournalState { Waiting, Received, TimedOut, Released, Blacklisted };

struct JournalEntry {
    std::int64_t id = 0;
    std::string projectId;
    std::string projectName; // may be empty (a number obtained without a project box item)
    std::string phone;
    JournalState state = JournalState::Waiting;
    std::int64_t obtainedAt = 0; // seconds since 1970 (UTC)
    std::string code;            // when Received: the code as the list shows it
    std::int64_t receivedAt = 0; // when Received; 0 otherwise

    bool operator==(const JournalEntry&) const = default;
};

// A received message of one project, for trying a rule on it.
struct JournalMessage {
    std::int64_t id = 0;
    std::string phone;
    std::string code;   // the code as the list showed it
    std::string smsGbk; // the SMS as the platform sent it (spaces kept)

    bool operator==(const JournalMessage&) const = default;
};

class NumberJournal {
public:
    static constexpr const char* kFileName = "Orvane.journal";

    // How an attempt to open the file went.
    enum class Opened { Open, Unavailable, NotAJournal };

    // Opens (creating when missing) the journal in folder. A file that is not a journal of ours
    // (not a regular file, not SQLite, another shape) is set aside ("<file>.broken-<time>") and a
    // new one started. One that cannot be opened just now (the disk is full, the file or its
    // folder is read-only, another program holds it locked) is left where it is: the journal is
    // then closed until reopen() succeeds. now dates the name of a file set aside.
    NumberJournal(const std::string& folder, WallClock now);
    ~NumberJournal();
    NumberJournal(const NumberJournal&) = delete;
    NumberJournal& operator=(const NumberJournal&) = delete;

    bool isOpen() const;
    // Opens a journal that is closed, as the constructor does; true when it is open afterwards.
    bool reopen();
    std::string path() const { return path_; }
    std::string folder() const { return folder_; }

    // A new waiting entry; its id, nullopt when it could not be written.
    std::optional<std::int64_t> add(const std::string& projectId, const std::string& projectName,
                                    const std::string& phone, std::int64_t obtainedAt);
    // Only a waiting entry changes (a late report never overwrites a final state).
    bool setReceived(std::int64_t id, const std::string& code, std::int64_t receivedAt,
                     const std::string& smsGbk = {});
    bool setEnded(std::int64_t id, JournalState state);

    // The newest entries, at most newest of them, in the order they were obtained; only the
    // given state when one is given.
    std::vector<JournalEntry> entries(std::optional<JournalState> only = std::nullopt,
                                      std::size_t newest = kMostEntries) const;

    // The newest waiting entries, at most kMostWaiting, in the order they were obtained.
    std::vector<JournalEntry> waiting() const { return entries(JournalState::Waiting, kMostWaiting); }

    // What one reading of the journal returns at most: the statistics count over the newest
    // entries, the receive list takes back the newest waiting ones.
    static constexpr std::size_t kMostEntries = 200000;
    static constexpr std::size_t kMostWaiting = 1000;
    // The received messages of a project, in the order their numbers were obtained.
    std::vector<JournalMessage> messages(const std::string& projectId) const;

private:
    bool open();
    Opened openFile();
    Opened checkShape();

    std::string folder_;
    std::string path_;
    WallClock now_;
    mutable std::mutex mutex_;
    mutable SqliteDatabase db_; // a query changes nothing, but the wrapper's calls are not const
};

// The stable name of a state as the file and the CSV export write it.
const char* journalStateName(JournalState state);

} // namespace orvane
