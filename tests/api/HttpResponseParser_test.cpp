// Answers read from a connection's bytes, whole and in the smallest pieces: framing, interim
// heads, chunked coding, and the answers a connection cannot carry on after.
#include "api/HttpResponseParser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace orvane {
namespace {

constexpr std::size_t kHeadLimit = 1024;

class Collecting final : public ResponseHandler {
public:
    explicit Collecting(std::size_t refuseAfter = std::string::npos) : refuseAfter_(refuseAfter) {}
    bool onHead() override
    {
        ++heads;
        return true;
    }
    bool onBody(std::string_view piece) override
    {
        body.append(piece);
        return body.size() <= refuseAfter_;
    }
    int heads = 0;
    std::string body;

private:
    std::size_t refuseAfter_;
};

struct Read {
    ResponseState state;
    int status = 0;
    std::string body;
    std::vector<std::string> headerLines;
    bool reusable = false;
};

// Feeds the bytes in pieces of the given size, then closes the connection if the answer is not
// complete by then.
Read readInPieces(std::string_view bytes, std::size_t piece, bool headRequest = false)
{
    HttpResponseParser parser(headRequest, kHeadLimit);
    Collecting handler;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        parser.feed(bytes.substr(at, piece), handler);
    }
    if (parser.state() == ResponseState::Head || parser.state() == ResponseState::Body) {
        parser.close();
    }
    EXPECT_EQ(handler.heads, parser.headComplete() ? 1 : 0);
    return {parser.state(), parser.status(), handler.body, parser.headerLines(), parser.reusable()};
}

struct Case {
    const char* what;
    std::string bytes;
    ResponseState state;
    int status;
    std::string body;
    bool reusable;
};

