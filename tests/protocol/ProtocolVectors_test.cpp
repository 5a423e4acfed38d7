// The client's requests and answer decodings against the known answers of
// tests/data/protocol-vectors.json, which a script of its own made from the platform's rules: a
// fault the encoding and the decoding share (and the sandbox with them) shows up here.
#include "support/ProtocolVectors.h"

#include "protocol/PlatformClient.h"
#include "protocol/StartupRequests.h"
#include "support/RecordingServer.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

using support::AnswerVector;
using support::protocolVectors;
using support::RequestVector;

Params paramsOf(const RequestVector& request)
{
    Params params;
    for (const support::VectorParam& p : request.params) {
        if (p.tokenSlot) {
            params.push_back(tokenSlot());
        } else if (p.throughUtf8) {
            params.push_back(utf8EscapedParam(p.name, p.valueGbk));
        } else {
            params.push_back({p.name, p.valueGbk});
        }
    }
    return params;
}

// Sends the vector's request through the family's wrapper; returns the decoded answer.
std::string send(const PlatformClient& client, RequestKind kind, const RequestVector& request)
{
    const Params params = paramsOf(request);
    if (request.family == "form") {
        return client.form(kind, request.query, params);
    }
    if (request.family == "formGet") {
        return client.formOnSession(kind, request.query, params, HttpMethod::Get);
    }
    if (request.family == "action") {
        return client.action(kind, request.action, params);
    }
    if (request.family == "sealed") {
        return client.sealed(kind, params);
    }
    ADD_FAILURE() << "unknown family " << request.family;
    return {};
}

TEST(ProtocolVectors, RequestKeysAreTheMd5OfAccountPasswordAndSalt)
{
    const auto& vectors = protocolVectors();
    ASSERT_GE(vectors.requestKeys.size(), 4u);
    for (const auto& vector : vectors.requestKeys) {
        EXPECT_EQ(requestKey(vector.accountGbk, vector.passwordGbk, vectors.salt), vector.key);
        const PlatformClient client({}, vectors.salt, Credentials{vector.accountGbk, vector.passwordGbk, {}});
        EXPECT_EQ(client.key(), vector.key);
    }
}

// On a kept connection or on one of its own, a request's line and body are the same.
TEST(ProtocolVectors, EachRequestArrivesAsItsExactBytes)
{
    const auto& vectors = protocolVectors();
    ASSERT_GE(vectors.requests.size(), 10u);
    support::RecordingServer server;
    for (const RequestKind kind : {RequestKind::ReadOnly, RequestKind::Changing}) {
        for (const RequestVector& request : vectors.requests) {
            SCOPED_TRACE(request.title + (kind == RequestKind::ReadOnly ? " (read-only)" : " (changing)"));
            const PlatformClient client({server.url(vectors.accountPath), server.url(vectors.codePath)},
                                        vectors.salt, Credentials{{}, {}, request.token});
            const std::size_t before = server.requests().size();
            send(client, kind, request);
            ASSERT_EQ(server.requests().size(), before + 1);
            const support::RecordedRequest seen = server.lastRequest();
            EXPECT_EQ(seen.requestLine, request.requestLine);
            EXPECT_EQ(seen.body, request.body);
            if (request.family == "sealed") {
                EXPECT_EQ(joinParams(paramsOf(request)), request.plain);
                EXPECT_EQ(client.sealedBody(paramsOf(request)), request.body);
            }
        }
    }
}

const RequestVector* findRequest(const std::vector<RequestVector>& requests, std::string_view query)
{
    for (const RequestVector& request : requests) {
        if (request.query == query) {
            return &request;
        }
    }
    return nullptr;
}

