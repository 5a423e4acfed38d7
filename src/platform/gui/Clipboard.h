#pragma once
// The system clipboard's text, through Qt. Virtual so that tests can watch what is copied.
#include <QString>

namespace orvane {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // GUI thread only. An empty text empties the clipboard.
    virtual void setText(const QString& text);
    // A text for the user to paste once, such as a verification code: marked as a secret
    // (x-kde-passwordManagerHint), so that clipboard managers keep it out of their history.
    virtual void setSecret(const QString& text);
    virtual QString text() const;
};

} // namespace orvane
