// The process-wide libcurl runtime: global initialisation, the locked DNS/TLS-session share and
// the pool of idle transfer handles.
#include "net/CurlShared.h"

#include "net/CurlApi.h"
#include "net/TransferControls.h"

#include <array>
#include <atomic>
#include <mutex>
#include <vector>

namespace orvane::curl {
namespace {

constexpr std::size_t kMaxIdleHandles = 8;

struct HandlePair {
    CURL* easy = nullptr;
    CURLM* multi = nullptr;
};

HandlePair openPair()
{
    if (!api().loaded) {
        return {};
    }
    return {api().easy_init(), api().multi_init()};
}

void closePair(HandlePair pair)
{
    if (pair.multi != nullptr) {
        api().multi_cleanup(pair.multi);
    }
    if (pair.easy != nullptr) {
        api().easy_cleanup(pair.easy);
    }
}

class Runtime {
public:
    Runtime()
    {
        if (!api().loaded) {
            return;
        }
        api().global_init(CURL_GLOBAL_DEFAULT);
        share_ = api().share_init();
        if (share_ == nullptr) {
            return;
        }
        api().share_setopt(share_, CURLSHOPT_USERDATA, this);
        api().share_setopt(share_, CURLSHOPT_LOCKFUNC, &Runtime::lock);
        api().share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &Runtime::unlock);
        api().share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        api().share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    }

    CURLSH* share() const { return share_; }

    HandlePair take()
    {
        {
            std::lock_guard guard(poolMutex_);
            if (!idle_.empty()) {
                const HandlePair pair = idle_.back();
                idle_.pop_back();
                return pair;
            }
        }
        return openPair();
    }

    void giveBack(HandlePair pair)
    {
        {
            std::lock_guard guard(poolMutex_);
            if (transfer::reuseConnections() && idle_.size() < kMaxIdleHandles) {
                idle_.push_back(pair);
                return;
            }
        }
        closePair(pair);
    }

    void dropIdle()
    {
        std::vector<HandlePair> closing;
        {
            std::lock_guard guard(poolMutex_);
            closing.swap(idle_);
        }
        for (const HandlePair pair : closing) {
            closePair(pair);
        }
    }

private:
    // Called from libcurl's C code: nothing may be thrown from here.
    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* self) noexcept
    {
        if (std::mutex* mutex = static_cast<Runtime*>(self)->lockFor(data)) {
            mutex->lock();
        }
    }
    static void unlock(CURL*, curl_lock_data data, void* self) noexcept
    {
        if (std::mutex* mutex = static_cast<Runtime*>(self)->lockFor(data)) {
            mutex->unlock();
        }
    }
    std::mutex* lockFor(curl_lock_data data)
    {
        const auto index = static_cast<std::size_t>(data);
        return index < locks_.size() ? &locks_[index] : nullptr;
    }

    std::array<std::mutex, CURL_LOCK_DATA_LAST> locks_;
    CURLSH* share_ = nullptr;
    std::mutex poolMutex_;
    std::vector<HandlePair> idle_;
};

std::atomic<Runtime*> builtRuntime{nullptr};

// Never destroyed: worker threads may still be inside a call while the process exits.
Runtime& runtime()
{
    static Runtime* const instance = [] {
        auto* const built = new Runtime();
        builtRuntime.store(built);
        return built;
    }();
    return *instance;
}

} // namespace

HandleLoan::HandleLoan()
{
    Runtime& rt = runtime();
    pooled_ = transfer::reuseConnections();
    const HandlePair pair = pooled_ ? rt.take() : openPair();
    easy_ = pair.easy;
    multi_ = pair.multi;
}

HandleLoan::~HandleLoan()
{
    const HandlePair pair{easy_, multi_};
    if (pooled_ && valid()) {
        runtime().giveBack(pair);
    } else {
        closePair(pair);
    }
}

bool HandleLoan::reset()
{
    if (!valid()) {
        return false;
    }
    api().easy_reset(easy_);
    CURLSH* share = runtime().share();
    return !pooled_ || share == nullptr || api().easy_setopt(easy_, CURLOPT_SHARE, share) == CURLE_OK;
}

void dropIdleHandles()
{
    if (Runtime* const built = builtRuntime.load()) {
        built->dropIdle();
    }
}

} // namespace orvane::curl
