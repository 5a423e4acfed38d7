#pragma once
// What the script interface answers, decided without the bus: the errors it replies with (a name
// and the text the window would show), the row a number names, and how the outcome of a window
// command becomes a reply. Texts are GBK, like everywhere in the core.
#include "protocol/Outcome.h"
#include "receive/Acquisition.h"
#include "receive/ListWatch.h"
#include "receive/ReceiveList.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orvane {

enum class ScriptError { Disabled, NotLoggedIn, Refused, Network, Busy, NoSuchNumber, NumberLeft, Timeout };

// "org.orvane.Client1.Error." + the error's name ("Disabled", "NotLoggedIn", ...).
std::string scriptErrorName(ScriptError error);

struct ScriptFailure {
    ScriptError error = ScriptError::Refused;
    std::string text; // GBK

    bool operator==(const ScriptFailure&) const = default;
};

ScriptFailure interfaceDisabled();
ScriptFailure notLoggedIn();
ScriptFailure commandBusy();
ScriptFailure noSuchNumber();
ScriptFailure waitTimedOut();
ScriptFailure numberLeft(Departure why);
// A check's refusal of a window command.
ScriptFailure refusal(const UserMessage& message);
// A window command's failure: no answer or a server error as Network, anything else as Refused.
ScriptFailure failureOf(const Outcome& outcome);

// The row a script means by a number: the last row with it (multi-receive adds a new row for a
// number received again, the older ones are done).
std::optional<ReceiveRow> rowForNumber(const std::vector<ReceiveRow>& rows, std::string_view phone);

// The inputs of "获取号码" for a script: the project as the project box names it (choiceText; a
// bare "[id]" when the box has no such item; none for an empty id or one with a bracket), the
// count as typed, no operator or region filter.
AcquisitionInput scriptAcquisition(std::string_view projectId, int count, std::string choiceText,
                                   std::string intervalText);

// An acquisition's reply: the numbers obtained with the message that ended the run early (empty
// when none did), or the failure when it obtained nothing.
struct ObtainedNumbers {
    std::vector<std::string> numbers;
    std::string message;
};
std::variant<ObtainedNumbers, ScriptFailure> acquisitionReply(const AcquisitionOutcome& outcome);

// The answer to a wait for the row's code: the code when it has arrived, the departure when the
// row no longer waits, nullopt while it waits.
std::optional<std::variant<ReceiveRow, ScriptFailure>> waitAnswer(const ReceiveRow& row);

// Release all: none on success, else its failure.
std::optional<ScriptFailure> releaseAllFailure(const Outcome& outcome);

} // namespace orvane