// The start-up wrappers name their pairs and their order themselves.
TEST(ProtocolVectors, StartupWrappersSendTheKnownBytes)
{
    const auto& vectors = protocolVectors();
    const RequestVector* config = findRequest(vectors.requests, "?t=config");
    const RequestVector* login = findRequest(vectors.requests, "?t=login");
    ASSERT_TRUE(config != nullptr && config->params.size() == 1);
    ASSERT_TRUE(login != nullptr && login->params.size() == 3);
    ASSERT_FALSE(vectors.sandbox.empty());
    const RequestVector& summary = vectors.sandbox[1].request;
    ASSERT_EQ(summary.action, "getSummary");

    support::RecordingServer server;
    const PlatformClient client({server.url(vectors.accountPath), server.url(vectors.codePath)}, vectors.salt,
                                Credentials{{}, {}, summary.token});
    requestServerConfig(client, config->params[0].valueGbk);
    EXPECT_EQ(server.lastRequest().requestLine, config->requestLine);
    EXPECT_EQ(server.lastRequest().body, config->body);
    requestLogin(client, login->params[0].valueGbk, login->params[1].valueGbk, login->params[2].valueGbk);
    EXPECT_EQ(server.lastRequest().requestLine, login->requestLine);
    EXPECT_EQ(server.lastRequest().body, login->body);
    requestSummary(client);
    EXPECT_EQ(server.lastRequest().requestLine, summary.requestLine);
    EXPECT_EQ(server.requests().size(), 3u);
}

std::string decode(const AnswerVector& answer, const std::string& salt)
{
    if (answer.family == "form") {
        return formAnswer(answer.body);
    }
    if (answer.family == "action") {
        return actionAnswer(answer.body);
    }
    if (answer.family == "sealed") {
        return sealedAnswer(answer.body, salt);
    }
    if (answer.family == "referral") {
        return referralAnswer(answer.body, salt);
    }
    if (answer.family == "apiAccount") {
        return apiAccountAnswer(answer.body, salt);
    }
    ADD_FAILURE() << "unknown family " << answer.family;
    return {};
}

TEST(ProtocolVectors, EachAnswerDecodesToItsGbkText)
{
    const auto& vectors = protocolVectors();
    ASSERT_GE(vectors.answers.size(), 15u);
    for (const AnswerVector& answer : vectors.answers) {
        SCOPED_TRACE(answer.title);
        EXPECT_EQ(decode(answer, vectors.salt), answer.textGbk);
    }
}

// The same answers as a wrapper receives them: through the family's transport and decoding.
TEST(ProtocolVectors, WrappersHandOnTheDecodedAnswer)
{
    const auto& vectors = protocolVectors();
    std::string body;
    support::RecordingServer server{[&body](const support::RecordedRequest&) {
        return support::Reply::ok(body);
    }};
    const PlatformClient client({server.url(vectors.accountPath), server.url(vectors.codePath)}, vectors.salt,
                                Credentials{"demo01", "demo123456", "T"});
    int checked = 0;
    for (const AnswerVector& answer : vectors.answers) {
        SCOPED_TRACE(answer.title);
        body = answer.body;
        if (answer.family == "form") {
            EXPECT_EQ(client.form(RequestKind::ReadOnly, "?t=money", {{"zh", "demo01"}}), answer.textGbk);
        } else if (answer.family == "action") {
            EXPECT_EQ(client.action(RequestKind::ReadOnly, "getSummary", {}), answer.textGbk);
        } else if (answer.family == "sealed") {
            EXPECT_EQ(client.sealed(RequestKind::ReadOnly, {{"u", "sc"}}), answer.textGbk);
        } else if (answer.family == "referral") {
            EXPECT_EQ(referralAnswer(client.sealedOnRequestObject(RequestKind::ReadOnly, {{"t", "tuiguang"}}),
                                     vectors.salt),
                      answer.textGbk);
        } else {
            EXPECT_EQ(
                apiAccountAnswer(client.sealedRaw(RequestKind::Changing, {{"t", "edit_api"}}), vectors.salt),
                answer.textGbk);
        }
        ++checked;
    }
    EXPECT_EQ(checked, static_cast<int>(vectors.answers.size()));
}

} // namespace
} // namespace orvane
