#include "api/PlainHttpHop.h"

#include "api/CurlHop.h"
#include "api/HttpResponseParser.h"
#include "api/TcpConnection.h"
#include "api/Text.h"
#include "api/TransferControls.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace orvane::plain {
namespace {

using namespace std::chrono_literals;
using Clock = ExchangeClock;

constexpr auto kSlice = 100ms;
constexpr std::size_t kMaxIdleConnections = 8;
constexpr std::size_t kReadBufferBytes = 16 * 1024;
constexpr long kDefaultConnectSeconds = 300; // as libcurl, for a connection time-out of 0

// Connections left open by earlier calls, by the server they lead to; each serves one call at a
// time.
class ConnectionPool {
public:
    // The most recently kept connection to the server that is still quiet; those the server has
    // closed meanwhile (or spoken on out of turn) are closed.
    std::unique_ptr<TcpConnection> take(const std::string& server)
    {
        const std::lock_guard guard(mutex_);
        for (std::size_t n = idle_.size(); n-- > 0;) {
            if (idle_[n].server != server) {
                continue;
            }
            std::unique_ptr<TcpConnection> connection = std::move(idle_[n].connection);
            idle_.erase(idle_.begin() + static_cast<std::ptrdiff_t>(n));
            if (connection->quiet()) {
                return connection;
            }
        }
        return nullptr;
    }

    void giveBack(const std::string& server, std::unique_ptr<TcpConnection> connection)
    {
        const std::lock_guard guard(mutex_);
        if (!transfer::reuseConnections()) {
            return;
        }
        if (idle_.size() == kMaxIdleConnections) {
            idle_.erase(idle_.begin());
        }
        idle_.push_back({server, std::move(connection)});
    }

    void dropAll()
    {
        std::vector<Idle> closing; // closed once the lock is let go
        const std::lock_guard guard(mutex_);
        closing.swap(idle_);
    }

private:
    struct Idle {
        std::string server;
        std::unique_ptr<TcpConnection> connection;
    };
    std::mutex mutex_;
    std::vector<Idle> idle_;
};

ConnectionPool& pool()
{
    static ConnectionPool* const instance = new ConnectionPool(); // never destroyed, as libcurl's
    return *instance;
}

// The request as the Windows stacks send it: the request line, Host, the caller's lines in their
// order ("Name:" for an empty value), the body's length when a body goes out.
std::string requestHead(const PlainUrl& url, const Hop& hop, bool withBody, std::size_t bodySize)
{
    std::string head = std::string(methodName(hop.method)) + " " + url.target + " HTTP/1.1\r\n";
    head += "Host: " + (hop.headers.has("Host") ? hop.headers.valueOf("Host") : url.authority()) + "\r\n";
    for (const HeaderLine& line : hop.headers.lines()) {
        if (equalsNoCase(line.name, "Host")) {
            continue;
        }
        head += line.value.empty() ? line.name + ":\r\n" : line.name + ": " + line.value + "\r\n";
    }
    if (withBody) {
        head += "Content-Length: " + std::to_string(bodySize) + "\r\n";
    }
    head += "\r\n";
    return head;
}

// Takes the body in, into the result or the caller's sink, within its limit.
class BodyCollector final : public ResponseHandler {
public:
    BodyCollector(const HttpResponseParser& parser, const ExchangeRequest& request)
        : parser_(parser), maxBytes_(request.maxBodyBytes), sink_(request.sink)
    {
    }

    bool onHead() override
    {
        const std::int64_t announced = parser_.announcedLength();
        if (announced > 0 && static_cast<std::uint64_t>(announced) > maxBytes_) {
            failure_ = ExchangeFailure::TooLarge;
            return false;
        }
        streaming_ = sink_ != nullptr && parser_.status() >= 200 && parser_.status() < 300;
        try {
            if (sink_ == nullptr && announced > 0) {
                body_.reserve(static_cast<std::size_t>(announced));
            }
        } catch (...) {
            failure_ = ExchangeFailure::Receive;
            return false;
        }
        return true;
    }

    bool onBody(std::string_view piece) override
    {
        if (piece.empty()) {
            return true;
        }
        bytes_ += piece.size();
        if (bytes_ > maxBytes_) {
            failure_ = ExchangeFailure::TooLarge;
            return false;
        }
        try {
            if (streaming_) {
                if (!begun_) {
                    begun_ = true;
                    sink_->begin(parser_.announcedLength());
                }
                if (!sink_->write(piece)) {
                    failure_ = ExchangeFailure::Receive;
                    return false;
                }
            } else if (sink_ == nullptr) {
                body_.append(piece);
            }
        } catch (...) {
            failure_ = ExchangeFailure::Receive;
            return false;
        }
        return true;
    }

