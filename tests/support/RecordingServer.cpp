// The recording server: one acceptor thread and one thread per connection, all on non-blocking
// sockets that also watch a wake-up pipe, so that stopping the server ends every wait at once.
#include "support/RecordingServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace orvane::support {
namespace {

constexpr std::size_t kMaxHead = 1 << 20;

std::string lowered(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

std::string headerName(std::string_view line)
{
    return lowered(line.substr(0, line.find(':')));
}

std::string headerValue(std::string_view line)
{
    std::string_view value = line.substr(std::min(line.find(':') + 1, line.size()));
    while (!value.empty() && value.front() == ' ') {
        value.remove_prefix(1);
    }
    return std::string(value);
}

// A self-signed certificate for 127.0.0.1, made once per process and written to a PEM file.
class TestCertificate {
public:
    TestCertificate()
    {
        key_ = EVP_EC_gen("P-256");
        cert_ = X509_new();
        if (key_ == nullptr || cert_ == nullptr) {
            throw std::runtime_error("cannot create the test certificate");
        }
        X509_set_version(cert_, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert_), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert_), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert_), 7 * 24 * 3600);
        X509_set_pubkey(cert_, key_);
        X509_NAME* name = X509_get_subject_name(cert_);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(cert_, name);
        addExtension(NID_basic_constraints, "critical,CA:TRUE");
        addExtension(NID_key_usage, "critical,digitalSignature,keyCertSign");
        addExtension(NID_ext_key_usage, "serverAuth");
        addExtension(NID_subject_alt_name, "IP:127.0.0.1");
        if (X509_sign(cert_, key_, EVP_sha256()) == 0) {
            throw std::runtime_error("cannot sign the test certificate");
        }

        std::string pattern = (std::filesystem::temp_directory_path() / "orvane-tls-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create the certificate folder");
        }
        folder_ = pattern;
        caFile_ = (folder_ / "ca.pem").string();
        BIO* out = BIO_new_file(caFile_.c_str(), "w");
        const bool written = out != nullptr && PEM_write_bio_X509(out, cert_) == 1;
        BIO_free(out);
        if (!written) {
            throw std::runtime_error("cannot write the certificate file");
        }
    }
    ~TestCertificate()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        X509_free(cert_);
        EVP_PKEY_free(key_);
    }
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

    X509* cert() const { return cert_; }
    EVP_PKEY* key() const { return key_; }
    const std::string& caFile() const { return caFile_; }

private:
    void addExtension(int nid, const char* value)
    {
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, cert_, cert_, nullptr, nullptr, 0);
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
        if (extension == nullptr) {
            throw std::runtime_error("cannot build a certificate extension");
        }
        X509_add_ext(cert_, extension, -1);
        X509_EXTENSION_free(extension);
    }

    EVP_PKEY* key_ = nullptr;
    X509* cert_ = nullptr;
    std::filesystem::path folder_;
    std::string caFile_;
};

const TestCertificate& testCertificate()
{
    static const TestCertificate certificate;
    return certificate;
}

