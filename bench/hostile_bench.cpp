// Peak memory and duration of transport calls against hostile servers: huge, endless, dripped and
// badly framed answers. Each call runs in a child process of its own, so that the child's peak
// resident set (from wait4) is that call's alone; the server stays in this process. Prints a table.
//   hostile_bench            every case
//   hostile_bench <filter>   the cases whose name contains filter
#include "net/Transport.h"
#include "support/RecordingServer.h"
#include "text/Text.h"
#include "update/FileDownload.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using orvane::HttpRequest;
using orvane::HttpResponse;
using orvane::support::Ending;
using orvane::support::RecordedRequest;
using orvane::support::RecordingServer;
using orvane::support::Reply;

// 500 × 1,048,576 = 524,288,000 bytes. These are binary megabytes, so a completely downloaded file
// prints as 500 MiB after the shift by 20 in runCall.
constexpr std::size_t k500MB = std::size_t{500} << 20;

Reply manyHeaderLines()
{
    std::string head = "HTTP/1.1 200 OK\r\n";
    // Numbering the fillers gives each line a header name of its own. A line is 54 to 58 bytes
    // long, so about 18,000 of them are needed to pass 1 MiB. The two-byte body that follows is
    // well formed, which leaves the size of the head as the only oddity.
    for (int n = 0; head.size() < (1u << 20); ++n) {
        head += "X-Filler-" + std::to_string(n) + ": " + std::string(40, 'h') + "\r\n";
    }
    return Reply{head + "Content-Length: 2\r\n\r\nok", Ending::Close};
}

Reply serve(const std::string& target)
{
    const std::string announced = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(k500MB) + "\r\n\r\n";
    if (target == "/500mb") {
        // 64 KiB at a time, so 8,000 pieces make up the 500 MB.
        return Reply::streamed(announced, 1 << 16, k500MB);
    }
    if (target == "/500mb-unannounced") {
        // With neither a length nor chunking, the body ends only when the connection closes. The
        // client can't refuse it from the head and has to count while it reads.
        return Reply::streamed("HTTP/1.1 200 OK\r\n\r\n", 1 << 16, k500MB);
    }
    if (target == "/chunked-endless") {
        return Reply::endlessChunks(0x10000);
    }
    if (target == "/drip") {
        // Sent in full, this answer would take about 1000 seconds, far beyond the 2-second
        // time-out of its cases. Bytes keep arriving, so a limit on silence between reads alone
        // would not end the call.
        return Reply::streamed("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n", 1, 1000, 1000ms);
    }
    if (target == "/headers-1mb") {
        return manyHeaderLines();
    }
    if (target == "/bad-chunk") {
        // "zz" is not a hexadecimal number, so the chunk size can't be parsed although the rest
        // looks like a chunked body.
        return Reply{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n0\r\n\r\n",
                     Ending::Close};
    }
    if (target == "/cut-head") {
        return Reply{"HTTP/1.1 200 OK\r\nContent-Le", Ending::Close};
    }
    if (target == "/cut-body") {
        // Announces 1000 bytes but closes after the 4 of "half".
        return Reply{"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nhalf", Ending::Close};
    }
    return Reply::ok("ok");
}

// main fills this by position, so the order of the fields matters. Entries that give only three
// values keep the 2-second time-out and the transports' default answer limit.
struct Case {
    std::string name;
    std::string path;
    std::string transport; // "request object", "session", "inet", "download" or "idle"
    int timeoutSeconds = 2;
    std::size_t maxAnswerBytes = orvane::kMaxAnswerBytes;
};

// Runs the call in this (child) process; the text says what came back.
std::string runCall(const Case& c, const std::string& url)
{
    HttpRequest request;
    request.url = url;
    request.timeoutSeconds = c.timeoutSeconds;
    request.maxAnswerBytes = c.maxAnswerBytes;
    // Returns before anything is sent, so the row shows what a forked child occupies by itself.
    // Read the other peaks against it.
    if (c.transport == "idle") {
        return "-";
    }
    // The download gets only the URL and the target file; the time-out and answer limit of the
    // case do not apply to it.
    if (c.transport == "download") {
        const std::filesystem::path file = std::filesystem::temp_directory_path() / "hostile_bench.download";
        const bool done = orvane::FileDownload().run(url, file, {});
        std::error_code ignored;
        const auto size = std::filesystem::file_size(file, ignored);
        std::filesystem::remove(file, ignored);
        return std::string(done ? "ok" : "failed") + ", file " + std::to_string(size >> 20) + " MiB";
    }
    HttpResponse response;
    if (c.transport == "request object") {
        response = orvane::requestObjectTransport(request);
    } else if (c.transport == "session") {
        response = orvane::sessionTransport(request);
    } else {
        response = orvane::inetTransport(request);
    }
    // For the session transport the status text is shown, converted from GBK for the terminal; the
    // other two show the numeric status.
    std::string outcome = c.transport == "session" ? orvane::gbkToUtf8(response.statusText)
                                                   : "status " + std::to_string(response.status);
    return outcome + ", body " + std::to_string(response.body.size()) + " B";
}

