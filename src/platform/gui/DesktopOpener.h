#pragma once
// Hands a file the client wrote, or a web address, to the desktop to open with its associated
// program. Recorded mode (tests) opens nothing and keeps what would have been opened.
#include <QString>
#include <QStringList>

#include <filesystem>

namespace orvane {

class DesktopOpener {
public:
    enum class Mode { Interactive, Recorded };

    explicit DesktopOpener(Mode mode = Mode::Interactive) : mode_(mode) {}
    DesktopOpener(const DesktopOpener&) = delete;
    DesktopOpener& operator=(const DesktopOpener&) = delete;

    void setMode(Mode mode) { mode_ = mode; }

    // GUI thread. False when the path names no regular file or the desktop refused it.
    bool openFile(const std::filesystem::path& path);
    // GUI thread. Only http and https addresses are handed over; false for any other.
    bool openAddress(const QString& address);
    // GUI thread. A folder of the client's own (the log folder) in the file manager; false when
    // the path names no folder.
    bool openFolder(const std::filesystem::path& path);

    // Recorded mode: the files and folders (absolute paths) and addresses, in order.
    const QStringList& opened() const { return opened_; }

private:
    Mode mode_;
    QStringList opened_;
};

} // namespace orvane