// One accepted connection: a non-blocking socket, TLS on top when the server speaks it. Every
// wait also watches the server's wake-up pipe and gives up once it fires.
class Connection {
public:
    Connection(int fd, int wakeFd, SSL_CTX* tls) : fd_(fd), wakeFd_(wakeFd)
    {
        if (tls != nullptr) {
            ssl_ = SSL_new(tls);
            SSL_set_fd(ssl_, fd_);
        }
    }
    ~Connection()
    {
        SSL_free(ssl_);
        ::close(fd_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool handshake()
    {
        if (ssl_ == nullptr) {
            return true;
        }
        for (;;) {
            const int done = SSL_accept(ssl_);
            if (done == 1) {
                return true;
            }
            if (!waitFor(SSL_get_error(ssl_, done))) {
                return false;
            }
        }
    }

    // Appends what arrives next; false when the peer has gone or the server stops.
    bool readMore(std::string& buffer)
    {
        char chunk[16384];
        for (;;) {
            if (ssl_ != nullptr) {
                const int n = SSL_read(ssl_, chunk, sizeof chunk);
                if (n > 0) {
                    buffer.append(chunk, static_cast<std::size_t>(n));
                    return true;
                }
                if (!waitFor(SSL_get_error(ssl_, n))) {
                    return false;
                }
                continue;
            }
            const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
            if (n > 0) {
                buffer.append(chunk, static_cast<std::size_t>(n));
                return true;
            }
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || !waitUntil(POLLIN)) {
                return false;
            }
        }
    }

    bool writeAll(std::string_view bytes)
    {
        while (!bytes.empty()) {
            if (ssl_ != nullptr) {
                const int n = SSL_write(ssl_, bytes.data(), static_cast<int>(bytes.size()));
                if (n > 0) {
                    bytes.remove_prefix(static_cast<std::size_t>(n));
                } else if (!waitFor(SSL_get_error(ssl_, n))) {
                    return false;
                }
                continue;
            }
            const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n > 0) {
                bytes.remove_prefix(static_cast<std::size_t>(n));
            } else if ((errno != EAGAIN && errno != EWOULDBLOCK) || !waitUntil(POLLOUT)) {
                return false;
            }
        }
        return true;
    }

    // Sleeps for the pause; false when the server stops meanwhile.
    bool pause(std::chrono::milliseconds pause) const
    {
        pollfd wake{wakeFd_, POLLIN, 0};
        return ::poll(&wake, 1, static_cast<int>(pause.count())) == 0;
    }

    void close(Ending ending)
    {
        if (ending == Ending::Reset) {
            const linger abort{1, 0};
            ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        } else if (ssl_ != nullptr) {
            SSL_shutdown(ssl_);
        }
    }

private:
    bool waitFor(int sslError)
    {
        if (sslError == SSL_ERROR_WANT_READ) {
            return waitUntil(POLLIN);
        }
        if (sslError == SSL_ERROR_WANT_WRITE) {
            return waitUntil(POLLOUT);
        }
        ERR_clear_error();
        return false;
    }

    bool waitUntil(short events) const
    {
        pollfd fds[2] = {{fd_, events, 0}, {wakeFd_, POLLIN, 0}};
        for (;;) {
            const int ready = ::poll(fds, 2, -1);
            if (ready < 0 && errno == EINTR) {
                continue;
            }
            return ready > 0 && fds[1].revents == 0;
        }
    }

    int fd_;
    int wakeFd_;
    SSL* ssl_ = nullptr;
};

struct ParsedHead {
    RecordedRequest request;
    std::size_t contentLength = 0;
};

ParsedHead parseHead(std::string_view head)
{
    ParsedHead parsed;
    std::size_t start = 0;
    bool first = true;
    while (start < head.size()) {
        std::size_t end = head.find("\r\n", start);
        if (end == std::string_view::npos) {
            end = head.size();
        }
        const std::string_view line = head.substr(start, end - start);
        if (first) {
            parsed.request.requestLine = line;
            first = false;
        } else {
            parsed.request.headerLines.emplace_back(line);
            if (headerName(line) == "content-length") {
                parsed.contentLength = std::strtoul(headerValue(line).c_str(), nullptr, 10);
            }
        }
        start = end + 2;
    }
    return parsed;
}

void ignoreBrokenPipes()
{
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
}

} // namespace

std::string RecordedRequest::method() const
{
    return requestLine.substr(0, requestLine.find(' '));
}

std::string RecordedRequest::target() const
{
    const std::size_t first = requestLine.find(' ');
    if (first == std::string::npos) {
        return {};
    }
    const std::size_t second = requestLine.find(' ', first + 1);
    return requestLine.substr(first + 1,
                              second == std::string::npos ? std::string::npos : second - first - 1);
}

std::optional<std::string> RecordedRequest::header(std::string_view name) const
{
    for (const std::string& line : headerLines) {
        if (headerName(line) == lowered(name)) {
            return headerValue(line);
        }
    }
    return std::nullopt;
}

