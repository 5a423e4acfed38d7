// libcurl (and the two dozen libraries it brings) is loaded by the first transfer, not with the
// program, so the login window's first frame does not wait for it.
#include "net/Transport.h"
#include "support/LoadedLibraries.h"
#include "support/RecordingServer.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace orvane {
namespace {

using support::RecordingServer;

// True when the client's start (its transport settings) leaves libcurl unloaded and the first
// transfer loads it.
bool libcurlWaitsForTheFirstTransfer()
{
    // The client sets its transport settings at start, before its first window.
    setTransportSettings({RecordingServer::testCaFile()});
    const bool atStart = test::libraryLoaded("libcurl", false);
    RecordingServer server;
    HttpRequest request;
    request.url = server.url("/first");
    const bool answered = sessionTransport(request).status == 200;
    return !atStart && answered && test::libraryLoaded("libcurl", true);
}

TEST(CurlLoadingDeathTest, LibcurlLoadsWithTheFirstTransfer)
{
    // The check runs in a freshly started copy of this program: earlier tests here made transfers.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(libcurlWaitsForTheFirstTransfer() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace orvane
