// One hop of an exchange on libcurl.
#include "net/CurlHop.h"

#include "net/CurlApi.h"
#include "net/CurlShared.h"
#include "net/TransferControls.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace orvane::curl {
namespace {

using Clock = ExchangeClock;

constexpr const char* kWebProtocols = "http,https";

// The status number of a status line; 0 when it has none.
int statusOf(std::string_view statusLine)
{
    const std::size_t space = statusLine.find(' ');
    if (space == std::string_view::npos || statusLine.size() < space + 4) {
        return 0;
    }
    int status = 0;
    for (const char c : statusLine.substr(space + 1, 3)) {
        if (c < '0' || c > '9') {
            return 0;
        }
        status = status * 10 + (c - '0');
    }
    return status;
}

std::string urlPart(CURLU* url, CURLUPart part, unsigned flags = 0)
{
    char* value = nullptr;
    if (curl::api().url_get(url, part, &value, flags) != CURLUE_OK || value == nullptr) {
        return {};
    }
    std::string text(value);
    curl::api().free(value);
    return text;
}

// Why the exchange itself ended a transfer.
enum class Abort {
    None,
    HeadTooLarge,
    AmbiguousLength,
    BodyTooLarge,
    ReceiveFailed,
    PastDeadline,
    Cancelled
};

// The body length a Content-Length value states: one number, or a list of equal ones; nothing
// for anything else ("3, 5", "3abc", "", a number too long to hold).
std::optional<std::uint64_t> statedLength(std::string_view value)
{
    constexpr std::size_t kMaxDigits = 18;
    std::optional<std::uint64_t> length;
    for (std::string_view rest = value;;) {
        const std::size_t comma = rest.find(',');
        std::string_view element = rest.substr(0, comma);
        while (!element.empty() && (element.front() == ' ' || element.front() == '\t')) {
            element.remove_prefix(1);
        }
        while (!element.empty() && (element.back() == ' ' || element.back() == '\t')) {
            element.remove_suffix(1);
        }
        if (element.empty() || element.size() > kMaxDigits) {
            return std::nullopt;
        }
        std::uint64_t number = 0;
        for (const char c : element) {
            if (c < '0' || c > '9') {
                return std::nullopt;
            }
            number = number * 10 + static_cast<std::uint64_t>(c - '0');
        }
        if (length && *length != number) {
            return std::nullopt;
        }
        length = number;
        if (comma == std::string_view::npos) {
            return length;
        }
        rest.remove_prefix(comma + 1);
    }
}

// What the callbacks of one hop collect, its limits and its stall clock.
struct HopState {
    CURL* handle = nullptr;
    Clock::duration stallLimit{};
    Clock::duration connectLimit{};
    Clock::time_point deadline{};
    std::stop_token stop;
    std::size_t maxBodyBytes = 0;
    BodySink* sink = nullptr;
    Clock::time_point started = Clock::now();
    Clock::time_point lastProgress = started;
    curl_off_t sent = 0;
    std::string statusLine;
    std::vector<std::string> headerLines;
    std::size_t headBytes = 0; // every head of the hop (interim, authentication rounds, trailers)
    std::optional<std::uint64_t> contentLength; // the length the head's Content-Length lines state
    bool headComplete = false;
    bool bodyStarted = false;
    bool streaming = false; // the body goes to the sink
    std::size_t bodyBytes = 0;
    std::string body;
    Abort abort = Abort::None;

    // The value a callback returns to make libcurl end the transfer.
    size_t endWith(Abort reason)
    {
        abort = reason;
        return 0;
    }

    // A new connection has a connect time; a reused one only shows once the request goes out.
    bool connected() const
    {
        for (const CURLINFO phase : {CURLINFO_CONNECT_TIME_T, CURLINFO_PRETRANSFER_TIME_T}) {
            curl_off_t reached = 0;
            if (curl::api().easy_getinfo(handle, phase, &reached) == CURLE_OK && reached > 0) {
                return true;
            }
        }
        return false;
    }

