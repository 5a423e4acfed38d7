// libcurl (and the two dozen libraries it brings) is loaded by the first transfer that needs it,
// not with the program: a client that speaks plain http to its platform never loads it.
#include "api/Transport.h"
#include "support/LoadedLibraries.h"
#include "support/RecordingServer.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace orvane {
namespace {

using support::RecordedRequest;
using support::RecordingServer;
using support::Reply;
using support::Security;

// True when plain http calls on each transport leave libcurl unloaded and an https call loads it.
bool libcurlWaitsForHttps()
{
    // The client sets its transport settings at start, before its first window.
    setTransportSettings({RecordingServer::testCaFile()});
    const bool atStart = test::libraryLoaded("libcurl", false);
    RecordingServer plain;
    HttpRequest request;
    request.url = plain.url("/first");
    const bool plainAnswered = sessionTransport(request).status == 200 &&
                               requestObjectTransport(request).status == 200 &&
                               inetTransport(request).status == 200;
    const bool afterPlain = test::libraryLoaded("libcurl", false);
    RecordingServer secure{[](const RecordedRequest&) { return Reply::ok("s"); }, Security::Tls};
    request.url = secure.url("/secure");
    const bool secureAnswered = sessionTransport(request).status == 200;
    return !atStart && plainAnswered && !afterPlain && secureAnswered && test::libraryLoaded("libcurl", true);
}

TEST(CurlLoadingDeathTest, LibcurlLoadsWithTheFirstTransferThatNeedsIt)
{
    // The check runs in a freshly started copy of this program: earlier tests here made transfers.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(libcurlWaitsForHttps() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace orvane
