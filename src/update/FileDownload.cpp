#include "update/FileDownload.h"

#include <cstdio>
#include <curl/curl.h>
#include <memory>

namespace orvane {

namespace {

constexpr long kConnectTimeoutSeconds = 20;
// A transfer slower than 1 byte per second for this long counts as stalled.
constexpr long kStallSeconds = 60;
constexpr long kMaxRedirects = 5;

struct Transfer {
    std::FILE* file = nullptr;
    CURL* curl = nullptr;
    std::atomic<std::int64_t>* received = nullptr;
    std::atomic<std::int64_t>* total = nullptr;
    std::atomic<std::int64_t>* speed = nullptr;
    const std::atomic<bool>* cancelled = nullptr;
    const std::function<void(std::int64_t)>* onTotalSize = nullptr;
    bool totalReported = false;
};

std::size_t writeToFile(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    return std::fwrite(data, size, count, transfer->file) * size;
}

int onProgress(void* user, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t, curl_off_t)
{
    auto* transfer = static_cast<Transfer*>(user);
    transfer->received->store(downloaded);
    curl_off_t speed = 0;
    if (curl_easy_getinfo(transfer->curl, CURLINFO_SPEED_DOWNLOAD_T, &speed) == CURLE_OK) {
        transfer->speed->store(speed);
    }
    if (downloadTotal > 0 && !transfer->totalReported) {
        transfer->totalReported = true;
        transfer->total->store(downloadTotal);
        if (*transfer->onTotalSize) {
            (*transfer->onTotalSize)(downloadTotal);
        }
    }
    return transfer->cancelled->load() ? 1 : 0;
}

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

FileDownload::FileDownload(std::string caFile) : caFile_(std::move(caFile)) {}

bool FileDownload::run(const std::string& url, const std::filesystem::path& destination,
                       const std::function<void(std::int64_t)>& onTotalSize)
{
    if (cancelled_.load()) {
        return false;
    }
    const std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(destination.c_str(), "wb"));
    if (!curl || !file) {
        return false;
    }
    Transfer transfer{file.get(), curl.get(), &received_, &total_, &speed_, &cancelled_, &onTotalSize};

    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, writeToFile);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
    if (!caFile_.empty()) {
        curl_easy_setopt(handle, CURLOPT_CAINFO, caFile_.c_str());
    }

    const CURLcode result = curl_easy_perform(handle);
    curl_off_t received = 0;
    if (curl_easy_getinfo(handle, CURLINFO_SIZE_DOWNLOAD_T, &received) == CURLE_OK) {
        received_.store(received);
    }
    return result == CURLE_OK && std::fclose(file.release()) == 0;
}

DownloadProgress FileDownload::progress() const
{
    return DownloadProgress{received_.load(), total_.load(), speed_.load()};
}

void FileDownload::cancel()
{
    cancelled_.store(true);
}

} // namespace orvane