    ExchangeFailure failure() const { return failure_; }
    std::string takeBody() { return std::move(body_); }

private:
    const HttpResponseParser& parser_;
    std::size_t maxBytes_;
    BodySink* sink_;
    bool streaming_ = false;
    bool begun_ = false;
    std::size_t bytes_ = 0;
    std::string body_;
    ExchangeFailure failure_ = ExchangeFailure::None;
};

// The clocks of one attempt: the call's deadline, the stall limit once connected, the stop.
class Clocks {
public:
    Clocks(const ExchangeRequest& request, Clock::time_point deadline)
        : stop_(request.stop), deadline_(deadline),
          stallLimit_(std::chrono::seconds(request.timeouts.stallSeconds))
    {
    }

    void moved() { lastProgress_ = Clock::now(); }
    // Why the attempt must end now; None while it may go on.
    ExchangeFailure verdict(bool headComplete) const
    {
        if (exchangeCancelled(stop_)) {
            return ExchangeFailure::Cancelled;
        }
        const Clock::time_point now = Clock::now();
        if (now >= deadline_) {
            return ExchangeFailure::TimedOut;
        }
        if (now - lastProgress_ >= stallLimit_) {
            return headComplete ? ExchangeFailure::PartialBody : ExchangeFailure::NoAnswer;
        }
        return ExchangeFailure::None;
    }

private:
    std::stop_token stop_;
    Clock::time_point deadline_;
    Clock::duration stallLimit_;
    Clock::time_point lastProgress_ = Clock::now();
};

struct Attempt {
    ExchangeResult result;
    bool reusable = false;
    bool nothingCame = false; // the connection ended before a byte of the answer: worth a retry
};

// The answer as the parser read it, the body as collected.
ExchangeResult answerOf(const HttpResponseParser& parser, BodyCollector& body,
                        ExchangeFailure failure = ExchangeFailure::None)
{
    ExchangeResult answer;
    answer.failure = failure;
    answer.statusLine = parser.statusLine();
    answer.status = parser.status();
    answer.headerLines = parser.headerLines();
    answer.body = body.takeBody();
    return answer;
}

// Only a body that broke off after a complete head is kept.
ExchangeResult partialOrFailed(ExchangeFailure failure, const HttpResponseParser& parser, BodyCollector& body)
{
    if (failure != ExchangeFailure::PartialBody || !parser.headComplete()) {
        return failedExchange(failure == ExchangeFailure::PartialBody ? ExchangeFailure::NoAnswer : failure);
    }
    return answerOf(parser, body, failure);
}

ExchangeFailure failureOf(ResponseState state, const BodyCollector& body)
{
    switch (state) {
    case ResponseState::BadBody:
        return ExchangeFailure::PartialBody;
    case ResponseState::Refused:
        return body.failure();
    default:
        return ExchangeFailure::NoAnswer;
    }
}

bool sendAll(TcpConnection& connection, std::string_view bytes, Clocks& clocks, ExchangeFailure& failure)
{
    while (!bytes.empty()) {
        const TcpConnection::Transfer sent = connection.send(bytes);
        if (sent.io == TcpConnection::Io::Done) {
            bytes.remove_prefix(sent.bytes);
            clocks.moved();
            continue;
        }
        if (sent.io != TcpConnection::Io::WouldBlock) {
            failure = ExchangeFailure::Send;
            return false;
        }
        failure = clocks.verdict(false);
        if (failure != ExchangeFailure::None) {
            return false;
        }
        connection.waitWritable(kSlice);
    }
    return true;
}

Attempt attempt(TcpConnection& connection, const PlainUrl& url, const Hop& hop,
                const ExchangeRequest& request, Clock::time_point deadline)
{
    const bool withBody = hop.sendBody && hop.method != HttpMethod::Head;
    Clocks clocks(request, deadline);
    Attempt outcome;
    ExchangeFailure failure = ExchangeFailure::None;
    const std::string head = requestHead(url, hop, withBody, request.body.size());
    if (!sendAll(connection, head, clocks, failure) ||
        (withBody && !sendAll(connection, request.body, clocks, failure))) {
        outcome.nothingCame = failure == ExchangeFailure::Send;
        outcome.result = failedExchange(failure);
        return outcome;
    }

    HttpResponseParser parser(hop.method == HttpMethod::Head, kMaxHeadBytes);
    BodyCollector body(parser, request);
    std::vector<char> buffer(kReadBufferBytes);
    std::size_t received = 0;
    for (;;) {
        const TcpConnection::Transfer read = connection.receive(buffer.data(), buffer.size());
        if (read.io == TcpConnection::Io::Done) {
            received += read.bytes;
            clocks.moved();
            if (parser.feed(std::string_view(buffer.data(), read.bytes), body) == ResponseState::Body ||
                parser.state() == ResponseState::Head) {
                continue;
            }
        } else if (read.io == TcpConnection::Io::WouldBlock) {
            failure = clocks.verdict(parser.headComplete());
            if (failure == ExchangeFailure::None) {
                connection.waitReadable(kSlice);
                continue;
            }
            outcome.result = partialOrFailed(failure, parser, body);
            return outcome;
        } else {
            outcome.nothingCame = received == 0;
            parser.close();
        }
        break;
    }
    if (parser.state() != ResponseState::Done) {
        outcome.result = partialOrFailed(failureOf(parser.state(), body), parser, body);
        return outcome;
    }
    outcome.reusable = parser.reusable();
    outcome.result = answerOf(parser, body);
    return outcome;
}

std::unique_ptr<TcpConnection> connect(const PlainUrl& url, const ExchangeRequest& request,
                                       Clock::time_point deadline, ExchangeFailure& failure)
{
    const long seconds =
        request.timeouts.connectSeconds > 0 ? request.timeouts.connectSeconds : kDefaultConnectSeconds;
    const Clock::time_point connectBy = std::min(deadline, Clock::now() + std::chrono::seconds(seconds));
    std::unique_ptr<TcpConnection> connection = TcpConnection::open(
        url.host, url.port, connectBy, [&request] { return !exchangeCancelled(request.stop); });
    if (connection == nullptr) {
        failure = exchangeCancelled(request.stop) ? ExchangeFailure::Cancelled
                  : Clock::now() >= deadline      ? ExchangeFailure::TimedOut
                                                  : ExchangeFailure::Connect;
    }
    return connection;
}

// The first Location of a redirecting answer, made absolute (by libcurl's resolver when it is
// not of a form ours takes); nothing for a caller that does not follow redirects.
std::string redirectTarget(const PlainUrl& url, const ExchangeResult& result, const ExchangeRequest& request)
{
    if (!request.followRedirects || result.status < 300 || result.status > 399) {
        return {};
    }
    for (const std::string& line : result.headerLines) {
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos && equalsNoCase(std::string_view(line).substr(0, colon), "Location")) {
            const std::string location = trim(std::string_view(line).substr(colon + 1));
            if (const std::optional<std::string> target = resolvePlainLocation(url, location)) {
                return *target;
            }
            return curl::resolveLocation(url.text(), location);
        }
    }
    return {};
}

} // namespace

