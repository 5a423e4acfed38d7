#pragma once
// Reads an HTTP/1.x answer from the bytes of a connection as they arrive, in pieces of any size:
// interim (1xx) heads are passed over, the final head is kept, and the body is handed on piece by
// piece, its chunked transfer coding removed. Framing follows HTTP/1.1: no body after a HEAD
// request or a 204 or 304 answer, a chunked body, a Content-Length body, otherwise a body that
// ends with the connection.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// Takes what the parser finds; either call may end the answer by returning false.
class ResponseHandler {
public:
    virtual ~ResponseHandler() = default;
    // The final head is complete.
    virtual bool onHead() = 0;
    // The next piece of the body.
    virtual bool onBody(std::string_view piece) = 0;
};

enum class ResponseState {
    Head,         // reading a head (more bytes needed)
    Body,         // reading the body (more bytes needed)
    Done,         // the answer is complete
    BadHead,      // not an HTTP/1.x status line, or a Content-Length that is not a number
    HeadTooLarge, // the heads (interim ones and trailers included) went past their limit
    BadBody,      // the body broke off, or its chunked coding is broken
    Refused,      // the handler ended the answer
};

class HttpResponseParser {
public:
    HttpResponseParser(bool headRequest, std::size_t maxHeadBytes);

    // Takes the next bytes received. Returns the state reached; past Done, BadHead, HeadTooLarge,
    // BadBody or Refused nothing more is read.
    ResponseState feed(std::string_view bytes, ResponseHandler& handler);
    // The peer closed the connection: Done for a body that ends so, otherwise the failure it means.
    ResponseState close();

    ResponseState state() const { return state_; }
    bool headComplete() const { return headComplete_; }
    const std::string& statusLine() const { return statusLine_; }
    int status() const { return status_; }
    const std::vector<std::string>& headerLines() const { return headerLines_; }
    // The body length the head announces; -1 when it announces none (chunks, or until close).
    std::int64_t announcedLength() const { return announced_; }
    // True when the answer is done, nothing came after it, and both sides keep the connection.
    bool reusable() const;

private:
    enum class Framing { None, Length, Chunked, UntilClose };
    enum class ChunkStep { Size, SizeEnd, Data, DataEnd, Trailer };

    ResponseState fail(ResponseState failure);
    // Takes one head line (without its line end); false when the head is broken.
    bool takeHeadLine(std::string_view line);
    ResponseState finishHead(ResponseHandler& handler);
    std::size_t feedHead(std::string_view bytes, ResponseHandler& handler);
    // Hands on at most remaining_ bytes of the body, counting remaining_ down.
    std::size_t passCounted(std::string_view bytes, ResponseHandler& handler);
    std::size_t feedLengthBody(std::string_view bytes, ResponseHandler& handler);
    std::size_t feedChunked(std::string_view bytes, ResponseHandler& handler);
    // Collects the bytes of a line (head or trailer) up to its LF; true once the line is complete.
    bool collectLine(std::string_view bytes, std::size_t& used);

    bool headRequest_;
    std::size_t maxHeadBytes_;
    ResponseState state_ = ResponseState::Head;
    std::size_t headBytes_ = 0;
    std::string line_;
    bool headComplete_ = false;
    std::string statusLine_;
    int status_ = 0;
    bool http10_ = false;
    bool closeRequested_ = false;
    bool chunked_ = false;
    std::vector<std::string> headerLines_;
    std::int64_t announced_ = -1;
    Framing framing_ = Framing::None;
    std::uint64_t remaining_ = 0; // of the Content-Length body, or of the current chunk
    ChunkStep chunkStep_ = ChunkStep::Size;
    int sizeDigits_ = 0;
    bool excess_ = false;
};

} // namespace orvane
