// Answers read by the client's own HTTP exchange. Input: one byte of flags (a HEAD request; the
// size of the pieces the bytes arrive in), then the bytes of the connection.
#include "FuzzSupport.h"
#include "api/HttpResponseParser.h"

#include <string>
#include <vector>

namespace {

constexpr std::size_t kHeadLimit = 4096;

class Collecting final : public orvane::ResponseHandler {
public:
    bool onHead() override { return ++heads == 1; }
    bool onBody(std::string_view piece) override
    {
        body.append(piece);
        return true;
    }
    int heads = 0;
    std::string body;
};

struct Read {
    orvane::ResponseState state;
    int status;
    std::string statusLine;
    std::vector<std::string> headerLines;
    std::string body;
    bool reusable;
};

Read read(std::string_view bytes, bool headRequest, std::size_t piece)
{
    orvane::HttpResponseParser parser(headRequest, kHeadLimit);
    Collecting handler;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        parser.feed(bytes.substr(at, piece), handler);
    }
    parser.close();
    orvane::fuzz::require(handler.heads == (parser.headComplete() ? 1 : 0), "the head is announced once");
    return {parser.state(),       parser.status(), parser.statusLine(),
            parser.headerLines(), handler.body,    parser.reusable()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvane;
    if (size == 0)
        return 0;
    const bool headRequest = (data[0] & 1) != 0;
    const std::size_t piece = 1 + (data[0] >> 1);
    const std::string_view bytes = fuzz::asText(data + 1, size - 1);

    const Read whole = read(bytes, headRequest, bytes.size() + 1);
    const Read pieces = read(bytes, headRequest, piece);
    fuzz::require(whole.state == pieces.state, "the pieces do not change the outcome", bytes);
    fuzz::require(whole.status == pieces.status && whole.statusLine == pieces.statusLine &&
                      whole.headerLines == pieces.headerLines,
                  "the pieces do not change the head", bytes);
    fuzz::require(whole.body == pieces.body, "the pieces do not change the body", whole.body, pieces.body);
    fuzz::require(whole.reusable == pieces.reusable, "the pieces do not change reuse", bytes);
    fuzz::require(whole.body.size() <= bytes.size(), "the body is never longer than what came", bytes);
    fuzz::require(whole.state != ResponseState::Head && whole.state != ResponseState::Body,
                  "a closed connection ends the answer", bytes);
    if (whole.reusable)
        fuzz::require(whole.state == ResponseState::Done,
                      "only a complete answer leaves the connection reusable");
    if (whole.state == ResponseState::Done)
        fuzz::require(whole.status >= 200, "a complete answer has a final status", whole.statusLine);
    return 0;
}
