#include "page/page_server.h"

#include <stdexcept>
#include <thread>
#include <vector>

#define CPPHTTPLIB_THREAD_POOL_COUNT 4
// cpp-httplib includes <iostream> and uses none of its streams; with
// libstdc++ that include alone builds the standard streams and the C++
// locale at every start (a sixteenth of a cover's instructions). The
// stream classes it does use come from <istream> and <ostream>.
#include <istream>
#include <ostream>
#ifdef __GLIBCXX__
#define _GLIBCXX_IOSTREAM 1
#endif
#include <httplib.h>

#include "page/page_answers.h"
#include "page/page_assets.h"
#include "host/quiet_thread.h"

namespace driver {
namespace {

using httplib::Request;
using httplib::Response;
using Handled = httplib::Server::HandlerResponse;

// Compares every byte, whatever the first difference: the time taken tells
// nothing of the token.
bool same_secret(std::string_view given, std::string_view token) {
    unsigned char difference = given.size() == token.size() ? 0 : 1;
    for (std::size_t i = 0; i < given.size() && i < token.size(); ++i)
        difference |= static_cast<unsigned char>(given[i] ^ token[i]);
    return difference == 0;
}

// The names this server answers to, with its port.
bool is_own_host(const std::string& host, int port) {
    const std::string at = ":" + std::to_string(port);
    return host == "127.0.0.1" + at || host == "localhost" + at || host == "[::1]" + at;
}

void give(Response& response, const PageAnswer& answer) {
    response.status = answer.status;
    if (!answer.file_name.empty())
        response.set_header("Content-Disposition", "attachment; filename=\"" + answer.file_name + "\"");
    response.set_content(answer.body, answer.content_type.c_str());
}

// Lets a socket be bound again at once after a run, but never shared with
// another process listening at the same port.
void own_socket_options(socket_t socket) {
    int yes = 1;
#ifdef _WIN32
    setsockopt(socket, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&yes), sizeof yes);
#else
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
#endif
}

}  // namespace

struct PageServer::Listening {
    std::string token;
    int port = 0;
    PageHost host;
    // One server a loopback address: 127.0.0.1, and ::1 where there is one.
    std::vector<std::unique_ptr<httplib::Server>> servers;
    std::vector<std::thread> threads;

    void set_up(httplib::Server& server) {
        server.set_socket_options(own_socket_options);
        server.set_payload_max_length(kMostBody);
        server.set_read_timeout(kRequestTimeoutSeconds, 0);
        server.set_write_timeout(kRequestTimeoutSeconds, 0);
        server.set_keep_alive_timeout(5);
        server.set_keep_alive_max_count(100);
        // The token in the address stays out of other sites' logs; the
        // page runs no script but its own and is framed by no one.
        server.set_default_headers({
            {"Cache-Control", "no-store"},
            {"Referrer-Policy", "no-referrer"},
            {"X-Content-Type-Options", "nosniff"},
            {"X-Frame-Options", "DENY"},
            {"Content-Security-Policy",
             "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' blob: data:; "
             "connect-src 'self'; form-action 'none'; frame-ancestors 'none'; base-uri 'none'"},
        });
        server.set_pre_routing_handler([this](const Request& request, Response& response) {
            return refused(request, response) ? Handled::Handled : Handled::Unhandled;
        });
        for (const PageAsset& asset : page_assets()) {
            server.Get(std::string(asset.path), [this, &asset](const Request&, Response& response) {
                std::string bytes(asset.bytes);
                for (auto at = bytes.find(kTokenMark); at != std::string::npos; at = bytes.find(kTokenMark, at))
                    bytes.replace(at, kTokenMark.size(), token);
                response.set_content(bytes, std::string(asset.content_type).c_str());
            });
        }
        // The page's requests, each handed whole to its answers.
        const auto answer = [this](const Request& request, Response& response) {
            give(response, answer_request(PageRequest{request.method, request.path,
                                                      request.get_header_value("Content-Type"), request.body},
                                          host));
        };
        for (const char* path : {"/api/templates", "/api/printers"}) server.Get(path, answer);
        for (const char* path : {"/api/rows", "/api/summary", "/api/sheet", "/api/preview", "/api/cover", "/api/print",
                                 "/api/list"})
            server.Post(path, answer);
        server.set_exception_handler([](const Request&, Response& response, std::exception_ptr) {
            response.status = 500;
            response.body.clear();
        });
    }

    // Whether the request gets no answer but its refusal.
    bool refused(const Request& request, Response& response) const {
        auto refuse = [&](int status) {
            response.status = status;
            response.body.clear();
            return true;
        };
        if (!is_own_host(request.get_header_value("Host"), port)) return refuse(403);
        if (request.has_header("Origin")) {
            const std::string origin = request.get_header_value("Origin");
            if (!origin.starts_with("http://") || !is_own_host(origin.substr(7), port)) return refuse(403);
        }
        const std::string given =
            request.has_param("t") ? request.get_param_value("t") : request.get_header_value("X-Labelgen-Token");
        if (!same_secret(given, token)) return refuse(403);
        if (request.headers.size() > kMostHeaders) return refuse(431);
        if (request.method != "GET" && request.method != "POST") return refuse(405);
        return false;
    }
};

PageServer::PageServer(std::string token, int port, PageHost host) : listening_(std::make_unique<Listening>()) {
    listening_->token = std::move(token);
    listening_->host = host;
    auto first = std::make_unique<httplib::Server>();
    listening_->set_up(*first);
    if (port == 0) {
        port = first->bind_to_any_port("127.0.0.1");
        if (port <= 0) throw std::runtime_error("127.0.0.1");
    } else if (!first->bind_to_port("127.0.0.1", port)) {
        throw std::runtime_error("127.0.0.1");
    }
    listening_->port = port;
    listening_->servers.push_back(std::move(first));
    auto second = std::make_unique<httplib::Server>();
    listening_->set_up(*second);
    if (second->bind_to_port("::1", port)) listening_->servers.push_back(std::move(second));
    for (const auto& server : listening_->servers)
        listening_->threads.push_back(host::start_quiet_thread([&server = *server] { server.listen_after_bind(); }));
    // A stop that came before a server ran would be missed: each is running before the owner may stop it.
    for (const auto& server : listening_->servers)
        for (int wait = 0; wait < 2000 && !server->is_running(); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

PageServer::~PageServer() {
    for (const auto& server : listening_->servers) server->stop();
    for (std::thread& thread : listening_->threads) thread.join();
}

int PageServer::port() const { return listening_->port; }

std::string PageServer::address() const {
    return "http://127.0.0.1:" + std::to_string(listening_->port) + "/?t=" + listening_->token;
}

}  // namespace driver
