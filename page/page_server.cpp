#include "page/page_server.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>

#include <deque>
#include <functional>
#include <future>
#include <list>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "host/mutex.h"
#include "host/quiet_thread.h"
#include "page/page_assets.h"

namespace driver {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// The request line and every header at their largest: what the parser holds
// before it knows whether the request is the page's.
constexpr std::size_t kMostHeaderBlock = (kMostHeaders + 1) * kMostHeaderBytes;
constexpr std::size_t kReadBytes = 16 * 1024;
// A refused body still coming is read and dropped for this long at most, so
// the sender sees the refusal rather than a reset connection.
constexpr std::size_t kMostDrained = 2 * kMostBody;

constexpr std::string_view kRefusedBody =
    "{\"lines\":[\"labelgen: la petici\xc3\xb3n pasa de 20 MB y no se ha le\xc3\xad" "do\"]}";

// The page's address without its token (cut short in a bookmark, typed
// by hand): a page that says how to open the page, and nothing more.
constexpr std::string_view kNoTokenPage =
    "<!DOCTYPE html>\n<html lang=\"es\">\n<meta charset=\"utf-8\">\n<title>Etiquetas de libros</title>\n"
    "<h1>Etiquetas de libros</h1>\n"
    "<p>A esta direcci\xc3\xb3n le falta su clave, y sin ella la p\xc3\xa1gina no se abre.</p>\n"
    "<p>\xc3\x81" "brala desde el icono \xc2\xab" "Etiquetas de libros\xc2\xbb del men\xc3\xba de programas: "
    "el navegador se abre en la direcci\xc3\xb3n completa, que puede guardar como marcador y sirve "
    "tambi\xc3\xa9n despu\xc3\xa9s de cerrar y abrir el programa.</p>\n</html>\n";

// Compares every byte, whatever the first difference: the time taken tells
// nothing of the token.
bool same_secret(std::string_view given, std::string_view token) {
    unsigned char difference = given.size() == token.size() ? 0 : 1;
    for (std::size_t i = 0; i < given.size() && i < token.size(); ++i)
        difference |= static_cast<unsigned char>(given[i] ^ token[i]);
    return difference == 0;
}

// The names this server answers to, with its port.
bool is_own_host(std::string_view host, int port) {
    const std::string at = ":" + std::to_string(port);
    return host == "127.0.0.1" + at || host == "localhost" + at || host == "[::1]" + at;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The value of `name` in a URL's query, %-decoded ("" where it has none).
std::string query_value(std::string_view query, std::string_view name) {
    while (!query.empty()) {
        const std::size_t end = std::min(query.find('&'), query.size());
        const std::string_view pair = query.substr(0, end);
        query.remove_prefix(std::min(end + 1, query.size()));
        if (!pair.starts_with(name) || pair.size() <= name.size() || pair[name.size()] != '=') continue;
        std::string value;
        for (std::size_t i = name.size() + 1; i < pair.size(); ++i) {
            if (pair[i] == '%' && i + 2 < pair.size() && hex_digit(pair[i + 1]) >= 0 && hex_digit(pair[i + 2]) >= 0) {
                value += static_cast<char>(hex_digit(pair[i + 1]) * 16 + hex_digit(pair[i + 2]));
                i += 2;
            } else {
                value += pair[i] == '+' ? ' ' : pair[i];
            }
        }
        return value;
    }
    return "";
}

// Lets a socket be bound again at once after a run, but never shared with
// another process listening at the same port.
void own_address(tcp::acceptor& acceptor) {
    int yes = 1;
#ifdef _WIN32
    setsockopt(acceptor.native_handle(), SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&yes),
               sizeof yes);
#else
    setsockopt(acceptor.native_handle(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
#endif
}

// A request waiting for its answer's thread, and where its answer goes.
struct Job {
    PageRequest request;
    std::string supersede;                  // "" for none
    std::function<void(PageAnswer)> done;  // any thread: it hands the answer to the I/O thread
};

// One of the answers' threads: its requests in the order they came, one
// at a time. Any thread adds; stop() from the owner's.
class AnswerThread {
public:
    explicit AnswerThread(const PageHost& host) : host_(host), ended_(ending_.get_future()) {
        thread_ = host::start_quiet_thread([this] {
            serve();
            ending_.set_value();
        });
    }
    AnswerThread(const AnswerThread&) = delete;
    AnswerThread& operator=(const AnswerThread&) = delete;
    ~AnswerThread() {
        stop();
        if (thread_.joinable()) thread_.join();
    }

    void add(Job job) {
        std::optional<Job> replaced;
        {
            host::MutexLock lock(mutex_);
            if (stopping_) return;
            if (!job.supersede.empty()) {
                for (auto waiting = waiting_.begin(); waiting != waiting_.end(); ++waiting) {
                    if (waiting->supersede != job.supersede) continue;
                    replaced = std::move(*waiting);
                    waiting_.erase(waiting);
                    break;
                }
            }
            waiting_.push_back(std::move(job));
        }
        wake_.notify_one();
        if (replaced) replaced->done(PageAnswer{409, "application/json; charset=utf-8", "{}", ""});
    }

    // Drops what waits; the answer running, if any, goes on.
    void stop() {
        std::deque<Job> dropped;
        {
            host::MutexLock lock(mutex_);
            stopping_ = true;
            dropped.swap(waiting_);
        }
        wake_.notify_all();
    }

    // Whether the thread ended within `until`; joined if so.
    bool ended_by(Clock::time_point until) {
        if (!thread_.joinable()) return true;
        if (ended_.wait_until(until) != std::future_status::ready) return false;
        thread_.join();
        return true;
    }

private:
    void serve() {
        for (;;) {
            Job job;
            {
                host::MutexLock lock(mutex_);
                while (!stopping_ && waiting_.empty()) wake_.wait(mutex_);
                if (stopping_) return;
                job = std::move(waiting_.front());
                waiting_.pop_front();
            }
            PageAnswer answer;
            try {
                answer = answer_request(job.request, host_);
            } catch (...) {
                answer = PageAnswer{500, "text/plain", "", ""};
            }
            job.done(std::move(answer));
        }
    }

    const PageHost& host_;
    host::Mutex mutex_;
    host::CondVar wake_;
    std::deque<Job> waiting_ GUARDED_BY(mutex_);
    bool stopping_ GUARDED_BY(mutex_) = false;
    std::promise<void> ending_;  // set by the thread as it ends
    std::future<void> ended_;
    std::thread thread_;
};

class Session;

}  // namespace

struct PageServer::Listening {
    std::string token;
    int port = 0;
    PageHost host;
    asio::io_context io{1};
    std::vector<tcp::acceptor> acceptors;
    asio::steady_timer accept_pause{io};
    // The connections open, oldest first (the I/O thread's alone).
    std::list<std::weak_ptr<Session>> connections;
    std::size_t connection_count = 0;
    std::optional<AnswerThread> reads;     // GET
    std::optional<AnswerThread> verdicts;  // POST /api/rows, /api/search
    std::optional<AnswerThread> work;      // every other POST
    std::thread io_thread;
    bool stopped = false;

    void accept(tcp::acceptor& acceptor);
    void make_room();
    // The status a request is refused with before its body is read, or 0.
    int refusal(const http::request_parser<http::string_body>& parser) const;
};

namespace {

// One connection, on the I/O thread alone (an answer's thread only posts
// its answer there). Waits for a request, reads it whole within its time,
// hands it on, sends the answer, and waits again.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, PageServer::Listening& server) : stream_(std::move(socket)), server_(server) {}

    void start(std::list<std::weak_ptr<Session>>::iterator place) {
        place_ = place;
        beast::error_code ignored;
        // An answer goes out as soon as it is written: a client that keeps
        // the connection open would otherwise wait out its delayed ACK (40 ms).
        stream_.socket().set_option(tcp::no_delay(true), ignored);
        wait_for_request();
    }

    // On the I/O thread, or on the owner's once the I/O has ended.
    ~Session() {
        if (closed_) return;
        --server_.connection_count;
        server_.connections.erase(place_);
    }

    // Whether the connection waits on no answer (so it may be closed for room).
    bool closable() const { return !answering_ && !closed_; }

    void close() {
        if (closed_) return;
        closed_ = true;
        --server_.connection_count;
        server_.connections.erase(place_);
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.close();
    }

private:
    void wait_for_request() {
        if (buffer_.size() > 0) return read_header();
        stream_.expires_after(std::chrono::seconds(kIdleSeconds));
        stream_.async_read_some(buffer_.prepare(kReadBytes),
                                [self = shared_from_this()](beast::error_code error, std::size_t n) {
                                    if (error || self->closed_) return self->close();
                                    self->buffer_.commit(n);
                                    self->read_header();
                                });
    }

    void read_header() {
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(kMostHeaderBlock));
        parser_->body_limit(kMostBody);
        // The whole request from here, however slowly its bytes come.
        stream_.expires_after(std::chrono::seconds(kRequestTimeoutSeconds));
        http::async_read_header(stream_, buffer_, *parser_,
                                [self = shared_from_this()](beast::error_code error, std::size_t) {
                                    self->header_read(error);
                                });
    }

    void header_read(beast::error_code error) {
        if (closed_) return;
        if (error == http::error::header_limit) return refuse(431);
        // A Content-Length over the bound is known with the header.
        if (error && error != http::error::body_limit) return close();
        if (const int status = server_.refusal(*parser_); status != 0) {
            const auto& request = parser_->get();
            const std::string_view target(request.target().data(), request.target().size());
            // Only for a browser of this machine that reached this server by
            // its own name and lacks the token alone.
            const std::string_view host(request[http::field::host].data(), request[http::field::host].size());
            const bool the_page = request.method() == http::verb::get &&
                                  (target == "/" || target.starts_with("/?") || target == "/index.html") &&
                                  is_own_host(host, server_.port) && request.find(http::field::origin) == request.end();
            return refuse(status, status == 403 && the_page);
        }
        if (error == http::error::body_limit) return refuse(413);
        if (parser_->is_done()) return hand_on();
        // A body in chunks, of a length not told: its room at its bound, once
        // (pages taken only as it fills), not regrown at every doubling.
        if (parser_->chunked()) parser_->get().body().reserve(kMostBody);
        if (beast::iequals(parser_->get()[http::field::expect], "100-continue")) {
            auto going_on = std::make_shared<http::response<http::empty_body>>(http::status::continue_, 11);
            http::async_write(stream_, *going_on,
                              [self = shared_from_this(), going_on](beast::error_code error, std::size_t) {
                                  if (error || self->closed_) return self->close();
                                  self->read_body();
                              });
            return;
        }
        read_body();
    }

    void read_body() {
        http::async_read(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (self->closed_) return;
            if (error == http::error::body_limit) return self->refuse(413);
            if (error) return self->close();
            self->hand_on();
        });
    }