    // True once no byte has moved for the stall limit after the connection stood. Until then
    // the connection time-out rules; the fallback only guards against a phase never reported.
    bool stalled()
    {
        const Clock::time_point now = Clock::now();
        curl_off_t uploaded = 0;
        if (curl::api().easy_getinfo(handle, CURLINFO_SIZE_UPLOAD_T, &uploaded) == CURLE_OK &&
            uploaded != sent) {
            sent = uploaded;
            lastProgress = now;
        }
        if (!connected()) {
            lastProgress = now;
            return now - started > connectLimit + stallLimit;
        }
        return now - lastProgress >= stallLimit;
    }
};

// False when a Content-Length line states no length, or another one than an earlier line of the
// same head (libcurl would take the last).
bool lengthAgrees(HopState& state, std::string_view line)
{
    constexpr std::string_view kName = "content-length:";
    if (line.size() < kName.size() || !equalsNoCase(line.substr(0, kName.size()), kName)) {
        return true;
    }
    const std::optional<std::uint64_t> length = statedLength(line.substr(kName.size()));
    if (!length || (state.contentLength && *state.contentLength != *length)) {
        return false;
    }
    state.contentLength = length;
    return true;
}

// libcurl callbacks are called from C: nothing may be thrown through them. Each catches what it
// could throw and ends the transfer instead.
size_t onHeader(char* data, size_t size, size_t count, void* user) noexcept
{
    auto& state = *static_cast<HopState*>(user);
    const size_t length = size * count;
    state.lastProgress = Clock::now();
    state.headBytes += length;
    if (state.headBytes > kMaxHeadBytes) {
        return state.endWith(Abort::HeadTooLarge);
    }
    std::string_view line(data, length);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.remove_suffix(1);
    }
    try {
        if (line.starts_with("HTTP/")) {
            // A new answer head (after an interim 1xx or an authentication round) replaces the last.
            state.statusLine = line;
            state.headerLines.clear();
            state.contentLength.reset();
            state.headComplete = false;
            state.body.clear();
            state.bodyStarted = false;
            state.bodyBytes = 0;
        } else if (line.empty()) {
            state.headComplete = statusOf(state.statusLine) >= 200;
        } else if (!state.headComplete) {
            if (!lengthAgrees(state, line)) {
                // Which of two lengths frames the body cannot be known: no answer is taken.
                return state.endWith(Abort::AmbiguousLength);
            }
            state.headerLines.emplace_back(line);
        }
    } catch (...) {
        return state.endWith(Abort::ReceiveFailed);
    }
    return length;
}

// The first piece of a body: a body announced longer than the limit is refused at once; a
// successful one goes to the sink when there is one; otherwise room for it is made once.
bool startBody(HopState& state)
{
    state.bodyStarted = true;
    curl_off_t announced = -1;
    if (curl::api().easy_getinfo(state.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) != CURLE_OK) {
        announced = -1;
    }
    if (announced > 0 && static_cast<std::uint64_t>(announced) > state.maxBodyBytes) {
        state.abort = Abort::BodyTooLarge;
        return false;
    }
    const int status = statusOf(state.statusLine);
    state.streaming = state.sink != nullptr && status >= 200 && status < 300;
    if (state.streaming) {
        state.sink->begin(announced);
    } else if (state.sink == nullptr && announced > 0) {
        state.body.reserve(static_cast<std::size_t>(announced));
    }
    return true;
}

size_t onBody(char* data, size_t size, size_t count, void* user) noexcept
{
    auto& state = *static_cast<HopState*>(user);
    const size_t length = size * count;
    state.lastProgress = Clock::now();
    try {
        if (!state.bodyStarted && !startBody(state)) {
            return 0;
        }
        state.bodyBytes += length;
        if (state.bodyBytes > state.maxBodyBytes) {
            return state.endWith(Abort::BodyTooLarge);
        }
        if (state.streaming) {
            if (!state.sink->write(std::string_view(data, length))) {
                return state.endWith(Abort::ReceiveFailed);
            }
        } else if (state.sink == nullptr) {
            state.body.append(data, length);
        }
    } catch (...) {
        return state.endWith(Abort::ReceiveFailed);
    }
    return length;
}

