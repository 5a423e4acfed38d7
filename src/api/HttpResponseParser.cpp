#include "api/HttpResponseParser.h"

#include "api/Text.h"
#include "api/TransportHeaders.h"

#include <algorithm>
#include <limits>

namespace orvane {
namespace {

constexpr int kMaxChunkSizeDigits = 16; // a 64-bit size

bool isDecimal(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (isDecimal(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// True when one of the comma-separated tokens of a header value is the given one.
bool hasToken(std::string_view value, std::string_view token)
{
    while (!value.empty()) {
        const std::size_t comma = value.find(',');
        if (equalsNoCase(trim(value.substr(0, comma)), token)) {
            return true;
        }
        value = comma == std::string_view::npos ? std::string_view{} : value.substr(comma + 1);
    }
    return false;
}

// "HTTP/1.0" or "HTTP/1.1", a space and a three-digit status of at least 100.
int parseStatusLine(std::string_view line)
{
    if (line.size() < 12 || !(line.starts_with("HTTP/1.0 ") || line.starts_with("HTTP/1.1 "))) {
        return 0;
    }
    const std::string_view digits = line.substr(9, 3);
    if (!std::all_of(digits.begin(), digits.end(), isDecimal) || (line.size() > 12 && line[12] != ' ')) {
        return 0;
    }
    const int status = (digits[0] - '0') * 100 + (digits[1] - '0') * 10 + (digits[2] - '0');
    return status >= 100 ? status : 0;
}

// The leading digits of a Content-Length value; -1 without any, the largest value when they
// overflow.
std::int64_t parseLength(std::string_view value)
{
    const std::string digits = trim(value);
    if (digits.empty() || !isDecimal(digits.front())) {
        return -1;
    }
    std::int64_t length = 0;
    for (const char c : digits) {
        if (!isDecimal(c)) {
            break;
        }
        if (length > (std::numeric_limits<std::int64_t>::max() - (c - '0')) / 10) {
            return std::numeric_limits<std::int64_t>::max();
        }
        length = length * 10 + (c - '0');
    }
    return length;
}

} // namespace

HttpResponseParser::HttpResponseParser(bool headRequest, std::size_t maxHeadBytes)
    : headRequest_(headRequest), maxHeadBytes_(maxHeadBytes)
{
}

ResponseState HttpResponseParser::fail(ResponseState failure)
{
    state_ = failure;
    return state_;
}

bool HttpResponseParser::reusable() const
{
    return state_ == ResponseState::Done && !excess_ && !closeRequested_ && !http10_ &&
           framing_ != Framing::UntilClose;
}

ResponseState HttpResponseParser::feed(std::string_view bytes, ResponseHandler& handler)
{
    while (!bytes.empty()) {
        std::size_t used = 0;
        switch (state_) {
        case ResponseState::Head:
            used = feedHead(bytes, handler);
            break;
        case ResponseState::Body:
            if (framing_ == Framing::Length) {
                used = feedLengthBody(bytes, handler);
            } else if (framing_ == Framing::Chunked) {
                used = feedChunked(bytes, handler);
            } else {
                used = bytes.size();
                if (!handler.onBody(bytes)) {
                    fail(ResponseState::Refused);
                }
            }
            break;
        case ResponseState::Done:
            excess_ = true;
            return state_;
        default:
            return state_;
        }
        bytes.remove_prefix(used);
    }
    return state_;
}

ResponseState HttpResponseParser::close()
{
    if (state_ == ResponseState::Head) {
        return fail(ResponseState::BadHead);
    }
    if (state_ == ResponseState::Body) {
        if (framing_ == Framing::UntilClose) {
            state_ = ResponseState::Done;
            return state_;
        }
        return fail(ResponseState::BadBody);
    }
    return state_;
}

bool HttpResponseParser::collectLine(std::string_view bytes, std::size_t& used)
{
    const std::size_t lf = bytes.find('\n');
    const std::size_t end = lf == std::string_view::npos ? bytes.size() : lf + 1;
    headBytes_ += end;
    used = end;
    if (headBytes_ > maxHeadBytes_) {
        fail(ResponseState::HeadTooLarge);
        return false;
    }
    line_.append(bytes.substr(0, end));
    return lf != std::string_view::npos;
}

bool HttpResponseParser::takeHeadLine(std::string_view line)
{
    if (statusLine_.empty()) {
        status_ = parseStatusLine(line);
        if (status_ == 0) {
            return false;
        }
        statusLine_ = line;
        http10_ = line.starts_with("HTTP/1.0");
        return true;
    }
    headerLines_.emplace_back(line);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
        return true;
    }
    const std::string name = trim(line.substr(0, colon));
    const std::string_view value = line.substr(colon + 1);
    if (equalsNoCase(name, "Content-Length")) {
        announced_ = parseLength(value);
        return announced_ >= 0;
    }
    if (equalsNoCase(name, "Transfer-Encoding")) {
        chunked_ = chunked_ || hasToken(value, "chunked");
    } else if (equalsNoCase(name, "Connection")) {
        closeRequested_ = closeRequested_ || hasToken(value, "close");
    }
    return true;
}

std::size_t HttpResponseParser::feedHead(std::string_view bytes, ResponseHandler& handler)
{
    std::size_t used = 0;
    while (used < bytes.size()) {
        std::size_t taken = 0;
        const bool complete = collectLine(bytes.substr(used), taken);
        used += taken;
        if (!complete) {
            return used;
        }
        std::string_view line = line_;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
            line.remove_suffix(1);
        }
        if (!line.empty() || statusLine_.empty()) {
            const bool accepted = takeHeadLine(line);
            line_.clear();
            if (!accepted) {
                fail(ResponseState::BadHead);
                return used;
            }
            continue;
        }
        line_.clear();
        if (status_ >= 200) {
            finishHead(handler);
            return used;
        }
        // An interim answer: the final one follows.
        statusLine_.clear();
        headerLines_.clear();
        announced_ = -1;
        chunked_ = closeRequested_ = false;
    }
    return used;
}

ResponseState HttpResponseParser::finishHead(ResponseHandler& handler)
{
    headComplete_ = true;
    if (headRequest_ || status_ == 204 || status_ == 304) {
        framing_ = Framing::None;
        announced_ = -1;
    } else if (chunked_) {
        framing_ = Framing::Chunked;
        announced_ = -1;
    } else if (announced_ >= 0) {
        framing_ = Framing::Length;
        remaining_ = static_cast<std::uint64_t>(announced_);
    } else {
        framing_ = Framing::UntilClose;
    }
    if (!handler.onHead()) {
        return fail(ResponseState::Refused);
    }
    const bool empty = framing_ == Framing::None || (framing_ == Framing::Length && remaining_ == 0);
    state_ = empty ? ResponseState::Done : ResponseState::Body;
    return state_;
}

std::size_t HttpResponseParser::passCounted(std::string_view bytes, ResponseHandler& handler)
{
    const auto take = static_cast<std::size_t>(std::min<std::uint64_t>(remaining_, bytes.size()));
    if (!handler.onBody(bytes.substr(0, take))) {
        fail(ResponseState::Refused);
        return take;
    }
    remaining_ -= take;
    return take;
}

std::size_t HttpResponseParser::feedLengthBody(std::string_view bytes, ResponseHandler& handler)
{
    const std::size_t used = passCounted(bytes, handler);
    if (state_ == ResponseState::Body && remaining_ == 0) {
        state_ = ResponseState::Done;
    }
    return used;
}

std::size_t HttpResponseParser::feedChunked(std::string_view bytes, ResponseHandler& handler)
{
    switch (chunkStep_) {
    case ChunkStep::Size: {
        const int digit = hexValue(bytes.front());
        if (digit >= 0) {
            if (++sizeDigits_ > kMaxChunkSizeDigits) {
                fail(ResponseState::BadBody);
            }
            remaining_ = remaining_ * 16 + static_cast<std::uint64_t>(digit);
            return 1;
        }
        if (sizeDigits_ == 0) {
            fail(ResponseState::BadBody);
            return 1;
        }
        chunkStep_ = ChunkStep::SizeEnd; // a chunk extension, or the line end
        return 0;
    }
    case ChunkStep::SizeEnd: {
        const std::size_t lf = bytes.find('\n');
        if (lf == std::string_view::npos) {
            return bytes.size();
        }
        chunkStep_ = remaining_ == 0 ? ChunkStep::Trailer : ChunkStep::Data;
        return lf + 1;
    }
    case ChunkStep::Data: {
        const std::size_t used = passCounted(bytes, handler);
        if (remaining_ == 0) {
            chunkStep_ = ChunkStep::DataEnd;
        }
        return used;
    }
    case ChunkStep::DataEnd:
        if (bytes.front() == '\n') {
            chunkStep_ = ChunkStep::Size;
            sizeDigits_ = 0;
        } else if (bytes.front() != '\r') {
            fail(ResponseState::BadBody);
        }
        return 1;
    case ChunkStep::Trailer: {
        std::size_t used = 0;
        if (collectLine(bytes, used)) {
            const bool last = line_ == "\n" || line_ == "\r\n";
            line_.clear();
            if (last) {
                state_ = ResponseState::Done;
            }
        }
        return used;
    }
    }
    return bytes.size();
}

} // namespace orvane
