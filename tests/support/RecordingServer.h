#pragma once
// A raw-socket HTTP/1.1 server on 127.0.0.1 (ephemeral port) for transport tests. It reads the
// socket itself and records each request exactly as it arrived (request line, header lines in
// their order, body), then answers with whatever the test's handler returns: a plain answer, a
// slow trickle, a stall, a reset, a redirect, a large or chunked body. With Security::Tls it
// speaks HTTPS with a certificate for 127.0.0.1 that tests trust through testCaFile().
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::support {

struct RecordedRequest {
    std::string requestLine;              // "GET /a?b=1 HTTP/1.1"
    std::vector<std::string> headerLines; // "Name: value", in the order received, without CR LF
    std::string body;
    int connection = 0; // number of the connection it came on, counting from 1

    std::string method() const;
    std::string target() const;
    // The value of the first header line with this name (any letter case).
    std::optional<std::string> header(std::string_view name) const;
    // How many header lines carry this name (any letter case).
    std::size_t headerCount(std::string_view name) const;
};

// What the server does once the reply's bytes are written.
enum class Ending {
    KeepAlive, // read the next request on the same connection
    Close,     // close the connection
    Reset,     // abort the connection (the peer sees a reset)
    Stall,     // keep the connection open and silent until the client leaves or the server stops
};

struct Reply {
    std::string bytes; // written as they stand
    Ending ending = Ending::KeepAlive;
    std::size_t pieceSize = 0;          // when set, the bytes go out in pieces of this size ...
    std::chrono::milliseconds pause{0}; // ... each after this pause
    // When set, called after the bytes for one more piece to write, again and again (each time
    // after the pause) until it gives an empty piece: a body that is dripped, endless, or far
    // larger than a test could hold.
    std::function<std::string()> more;

    // "HTTP/1.1 <status> <reason>", the extra header lines, Content-Length, then the body.
    static Reply answer(int status, std::string_view reason, std::string_view body,
                        const std::vector<std::string>& headerLines = {});
    static Reply ok(std::string_view body, const std::vector<std::string>& headerLines = {});
    static Reply redirect(int status, std::string_view location);
    // A 200 answer whose body goes out with chunked transfer coding, chunkSize bytes a chunk.
    static Reply chunked(std::string_view body, std::size_t chunkSize);
    // The head at once, then a body of "x" made piece by piece (pieceSize bytes, each after the
    // pause), totalBytes in all or without end when 0; the connection closes after it.
    static Reply streamed(std::string head, std::size_t pieceSize, std::size_t totalBytes,
                          std::chrono::milliseconds pause = {});
    // A 200 answer whose chunked body never ends: chunks of chunkSize bytes.
    static Reply endlessChunks(std::size_t chunkSize);
};

enum class Security { Plain, Tls };

class RecordingServer {
public:
    using Handler = std::function<Reply(const RecordedRequest&)>;

    // Without a handler every request gets an empty 200 answer.
    explicit RecordingServer(Handler handler = {}, Security security = Security::Plain);
    ~RecordingServer();
    RecordingServer(const RecordingServer&) = delete;
    RecordingServer& operator=(const RecordingServer&) = delete;

    int port() const;
    // "http://127.0.0.1:<port>" (https with Tls) followed by pathAndQuery.
    std::string url(std::string_view pathAndQuery = "/") const;
    std::vector<RecordedRequest> requests() const;
    RecordedRequest lastRequest() const; // an empty one before the first request
    int connections() const;             // connections accepted so far
    void setHandler(Handler handler);

    // PEM file holding the certificate every Tls server of this process presents.
    static const std::string& testCaFile();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A loopback port on which nothing listens (taken from the system, then released).
int closedPort();

} // namespace orvane::support
