#pragma once
// Follows the receive list from one look to the next for those outside the window (the script
// interface): which numbers came into the list, and which numbers still waiting for their code
// left it, and why. A row that leaves after its code arrived, or that was never seen waiting,
// says nothing. The operations that remove a row (release one, blacklist one) say beforehand why
// it is going; any other row that goes while waiting was given back (a new acquisition, release
// all). Not thread-safe: one owner, one thread.
#include "receive/ReceiveList.h"

#include <map>
#include <optional>
#include <vector>

namespace orvane {

enum class Departure { Released, TimedOut, Blacklisted };
// "released", "timed-out", "blacklisted".
const char* departureName(Departure departure);
// Why a row that is still in the list no longer waits: "超时释放" or "已加黑"; nullopt otherwise.
std::optional<Departure> departureByStatus(const ReceiveRow& row);

struct ListEvent {
    enum class Kind { Obtained, Left } kind = Kind::Obtained;
    ReceiveRow row; // as the list showed it last (for Left: the last look in which it waited)
    Departure departure = Departure::Released; // Left only
};

class ListWatch {
public:
    // The row is about to be removed for this reason.
    void expect(RowId id, Departure why);
    // The changes since the previous look, in list order (rows gone first).
    std::vector<ListEvent> look(const std::vector<ReceiveRow>& rows);

private:
    std::map<RowId, ReceiveRow> seen_;
    std::map<RowId, Departure> expected_;
};

} // namespace orvane
