#include "SandboxServer.h"

#include "Control.h"
#include "HttpParts.h"
#include "Settings.h"
#include "Wire.h"
#include "areas/Update.h"
#include "protocol/PlatformClient.h"
#include "services/Services.h"
#include "text/Text.h"

#include <httplib.h>

#include <algorithm>
#include <iostream>
#include <string_view>

namespace orvane::sandbox {

namespace {

constexpr std::size_t kLargestBody = 1 << 20;

bool isHex(std::string_view text)
{
    return text.size() % 2 == 0 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
           });
}

} // namespace

// Request decoding and answer encoding of the three families.
struct SandboxServer::Handlers {
    static void accountBase(SandboxServer& self, const httplib::Request& request, httplib::Response& response)
    {
        const Pairs pairs = Pairs::parse(queryOf(request));
        if (pairs.empty()) {
            if (request.method == "GET") {
                return self.apiDoc_(request, response);
            }
            return notFound(response);
        }
        const auto& [name, value] = pairs.all().front();
        const bool isAction = name == "action";
        Call call{pairs.tail(), originOf(request, self.sandbox_.settings)};
        // Form bodies carry the operation's pairs; action requests have none, but a body is read alike.
        call.params.append(Pairs::parse(request.body));
        const Family family = isAction ? Family::Action : Family::Form;
        const Handler* handler = self.routes_.find(family, isAction ? value : name + "=" + value);
        if (handler == nullptr) {
            return notFound(response);
        }
        const std::string text = (*handler)(self.sandbox_, call);
        if (isAction) {
            respond(response, actionAnswerBody(text), "text/plain");
        } else {
            respond(response, formAnswerBody(text), "text/html; charset=utf-8");
        }
    }

    static void codeBase(SandboxServer& self, const httplib::Request& request, httplib::Response& response)
    {
        const std::string& salt = self.sandbox_.settings.platform.requestSalt;
        if (!isHex(request.body)) {
            return notFound(response);
        }
        const Pairs pairs = Pairs::parse(unsealText(request.body, salt));
        if (pairs.empty()) {
            return notFound(response);
        }
        const auto& [name, value] = pairs.all().front();
        const std::string key = name + "=" + value;
        const Handler* handler = self.routes_.find(Family::Sealed, key);
        if (handler == nullptr) {
            return notFound(response);
        }
        const std::string text =
            (*handler)(self.sandbox_, Call{pairs.tail(), originOf(request, self.sandbox_.settings)});
        respond(response, sealedAnswerBody(self.routes_.sealsInGbk(key) ? utf8ToGbk(text) : text, salt),
                "text/plain");
    }

    static void respond(httplib::Response& response, const std::string& body, const char* type)
    {
        response.status = 200;
        response.set_content(body, type);
    }

    // Unknown operations and undecodable requests get an empty answer, which every client
    // operation takes for a failure.
    static void notFound(httplib::Response& response)
    {
        response.status = 404;
        response.body.clear();
    }

    template <void (*Serve)(SandboxServer&, const httplib::Request&, httplib::Response&)>
    static httplib::Server::Handler guarded(SandboxServer& self)
    {
        return [&self](const httplib::Request& request, httplib::Response& response) {
            try {
                Serve(self, request, response);
            } catch (const std::exception& error) {
                std::cerr << "orvane-sandbox: " << request.method << " " << request.path << ": "
                          << error.what() << std::endl;
                response.status = 500;
                response.body.clear();
            }
        };
    }
};

SandboxServer::SandboxServer(Sandbox& sandbox, Routes routes)
    : sandbox_(sandbox), routes_(std::move(routes)), server_(std::make_unique<httplib::Server>()),
      apiDoc_(apiDocPage(sandbox))
{
    httplib::Server& server = *server_;
    server.set_payload_max_length(kLargestBody);
    server.set_read_timeout(5, 0);
    // An idle connection is closed after a second, so that stopping never waits long on one.
    server.set_keep_alive_timeout(1);
    server.set_write_timeout(5, 0);
    // Answers go out at once: without it a kept-alive connection waits for the client's delayed ACK.
    server.set_tcp_nodelay(true);
    server.set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, const std::exception_ptr&) {
            response.status = 500;
            response.body.clear();
        });
    mountControl(server, sandbox_);
    mountServices(server, sandbox_);
    if (sandbox_.settings.update) {
        registerUpdateRoutes(server, sandbox_.settings.update);
    }
    const std::string accountPath = literalPattern(sandbox_.settings.accountPath);
    server.Get(accountPath, Handlers::guarded<&Handlers::accountBase>(*this));
    server.Post(accountPath, Handlers::guarded<&Handlers::accountBase>(*this));
    server.Post(literalPattern(sandbox_.settings.codePath), Handlers::guarded<&Handlers::codeBase>(*this));
}

SandboxServer::~SandboxServer() = default;

int SandboxServer::bind(const std::string& address, int port)
{
    // The library's default also sets SO_REUSEPORT, with which a second sandbox on the same port
    // starts without complaint and takes half the connections. SO_REUSEADDR alone still allows a
    // quick restart on a port whose old connections linger.
    server_->set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    if (port == 0) {
        return server_->bind_to_any_port(address);
    }
    return server_->bind_to_port(address, port) ? port : -1;
}

bool SandboxServer::run()
{
    return server_->listen_after_bind();
}

void SandboxServer::stop()
{
    server_->stop();
}

} // namespace orvane::sandbox
