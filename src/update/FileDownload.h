#pragma once
// Downloads one file over HTTP(S) on the transports' exchange, streamed to the file. The download
// runs on the calling (worker) thread; its progress can be read from any other thread meanwhile.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stop_token>
#include <string>

namespace orvane {

struct DownloadProgress {
    std::int64_t receivedBytes = 0;
    std::int64_t totalBytes = 0;     // 0 until the server has told the size
    std::int64_t bytesPerSecond = 0; // average over the download so far
};

class FileDownload {
public:
    // The largest file taken and the longest a download may take.
    static constexpr std::int64_t kMaxBytes = std::int64_t{512} << 20;
    static constexpr long kMaxSeconds = 3600;

    // caFile: an extra CA bundle trusted for HTTPS; empty: the one of setTransportSettings.
    explicit FileDownload(std::string caFile = {}, std::int64_t maxBytes = kMaxBytes);
    FileDownload(const FileDownload&) = delete;
    FileDownload& operator=(const FileDownload&) = delete;

    // Downloads url into destination, replacing it. onTotalSize is called once, on this thread, as
    // soon as the size is known. True when the server answered with success and the whole body
    // arrived; a failed download (a file over maxBytes included) may leave a partial file behind.
    bool run(const std::string& url, const std::filesystem::path& destination,
             const std::function<void(std::int64_t)>& onTotalSize);

    DownloadProgress progress() const;
    // Makes a running download stop at once and fail; later runs fail at once.
    void cancel();
    // Requested by cancel(): for the other requests of the same update.
    std::stop_token stopToken() const { return stop_.get_token(); }

private:
    std::string caFile_;
    std::int64_t maxBytes_;
    std::atomic<std::int64_t> received_{0};
    std::atomic<std::int64_t> total_{0};
    std::atomic<std::int64_t> speed_{0};
    std::stop_source stop_;
};

} // namespace orvane
