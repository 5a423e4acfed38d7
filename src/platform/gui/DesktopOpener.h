#pragma once
// Hands a web address to the desktop, which opens it in the default browser. Only http and https
// addresses are handed over. The hand-over itself is replaceable so that tests record it instead
// of starting a browser.
#include <QUrl>

#include <functional>

namespace orvane {

class DesktopOpener {
public:
    // The desktop's own hand-over (QDesktopServices).
    DesktopOpener();

    // GUI thread. False, and nothing handed over, for an address that is not a valid http(s)
    // URL; otherwise what the hand-over reports.
    bool openUrl(const QUrl& url) const;

    std::function<bool(const QUrl&)> handOver;
};

} // namespace orvane
