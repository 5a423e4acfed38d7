#pragma once
// A message box the widget layer shows for an operation of the core: GBK text and its icon.
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

enum class MessageIcon { None, Information, Warning, Question };

struct UserMessage {
    std::string text;
    MessageIcon icon = MessageIcon::None;

    bool operator==(const UserMessage&) const = default;
};

// What the checks of a form before its request found: nullopt when the request may go, else the
// box that refuses it. Every form check returns one.
using FormCheck = std::optional<UserMessage>;

// What a command says when its request got no answer (server stopped, hung, unreachable), or
// "服务器出错，请稍后重试" when the calling thread's last request got a server error.
UserMessage networkFailureMessage();
// What a command says when the answer came but has not the form its request expects.
UserMessage malformedAnswerMessage();

// A text of the server as a message box shows it (GBK): a whole HTML page becomes
// "服务器出错，请稍后重试"; "<br>" and "</br>" become line breaks; control characters go; a leading
// status word and its "|" ("0|", "-1|", "yes|") goes. Every message box shows its text so.
std::string serverMessageText(std::string_view text);

// Typed text the platform cannot take (a character GBK lacks, an emoji) is refused before anything
// is sent: the message names the box by its label (GBK, its trailing "：" dropped). nullopt when
// GBK holds all of text.
FormCheck unsendableTextRefusal(std::u16string_view text, std::string_view labelGbk);

} // namespace orvane
