/*
 * Runs FileDownload against local HTTP servers and checks its bool result, the file it writes and
 * the progress it reports. UpdateTestServer supplies ordinary content, while cases that need an
 * endless or stalled reply script a RecordingServer themselves. Each test writes into its own
 * TempFolder. In the last test run() works on a second thread, while progress() and cancel() are
 * called on the same object from the test's thread.
 */
#include "update/FileDownload.h"

#include "UpdateTestServer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <stdexcept>

namespace orvane {
namespace {

using namespace std::chrono_literals;

TEST(FileDownloadTest, HttpsDownloadTrustsTheConfiguredCaBundleOnly)
{
    test::TempFolder folder;
    test::UpdateTestServer server(support::Security::Tls);
    const std::string content(100000, 'z');
    server.offer(content);
    const std::string address = server.fileUrl();
    ASSERT_TRUE(address.starts_with("https://"));

    FileDownload untrusted;
    // No CA bundle is given here, so the test server's certificate has no known issuer and the
    // transfer must fail.
    EXPECT_FALSE(untrusted.run(address, folder / "a.temp", {}));

    FileDownload trusted(support::RecordingServer::testCaFile());
    std::int64_t total = 0;
    ASSERT_TRUE(trusted.run(address, folder / "b.temp", [&](std::int64_t size) { total = size; }));
    EXPECT_EQ(test::readBytes(folder / "b.temp"), content);
    EXPECT_EQ(total, 100000);
    const DownloadProgress progress = trusted.progress();
    EXPECT_EQ(progress.receivedBytes, 100000);
    EXPECT_EQ(progress.totalBytes, 100000);
    EXPECT_GT(progress.bytesPerSecond, 0);
}

TEST(FileDownloadTest, FailsForAMissingFileOrAnUnwritableDestination)
{
    test::TempFolder folder;
    test::UpdateTestServer server;
    server.offer("content");
    const std::string address = server.fileUrl();

    // The extra "x" makes a target the server has no entry for, so it answers 404; an HTTP error
    // has to count as a failed run.
    EXPECT_FALSE(FileDownload().run(address + "x", folder / "a.temp", {}));
    // The folder "missing" is never created, so the destination cannot be opened.
    EXPECT_FALSE(FileDownload().run(address, folder / "missing" / "a.temp", {}));
    EXPECT_FALSE(FileDownload().run("file:///etc/passwd", folder / "c.temp", {}));
    EXPECT_EQ(test::readBytes(folder / "c.temp"), "");
}

TEST(FileDownloadTest, AFileOverTheSizeLimitFails)
{
    test::TempFolder folder;
    constexpr std::int64_t kLimit = 100000;
    const std::string exact(kLimit, 'e');
    support::RecordingServer server{[&exact](const support::RecordedRequest& seen) {
        if (seen.target() == "/exact") {
            // Exactly 100000 bytes still pass, so the limit is inclusive; the next case, at
            // 100001, is the first to fail.
            return support::Reply::ok(exact);
        }
        if (seen.target() == "/announced") {
            return support::Reply::ok(exact + "!");
        }
        // No length announced, and no end: only the limit stops it.
        return support::Reply::streamed("HTTP/1.1 200 OK\r\n\r\n", 4096, 0);
    }};
    FileDownload download({}, kLimit);
    EXPECT_TRUE(download.run(server.url("/exact"), folder / "exact.temp", {}));
    EXPECT_EQ(test::readBytes(folder / "exact.temp"), exact);
    EXPECT_FALSE(download.run(server.url("/announced"), folder / "announced.temp", {}));
    EXPECT_FALSE(download.run(server.url("/endless"), folder / "endless.temp", {}));
    // Bytes may be left behind after the failure, but not more than the limit. file_size() throws
    // for an absent file, so the check also needs the partial file to exist.
    EXPECT_LE(std::filesystem::file_size(folder / "endless.temp"), static_cast<std::uintmax_t>(kLimit));
}

TEST(FileDownloadTest, AnExceptionFromTheSizeCallbackFailsTheDownload)
{
    test::TempFolder folder;
    test::UpdateTestServer server;
    server.offer(std::string(5000, 'c'));
    // run() has to catch what the callback throws and return false; an escaping exception would
    // fail the test.
    EXPECT_FALSE(FileDownload().run(server.fileUrl(), folder / "a.temp",
                                    [](std::int64_t) { throw std::runtime_error("no room"); }));
}

TEST(FileDownloadTest, CancelEndsAStalledDownloadAtOnce)
{
    test::TempFolder folder;
    support::RecordingServer server{[](const support::RecordedRequest&) {
        // Announces 1000 bytes, sends 4 and then goes quiet, so the client is left waiting for the
        // rest.
        return support::Reply{"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nsome", support::Ending::Stall};
    }};
    FileDownload download;
    std::future<bool> done =
        std::async(std::launch::async, [&] { return download.run(server.url("/f"), folder / "a.temp", {}); });
    // Waits until the first bytes have arrived, so that cancel() meets a transfer under way. The
    // wait_for() paces the polling and ends the loop if run() returns early.
    while (download.progress().receivedBytes == 0 && done.wait_for(10ms) == std::future_status::timeout) {
    }
    const auto cancelled = std::chrono::steady_clock::now();
    download.cancel();
    EXPECT_FALSE(done.get());
    EXPECT_LT(std::chrono::steady_clock::now() - cancelled, 500ms);
    // Cancelling is permanent for the object: a later run() fails without contacting the server,
    // which is why one request is counted below.
    EXPECT_FALSE(download.run(server.url("/f"), folder / "b.temp", {}));
    EXPECT_EQ(server.requests().size(), 1u);
}

} // namespace
} // namespace orvane