template <typename Value> bool setOption(CURL* handle, CURLoption option, Value value)
{
    return curl::api().easy_setopt(handle, option, value) == CURLE_OK;
}

using HeaderSlist = std::unique_ptr<curl_slist, decltype(&::curl_slist_free_all)>;

bool appendLine(HeaderSlist& list, const std::string& line)
{
    curl_slist* grown = curl::api().slist_append(list.get(), line.c_str());
    if (grown == nullptr) {
        return false;
    }
    // The grown list now owns the old nodes.
    static_cast<void>(list.release());
    list.reset(grown);
    return true;
}

// The caller's lines in their order; libcurl's own Accept, Expect and Content-Type are kept out
// when the caller has none of them ("Name:" without a value removes libcurl's header).
bool buildHeaderSlist(const HeaderList& headers, HeaderSlist& list)
{
    for (const HeaderLine& line : headers.lines()) {
        if (!appendLine(list, line.value.empty() ? line.name + ";" : line.name + ": " + line.value)) {
            return false;
        }
    }
    for (const char* own : {"Accept", "Expect", "Content-Type"}) {
        if (!headers.has(own) && !appendLine(list, std::string(own) + ":")) {
            return false;
        }
    }
    return true;
}

ExchangeFailure configureRequest(CURL* handle, const Hop& hop, const HttpRequest& request, HopState& state)
{
    bool ok =
        setOption(handle, CURLOPT_URL, hop.url.c_str()) &&
        setOption(handle, CURLOPT_PROTOCOLS_STR, kWebProtocols) &&
        setOption(handle, CURLOPT_REDIR_PROTOCOLS_STR, kWebProtocols) &&
        setOption(handle, CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_1_1}) &&
        setOption(handle, CURLOPT_NOSIGNAL, 1L) &&
        // A transfer taken out during name resolution leaves the resolver thread to end alone.
        setOption(handle, CURLOPT_QUICK_EXIT, 1L) && setOption(handle, CURLOPT_HEADERFUNCTION, &onHeader) &&
        setOption(handle, CURLOPT_HEADERDATA, &state) && setOption(handle, CURLOPT_WRITEFUNCTION, &onBody) &&
        setOption(handle, CURLOPT_WRITEDATA, &state) &&
        setOption(handle, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L) &&
        setOption(handle, CURLOPT_PROXY, request.proxy.c_str());
    const std::string caFile = request.caFile.empty() ? transfer::caFile() : request.caFile;
    if (ok && !caFile.empty()) {
        ok = setOption(handle, CURLOPT_CAINFO, caFile.c_str());
    }
    if (ok && hop.ownConnection) {
        // A connection of its own, closed after the answer: libcurl sends a request once more
        // only when it went out on a connection an earlier transfer left open.
        ok = setOption(handle, CURLOPT_FRESH_CONNECT, 1L) && setOption(handle, CURLOPT_FORBID_REUSE, 1L);
    }
    if (ok && hop.method == HttpMethod::Head) {
        ok = setOption(handle, CURLOPT_NOBODY, 1L);
    } else if (ok && hop.sendBody) {
        ok = setOption(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(hop.body.size())) &&
             setOption(handle, CURLOPT_POSTFIELDS, hop.body.data());
        if (ok && hop.method != HttpMethod::Post) {
            ok = setOption(handle, CURLOPT_CUSTOMREQUEST, methodName(hop.method));
        }
    }
    return ok ? ExchangeFailure::None : ExchangeFailure::RequestSetup;
}

