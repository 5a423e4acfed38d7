#include "protocol/Outcome.h"

#include "protocol/PlatformReach.h"

namespace orvane {

Outcome Outcome::success(std::optional<UserMessage> message)
{
    return {OutcomeKind::Success, std::move(message)};
}

Outcome Outcome::refused(UserMessage message)
{
    return {OutcomeKind::Refused, std::move(message)};
}

Outcome Outcome::unanswered()
{
    return unanswered(networkFailureMessage());
}

Outcome Outcome::unanswered(UserMessage message)
{
    const OutcomeKind kind = lastReachOnThisThread() == PlatformReach::ServerError ? OutcomeKind::ServerError
                                                                                   : OutcomeKind::NoAnswer;
    return {kind, std::move(message)};
}

Outcome Outcome::malformed(UserMessage message)
{
    return {OutcomeKind::Malformed, std::move(message)};
}

} // namespace orvane
