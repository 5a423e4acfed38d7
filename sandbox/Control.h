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

namespace httplib {
class Server;
}

namespace orvane::sandbox {

class Pairs;
struct Sandbox;

void mountControl(httplib::Server& server, Sandbox& sandbox);

// What a control call answers: an HTTP status and one text (a line break is added when missing).
struct ControlReply {
    int status = 200;
    std::string text;
};
using ControlCall = std::function<ControlReply(Sandbox&, const Pairs&)>;
enum class ControlMethod { Get, Post };

// Serves call at /control/<name>, to loopback addresses only, with the request's pairs.
void addControl(httplib::Server& server, Sandbox& sandbox, ControlMethod method, const std::string& name,
                ControlCall call);

// One line of a listing: the cells joined by tabs (tabs and line breaks inside them become
// spaces), ending in a line break.
std::string controlLine(const std::vector<std::string>& cells);

// The areas' own control calls (DockingControl.cpp, RecordControl.cpp).
void mountDockingControls(httplib::Server& server, Sandbox& sandbox);
void mountRecordControls(httplib::Server& server, Sandbox& sandbox);

} // namespace orvane::sandbox
