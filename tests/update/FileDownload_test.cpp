#include <gtest/gtest.h>

#include "UpdateTestServer.h"
#include "support/TempFolder.h"
#include "update/FileDownload.h"

namespace orvane {
namespace {

TEST(FileDownloadTest, HttpsDownloadTrustsTheConfiguredCaBundleOnly)
{
    test::TempFolder folder;
    test::UpdateTestServer server(support::Security::Tls);
    const std::string content(100000, 'z');
    server.offer(content);
    const std::string address = server.fileUrl();
    ASSERT_TRUE(address.starts_with("https://"));

    FileDownload untrusted;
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

    EXPECT_FALSE(FileDownload().run(address + "x", folder / "a.temp", {}));
    EXPECT_FALSE(FileDownload().run(address, folder / "missing" / "a.temp", {}));
    EXPECT_FALSE(FileDownload().run("file:///etc/passwd", folder / "c.temp", {}));
    EXPECT_EQ(test::readBytes(folder / "c.temp"), "");
}

} // namespace
} // namespace orvane
