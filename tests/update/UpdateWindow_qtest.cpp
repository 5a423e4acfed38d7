#include "update/ui/UpdateWindow.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "UpdateTestServer.h"
#include "gui/MessageService.h"
#include "support/gui/ManualClock.h"
#include "text/Text.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace orvane {

namespace fs = std::filesystem;

class UpdateWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        std::ofstream(directory() / "orvane") << "old client";
        started_.clear();
        exitCodes_.clear();
        messages_.keepBoxesOpen(false);
        messages_.clear();
        server_ = std::make_unique<test::UpdateTestServer>();
    }
    void cleanup()
    {
        server_.reset();
        folder_.reset();
    }

    void startsWithEmptyProgress()
    {
        server_->offer(newClient_);
        auto window = makeWindow("v2");
        QCOMPARE(window->windowTitle(), QStringLiteral("自动更新"));
        QCOMPARE(bar(*window)->value(), 0);
        QCOMPARE(bar(*window)->maximum(), 100);
        QCOMPARE(speed(*window)->text(), QStringLiteral("0KB/秒"));
        QVERIFY(window->findChild<QLineEdit*>(QStringLiteral("编辑框1")) != nullptr);
        // 时钟 runs on the client's clock.
        QCOMPARE(clock_.activeTimers(TimerAccuracy::Coarse), 1);
        QSignalSpy finished(window.get(), &UpdateWindow::updateFinished);
        QTRY_COMPARE(finished.count(), 1);
    }

    void signedUpdateIsInstalledAndTheClientEnds()
    {
        server_->offer(newClient_);
        auto window = makeWindow("v2");
        QSignalSpy finished(window.get(), &UpdateWindow::updateFinished);
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).value<UpdateOutcome>(), UpdateOutcome::HandedOver);
        QCOMPARE(exitCodes_, std::vector<int>{0});
        QCOMPARE(started_.size(), std::size_t{1});
        QVERIFY(fs::exists(directory() / "Orvane用户端v2.exe"));
        // The last refresh shows the whole file and a speed in the window's unit.
        QCOMPARE(bar(*window)->value(), 100);
        QVERIFY(speed(*window)->text().endsWith(QStringLiteral("kb/秒")));
    }

    void closingTheWindowEndsAStalledRequestAtOnce()
    {
        server_->offer(newClient_);
        server_->stallSignature();
        auto window = makeWindow("v2");
        // Once the server has logged the signature request, it is known to be pending; closing
        // earlier could miss the case under test.
        QTRY_COMPARE(server_->hits(test::UpdateTestServer::kSignatureTarget), 1L);
        QElapsedTimer closing;
        closing.start();
        window.reset();
        // Far below the transfer's own time-out of 15 s: the request was cancelled, not waited for.
        QVERIFY2(closing.elapsed() < 5000, qPrintable(QString::number(closing.elapsed())));
        // Closing the window abandons the update but must not end the client.
        QVERIFY(exitCodes_.empty());
    }

    // A refused download says so, leaves no partial file and offers to try again or to quit.
    void failedDownloadAsksToTryAgainOrQuit_data()
    {
        QTest::addColumn<bool>("tryAgain");
        QTest::newRow("try again") << true;
        QTest::newRow("quit") << false;
    }
    void failedDownloadAsksToTryAgainOrQuit()
    {
        QFETCH(bool, tryAgain);
        messages_.keepBoxesOpen(true);
        // Nothing offered: the server answers 404.
        auto window = makeWindow("v2");
        QSignalSpy failed(window.get(), &UpdateWindow::downloadFailed);
        QSignalSpy finished(window.get(), &UpdateWindow::updateFinished);
        QTRY_COMPARE(failed.count(), 1);
        QCOMPARE(messages_.openBoxes().size(), std::size_t{1});
        QCOMPARE(messages_.openBoxes().front().text,
                 QStringLiteral("新版本下载失败。\n点击“确定”重新下载，点击“取消”退出。"));
        QCOMPARE(messages_.openBoxes().front().buttons, MessageButtons::OkCancel);
        QCOMPARE(bar(*window)->value(), 0);
        QCOMPARE(leftFiles(), std::vector<fs::path>{"orvane"});
        QVERIFY(exitCodes_.empty());

        server_->offer(newClient_);
        QVERIFY(messages_.answerOpenBox(tryAgain ? MessageAnswer::Ok : MessageAnswer::Cancel));
        if (tryAgain) {
            QTRY_COMPARE(finished.count(), 1);
            QCOMPARE(finished.at(0).at(0).value<UpdateOutcome>(), UpdateOutcome::HandedOver);
            QVERIFY(fs::exists(directory() / "Orvane用户端v2.exe"));
        } else {
            QTest::qWait(100);
            QCOMPARE(finished.count(), 0);
            QCOMPARE(leftFiles(), std::vector<fs::path>{"orvane"});
        }
        QCOMPARE(exitCodes_, std::vector<int>{0});
    }

    void rejectedUpdatesEndTheClientWithoutInstalling_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("isSigned");
        QTest::addColumn<UpdateOutcome>("outcome");
        QTest::newRow("tampered") << "v2" << false << UpdateOutcome::SignatureRejected;
        QTest::newRow("parent folder") << "../x" << true << UpdateOutcome::VersionRefused;
        QTest::newRow("command") << "v2;rm -rf" << true << UpdateOutcome::VersionRefused;
        QTest::newRow("space") << "v 2" << true << UpdateOutcome::VersionRefused;
    }
    void rejectedUpdatesEndTheClientWithoutInstalling()
    {
        QFETCH(QString, version);
        QFETCH(bool, isSigned);
        QFETCH(UpdateOutcome, outcome);
        if (isSigned) {
            server_->offer(newClient_);
        } else {
            server_->offer(newClient_ + "tampered", server_->sign(newClient_));
        }
        auto window = makeWindow(version.toStdString());
        QSignalSpy finished(window.get(), &UpdateWindow::updateFinished);
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).value<UpdateOutcome>(), outcome);
        QCOMPARE(exitCodes_, std::vector<int>{0});
        QVERIFY(started_.empty());
        if (outcome == UpdateOutcome::VersionRefused) {
            QCOMPARE(server_->hits(), 0);
        }
        QCOMPARE(leftFiles(), std::vector<fs::path>{"orvane"});
    }