struct Measured {
    std::string outcome;
    double seconds = 0;
    long peakKiB = 0;
};

// The child sends its outcome through a pipe, while time and memory are taken here from outside.
// The server has to answer while this thread is blocked in read.
Measured measure(const Case& c, const RecordingServer& server)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        std::exit(1);
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    // The child leaves through _exit, which runs no destructors or exit handlers and does not
    // flush stdio. Table text still buffered at the fork is therefore not printed a second time.
    if (child == 0) {
        ::close(pipeFds[0]);
        const std::string outcome = runCall(c, server.url(c.path));
        [[maybe_unused]] const ssize_t written = ::write(pipeFds[1], outcome.data(), outcome.size());
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    Measured measured;
    char buffer[256];
    ssize_t n = 0;
    // read returns 0 once no write end is open any more. That is why the parent closes its own
    // copy first; otherwise this loop would wait forever after the child had ended.
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        measured.outcome.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    // Includes the fork and the child's exit, not just the call.
    measured.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Linux gives ru_maxrss in KiB. wait4 reports on this one child, whereas RUSAGE_CHILDREN would
    // carry the largest peak so far into later rows.
    measured.peakKiB = usage.ru_maxrss;
    // Replaces any text already received. The number is the raw wait status: 9 means killed by
    // signal 9, while an exit code of 1 would show as 256.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        measured.outcome = "child died (status " + std::to_string(status) + ")";
    }
    return measured;
}

} // namespace

int main(int argc, char* argv[])
{
    const std::string filter = argc > 1 ? argv[1] : "";
    RecordingServer server{[](const RecordedRequest& seen) {
        return serve(seen.target());
    }};
    std::vector<Case> cases = {{"baseline: a child that sends nothing", "/", "idle"}};
    for (const char* transport : {"request object", "session", "inet"}) {
        cases.push_back({"500 MB body, length announced", "/500mb", transport});
        cases.push_back({"500 MB body, no length (until close)", "/500mb-unannounced", transport});
        cases.push_back({"endless chunked body", "/chunked-endless", transport});
        cases.push_back({"1 byte a second (time-out 2 s)", "/drip", transport});
        cases.push_back({"1 MB of header lines", "/headers-1mb", transport});
        cases.push_back({"invalid chunk size", "/bad-chunk", transport});
        cases.push_back({"closed in the head", "/cut-head", transport});
        cases.push_back({"closed in the body", "/cut-body", transport});
    }
    // What the limit prevents: the same answer with the limit raised above its size.
    for (const char* transport : {"request object", "session"}) {
        // 1 GiB exceeds the 500 MB body, and 30 seconds instead of 2 leave time for it to arrive.
        cases.push_back({"500 MB body, limit raised to 1 GiB", "/500mb-unannounced", transport, 30,
                         std::size_t{1} << 30});
    }
    cases.push_back({"500 MB update download, streamed to a file", "/500mb", "download"});

    std::printf("| case | transport | result | seconds | peak RSS (MiB) |\n|---|---|---|---|---|\n");
    for (const Case& c : cases) {
        // The filter is case-sensitive and also matches the transport: "inet" selects the eight
        // inet cases, "session" nine.
        if (!filter.empty() && c.name.find(filter) == std::string::npos &&
            c.transport.find(filter) == std::string::npos) {
            continue;
        }
        const Measured m = measure(c, server);
        std::printf("| %s | %s | %s | %.2f | %.1f |\n", c.name.c_str(), c.transport.c_str(),
                    m.outcome.c_str(), m.seconds, static_cast<double>(m.peakKiB) / 1024.0);
        // Shows each row as soon as it is measured, even when the output goes to a file or pipe.
        std::fflush(stdout);
    }
    return 0;
}
