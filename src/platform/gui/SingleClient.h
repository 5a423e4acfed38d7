#pragma once
// One client per run directory, at start: the first client holds the folder's lock (FolderLock)
// and, once its first window is up, answers on the session bus under a name of that folder; a
// second one started on the same folder asks it there to bring its window to the front and ends.
// Where the first cannot be reached (no session bus), the second says that the client already
// runs in this folder. The bus name is not the scripting interface's: they never collide.
#include <QObject>
#include <QString>

#include "platform/FolderLock.h"

#include <memory>
#include <string>

namespace orvane {

// "org.orvane.Client.Instance.h" + 12 hex digits of the folder's canonical path.
QString singleClientBusName(const std::string& runDirectory);
inline constexpr const char* kSingleClientPath = "/org/orvane/Client/Instance";
inline constexpr const char* kSingleClientInterface = "org.orvane.Client.Instance";

class SingleClient final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.orvane.Client.Instance")
public:
    explicit SingleClient(const std::string& runDirectory);
    ~SingleClient() override;

    // This process may run: it holds the lock, or the folder allows none (it then runs unchecked).
    bool mayRun() const;
    // A second client: asks the first to raise its window; false when it could not be reached.
    bool raiseFirst() const;
    // The first client: answers raise() on the session bus from now on; false without a bus.
    bool answerOthers();

public slots:
    // Brings the client's visible windows to the front and activates one (the active one, when
    // there is).
    Q_SCRIPTABLE void Raise();

private:
    QString busName_;
    std::unique_ptr<FolderLock> lock_;
    bool registered_ = false;
};

// The text the second client shows when the first cannot be reached.
QString alreadyRunningText();

} // namespace orvane
