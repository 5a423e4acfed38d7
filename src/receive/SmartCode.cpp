#include "receive/SmartCode.h"

#include "receive/CodeExtraction.h"
#include "receive/SmsText.h"

#include <optional>
#include <tuple>
#include <vector>

namespace orvane {

namespace {

constexpr std::size_t kMinDigits = 4;
constexpr std::size_t kMaxDigits = 9;
constexpr std::size_t kMinToken = 4;
constexpr std::size_t kMaxToken = 8;
constexpr std::size_t kGroupDigits = 3;
// How far a code may stand from its word: each Chinese character and each English word counts one.
constexpr int kMaxGap = 10;
// How many filler characters may stand between a number and the word that says what it is.
constexpr int kMaxFillers = 3;
// Letters that mask the hidden digits of an account or card ("XX1245", "xxxx 2231").
constexpr std::size_t kMinMaskLetters = 2;
// The longest word that may link a reference to its code ("21312 la 7121312", "4471 adalah 902215").
constexpr std::size_t kMaxLinkLetters = 6;

std::vector<std::string> withSpace(std::vector<std::string> words)
{
    words.emplace_back(" ");
    return words;
}

struct Words {
    std::vector<std::string> code =
        gbkWordList("验证码 驗證碼 校验码 校驗碼 动态码 动态密码 确认码 激活码 安全码 授权码 "
                    "认证码 登录码 短信码 验证代码 口令 密码 "
                    "code otp verification passcode password");
    // A number right after one of these is a phone, card or order number, or an amount.
    std::vector<std::string> notCodeBefore = gbkWordList(
        "手机 电话 热线 客服 致电 拨打 尾号 后四位 末四位 后4位 末4位 号码 订单 单号 运单 卡号 账号 帐号 "
        "账户 编号 工号 流水号 金额 余额 消费 支出 收入 转账 人民币 ￥ $ ＄ "
        "tel phone call order no. ref rmb cny usd");
    // A number right before one of these is a date, a time, an amount or a count.
    std::vector<std::string> notCodeAfter =
        gbkWordList("元 块 角 年 月 日 号 时 点 分 秒 积分 % ％ rmb cny usd yuan 美元 港元");
    // May stand between a number and the word that says what it is; a space is one too.
    std::vector<std::string> fillers = withSpace(gbkWordList(": ： # ＃ 为 是 ( （ \" “ ' ‘"));
    // Digits on both sides of one of these make one number: a date, a time, decimals, a phone number.
    std::vector<std::string> joiners = gbkWordList("- / : . ~ － ／ ： ． ～");
    std::vector<std::string> masks = gbkWordList("* ＊");
    std::vector<std::string> openBrackets = gbkWordList("【 [");
    std::vector<std::string> closeBrackets = gbkWordList("】 ]");
    std::vector<std::string> breaks = gbkWordList("。 ！ ？ ； ， . ! ? ; , \n \r");
    std::vector<std::string> groupSeparators = withSpace(gbkWordList("-"));
};

const Words& words()
{
    static const Words all;
    return all;
}

struct Candidate {
    std::size_t first = 0; // characters [first, last) of the text
    std::size_t last = 0;
    std::string code;
    bool digitRun = false; // one run of digits (the only kind taken without a code word)
};

struct Span {
    std::size_t first = 0;
    std::size_t last = 0;
};

bool isAlnum(const SmsText& text, std::size_t i)
{
    return text.isDigit(i) || text.isLetter(i);
}

std::vector<Span> digitRuns(const SmsText& text)
{
    std::vector<Span> runs;
    for (std::size_t i = 0; i < text.size();) {
        if (!text.isDigit(i)) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (text.isDigit(end)) {
            ++end;
        }
        runs.push_back({i, end});
        i = end;
    }
    return runs;
}

bool spaceBetween(const SmsText& text, const Span& left, const Span& right)
{
    return right.first == left.last + 1 && text.at(left.last) == " ";
}

// "4829 13", "8 8 2 1 5 3": runs of digits each one space from the next, 4 to 9 digits in all,
// as one code. Only a whole chain counts, from its first run.
std::optional<Candidate> spacedCode(const SmsText& text, const std::vector<Span>& runs, std::size_t k)
{
    if (k > 0 && spaceBetween(text, runs[k - 1], runs[k])) {
        return std::nullopt;
    }
    std::string digits = text.slice(runs[k].first, runs[k].last);
    std::size_t end = k;
    while (end + 1 < runs.size() && spaceBetween(text, runs[end], runs[end + 1])) {
        ++end;
        digits += text.slice(runs[end].first, runs[end].last);
    }
    if (end == k || digits.size() < kMinDigits || digits.size() > kMaxDigits) {
        return std::nullopt;
    }
    return Candidate{runs[k].first, runs[end].last, digits};
}

std::vector<Candidate> candidates(const SmsText& text)
{
    std::vector<Candidate> found;
    const std::vector<Span> runs = digitRuns(text);
    for (std::size_t k = 0; k < runs.size(); ++k) {
        const Span run = runs[k];
        const std::size_t length = run.last - run.first;
        // Before its first run: where both stand as close to a code word, the whole code wins.
        if (std::optional<Candidate> spaced = spacedCode(text, runs, k)) {
            found.push_back(std::move(*spaced));
        }
        if (length >= kMinDigits && length <= kMaxDigits) {
            found.push_back({run.first, run.last, text.slice(run.first, run.last), true});
        }
        if (length == kGroupDigits && k + 1 < runs.size() && runs[k + 1].first == run.last + 1 &&
            runs[k + 1].last - runs[k + 1].first == kGroupDigits &&
            text.isOneOf(run.last, words().groupSeparators)) {
            const Span next = runs[k + 1];
            found.push_back(
                {run.first, next.last, text.slice(run.first, run.last) + text.slice(next.first, next.last)});
        }
    }
    for (std::size_t i = 0; i < text.size();) {
        if (!isAlnum(text, i)) {
            ++i;
            continue;
        }
        std::size_t end = i;
        bool letter = false;
        bool digit = false;
        for (; isAlnum(text, end); ++end) {
            letter = letter || text.isLetter(end);
            digit = digit || text.isDigit(end);
        }
        if (letter && digit && end - i >= kMinToken && end - i <= kMaxToken) {
            found.push_back({i, end, text.slice(i, end)});
        }
        i = end;
    }
    return found;
}

// yyyymmdd of the years 1900 to 2099.
bool looksLikeDate(const std::string& digits)
{
    if (digits.size() != 8 || digits.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const int century = std::stoi(digits.substr(0, 2));
    const int month = std::stoi(digits.substr(4, 2));
    const int day = std::stoi(digits.substr(6, 2));
    return (century == 19 || century == 20) && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

bool namedBefore(const SmsText& text, std::size_t before)
{
    const Words& w = words();
    for (int skipped = 0;; ++skipped) {
        if (text.wordEndsAt(before, w.notCodeBefore)) {
            return true;
        }
        if (skipped == kMaxFillers || before == 0 || !text.isOneOf(before - 1, w.fillers)) {
            return false;
        }
        --before;
    }
}

bool namedAsSomethingElse(const SmsText& text, const Candidate& candidate)
{
    // Letters in front belong to the number ("订单EA12345678"): the word stands before them.
    std::size_t tokenStart = candidate.first;
    while (tokenStart > 0 && text.isLetter(tokenStart - 1)) {
        --tokenStart;
    }
    if (namedBefore(text, candidate.first) || namedBefore(text, tokenStart)) {
        return true;
    }
    std::size_t after = candidate.last;
    if (text.at(after) == " ") {
        ++after;
    }
    return text.wordBeginsAt(after, words().notCodeAfter);
}

// Letters standing for hidden digits right before the candidate's digits, or one space before them.
bool maskedByLetters(const SmsText& text, const Candidate& candidate)
{
    std::size_t digit = candidate.first;
    while (digit < candidate.last && !text.isDigit(digit)) {
        ++digit;
    }
    std::size_t before = digit;
    if (before > 0 && text.at(before - 1) == " ") {
        --before;
    }
    std::size_t masks = 0;
    for (; before > 0 && text.at(before - 1) == "x"; --before) {
        ++masks;
    }
    return masks >= kMinMaskLetters;
}

bool partOfAnotherNumber(const SmsText& text, const Candidate& candidate)
{
    const Words& w = words();
    const std::size_t first = candidate.first;
    const std::size_t last = candidate.last;
    const bool joinedBefore = first >= 2 && text.isOneOf(first - 1, w.joiners) && text.isDigit(first - 2);
    const bool joinedAfter = text.isOneOf(last, w.joiners) && text.isDigit(last + 1);
    const bool masked = (first >= 1 && text.isOneOf(first - 1, w.masks)) || text.isOneOf(last, w.masks);
    // "【12306】..." names the sender.
    const bool signature =
        first == 1 && text.isOneOf(0, w.openBrackets) && text.isOneOf(last, w.closeBrackets);
    return joinedBefore || joinedAfter || masked || signature || maskedByLetters(text, candidate) ||
           looksLikeDate(candidate.code) || namedAsSomethingElse(text, candidate);
}

std::vector<Span> codeWords(const SmsText& text)
{
    std::vector<Span> spans;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (const std::size_t length = text.wordLengthAt(i, words().code); length > 0) {
            spans.push_back({i, i + length});
        }
    }
    return spans;
}

bool isSymbol(std::string_view character)
{
    // GBK rows A1 to A9: punctuation, full-width forms and other symbols.
    const auto lead = static_cast<unsigned char>(character[0]);
    return character.size() == 2 && lead >= 0xA1 && lead <= 0xA9;
}

// The distance of characters [first, last), or nothing when a digit or a sentence break stands there.
std::optional<int> gapBetween(const SmsText& text, std::size_t first, std::size_t last)
{
    int units = 0;
    for (std::size_t i = first; i < last; ++i) {
        if (text.isDigit(i) || text.isOneOf(i, words().breaks)) {
            return std::nullopt;
        }
        if (text.isLetter(i)) {
            units += (i == first || !text.isLetter(i - 1)) ? 1 : 0;
        } else if (text.at(i).size() == 2 && !isSymbol(text.at(i))) {
            ++units;
        }
    }
    return units;
}

// How well a candidate stands next to a code word; smaller is better.
using Placement = std::tuple<int, int, std::size_t>; // gap, 0 after its word / 1 before it, position

std::optional<Placement> placementOf(const SmsText& text, const Candidate& candidate,
                                     const std::vector<Span>& spans)
{
    std::optional<Placement> best;
    for (const Span& span : spans) {
        std::optional<int> gap;
        int side = 0;
        if (span.last <= candidate.first) {
            gap = gapBetween(text, span.last, candidate.first);
        } else if (span.first >= candidate.last) {
            gap = gapBetween(text, candidate.last, span.first);
            side = 1;
        } else {
            return std::nullopt; // "OTP1234" holds its word: only its digits can be the code
        }
        if (gap && *gap <= kMaxGap) {
            const Placement placement{*gap, side, candidate.first};
            if (!best || placement < *best) {
                best = placement;
            }
        }
    }
    return best;
}

std::size_t skipSpaces(const SmsText& text, std::size_t i)
{
    while (text.at(i) == " ") {
        ++i;
    }
    return i;
}

// "OTP cua the 21312 la 7121312": one short word links a number to a longer one after it, in a
// language whose words for "code" and "is" we do not know; the first names what the code is for.
const Candidate* longerCodeAfterLink(const SmsText& text, const Candidate& chosen,
                                     const std::vector<Candidate>& usable)
{
    if (!chosen.digitRun) {
        return nullptr;
    }
    std::size_t i = skipSpaces(text, chosen.last);
    const std::size_t word = i;
    while (text.isLetter(i)) {
        ++i;
    }
    if (i == word || i - word > kMaxLinkLetters) {
        return nullptr;
    }
    i = skipSpaces(text, i);
    for (const Candidate& candidate : usable) {
        if (candidate.digitRun && candidate.first == i && candidate.code.size() > chosen.code.size()) {
            return &candidate;
        }
    }
    return nullptr;
}

const Candidate* firstDigitRun(const std::vector<Candidate>& usable)
{
    // Digit runs come before letter-digit tokens in the candidates, each in text order.
    for (const Candidate& candidate : usable) {
        if (candidate.digitRun) {
            return &candidate;
        }
    }
    return nullptr;
}

} // namespace

std::string smartExtractCode(std::string_view gbkText)
{
    const SmsText text(gbkText);
    std::vector<Candidate> usable;
    for (Candidate& candidate : candidates(text)) {
        if (!partOfAnotherNumber(text, candidate)) {
            usable.push_back(std::move(candidate));
        }
    }

    const std::vector<Span> spans = codeWords(text);
    const Candidate* best = nullptr;
    Placement bestPlacement;
    for (const Candidate& candidate : usable) {
        const std::optional<Placement> placement = placementOf(text, candidate, spans);
        if (placement && (best == nullptr || *placement < bestPlacement)) {
            best = &candidate;
            bestPlacement = *placement;
        }
    }
    if (best == nullptr) {
        best = firstDigitRun(usable);
    }
    if (best == nullptr) {
        return automaticCode(gbkText);
    }
    const Candidate* linked = longerCodeAfterLink(text, *best, usable);
    return linked != nullptr ? linked->code : best->code;
}

} // namespace orvane