    // A request that passed every rule: the page's own files are sent from
    // here, everything else goes to an answers' thread.
    void hand_on() {
        http::request<http::string_body> request = parser_->release();
        parser_.reset();
        keep_alive_ = request.keep_alive();
        const std::string_view target(request.target().data(), request.target().size());
        const std::string_view path = target.substr(0, target.find('?'));
        if (request.method() == http::verb::get) {
            for (const PageAsset& asset : page_assets()) {
                if (asset.path != path) continue;
                std::string bytes(asset.bytes);
                for (auto at = bytes.find(kTokenMark); at != std::string::npos; at = bytes.find(kTokenMark, at))
                    bytes.replace(at, kTokenMark.size(), server_.token);
                return send(PageAnswer{200, std::string(asset.content_type), std::move(bytes), ""});
            }
        }
        Job job;
        job.request.method = std::string(request.method_string());
        job.request.path = std::string(path);
        job.request.content_type = std::string(request[http::field::content_type]);
        job.request.body = std::move(request.body());
        job.supersede = std::string(request["X-Labelgen-Supersede"]);
        // Called once, on an answers' thread: the connection goes with the
        // answer to the I/O thread, so it is never let go of on this one.
        job.done = [self = shared_from_this(), io = stream_.get_executor()](PageAnswer answer) mutable {
            asio::post(io, [self = std::move(self), answer = std::move(answer)]() mutable {
                if (!self->closed_) self->send(std::move(answer));
            });
        };
        answering_ = true;
        // No read is pending while the answer is made: a slow one loses nothing.
        stream_.expires_never();
        const bool verdicts = job.request.path == "/api/rows" || job.request.path == "/api/search";
        (request.method() == http::verb::get ? *server_.reads
         : verdicts                          ? *server_.verdicts
                                             : *server_.work)
            .add(std::move(job));
    }

