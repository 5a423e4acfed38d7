#pragma once
// A message box the widget layer shows for an operation of the core: GBK text and its icon.
#include <string>

namespace orvane {

enum class MessageIcon { None, Information, Warning, Question };

struct UserMessage {
    std::string text;
    MessageIcon icon = MessageIcon::None;

    bool operator==(const UserMessage&) const = default;
};

// What a command says when its request got no answer (server stopped, hung, unreachable).
UserMessage networkFailureMessage();

} // namespace orvane
