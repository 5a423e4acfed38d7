#include "Control.h"

#include "Amounts.h"
#include "Bytes.h"
#include "Database.h"
#include "Routes.h"
#include "SandboxClock.h"
#include "Schema.h"
#include "SmsTraffic.h"
#include "Wire.h"

#include <httplib.h>

#include <charconv>
#include <optional>

namespace orvane::sandbox {

namespace {

constexpr std::int64_t kLongestAdvance = 366LL * 24 * 3600;

bool isLoopback(const std::string& address)
{
    return address.starts_with("127.") || address == "::1" || address.starts_with("::ffff:127.");
}

} // namespace

Pairs controlParams(const httplib::Request& request)
{
    const std::size_t question = request.target.find('?');
    Pairs params = Pairs::parseHtmlForm(question == std::string::npos
                                            ? std::string_view()
                                            : std::string_view(request.target).substr(question + 1));
    params.append(Pairs::parseHtmlForm(request.body));
    return params;
}

void answer(httplib::Response& response, int status, const std::string& text)
{
    response.status = status;
    response.set_content(text, "text/plain; charset=utf-8");
}

void reply(httplib::Response& response, int status, const std::string& line)
{
    answer(response, status, line + "\n");
}

std::function<void(const httplib::Request&, httplib::Response&)> loopbackOnly(Sandbox& sandbox,
                                                                              const ControlAction& action)
{
    return [&sandbox, action](const httplib::Request& request, httplib::Response& response) {
        if (!isLoopback(request.remote_addr)) {
            reply(response, 403, "the control endpoint answers loopback addresses only");
            return;
        }
        action(sandbox, request, response);
    };
}

std::string cell(const std::string& value)
{
    return replaceBytes(replaceBytes(replaceBytes(value, "\t", " "), "\r", " "), "\n", " ");
}

namespace {

std::string stateText(Sandbox& sandbox)
{
    return sandbox.db.transaction([&](Connection& db) {
        sandbox.sms.settle(db);
        std::string text = "clock\t" + std::to_string(sandbox.clock.now()) + "\t" +
                           std::to_string(sandbox.clock.offset()) + "\n";
        for (const Row& row : db.query("SELECT name, status, user_type, balance_cents, level, take_card"
                                       " FROM accounts ORDER BY name")) {
            text += "account\t" +
                    joinTexts({row.text(0), row.text(1), row.text(2), formatCents(row.integer(3)),
                               cell(row.text(4)), row.text(5)},
                              "\t") +
                    "\n";
        }
        for (const Row& row :
             db.query("SELECT h.id, h.phone, h.account, h.project_id, h.state, h.taken_at, h.sms_due_at,"
                      " n.operator, n.virtual, n.province, n.city, ifnull(h.code, ''), ifnull(h.message, '')"
                      " FROM holds h JOIN numbers n ON n.phone = h.phone ORDER BY h.id")) {
            std::vector<std::string> cells;
            for (const std::string& value : row.values) {
                cells.push_back(cell(value));
            }
            text += "hold\t" + joinTexts(cells, "\t") + "\n";
        }
        return text;
    });
}

void deliver(Sandbox& sandbox, const httplib::Request& request, httplib::Response& response)
{
    const Pairs params = controlParams(request);
    const std::string number = params.raw("number");
    const std::string text = params.raw("text");
    if (number.empty() || text.empty() || !isValidUtf8(text)) {
        reply(response, 400, "deliver needs number and text (UTF-8)");
        return;
    }
    const std::optional<std::int64_t> hold =
        sandbox.db.transaction([&](Connection& db) { return sandbox.sms.deliver(db, number, text); });
    if (!hold) {
        reply(response, 404, "no one is waiting on " + number);
        return;
    }
    reply(response, 200, "delivered to hold " + std::to_string(*hold));
}

void advance(Sandbox& sandbox, const httplib::Request& request, httplib::Response& response)
{
    const std::string seconds = controlParams(request).raw("seconds");
    std::int64_t value = 0;
    const auto [stop, error] = std::from_chars(seconds.data(), seconds.data() + seconds.size(), value);
    if (seconds.empty() || error != std::errc() || stop != seconds.data() + seconds.size() || value < 1 ||
        value > kLongestAdvance) {
        reply(response, 400, "advance needs seconds=N, N from 1 to " + std::to_string(kLongestAdvance));
        return;
    }
    const std::int64_t offset = sandbox.clock.advance(value);
    sandbox.db.transaction([&](Connection& db) { writeMeta(db, "clock_offset", std::to_string(offset)); });
    reply(response, 200,
          "clock " + std::to_string(sandbox.clock.now()) + " offset " + std::to_string(offset));
}

} // namespace

void mountControl(httplib::Server& server, Sandbox& sandbox)
{
    server.Post("/control/deliver", loopbackOnly(sandbox, deliver));
    server.Post("/control/advance", loopbackOnly(sandbox, advance));
    server.Get("/control/state",
               loopbackOnly(sandbox, [](Sandbox& s, const httplib::Request&, httplib::Response& response) {
                   answer(response, 200, stateText(s));
               }));
    mountDockingControls(server, sandbox);
    mountRecordControls(server, sandbox);
    mountAccountMoneyControl(server, sandbox);
}

std::string controlLine(const std::vector<std::string>& cells)
{
    std::vector<std::string> cleaned;
    cleaned.reserve(cells.size());
    for (const std::string& value : cells) {
        cleaned.push_back(cell(value));
    }
    return joinTexts(cleaned, "\t") + "\n";
}

void addControl(httplib::Server& server, Sandbox& sandbox, ControlMethod method, const std::string& name,
                const ControlCall& call)
{
    const auto serve = [call](Sandbox& s, const httplib::Request& request, httplib::Response& response) {
        const ControlReply result = call(s, controlParams(request));
        answer(response, result.status,
               result.text.empty() || result.text.back() == '\n' ? result.text : result.text + "\n");
    };
    const std::string path = "/control/" + name;
    if (method == ControlMethod::Get) {
        server.Get(path, loopbackOnly(sandbox, serve));
    } else {
        server.Post(path, loopbackOnly(sandbox, serve));
    }
}

} // namespace orvane::sandbox
