#pragma once
// The local control endpoint: lets a test or a user deliver an SMS at once, move the sandbox
// clock on and read the sandbox's state. Reachable from loopback addresses only.
//
//   POST /control/deliver   number=...&text=...   deliver text to the number's waiting hold
//   POST /control/advance   seconds=N             move the sandbox clock on by N seconds
//   GET  /control/state                           clock, accounts and holds, tab-separated
//
// Values are UTF-8, in the query string or a form body ("+" for a space). The recharge, member,
// referral and withdrawal actions are in AccountMoneyControl.cpp.
#include <functional>
#include <string>

#include "Wire.h"

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace orvane::sandbox {

struct Sandbox;

void mountControl(httplib::Server& server, Sandbox& sandbox);
void mountAccountMoneyControl(httplib::Server& server, Sandbox& sandbox);

// Shared by the control actions.
using ControlAction = void (*)(Sandbox&, const httplib::Request&, httplib::Response&);
// The action, answered only to loopback addresses (403 otherwise).
std::function<void(const httplib::Request&, httplib::Response&)> loopbackOnly(Sandbox& sandbox,
                                                                              ControlAction action);
// The request's values: query string, then form body.
Pairs controlParams(const httplib::Request& request);
// A plain-text answer, and a one-line one.
void answer(httplib::Response& response, int status, const std::string& text);
void reply(httplib::Response& response, int status, const std::string& line);
// A value as one tab-separated cell: tabs and line breaks become spaces.
std::string cell(const std::string& value);

} // namespace orvane::sandbox
