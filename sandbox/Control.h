#pragma once
// The local control endpoint: lets a test or a user deliver an SMS at once, move the sandbox
// clock on and read the sandbox's state. Reachable from loopback addresses only.
//
//   POST /control/deliver   number=...&text=...   deliver text to the number's waiting hold
//   POST /control/advance   seconds=N             move the sandbox clock on by N seconds
//   GET  /control/state                           clock, accounts and holds, tab-separated
//
// Values are UTF-8, in the query string or a form body ("+" for a space).
namespace httplib {
class Server;
}

namespace orvane::sandbox {

struct Sandbox;

void mountControl(httplib::Server& server, Sandbox& sandbox);

} // namespace orvane::sandbox