TEST(HttpResponseParser, ReadsEveryFramingTheSameWayWholeOrByteByByte)
{
    using enum ResponseState;
    const std::vector<Case> cases = {
        {"length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", Done, 200, "hello", true},
        {"length, bare LF line ends", "HTTP/1.1 200 OK\nContent-Length: 2\n\nhi", Done, 200, "hi", true},
        {"status without a reason", "HTTP/1.1 404\r\nContent-Length: 0\r\n\r\n", Done, 404, "", true},
        {"length with bytes after it", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nhiEXTRA", Done, 200, "hi",
         false},
        {"length cut short", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhalf", BadBody, 200, "half",
         false},
        {"until the connection closes", "HTTP/1.1 200 OK\r\n\r\nall of it", Done, 200, "all of it", false},
        {"HTTP/1.0", "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok", Done, 200, "ok", false},
        {"server closes", "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 2\r\n\r\nok", Done, 200,
         "ok", false},
        {"chunked",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n1;ext=1\r\n!\r\n0\r\n\r\n", Done,
         200, "hello!", true},
        {"chunked wins over a length",
         "HTTP/1.1 200 OK\r\nContent-Length: 3\r\nTransfer-Encoding: gzip, "
         "Chunked\r\n\r\n2\r\nab\r\n0\r\n\r\n",
         Done, 200, "ab", true},
        {"chunked with trailers",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nA\r\n0123456789\r\n0\r\nX-T: 1\r\n\r\n", Done,
         200, "0123456789", true},
        {"chunk size not hexadecimal", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n",
         BadBody, 200, "", false},
        {"chunk size beyond 64 bits",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n11111111111111111\r\n", BadBody,
         200, "abc", false},
        {"chunk data longer than its size",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabc\r\n0\r\n\r\n", BadBody, 200, "ab",
         false},
        {"chunks cut short", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhel", BadBody, 200,
         "hel", false},
        {"interim heads are passed over",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 102 Processing\r\nX-A: 1\r\n\r\n"
         "HTTP/1.1 201 Created\r\nContent-Length: 1\r\n\r\nx",
         Done, 201, "x", true},
        {"no body after 204", "HTTP/1.1 204 No Content\r\nContent-Length: 9\r\n\r\n", Done, 204, "", true},
        {"no body after 304", "HTTP/1.1 304 Not Modified\r\n\r\n", Done, 304, "", true},
        {"head cut short", "HTTP/1.1 200 OK\r\nContent-Le", BadHead, 200, "", false},
        {"status line only", "HTTP/1.1 200 OK\r\n", BadHead, 200, "", false},
        {"final head cut short after an interim one",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nX-A: 1", BadHead, 200, "", false},
        {"nothing at all", "", BadHead, 0, "", false},
        {"not HTTP", "hello world\r\n\r\n", BadHead, 0, "", false},
        {"HTTP/0.9 style", "<html>hi</html>", BadHead, 0, "", false},
        {"HTTP/2 status line", "HTTP/2 200\r\n\r\n", BadHead, 0, "", false},
        {"status below 100", "HTTP/1.1 099 Odd\r\n\r\n", BadHead, 0, "", false},
        {"status not a number", "HTTP/1.1 2x0 Odd\r\n\r\n", BadHead, 0, "", false},
        {"length not a number", "HTTP/1.1 200 OK\r\nContent-Length: abc\r\n\r\nabc", BadHead, 200, "", false},
        {"negative length", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\nabc", BadHead, 200, "", false},
    };
    for (const Case& c : cases) {
        for (const std::size_t piece : {c.bytes.size() + 1, std::size_t{1}, std::size_t{7}}) {
            SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(piece));
            const Read read = readInPieces(c.bytes, piece);
            EXPECT_EQ(read.state, c.state);
            EXPECT_EQ(read.status, c.status);
            EXPECT_EQ(read.body, c.body);
            EXPECT_EQ(read.reusable, c.reusable);
        }
    }
}

TEST(HttpResponseParser, KeepsTheFinalHeadsLinesAsTheyCame)
{
    const Read read =
        readInPieces("HTTP/1.1 100 Continue\r\nX-Interim: 1\r\n\r\n"
                     "HTTP/1.1 302 Found\r\nLocation: /next\r\nSet-Cookie: a=1\r\nOdd line\r\n\r\n",
                     3);
    EXPECT_EQ(read.state, ResponseState::Done); // no length: the body ends with the connection
    EXPECT_EQ(read.headerLines, (std::vector<std::string>{"Location: /next", "Set-Cookie: a=1", "Odd line"}));
}

TEST(HttpResponseParser, AHeadRequestsAnswerHasNoBodyWhateverItsLength)
{
    const Read read = readInPieces("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n", 1, true);
    EXPECT_EQ(read.state, ResponseState::Done);
    EXPECT_TRUE(read.reusable);
}

TEST(HttpResponseParser, HeadsAndTrailersTogetherStayWithinTheirLimit)
{
    const std::string filler = "X-Filler: " + std::string(kHeadLimit, 'h') + "\r\n";
    EXPECT_EQ(readInPieces("HTTP/1.1 200 OK\r\n" + filler + "\r\n", 64).state, ResponseState::HeadTooLarge);
    // A line that never ends is stopped at the limit too.
    EXPECT_EQ(readInPieces("HTTP/1.1 200 OK\r\nX-A: " + std::string(4 * kHeadLimit, 'a'), 64).state,
              ResponseState::HeadTooLarge);
    const std::string interim = "HTTP/1.1 100 Continue\r\n" + std::string(40, 'i') + "\r\n\r\n";
    std::string many;
    while (many.size() <= kHeadLimit) {
        many += interim;
    }
    EXPECT_EQ(readInPieces(many + "HTTP/1.1 200 OK\r\n\r\n", 64).state, ResponseState::HeadTooLarge);
    std::string trailers = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n";
    while (trailers.size() <= 2 * kHeadLimit) {
        trailers += "X-T: " + std::string(40, 't') + "\r\n";
    }
    EXPECT_EQ(readInPieces(trailers + "\r\n", 64).state, ResponseState::HeadTooLarge);
}

TEST(HttpResponseParser, AHandlerCanEndTheAnswer)
{
    HttpResponseParser parser(false, kHeadLimit);
    Collecting handler(4);
    EXPECT_EQ(parser.feed("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n0123456789", handler),
              ResponseState::Refused);
    EXPECT_EQ(parser.feed("more", handler), ResponseState::Refused);
    EXPECT_FALSE(parser.reusable());
}

TEST(HttpResponseParser, AnnouncesTheLengthOfALengthBodyOnly)
{
    const std::vector<std::pair<std::string, std::int64_t>> cases = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 42\r\n\r\n", 42},
        {"HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999999\r\n\r\n", INT64_MAX},
        {"HTTP/1.1 200 OK\r\nContent-Length: 7\r\nTransfer-Encoding: chunked\r\n\r\n", -1},
        {"HTTP/1.1 200 OK\r\n\r\n", -1},
        {"HTTP/1.1 204 No Content\r\nContent-Length: 7\r\n\r\n", -1},
    };
    for (const auto& [head, announced] : cases) {
        HttpResponseParser parser(false, kHeadLimit);
        Collecting handler;
        parser.feed(head, handler);
        EXPECT_EQ(parser.announcedLength(), announced) << head;
    }
}

} // namespace
} // namespace orvane