std::size_t RecordedRequest::headerCount(std::string_view name) const
{
    return static_cast<std::size_t>(
        std::count_if(headerLines.begin(), headerLines.end(),
                      [&](const std::string& line) { return headerName(line) == lowered(name); }));
}

Reply Reply::answer(int status, std::string_view reason, std::string_view body,
                    const std::vector<std::string>& headerLines)
{
    Reply reply;
    reply.bytes = "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) + "\r\n";
    for (const std::string& line : headerLines) {
        reply.bytes += line + "\r\n";
    }
    reply.bytes += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    reply.bytes += body;
    return reply;
}

Reply Reply::ok(std::string_view body, const std::vector<std::string>& headerLines)
{
    return answer(200, "OK", body, headerLines);
}

Reply Reply::redirect(int status, std::string_view location)
{
    const char* reason = status == 301   ? "Moved Permanently"
                         : status == 303 ? "See Other"
                         : status == 307 ? "Temporary Redirect"
                         : status == 308 ? "Permanent Redirect"
                                         : "Found";
    return answer(status, reason, {}, {"Location: " + std::string(location)});
}

Reply Reply::chunked(std::string_view body, std::size_t chunkSize)
{
    Reply reply;
    reply.bytes = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    char size[32];
    for (std::size_t at = 0; at < body.size(); at += chunkSize) {
        const std::string_view chunk = body.substr(at, chunkSize);
        std::snprintf(size, sizeof size, "%zx\r\n", chunk.size());
        reply.bytes += size;
        reply.bytes.append(chunk).append("\r\n");
    }
    reply.bytes += "0\r\n\r\n";
    return reply;
}

Reply Reply::streamed(std::string head, std::size_t pieceSize, std::size_t totalBytes,
                      std::chrono::milliseconds pause)
{
    Reply reply{std::move(head), Ending::Close};
    reply.pause = pause;
    std::size_t sent = 0;
    reply.more = [pieceSize, totalBytes, sent]() mutable {
        const std::size_t size = totalBytes == 0 ? pieceSize : std::min(pieceSize, totalBytes - sent);
        sent += size;
        return std::string(size, 'x');
    };
    return reply;
}