    // `the_page`: a browser's request for the page, told how to open it.
    void refuse(int status, bool the_page = false) {
        keep_alive_ = false;
        // The body a request was refused with is never read in: what still
        // comes is dropped after the answer.
        draining_ = parser_ && !parser_->is_done();
        parser_.reset();
        PageAnswer answer{status, "", "", ""};
        if (status == 413) answer = PageAnswer{413, "application/json; charset=utf-8", std::string(kRefusedBody), ""};
        if (the_page) answer = PageAnswer{403, "text/html; charset=utf-8", std::string(kNoTokenPage), ""};
        send(std::move(answer));
    }

    void send(PageAnswer answer) {
        answering_ = false;
        response_.emplace(static_cast<http::status>(answer.status), 11);
        // The token in the address stays out of other sites' logs; the
        // page runs no script but its own and is framed by no one.
        response_->set(http::field::cache_control, "no-store");
        response_->set("Referrer-Policy", "no-referrer");
        response_->set("X-Content-Type-Options", "nosniff");
        response_->set("X-Frame-Options", "DENY");
        response_->set("Content-Security-Policy",
                       "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' blob: data:; "
                       "connect-src 'self'; form-action 'none'; frame-ancestors 'none'; base-uri 'none'");
        if (!answer.content_type.empty()) response_->set(http::field::content_type, answer.content_type);
        if (!answer.file_name.empty())
            response_->set(http::field::content_disposition, "attachment; filename=\"" + answer.file_name + "\"");
        response_->body() = std::move(answer.body);
        response_->keep_alive(keep_alive_);
        response_->prepare_payload();
        stream_.expires_after(std::chrono::seconds(kRequestTimeoutSeconds));
        http::async_write(stream_, *response_, [self = shared_from_this()](beast::error_code error, std::size_t) {
            self->response_.reset();
            if (error || self->closed_) return self->close();
            if (self->draining_) return self->drain();
            if (!self->keep_alive_) return self->close();
            self->wait_for_request();
        });
    }

