#include "platform/gui/SingleClient.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QWidget>

#include <chrono>
#include <filesystem>
#include <system_error>

namespace orvane {

namespace {

// A client restarting itself (logout, update) starts its successor while it still ends.
constexpr std::chrono::milliseconds kLockPatience{2000};
constexpr int kRaiseTimeoutMs = 3000;

} // namespace

QString singleClientBusName(const std::string& runDirectory)
{
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(runDirectory, error);
    if (error) {
        canonical = runDirectory;
    }
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromStdString(canonical.string()), QCryptographicHash::Sha256);
    return QStringLiteral("org.orvane.Client.Instance.h") + QString::fromLatin1(digest.toHex().left(12));
}

QString alreadyRunningText()
{
    return QStringLiteral("Orvane用户端已在此文件夹中运行。");
}

SingleClient::SingleClient(const std::string& runDirectory)
    : busName_(singleClientBusName(runDirectory)),
      lock_(std::make_unique<FolderLock>(runDirectory, kLockPatience))
{
}

SingleClient::~SingleClient()
{
    if (registered_) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterService(busName_);
        bus.unregisterObject(QString::fromLatin1(kSingleClientPath));
    }
}

bool SingleClient::mayRun() const
{
    return lock_->outcome() != FolderLock::Outcome::HeldElsewhere;
}

bool SingleClient::raiseFirst() const
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return false;
    }
    const QDBusMessage call =
        QDBusMessage::createMethodCall(busName_, QString::fromLatin1(kSingleClientPath),
                                       QString::fromLatin1(kSingleClientInterface), QStringLiteral("Raise"));
    return bus.call(call, QDBus::Block, kRaiseTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

bool SingleClient::answerOthers()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (registered_ || !bus.isConnected()) {
        return registered_;
    }
    if (!bus.registerObject(QString::fromLatin1(kSingleClientPath), this,
                            QDBusConnection::ExportScriptableSlots)) {
        return false;
    }
    // The folder's lock is held: a name left by a client that crashed is taken over.
    registered_ = bus.interface()
                      ->registerService(busName_, QDBusConnectionInterface::ReplaceExistingService,
                                        QDBusConnectionInterface::DontAllowReplacement)
                      .value() == QDBusConnectionInterface::ServiceRegistered;
    if (!registered_) {
        bus.unregisterObject(QString::fromLatin1(kSingleClientPath));
    }
    return registered_;
}

void SingleClient::Raise()
{
    QWidget* last = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window->windowType() == Qt::Popup ||
            window->windowType() == Qt::ToolTip) {
            continue;
        }
        if (window->isMinimized()) {
            window->showNormal();
        }
        window->raise();
        if (last == nullptr || window == QApplication::activeWindow()) {
            last = window;
        }
    }
    if (last != nullptr) {
        last->activateWindow();
    }
}

} // namespace orvane
