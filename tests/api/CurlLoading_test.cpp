// libcurl (and the two dozen libraries it brings) is loaded by the first transfer, not with the
// program: a client's first window does not wait for it.
#include "api/Transport.h"
#include "support/LoadedLibraries.h"
#include "support/RecordingServer.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace orvane {
namespace {

using support::RecordingServer;

TEST(CurlLoadingDeathTest, LibcurlLoadsWithTheFirstTransfer)
{
    // The check runs in a freshly started copy of this program: earlier tests here made transfers.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // The client sets its transport settings at start, before its first window.
            setTransportSettings({});
            const bool atStart = test::libraryLoaded("libcurl", false);
            RecordingServer server;
            HttpRequest request;
            request.url = server.url("/first");
            const bool answered = sessionTransport(request).status == 200;
            std::exit(!atStart && answered && test::libraryLoaded("libcurl", true) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace orvane
