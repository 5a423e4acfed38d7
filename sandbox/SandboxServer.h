#pragma once
// The HTTP side: serves the three request families under the two API paths and the control
// endpoint (and an offered update), on the worker threads of the HTTP library.
#include "Routes.h"

#include <functional>
#include <memory>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace orvane::sandbox {

class SandboxServer {
public:
    SandboxServer(Sandbox& sandbox, Routes routes);
    ~SandboxServer();

    // Binds to address and port (0: any free port). Returns the port, or -1 when it cannot.
    int bind(const std::string& address, int port);
    // Serves until stop(); returns false when serving could not start.
    bool run();
    void stop();

private:
    struct Handlers;
    Sandbox& sandbox_;
    Routes routes_;
    std::unique_ptr<httplib::Server> server_;
    std::function<void(const httplib::Request&, httplib::Response&)> apiDoc_;
};

} // namespace orvane::sandbox