ExchangeFailure configureTimeouts(CURL* handle, const Hop& hop, const HttpRequest& request, HopState& state)
{
    state.connectLimit = std::chrono::seconds(hop.timeouts.connectSeconds);
    state.stallLimit = std::chrono::seconds(hop.timeouts.stallSeconds);
    state.maxBodyBytes = request.maxAnswerBytes;
    state.sink = request.sink;
    return setOption(handle, CURLOPT_CONNECTTIMEOUT, hop.timeouts.connectSeconds)
               ? ExchangeFailure::None
               : ExchangeFailure::TimeoutSetup;
}

ExchangeFailure configureCredentials(CURL* handle, const Hop& hop)
{
    const unsigned long scheme = hop.anyAuthScheme ? CURLAUTH_ANY : CURLAUTH_BASIC;
    bool ok = true;
    if (!hop.serverUser.empty()) {
        ok = setOption(handle, CURLOPT_USERNAME, hop.serverUser.c_str()) &&
             setOption(handle, CURLOPT_PASSWORD, hop.serverPassword.c_str()) &&
             setOption(handle, CURLOPT_HTTPAUTH, scheme);
    }
    if (ok && !hop.proxyUser.empty()) {
        ok = setOption(handle, CURLOPT_PROXYUSERNAME, hop.proxyUser.c_str()) &&
             setOption(handle, CURLOPT_PROXYPASSWORD, hop.proxyPassword.c_str()) &&
             setOption(handle, CURLOPT_PROXYAUTH, scheme);
    }
    return ok ? ExchangeFailure::None : ExchangeFailure::CredentialSetup;
}

ExchangeFailure failureOf(CURLcode code, const HopState& state)
{
    switch (state.abort) {
    case Abort::HeadTooLarge:
    case Abort::AmbiguousLength:
        return ExchangeFailure::NoAnswer;
    case Abort::BodyTooLarge:
        return ExchangeFailure::TooLarge;
    case Abort::ReceiveFailed:
        return ExchangeFailure::Receive;
    case Abort::PastDeadline:
        return ExchangeFailure::TimedOut;
    case Abort::Cancelled:
        return ExchangeFailure::Cancelled;
    case Abort::None:
        break;
    }
    if (state.headComplete) {
        return ExchangeFailure::PartialBody;
    }
    switch (code) {
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        return ExchangeFailure::Connect;
    case CURLE_OPERATION_TIMEDOUT:
        return state.connected() ? ExchangeFailure::NoAnswer : ExchangeFailure::Connect;
    case CURLE_SEND_ERROR:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        return ExchangeFailure::Send;
    default:
        return ExchangeFailure::NoAnswer;
    }
}

