#include "api/TcpConnection.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace orvane {
namespace {

using namespace std::chrono_literals;
constexpr std::chrono::milliseconds kSlice = 100ms;

using AddressList = std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)>;

// A name lookup running on a thread of its own: getaddrinfo cannot be interrupted, so a caller
// that gives up leaves it to end alone.
struct Lookup {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    AddressList addresses{nullptr, &::freeaddrinfo};
};

AddressList resolve(const std::string& host, std::uint16_t port, TcpConnection::Clock::time_point deadline,
                    const TcpConnection::GoOn& goOn)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV; // no AI_ADDRCONFIG: it hides "localhost" on a machine offline
    const std::string service = std::to_string(port);

    in6_addr numeric{};
    if (inet_pton(AF_INET, host.c_str(), &numeric) == 1 || inet_pton(AF_INET6, host.c_str(), &numeric) == 1) {
        hints.ai_flags = AI_NUMERICSERV | AI_NUMERICHOST;
        addrinfo* found = nullptr;
        const int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
        return AddressList(rc == 0 ? found : nullptr, &::freeaddrinfo);
    }

    auto lookup = std::make_shared<Lookup>();
    try {
        std::thread([lookup, host, service, hints] {
            addrinfo* found = nullptr;
            const int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
            const std::lock_guard guard(lookup->mutex);
            lookup->addresses.reset(rc == 0 ? found : nullptr);
            lookup->done = true;
            lookup->finished.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        return AddressList(nullptr, &::freeaddrinfo);
    }
    std::unique_lock lock(lookup->mutex);
    while (!lookup->done && TcpConnection::Clock::now() < deadline && goOn()) {
        lookup->finished.wait_for(lock, kSlice);
    }
    return lookup->done ? std::move(lookup->addresses) : AddressList(nullptr, &::freeaddrinfo);
}

bool waitFor(int socket, short events, std::chrono::milliseconds most)
{
    pollfd entry{socket, events, 0};
    const int ready = ::poll(&entry, 1, static_cast<int>(most.count()));
    return ready > 0;
}

// Connects a non-blocking socket to one address; -1 when it does not answer in time.
int connectTo(const addrinfo& address, TcpConnection::Clock::time_point deadline,
              const TcpConnection::GoOn& goOn)
{
    const int socket =
        ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address.ai_protocol);
    if (socket < 0) {
        return -1;
    }
    const int on = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (::connect(socket, address.ai_addr, address.ai_addrlen) == 0) {
        return socket;
    }
    if (errno == EINPROGRESS) {
        while (TcpConnection::Clock::now() < deadline && goOn()) {
            if (!waitFor(socket, POLLOUT, kSlice)) {
                continue;
            }
            int error = 0;
            socklen_t length = sizeof error;
            if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0) {
                return socket;
            }
            break;
        }
    }
    ::close(socket);
    return -1;
}

TcpConnection::Transfer outcomeOf(ssize_t moved)
{
    if (moved > 0) {
        return {TcpConnection::Io::Done, static_cast<std::size_t>(moved)};
    }
    if (moved == 0) {
        return {TcpConnection::Io::Closed, 0};
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
        return {TcpConnection::Io::WouldBlock, 0};
    }
    return {errno == ECONNRESET || errno == EPIPE ? TcpConnection::Io::Closed : TcpConnection::Io::Failed, 0};
}

} // namespace

TcpConnection::TcpConnection(int socket) : socket_(socket) {}

TcpConnection::~TcpConnection()
{
    ::close(socket_);
}

std::unique_ptr<TcpConnection> TcpConnection::open(const std::string& host, std::uint16_t port,
                                                   Clock::time_point deadline, const GoOn& goOn)
{
    const AddressList addresses = resolve(host, port, deadline, goOn);
    for (const addrinfo* address = addresses.get(); address != nullptr; address = address->ai_next) {
        const int socket = connectTo(*address, deadline, goOn);
        if (socket >= 0) {
            return std::unique_ptr<TcpConnection>(new TcpConnection(socket));
        }
    }
    return nullptr;
}

TcpConnection::Transfer TcpConnection::send(std::string_view bytes)
{
    return outcomeOf(::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL));
}

TcpConnection::Transfer TcpConnection::receive(char* buffer, std::size_t size)
{
    return outcomeOf(::recv(socket_, buffer, size, 0));
}

bool TcpConnection::waitWritable(std::chrono::milliseconds most) const
{
    return waitFor(socket_, POLLOUT, most);
}

bool TcpConnection::waitReadable(std::chrono::milliseconds most) const
{
    return waitFor(socket_, POLLIN, most);
}

bool TcpConnection::quiet() const
{
    pollfd entry{socket_, POLLIN, 0};
    return ::poll(&entry, 1, 0) == 0;
}

} // namespace orvane