std::optional<PlainUrl> plainTarget(const Hop& hop, const ExchangeRequest& request)
{
    if (!request.proxy.empty() || !hop.serverUser.empty()) {
        return std::nullopt;
    }
    return parsePlainUrl(hop.url);
}

HopOutcome performHop(const PlainUrl& url, const Hop& hop, const ExchangeRequest& request,
                      Clock::time_point deadline)
{
    const std::string server = url.authority();
    for (int tries = 0;; ++tries) {
        std::unique_ptr<TcpConnection> connection =
            transfer::reuseConnections() ? pool().take(server) : nullptr;
        const bool reused = connection != nullptr;
        if (!reused) {
            ExchangeFailure failure = ExchangeFailure::None;
            connection = connect(url, request, deadline, failure);
            if (connection == nullptr) {
                return {failedExchange(failure), {}};
            }
        }
        Attempt outcome = attempt(*connection, url, hop, request, deadline);
        // A kept connection the server closed meanwhile fails before a byte of the answer: the
        // request goes again on a new one.
        if (reused && outcome.nothingCame && tries == 0) {
            continue;
        }
        if (outcome.reusable) {
            pool().giveBack(server, std::move(connection));
        }
        std::string target = redirectTarget(url, outcome.result, request);
        return {std::move(outcome.result), std::move(target)};
    }
}

void dropIdleConnections()
{
    pool().dropAll();
}

} // namespace orvane::plain