// Drives the transfer, looking at the stop token, the stall clock and the deadline at least every
// tenth of a second; a stop request also wakes the wait at once.
CURLcode runTransfer(const curl::HandleLoan& loan, HopState& state)
{
    constexpr int kPollMilliseconds = 100;
    if (curl::api().multi_add_handle(loan.multi(), loan.easy()) != CURLM_OK) {
        return CURLE_FAILED_INIT;
    }
    const std::stop_callback wake(state.stop, [multi = loan.multi()] { curl::api().multi_wakeup(multi); });
    state.started = Clock::now();
    state.lastProgress = state.started;
    CURLcode code = CURLE_OK;
    for (;;) {
        int running = 0;
        if (curl::api().multi_perform(loan.multi(), &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0) {
            int left = 0;
            while (const CURLMsg* message = curl::api().multi_info_read(loan.multi(), &left)) {
                if (message->msg == CURLMSG_DONE && message->easy_handle == loan.easy()) {
                    code = message->data.result;
                }
            }
            break;
        }
        if (exchangeCancelled(state.stop)) {
            state.abort = Abort::Cancelled;
            code = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        if (Clock::now() >= state.deadline) {
            state.abort = Abort::PastDeadline;
            code = CURLE_OPERATION_TIMEDOUT;
            break;
        }
        if (state.stalled()) {
            code = CURLE_OPERATION_TIMEDOUT;
            break;
        }
        curl::api().multi_poll(loan.multi(), nullptr, 0, kPollMilliseconds, nullptr);
    }
    // Taking an unfinished transfer out closes its connection.
    curl::api().multi_remove_handle(loan.multi(), loan.easy());
    return code;
}

std::string redirectTargetOf(CURL* handle)
{
    char* target = nullptr;
    if (curl::api().easy_getinfo(handle, CURLINFO_REDIRECT_URL, &target) != CURLE_OK || target == nullptr) {
        return {};
    }
    return target;
}

HttpResponse performHop(curl::HandleLoan& loan, const Hop& hop, const HttpRequest& request,
                        Clock::time_point deadline)
{
    if (!loan.reset()) {
        return failedExchange(ExchangeFailure::NoSession);
    }
    CURL* handle = loan.easy();
    HopState state;
    state.handle = handle;
    state.deadline = deadline;
    state.stop = request.stop;

    HeaderSlist slist(nullptr, curl::api().slist_free_all);

    ExchangeFailure setup = configureRequest(handle, hop, request, state);
    if (setup == ExchangeFailure::None) {
        setup = configureTimeouts(handle, hop, request, state);
    }
    if (setup == ExchangeFailure::None) {
        setup = configureCredentials(handle, hop);
    }
    if (setup == ExchangeFailure::None &&
        (!buildHeaderSlist(hop.headers, slist) || !setOption(handle, CURLOPT_HTTPHEADER, slist.get()))) {
        setup = ExchangeFailure::HeaderSetup;
    }
    if (setup != ExchangeFailure::None) {
        return failedExchange(setup);
    }

    const CURLcode code = runTransfer(loan, state);
    // libcurl takes a connection closed in the middle of the head as the end of the answer.
    if (code == CURLE_OK && !state.headComplete) {
        return failedExchange(ExchangeFailure::NoAnswer);
    }
    if (code != CURLE_OK) {
        const ExchangeFailure failure = failureOf(code, state);
        // Only a body that broke off is kept; one over a limit never leaves the exchange.
        if (failure != ExchangeFailure::PartialBody) {
            return failedExchange(failure);
        }
        HttpResponse partial;
        partial.failure = failure;
        partial.statusLine = std::move(state.statusLine);
        partial.status = statusOf(partial.statusLine);
        partial.headerLines = std::move(state.headerLines);
        partial.body = std::move(state.body);
        return partial;
    }
    HttpResponse result;
    result.statusLine = std::move(state.statusLine);
    result.status = statusOf(result.statusLine);
    result.headerLines = std::move(state.headerLines);
    result.body = std::move(state.body);
    return result;
}

} // namespace

// The origin of an absolute http or https URL; nothing for anything else.
std::optional<UrlOrigin> webOrigin(const std::string& url)
{
    if (!curl::api().loaded) {
        return std::nullopt;
    }
    const std::unique_ptr<CURLU, decltype(&::curl_url_cleanup)> parsed(curl::api().url(),
                                                                       curl::api().url_cleanup);
    if (!parsed || curl::api().url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        return std::nullopt;
    }
    UrlOrigin origin{urlPart(parsed.get(), CURLUPART_SCHEME), urlPart(parsed.get(), CURLUPART_HOST),
                     urlPart(parsed.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT)};
    if ((origin.scheme != "http" && origin.scheme != "https") || origin.host.empty()) {
        return std::nullopt;
    }
    return origin;
}

HttpResponse HopRunner::perform(const Hop& hop, const HttpRequest& request,
                                ExchangeClock::time_point deadline)
{
    if (!loan_) {
        loan_ = std::make_unique<HandleLoan>();
    }
    if (!loan_->valid()) {
        return failedExchange(ExchangeFailure::NoSession);
    }
    return performHop(*loan_, hop, request, deadline);
}

std::string HopRunner::redirectTarget() const
{
    return loan_ && loan_->valid() ? redirectTargetOf(loan_->easy()) : std::string();
}

HopRunner::HopRunner() = default;
HopRunner::~HopRunner() = default;

} // namespace orvane::curl