Reply Reply::endlessChunks(std::size_t chunkSize)
{
    Reply reply{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", Ending::Close};
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", chunkSize);
    reply.more = [chunk = size + std::string(chunkSize, 'c') + "\r\n"] {
        return chunk;
    };
    return reply;
}

struct RecordingServer::Impl {
    Handler handler;
    Security security = Security::Plain;
    SSL_CTX* tls = nullptr;
    int listenFd = -1;
    int wakePipe[2] = {-1, -1};
    int port = 0;
    std::atomic<int> connections{0};
    mutable std::mutex mutex;
    std::vector<RecordedRequest> requests;
    std::vector<std::thread> threads;
    std::thread acceptor;

    void acceptLoop()
    {
        for (;;) {
            pollfd fds[2] = {{listenFd, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 && errno != EINTR) {
                return;
            }
            if (fds[1].revents != 0) {
                return;
            }
            if (fds[0].revents == 0) {
                continue;
            }
            const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                continue;
            }
            // Small writes (TLS handshake records, answer pieces) go out at once.
            const int noDelay = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
            const int number = ++connections;
            std::lock_guard guard(mutex);
            threads.emplace_back([this, fd, number] { serve(fd, number); });
        }
    }

    void serve(int fd, int number)
    {
        Connection connection(fd, wakePipe[0], tls);
        if (!connection.handshake()) {
            return;
        }
        std::string pending;
        for (;;) {
            std::size_t headEnd;
            while ((headEnd = pending.find("\r\n\r\n")) == std::string::npos) {
                if (pending.size() > kMaxHead || !connection.readMore(pending)) {
                    return;
                }
            }
            ParsedHead parsed = parseHead(std::string_view(pending).substr(0, headEnd));
            const std::size_t total = headEnd + 4 + parsed.contentLength;
            while (pending.size() < total) {
                if (!connection.readMore(pending)) {
                    return;
                }
            }
            parsed.request.body = pending.substr(headEnd + 4, parsed.contentLength);
            parsed.request.connection = number;
            pending.erase(0, total);

            Handler respond;
            {
                std::lock_guard guard(mutex);
                requests.push_back(parsed.request);
                respond = handler;
            }
            const Reply reply = respond ? respond(parsed.request) : Reply::ok({});
            if (!send(connection, reply)) {
                return;
            }
            if (reply.ending == Ending::Stall) {
                while (connection.readMore(pending)) {
                }
                return;
            }
            if (reply.ending != Ending::KeepAlive) {
                connection.close(reply.ending);
                return;
            }
        }
    }

    static bool send(Connection& connection, const Reply& reply)
    {
        if (reply.pieceSize == 0) {
            if (!connection.writeAll(reply.bytes)) {
                return false;
            }
        } else {
            for (std::size_t at = 0; at < reply.bytes.size(); at += reply.pieceSize) {
                if (!connection.pause(reply.pause) ||
                    !connection.writeAll(std::string_view(reply.bytes).substr(at, reply.pieceSize))) {
                    return false;
                }
            }
        }
        while (reply.more) {
            if (!connection.pause(reply.pause)) {
                return false;
            }
            const std::string piece = reply.more();
            if (piece.empty()) {
                break;
            }
            if (!connection.writeAll(piece)) {
                return false;
            }
        }
        return true;
    }
};

RecordingServer::RecordingServer(Handler handler, Security security) : impl_(std::make_unique<Impl>())
{
    ignoreBrokenPipes();
    impl_->handler = std::move(handler);
    impl_->security = security;
    if (security == Security::Tls) {
        const TestCertificate& certificate = testCertificate();
        impl_->tls = SSL_CTX_new(TLS_server_method());
        if (impl_->tls == nullptr || SSL_CTX_use_certificate(impl_->tls, certificate.cert()) != 1 ||
            SSL_CTX_use_PrivateKey(impl_->tls, certificate.key()) != 1) {
            throw std::runtime_error("cannot set up TLS");
        }
    }
    if (::pipe2(impl_->wakePipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot create the wake-up pipe");
    }
    impl_->listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (impl_->listenFd < 0 || ::bind(impl_->listenFd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(impl_->listenFd, 64) != 0 ||
        ::getsockname(impl_->listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    impl_->port = ntohs(address.sin_port);
    impl_->acceptor = std::thread([impl = impl_.get()] { impl->acceptLoop(); });
}

RecordingServer::~RecordingServer()
{
    const char stop = 1;
    [[maybe_unused]] const ssize_t written = ::write(impl_->wakePipe[1], &stop, 1);
    impl_->acceptor.join();
    std::vector<std::thread> threads;
    {
        std::lock_guard guard(impl_->mutex);
        threads.swap(impl_->threads);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    ::close(impl_->listenFd);
    ::close(impl_->wakePipe[0]);
    ::close(impl_->wakePipe[1]);
    SSL_CTX_free(impl_->tls);
}

int RecordingServer::port() const
{
    return impl_->port;
}

std::string RecordingServer::url(std::string_view pathAndQuery) const
{
    const char* scheme = impl_->security == Security::Tls ? "https" : "http";
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(impl_->port) + std::string(pathAndQuery);
}

std::vector<RecordedRequest> RecordingServer::requests() const
{
    std::lock_guard guard(impl_->mutex);
    return impl_->requests;
}

RecordedRequest RecordingServer::lastRequest() const
{
    std::lock_guard guard(impl_->mutex);
    return impl_->requests.empty() ? RecordedRequest{} : impl_->requests.back();
}

int RecordingServer::connections() const
{
    return impl_->connections;
}

void RecordingServer::setHandler(Handler handler)
{
    std::lock_guard guard(impl_->mutex);
    impl_->handler = std::move(handler);
}

const std::string& RecordingServer::testCaFile()
{
    return testCertificate().caFile();
}

int closedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("cannot find a free port");
    }
    ::close(fd);
    return ntohs(address.sin_port);
}

} // namespace orvane::support
