#pragma once
// The system clipboard's text, through Qt. Virtual so that tests can watch what is copied.
#include <QString>

namespace orvane {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // GUI thread only. An empty text empties the clipboard.
    virtual void setText(const QString& text);
    virtual QString text() const;
};

} // namespace orvane
