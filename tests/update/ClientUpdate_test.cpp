#include "update/ClientUpdate.h"

#include "BuildDefaults.h"
#include "UpdateTestServer.h"
#include "support/TempFolder.h"
#include "support/Unprivileged.h"
#include "text/Text.h"
#include "update/UpdatePlan.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orvane {
namespace {

namespace fs = std::filesystem;

class ClientUpdateTest : public ::testing::Test {
protected:
    ClientUpdateTest()
    {
        test::writeBytes(executable(), "old client");
        process_.executable = executable();
        process_.workingDirectory = directory_.path();
        process_.startDetached = [this](const fs::path& script, const fs::path& directory) {
            started_.emplace_back(script, directory);
            return startSucceeds_;
        };
        process_.endProcess = [this](int exitCode) {
            exitCodes_.push_back(exitCode);
        };
    }

    fs::path executable() const { return directory_.path() / "orvane"; }
    fs::path installed(const std::string& version) const
    {
        return directory_.path() / ("Orvane用户端" + version + ".exe");
    }
    UpdateTrust trust() const { return UpdateTrust{server_.publicKeyHex(), {}}; }
    UpdateOffer offer(const std::string& version) const
    {
        return UpdateOffer{version, utf8ToGbk(server_.address())};
    }

    // Downloads and, when that worked, installs, as the window's worker does.
    UpdateOutcome run(ClientUpdate& update, bool expectDownload = true)
    {
        EXPECT_EQ(update.download({}), expectDownload);
        return update.install();
    }
    std::vector<fs::path> filesIn(const fs::path& directory) const
    {
        std::vector<fs::path> names;
        for (const auto& entry : fs::directory_iterator(directory)) {
            names.push_back(entry.path().filename());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    test::TempFolder directory_;
    test::UpdateTestServer server_;
    ProcessControl process_;
    bool startSucceeds_ = true;
    std::vector<std::pair<fs::path, fs::path>> started_;
    std::vector<int> exitCodes_;
    const std::string newClient_ = std::string("#!/bin/sh\necho new client\n\0\x01\xff", 29);
};

TEST_F(ClientUpdateTest, SignedUpdateIsInstalledAndHandedOver)
{
    server_.offer(newClient_);
    test::writeBytes(directory_.path() / "ab12C.temp", "left from an earlier attempt");
    fs::create_directory(directory_.path() / "keep");
    test::writeBytes(directory_.path() / "keep" / "inner.temp", "not in the executable's folder");

    ClientUpdate update(offer("v2.1"), trust(), process_);
    EXPECT_EQ(update.downloadAddress(),
              replaceAll(server_.address(), "用户端", "%E7%94%A8%E6%88%B7%E7%AB%AF"));
    std::int64_t reportedTotal = 0;
    ASSERT_TRUE(update.download([&](std::int64_t total) { reportedTotal = total; }));
    EXPECT_EQ(reportedTotal, static_cast<std::int64_t>(newClient_.size()));
    EXPECT_EQ(update.progress().receivedBytes, static_cast<std::int64_t>(newClient_.size()));
    EXPECT_EQ(update.temporaryFile().parent_path(), directory_.path());
    EXPECT_EQ(update.temporaryFile().filename().string().size(), 10u);

    ASSERT_EQ(update.install(), UpdateOutcome::HandedOver);
    EXPECT_EQ(server_.hits(test::UpdateTestServer::kFileTarget), 1);
    EXPECT_EQ(server_.hits(test::UpdateTestServer::kSignatureTarget), 1);

    EXPECT_EQ(test::readBytes(installed("v2.1")), newClient_);
    EXPECT_NE(fs::status(installed("v2.1")).permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_TRUE(fs::exists(directory_.path() / "keep" / "inner.temp"));

    ASSERT_EQ(started_.size(), 1u);
    const auto& [script, startDirectory] = started_.front();
    EXPECT_EQ(startDirectory, directory_.path());
    EXPECT_EQ(script.parent_path(), directory_.path());
    EXPECT_EQ(script.extension(), ".sh");
    EXPECT_EQ(script.stem().string().size(), 8u);
    EXPECT_EQ(test::readBytes(script), "#!/bin/sh\nsleep 2\nrm -f -- 'orvane'\nrm -f -- '" +
                                           script.filename().string() + "'\nexec './Orvane用户端v2.1.exe'\n");
    // Nothing but the old and new clients and the script is left; every ".temp" file is gone.
    std::vector<fs::path> expected{installed("v2.1").filename(), "keep", "orvane", script.filename()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(filesIn(directory_.path()), expected);

    EXPECT_TRUE(exitCodes_.empty()); // ending is the window's last step
    update.end();
    EXPECT_EQ(exitCodes_, std::vector<int>{0});
}

TEST_F(ClientUpdateTest, UnsignedOrTamperedDownloadsInstallNothing)
{
    struct Case {
        const char* name;
        std::function<void()> serve;
    };
    const std::string tampered = newClient_ + "!";
    const Case cases[] = {
        {"tampered file",
         [&] {
             server_.offer(tampered, server_.sign(newClient_));
         }},
        {"missing signature",
         [&] {
             server_.offer(newClient_);
             server_.removeSignature();
         }},
        {"signature of another file",
         [&] {
             server_.offer(newClient_, server_.sign("something else"));
         }},
        {"empty signature",
         [&] {
             server_.offer(newClient_, "");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.serve();
        ClientUpdate update(offer("v2"), trust(), process_);
        EXPECT_EQ(run(update), UpdateOutcome::SignatureRejected);
        EXPECT_EQ(filesIn(directory_.path()), std::vector<fs::path>{"orvane"});
        EXPECT_TRUE(started_.empty());
        EXPECT_EQ(test::readBytes(executable()), "old client");
    }
}

TEST_F(ClientUpdateTest, SignatureUnderAnotherKeyInstallsNothing)
{
    server_.offer(newClient_);
    test::UpdateTestServer otherSigner;
    ClientUpdate update(offer("v2"), UpdateTrust{otherSigner.publicKeyHex(), {}}, process_);
    EXPECT_EQ(run(update), UpdateOutcome::SignatureRejected);
    EXPECT_FALSE(fs::exists(installed("v2")));
    EXPECT_TRUE(started_.empty());
}

TEST_F(ClientUpdateTest, HostileVersionTextsRequestAndInstallNothing)
{
    server_.offer(newClient_);
    for (const std::string version : {"../x", "v2;rm -rf", "v 2", "", "v2/../../evil", "$(reboot)"}) {
        SCOPED_TRACE(version);
        ClientUpdate update(offer(version), trust(), process_);
        EXPECT_FALSE(update.versionAccepted());
        EXPECT_EQ(run(update, false), UpdateOutcome::VersionRefused);
    }
    EXPECT_EQ(server_.hits(), 0);
    EXPECT_EQ(filesIn(directory_.path()), std::vector<fs::path>{"orvane"});
    EXPECT_TRUE(started_.empty());
}

TEST_F(ClientUpdateTest, FailedDownloadReportsFailure)
{
    // Nothing offered: the server answers 404.
    ClientUpdate update(offer("v2"), trust(), process_);
    bool totalReported = false;
    EXPECT_FALSE(update.download([&](std::int64_t) { totalReported = true; }));
    EXPECT_FALSE(totalReported);
    EXPECT_EQ(update.progress().totalBytes, 0);
}

TEST_F(ClientUpdateTest, CancelledDownloadFails)
{
    server_.offer(newClient_);
    ClientUpdate update(offer("v2"), trust(), process_);
    update.cancel();
    EXPECT_FALSE(update.download({}));
    EXPECT_EQ(server_.hits(), 0);
}

TEST_F(ClientUpdateTest, FailedHandOverIsReportedAfterInstalling)
{
    server_.offer(newClient_);
    startSucceeds_ = false;
    ClientUpdate update(offer("v3"), trust(), process_);
    EXPECT_EQ(run(update), UpdateOutcome::HandOverFailed);
    EXPECT_EQ(test::readBytes(installed("v3")), newClient_);
    EXPECT_EQ(started_.size(), 1u);
}

TEST(UpdatePlan, RefusedVersionThenAFolderNotOursThenAnUntrustedSource)
{
    test::TempFolder writable;
    test::TempFolder readOnly;
    fs::permissions(writable.path(), fs::perms::all);
    fs::permissions(readOnly.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read |
                                         fs::perms::others_exec);
    const std::string demoKey = build::kSandboxUpdatePublicKey;
    const std::string ownKey(64, 'a');
    struct Case {
        const char* version;
        const char* address;
        const std::string* key;
        bool folderWritable;
        UpdateStart start;
    };
    const Case cases[] = {
        {"v2", "http://127.0.0.1:1/Orvane用户端v2.exe", &demoKey, true, UpdateStart::Download},
        {"v2", "http://updates.example/Orvane用户端v2.exe", &ownKey, true, UpdateStart::Download},
        {"v2", "http://updates.example/Orvane用户端v2.exe", &demoKey, true, UpdateStart::SourceUntrusted},
        {"v2", "http://updates.example/Orvane用户端v2.exe", &demoKey, false, UpdateStart::InstalledBySystem},
        {"v2", "http://127.0.0.1:1/Orvane用户端v2.exe", &ownKey, false, UpdateStart::InstalledBySystem},
        {"../v2", "http://127.0.0.1:1/Orvane用户端v2.exe", &ownKey, false, UpdateStart::VersionRefused},
        {"v 2", "http://updates.example/x.exe", &demoKey, true, UpdateStart::VersionRefused},
    };
    // As a user without root's right to write anywhere, as an installed client runs.
    const bool planned = test::runUnprivileged(readOnly.path().string(), [&] {
        bool all = true;
        for (const Case& item : cases) {
            const fs::path folder = item.folderWritable ? writable.path() : readOnly.path();
            const UpdateOffer offer{item.version, utf8ToGbk(item.address)};
            all = all && planUpdate(offer, UpdateTrust{*item.key, {}}, folder) == item.start;
        }
        return all;
    });
    EXPECT_TRUE(planned);
    EXPECT_FALSE(canWriteInto(writable.path() / "absent"));
}

} // namespace
} // namespace orvane