private:
    std::vector<fs::path> leftFiles() const
    {
        std::vector<fs::path> left;
        for (const auto& entry : fs::directory_iterator(directory())) {
            left.push_back(entry.path().filename());
        }
        std::sort(left.begin(), left.end());
        return left;
    }

    fs::path directory() const { return fs::path(folder_->path().toStdString()); }

    std::unique_ptr<UpdateWindow> makeWindow(const std::string& version)
    {
        ProcessControl process;
        process.executable = directory() / "orvane";
        process.workingDirectory = directory();
        process.startDetached = [this](const fs::path& script, const fs::path&) {
            started_.push_back(script);
            return true;
        };
        process.endProcess = [this](int exitCode) {
            exitCodes_.push_back(exitCode);
        };
        return std::make_unique<UpdateWindow>(messages_, clock_,
                                              UpdateOffer{version, utf8ToGbk(server_->address())},
                                              UpdateTrust{server_->publicKeyHex(), {}}, process);
    }
    static QProgressBar* bar(UpdateWindow& window)
    {
        return window.findChild<QProgressBar*>(QStringLiteral("进度条1"));
    }
    static QLabel* speed(UpdateWindow& window) { return window.findChild<QLabel*>(QStringLiteral("标签3")); }

    MessageService messages_{MessageService::Mode::Recorded};
    ManualClock clock_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<test::UpdateTestServer> server_;
    std::vector<fs::path> started_;
    std::vector<int> exitCodes_;
    const std::string newClient_ = std::string(200000, 'x');
};

} // namespace orvane

// Supplies main() with the application object that widgets and the event loop need.
QTEST_MAIN(orvane::UpdateWindowTest)
#include "UpdateWindow_qtest.moc"
