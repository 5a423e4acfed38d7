#pragma once
// The local control endpoint: lets a test or a user deliver an SMS at once, move the sandbox
// clock on and read the sandbox's state. Reachable from loopback addresses only.
//
//   POST /control/deliver   number=...&text=...   deliver text to the number's waiting hold
//   POST /control/advance   seconds=N             move the sandbox clock on by N seconds
//   GET  /control/state                           clock, accounts and holds, tab-separated
//
// Values are UTF-8, in the query string or a form body ("+" for a space). Areas add calls of
// their own through addControl; sandbox/README.md lists them all.
#include <functional>
#include <string>
#include <vector>
// Values are UTF-8, in the query string or a form body ("+" for a space). The recharge, member,
// referral and withdrawal actions are in AccountMoneyControl.cpp.
#include "Wire.h"

#include <functional>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace orvane::sandbox {

class Pairs;
struct Sandbox;

void mountControl(httplib::Server& server, Sandbox& sandbox);
void mountAccountMoneyControl(httplib::Server& server, Sandbox& sandbox);

// Shared by the control actions.
using ControlAction = std::function<void(Sandbox&, const httplib::Request&, httplib::Response&)>;
// The action, answered only to loopback addresses (403 otherwise).
std::function<void(const httplib::Request&, httplib::Response&)> loopbackOnly(Sandbox& sandbox,
                                                                              const ControlAction& action);
// The request's values: query string, then form body.
Pairs controlParams(const httplib::Request& request);
// A plain-text answer, and a one-line one.
void answer(httplib::Response& response, int status, const std::string& text);
void reply(httplib::Response& response, int status, const std::string& line);
// A value as one tab-separated cell: tabs and line breaks become spaces.
std::string cell(const std::string& value);

// What a control call answers: an HTTP status and one text (a line break is added when missing).
struct ControlReply {
    int status = 200;
    std::string text;
};
using ControlCall = std::function<ControlReply(Sandbox&, const Pairs&)>;
enum class ControlMethod { Get, Post };

// Serves call at /control/<name>, to loopback addresses only, with the request's pairs.
void addControl(httplib::Server& server, Sandbox& sandbox, ControlMethod method, const std::string& name,
                const ControlCall& call);

// One line of a listing: the cells joined by tabs (tabs and line breaks inside them become
// spaces), ending in a line break.
std::string controlLine(const std::vector<std::string>& cells);

// The areas' own control calls (DockingControl.cpp, RecordControl.cpp).
void mountDockingControls(httplib::Server& server, Sandbox& sandbox);
void mountRecordControls(httplib::Server& server, Sandbox& sandbox);

} // namespace orvane::sandbox
