#pragma once
// The codes a reception copies: put on the clipboard marked as a secret, and, when the settings
// page asks for it ("复制的验证码60秒后从剪贴板清除"), taken off again 60 s later if the
// clipboard still holds that code (a text the user copied since stays).
#include <QString>

#include <memory>

class QObject;

namespace orvane {

class AppContext;
class Timer;

class CodeClipboard {
public:
    static constexpr int kKeptMs = 60 * 1000;

    // owner: the object the expiry timer lives with.
    CodeClipboard(AppContext& context, QObject* owner);
    ~CodeClipboard();
    CodeClipboard(const CodeClipboard&) = delete;
    CodeClipboard& operator=(const CodeClipboard&) = delete;

    // An empty code empties the clipboard. A later code starts the 60 s anew.
    void copy(const QString& code);

private:
    void expire();

    AppContext& context_;
    std::unique_ptr<Timer> expiry_;
    QString copied_; // the code that expires, empty when none
};

} // namespace orvane
