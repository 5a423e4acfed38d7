#pragma once
// How a command's request ended, and the box the user is shown for it: the one shape of every
// request outcome. A success may show a box or none; a failure says which it was and carries its
// box. Operations that bring data return an OutcomeWith<T>, whose value is set on success; an
// outcome with more than that (rows, a timer period) derives from Outcome.
#include "protocol/UserMessage.h"

#include <optional>
#include <utility>

namespace orvane {

enum class OutcomeKind {
    Success,     // the platform did what was asked
    Refused,     // the platform answered no (or the operation sent nothing): its text is shown
    NoAnswer,    // the transfer failed: no server, time-out, cut off, cancelled
    ServerError, // the server answered with an error status
    Malformed,   // an answer came, but not in the form its request expects
};

struct Outcome {
    OutcomeKind kind = OutcomeKind::Success;
    // The box to show. None on a success that shows none, and on the two failures the client has
    // always passed over in silence: an answer the public docking request leaves unexplained, and
    // a failed record query (its list stays as it was).
    std::optional<UserMessage> message;

    bool succeeded() const { return kind == OutcomeKind::Success; }
    // The platform answered, whatever it said.
    bool answered() const { return kind != OutcomeKind::NoAnswer && kind != OutcomeKind::ServerError; }
    bool operator==(const Outcome&) const = default;

    static Outcome success(std::optional<UserMessage> message = std::nullopt);
    static Outcome refused(UserMessage message);
    // Called by a worker right after its request failed: NoAnswer or ServerError as the calling
    // thread's last request went, with networkFailureMessage() or the operation's own text.
    static Outcome unanswered();
    static Outcome unanswered(UserMessage message);
    static Outcome malformed(UserMessage message = malformedAnswerMessage());

    // How an outcome that carries more (a struct deriving from this one) ended.
    void endAs(Outcome ended) { *this = std::move(ended); }
};

template <typename T> struct OutcomeWith : Outcome {
    std::optional<T> value; // what the request brought; set exactly on success

    // A failure brings nothing.
    OutcomeWith(Outcome outcome) : Outcome(std::move(outcome)) {}
    OutcomeWith(T brought, std::optional<UserMessage> shown = std::nullopt)
        : Outcome(success(std::move(shown))), value(std::move(brought))
    {
    }
};

} // namespace orvane