    // After a refusal: nothing more is sent, and what the client still
    // sends is read and dropped (a bounded time and amount) before closing,
    // so that it reads the refusal rather than a reset.
    void drain() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        buffer_.clear();
        stream_.expires_after(std::chrono::seconds(kRequestTimeoutSeconds));
        drain_more();
    }

    void drain_more() {
        buffer_.clear();
        stream_.async_read_some(buffer_.prepare(kReadBytes),
                                [self = shared_from_this()](beast::error_code error, std::size_t n) {
                                    self->drained_ += n;
                                    if (error || self->closed_ || self->drained_ > kMostDrained) return self->close();
                                    self->drain_more();
                                });
    }

    beast::tcp_stream stream_;
    PageServer::Listening& server_;
    std::list<std::weak_ptr<Session>>::iterator place_;
    beast::flat_buffer buffer_{kMostHeaderBlock + kReadBytes};
    std::optional<http::request_parser<http::string_body>> parser_;
    std::optional<http::response<http::string_body>> response_;
    bool keep_alive_ = true;
    bool answering_ = false;
    bool draining_ = false;
    bool closed_ = false;
    std::size_t drained_ = 0;
};

}  // namespace

void PageServer::Listening::accept(tcp::acceptor& acceptor) {
    acceptor.async_accept([this, &acceptor](beast::error_code error, tcp::socket socket) {
        if (stopped) return;
        if (error) {
            // Out of descriptors, say: tried again in a while, not at once.
            accept_pause.expires_after(std::chrono::milliseconds(100));
            accept_pause.async_wait([this, &acceptor](beast::error_code) {
                if (!stopped) accept(acceptor);
            });
            return;
        }
        make_room();
        auto session = std::make_shared<Session>(std::move(socket), *this);
        ++connection_count;
        connections.push_back(session);
        session->start(std::prev(connections.end()));
        accept(acceptor);
    });
}

// A new connection past the bound closes the oldest that waits on no answer
// (idle, or still sending): whoever opens many cannot keep the page's own out.
void PageServer::Listening::make_room() {
    for (auto at = connections.begin(); connection_count >= kMostConnections && at != connections.end();) {
        const auto next = std::next(at);
        if (const auto session = at->lock(); session && session->closable()) session->close();
        at = next;
    }
}

int PageServer::Listening::refusal(const http::request_parser<http::string_body>& parser) const {
    const auto& request = parser.get();
    const auto text = [](beast::string_view view) { return std::string_view(view.data(), view.size()); };
    if (!is_own_host(text(request[http::field::host]), port)) return 403;
    if (request.find(http::field::origin) != request.end()) {
        const std::string_view origin = text(request[http::field::origin]);
        if (!origin.starts_with("http://") || !is_own_host(origin.substr(7), port)) return 403;
    }
    const std::string_view target = text(request.target());
    const std::size_t query = target.find('?');
    std::string given = query == std::string_view::npos ? "" : query_value(target.substr(query + 1), "t");
    if (given.empty()) given = std::string(text(request["X-Labelgen-Token"]));
    if (!same_secret(given, token)) return 403;
    std::size_t headers = 0;
    for (const auto& field : request) {
        if (++headers > kMostHeaders || field.name_string().size() + field.value().size() > kMostHeaderBytes)
            return 431;
    }
    if (request.method() != http::verb::get && request.method() != http::verb::post) return 405;
    return 0;
}

