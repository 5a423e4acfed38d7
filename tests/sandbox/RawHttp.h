#pragma once
// Raw HTTP bytes to the sandbox over a loopback socket of their own, for the tests that send what
// no client would, or exactly the bytes of a known request.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace orvane::sandboxtest {

inline int connectTo(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// The sandbox may answer and close before it has read everything; what is left is dropped.
inline void sendAll(int fd, const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t count = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count <= 0) {
            return;
        }
        sent += static_cast<std::size_t>(count);
    }
}

// Reads one answer: up to the end of its headers and then Content-Length bytes of body, or until
// the sandbox closes the connection; bounded in time.
inline std::string readAnswer(int fd)
{
    std::string answer;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        const std::size_t headersEnd = answer.find("\r\n\r\n");
        if (headersEnd != std::string::npos) {
            const std::size_t length = answer.find("Content-Length: ");
            const std::size_t body = length == std::string::npos ? 0 : std::stoul(answer.substr(length + 16));
            if (answer.size() >= headersEnd + 4 + body) {
                break;
            }
        }
        pollfd watched{fd, POLLIN, 0};
        if (poll(&watched, 1, 1000) <= 0) {
            continue;
        }
        char buffer[4096];
        const ssize_t count = recv(fd, buffer, sizeof buffer, 0);
        if (count <= 0) {
            break;
        }
        answer.append(buffer, static_cast<std::size_t>(count));
    }
    return answer;
}

// Sends a whole request (or what passes for one) on a fresh connection and reads the answer.
inline std::string exchange(int port, const std::string& bytes)
{
    const int fd = connectTo(port);
    if (fd < 0) {
        return "(no connection)";
    }
    sendAll(fd, bytes);
    std::string answer = readAnswer(fd);
    close(fd);
    return answer;
}

} // namespace orvane::sandboxtest
