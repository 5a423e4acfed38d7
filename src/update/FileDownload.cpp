#include "update/FileDownload.h"

#include "net/Transport.h"

#include <chrono>
#include <cstdio>
#include <memory>

namespace orvane {

namespace {

using Clock = std::chrono::steady_clock;

constexpr long kConnectTimeoutSeconds = 20;
// A transfer that moves no byte for this long counts as stalled.
constexpr long kStallSeconds = 60;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Writes the body to the file and keeps the progress up to date.
class FileSink : public BodySink {
public:
    FileSink(std::FILE* file, std::atomic<std::int64_t>& received, std::atomic<std::int64_t>& total,
             std::atomic<std::int64_t>& speed, const std::function<void(std::int64_t)>& onTotalSize)
        : file_(file), received_(received), total_(total), speed_(speed), onTotalSize_(onTotalSize)
    {
    }

    void begin(std::int64_t announcedBytes) override
    {
        if (announcedBytes <= 0) {
            return;
        }
        total_.store(announcedBytes);
        if (onTotalSize_) {
            onTotalSize_(announcedBytes);
        }
    }

    bool write(std::string_view piece) override
    {
        if (std::fwrite(piece.data(), 1, piece.size(), file_) != piece.size()) {
            return false;
        }
        const std::int64_t received = received_.load() + static_cast<std::int64_t>(piece.size());
        received_.store(received);
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started_);
        speed_.store(received * 1000 / std::max<std::int64_t>(1, elapsed.count()));
        return true;
    }

private:
    std::FILE* file_;
    std::atomic<std::int64_t>& received_;
    std::atomic<std::int64_t>& total_;
    std::atomic<std::int64_t>& speed_;
    const std::function<void(std::int64_t)>& onTotalSize_;
    Clock::time_point started_ = Clock::now();
};

} // namespace

FileDownload::FileDownload(std::string caFile, std::int64_t maxBytes)
    : caFile_(std::move(caFile)), maxBytes_(maxBytes)
{
}

bool FileDownload::run(const std::string& url, const std::filesystem::path& destination,
                       const std::function<void(std::int64_t)>& onTotalSize)
{
    if (stop_.stop_requested()) {
        return false;
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(destination.c_str(), "wb"));
    if (!file) {
        return false;
    }
    received_.store(0);
    FileSink sink(file.get(), received_, total_, speed_, onTotalSize);

    HttpRequest request;
    request.url = url;
    request.kind = RequestKind::ReadOnly;
    request.phaseTimeouts = PhaseTimeouts{kConnectTimeoutSeconds, kStallSeconds, kMaxSeconds};
    request.maxAnswerBytes = static_cast<std::size_t>(maxBytes_);
    request.sink = &sink;
    request.caFile = caFile_;
    request.stop = stop_.get_token();
    const HttpResponse response = downloadTransport(request);
    const bool success =
        response.failure == ExchangeFailure::None && response.status >= 200 && response.status < 300;
    return success && std::fclose(file.release()) == 0;
}

DownloadProgress FileDownload::progress() const
{
    return DownloadProgress{received_.load(), total_.load(), speed_.load()};
}

void FileDownload::cancel()
{
    stop_.request_stop();
}

} // namespace orvane