PageServer::PageServer(std::string token, int port, PageHost host) : listening_(std::make_unique<Listening>()) {
    Listening& server = *listening_;
    server.token = std::move(token);
    server.host = host;
    const auto listen = [&](const asio::ip::address& address, int at) {
        beast::error_code error;
        tcp::acceptor acceptor(server.io);
        const tcp::endpoint endpoint(address, static_cast<unsigned short>(at));
        acceptor.open(endpoint.protocol(), error);
        if (error) return 0;
        own_address(acceptor);
        if (address.is_v6()) acceptor.set_option(asio::ip::v6_only(true), error);
        acceptor.bind(endpoint, error);
        if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
        if (error) return 0;
        const int bound = acceptor.local_endpoint(error).port();
        server.acceptors.push_back(std::move(acceptor));
        return bound;
    };
    if (port < 0 || port > 65535) throw std::runtime_error("127.0.0.1");
    server.port = listen(asio::ip::make_address_v4("127.0.0.1"), port);
    if (server.port == 0) throw std::runtime_error("127.0.0.1");
    listen(asio::ip::make_address_v6("::1"), server.port);
    server.reads.emplace(server.host);
    server.verdicts.emplace(server.host);
    server.work.emplace(server.host);
    for (tcp::acceptor& acceptor : server.acceptors) server.accept(acceptor);
    server.io_thread = host::start_quiet_thread([&io = server.io] { io.run(); });
}

bool PageServer::stop(std::chrono::milliseconds grace) {
    Listening& server = *listening_;
    const Clock::time_point until = Clock::now() + grace;
    if (server.io_thread.joinable()) {
        asio::post(server.io, [&server] {
            server.stopped = true;
            for (tcp::acceptor& acceptor : server.acceptors) {
                beast::error_code ignored;
                acceptor.close(ignored);
            }
            server.accept_pause.cancel();
            while (!server.connections.empty()) {
                if (const auto session = server.connections.front().lock()) {
                    session->close();
                } else {
                    server.connections.pop_front();
                }
            }
            server.io.stop();
        });
        server.io_thread.join();
    }
    // The I/O has ended: what the answers still post waits in the stopped
    // context, and goes with it.
    server.reads->stop();
    server.verdicts->stop();
    server.work->stop();
    const bool reads_ended = server.reads->ended_by(until);
    const bool verdicts_ended = server.verdicts->ended_by(until);
    const bool work_ended = server.work->ended_by(until);
    return reads_ended && verdicts_ended && work_ended;
}

PageServer::~PageServer() {
    stop(std::chrono::milliseconds(0));
    listening_->reads.reset();  // each waits for its answer in hand
    listening_->verdicts.reset();
    listening_->work.reset();
}

int PageServer::port() const { return listening_->port; }

std::string PageServer::address() const { return page_address(listening_->port, listening_->token); }

std::string page_address(int port, const std::string& token) {
    return "http://127.0.0.1:" + std::to_string(port) + "/?t=" + token;
}

bool page_answers(int port, const std::string& token, std::chrono::milliseconds within) {
    try {
        asio::io_context io;
        tcp::socket socket(io);
        beast::flat_buffer buffer;
        http::request<http::empty_body> request{http::verb::get, "/api/printers", 11};
        request.set(http::field::host, "127.0.0.1:" + std::to_string(port));
        request.set("X-Labelgen-Token", token);
        http::response_parser<http::string_body> response;
        response.body_limit(64 * 1024);
        bool answered = false;
        socket.async_connect(tcp::endpoint(asio::ip::address_v4::loopback(), static_cast<unsigned short>(port)),
                             [&](beast::error_code error) {
                                 if (error) return;
                                 http::async_write(socket, request, [&](beast::error_code error, std::size_t) {
                                     if (error) return;
                                     http::async_read(socket, buffer, response, [&](beast::error_code error, std::size_t) {
                                         answered = !error && response.get().result() == http::status::ok;
                                     });
                                 });
                             });
        io.run_for(within);
        return answered;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace driver
