// The sandbox's request decoding and answer encoding against the known answers of
// tests/data/protocol-vectors.json. The sandbox reuses the client's codec, so the sandbox tests
// alone would pass a fault that encodes and decodes alike; these bytes come from a script of their own.
#include "RawHttp.h"
#include "protocol/PlatformClient.h"
#include "sandbox/Wire.h"
#include "support/ProtocolVectors.h"
#include "support/SandboxProcess.h"
#include "text/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace orvane {
namespace {

using support::protocolVectors;
using support::RequestVector;
using Decoded = std::vector<std::pair<std::string, std::string>>;

std::string targetOf(const RequestVector& request)
{
    const std::string& line = request.requestLine;
    const std::size_t start = line.find(' ') + 1;
    return line.substr(start, line.rfind(' ') - start);
}

// The pairs the sandbox reads from a request, the way its account and code paths read them.
Decoded decodedPairs(const RequestVector& request, const std::string& salt)
{
    if (request.family == "sealed") {
        return sandbox::Pairs::parse(unsealText(request.body, salt)).all();
    }
    const std::string target = targetOf(request);
    sandbox::Pairs pairs = sandbox::Pairs::parse(target.substr(target.find('?') + 1));
    pairs.append(sandbox::Pairs::parse(request.body));
    return pairs.all();
}

TEST(WireVectors, TheSandboxReadsEachRequestsPairsAsSent)
{
    const auto& vectors = protocolVectors();
    ASSERT_GE(vectors.requests.size(), 10u);
    for (const RequestVector& request : vectors.requests) {
        SCOPED_TRACE(request.title);
        EXPECT_EQ(decodedPairs(request, vectors.salt), request.serverPairs);
    }
}

TEST(WireVectors, TheSandboxWritesEachAnswerInItsFamilysForm)
{
    const auto& vectors = protocolVectors();
    int checked = 0;
    for (const support::AnswerVector& answer : vectors.answers) {
        if (!answer.serverText) {
            continue;
        }
        SCOPED_TRACE(answer.title);
        const std::string& text = *answer.serverText;
        if (answer.family == "form") {
            EXPECT_EQ(sandbox::formAnswerBody(text), answer.body);
        } else if (answer.family == "action") {
            EXPECT_EQ(sandbox::actionAnswerBody(text), answer.body);
        } else if (answer.family == "sealed") {
            EXPECT_EQ(sandbox::sealedAnswerBody(text, vectors.salt), answer.body);
        } else {
            // The referral and API-account answers are sealed over the text's GBK bytes.
            EXPECT_EQ(sandbox::sealedAnswerBody(utf8ToGbk(text), vectors.salt), answer.body);
        }
        ++checked;
    }
    EXPECT_GE(checked, 10);
}

std::string exchange(int port, const RequestVector& request)
{
    std::string bytes =
        request.requestLine + "\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\nConnection: close\r\n";
    if (request.requestLine.starts_with("POST ")) {
        bytes += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                 std::to_string(request.body.size()) + "\r\n";
    }
    bytes += "\r\n" + request.body;
    return sandboxtest::exchange(port, bytes);
}

TEST(WireVectors, AFreshSandboxAnswersTheKnownRequestsWithTheKnownBytes)
{
    const auto& vectors = protocolVectors();
    ASSERT_GE(vectors.sandbox.size(), 3u);
    support::SandboxProcess sandbox;
    ASSERT_TRUE(sandbox.started()) << sandbox.error();
    ASSERT_EQ(sandbox.platform().requestSalt, vectors.salt);
    for (const support::SandboxVector& vector : vectors.sandbox) {
        SCOPED_TRACE(vector.title);
        const std::string answer = exchange(sandbox.port(), vector.request);
        EXPECT_TRUE(answer.starts_with("HTTP/1.1 200 ")) << answer;
        const std::size_t headersEnd = answer.find("\r\n\r\n");
        ASSERT_NE(headersEnd, std::string::npos) << answer;
        EXPECT_EQ(answer.substr(headersEnd + 4), vector.answerBody);
    }
}

} // namespace
} // namespace orvane
