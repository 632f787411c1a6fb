// The page's server as the built program runs it (`labelgen --serve`),
// over real sockets: bodies over the bound however they are sent, idle and
// slow connections beside the page's own requests, stops with connections
// open and an answer running, the socket option every connection gets,
// and the browser started on nothing that carries the token.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "page/page_server.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

// `labelgen --serve` as a child, its address read from its first line.
// A loopback port free a moment ago.
int free_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("no free port");
    ::close(fd);
    return ntohs(address.sin_port);
}

class ServedProgram {
public:
    // `environment`: NAME=VALUE entries added to (or replacing) the test's own.
    // `own_port`: serve mode's own port, else one the system has free, so
    // that tests running at once take none of each other's.
    explicit ServedProgram(const std::filesystem::path& directory, std::vector<std::string> environment = {},
                           bool own_port = false) {
        std::vector<std::string> entries;
        for (char** each = environ; *each != nullptr; ++each) {
            const std::string entry = *each;
            const std::string name = entry.substr(0, entry.find('='));
            bool replaced = name == "LABELGEN_NO_BROWSER" || name == "XDG_CONFIG_HOME";
            for (const std::string& given : environment) replaced |= given.starts_with(name + "=");
            if (!replaced) entries.push_back(entry);
        }
        bool browser = false;
        for (const std::string& given : environment) browser |= given.starts_with("PATH=");
        if (!browser) entries.push_back("LABELGEN_NO_BROWSER=1");
        // The page's token is kept in a settings folder of the test's own.
        bool settings = false;
        for (const std::string& given : environment) settings |= given.starts_with("XDG_CONFIG_HOME=");
        if (!settings) entries.push_back("XDG_CONFIG_HOME=" + settings_.path().string());
        entries.insert(entries.end(), environment.begin(), environment.end());
        std::vector<char*> env;
        for (std::string& entry : entries) env.push_back(entry.data());
        env.push_back(nullptr);

        int out[2];
        if (::pipe(out) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
        std::string program = testing_support::program_path();
        std::string serve = "--serve";
        std::string port_option = "--port", any_port = std::to_string(free_port());
        char* arguments[] = {program.data(), serve.data(), own_port ? nullptr : port_option.data(), any_port.data(),
                             nullptr};
        const int spawned = ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, arguments, env.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (spawned != 0) throw std::runtime_error("posix_spawn");
        output_ = out[0];
        std::string line;
        const auto until = Clock::now() + 20s;
        while (line.find('\n') == std::string::npos && Clock::now() < until) {
            pollfd ready{output_, POLLIN, 0};
            if (::poll(&ready, 1, 100) <= 0) continue;
            char bytes[256];
            const ssize_t n = ::read(output_, bytes, sizeof bytes);
            if (n <= 0) break;
            line.append(bytes, static_cast<std::size_t>(n));
        }
        address_ = line.substr(0, line.find('\n'));
        const std::string start = "http://127.0.0.1:";
        if (!address_.starts_with(start)) throw std::runtime_error("no address: " + line);
        port_ = std::stoi(address_.substr(start.size()));
        token_ = address_.substr(address_.find("?t=") + 3);
    }
    ~ServedProgram() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(output_);
    }
    ServedProgram(const ServedProgram&) = delete;
    ServedProgram& operator=(const ServedProgram&) = delete;

    int port() const { return port_; }
    pid_t pid() const { return pid_; }
    const std::string& token() const { return token_; }
    const std::string& address() const { return address_; }

    // Sends `signal` and waits for the end: the time it took and the raw wait status.
    std::pair<Clock::duration, int> stop(int signal) {
        const auto sent = Clock::now();
        ::kill(pid_, signal);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return {Clock::now() - sent, status};
    }

    // A line of /proc/PID/status, in kB ("VmHWM").
    long status_kib(const std::string& name) const {
        const std::string status = read_file("/proc/" + std::to_string(pid_) + "/status");
        const std::size_t at = status.find(name + ":");
        return at == std::string::npos ? -1 : std::stol(status.substr(at + name.size() + 1));
    }

private:
    TempDir settings_;
    pid_t pid_ = -1;
    int output_ = -1;
    int port_ = 0;
    std::string token_;
    std::string address_;
};

// A plain TCP connection to the server, closed with the object.
class Connection {
public:
    explicit Connection(int port) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("connect");
    }
    ~Connection() { ::close(fd_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool send(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }
    bool readable(int timeout_ms) const {
        pollfd ready{fd_, POLLIN, 0};
        return ::poll(&ready, 1, timeout_ms) > 0;
    }
    // One whole answer (its header and a Content-Length body), or what came
    // before the connection ended or `timeout` passed.
    std::string answer(std::chrono::milliseconds timeout = 10s) {
        const auto until = Clock::now() + timeout;
        for (;;) {
            const std::size_t head_end = buffer_.find("\r\n\r\n");
            if (head_end != std::string::npos) {
                std::size_t length = 0;
                if (const std::size_t at = buffer_.find("Content-Length: "); at != std::string::npos && at < head_end)
                    length = std::stoul(buffer_.substr(at + 16));
                if (buffer_.size() >= head_end + 4 + length) {
                    std::string whole = buffer_.substr(0, head_end + 4 + length);
                    buffer_.erase(0, whole.size());
                    return whole;
                }
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
            if (left <= 0 || !readable(static_cast<int>(left))) return std::exchange(buffer_, "");
            char bytes[65536];
            const ssize_t n = ::recv(fd_, bytes, sizeof bytes, 0);
            if (n <= 0) return std::exchange(buffer_, "");
            buffer_.append(bytes, static_cast<std::size_t>(n));
        }
    }
    // Whether the server has closed it (what it sent before is dropped).
    bool closed_by_server() {
        while (readable(0)) {
            char bytes[4096];
            const ssize_t n = ::recv(fd_, bytes, sizeof bytes, 0);
            if (n <= 0) return true;
        }
        return false;
    }

private:
    int fd_;
    std::string buffer_;
};

std::string request(const ServedProgram& served, const std::string& method, const std::string& path,
                    const std::string& body = "", const std::string& more_headers = "") {
    std::string text = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(served.port()) +
                       "\r\nX-Labelgen-Token: " + served.token() + "\r\n" + more_headers;
    if (method == "POST")
        text += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                "\r\n";
    return text + "\r\n" + body;
}

// A request of the page (page/page_answers.h): the template and `count`
// rows of one ISBN, each with its quantity.
std::string rows_body(int count, const std::string& quantity, const std::string& more_rows = "") {
    std::string body = R"({"settings":{"sheet":"a4-3x7"},"rows":[)";
    for (int i = 0; i < count; ++i)
        body += std::string(i == 0 ? "" : ",") + R"({"text":"9780306406157","quantity":")" + quantity + "\"}";
    return body + more_rows + "]}";
}

int status_of(const std::string& answer) {
    return answer.starts_with("HTTP/1.1 ") ? std::stoi(answer.substr(9, 3)) : 0;
}

// A body past the bound is refused with 413 and a line the page shows,
// whether its length is told first or it comes in chunks; the chunks past
// the bound are never kept (the server's peak memory grows by the bound's
// worth, not by what was sent), and the server answers on.
TEST(PageHttp, ABodyPastTheBoundIsRefusedHoweverItIsSent) {
    TempDir dir;
    ServedProgram served(dir.path());
    {
        Connection told(served.port());
        const std::string head = request(served, "POST", "/api/list", "");
        const std::string too_long = "Content-Length: " + std::to_string(driver::kMostBody + 1) + "\r\n";
        ASSERT_TRUE(told.send(head.substr(0, head.find("Content-Length")) + too_long + "\r\n"));
        const std::string answer = told.answer();
        EXPECT_EQ(status_of(answer), 413) << answer;
        EXPECT_NE(answer.find("{\"lines\":[\"labelgen: la petici\xc3\xb3n pasa de 20 MB"), std::string::npos) << answer;
    }
    const long peak_before = served.status_kib("VmHWM");
    {
        Connection chunked(served.port());
        ASSERT_TRUE(chunked.send("POST /api/list HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(served.port()) +
                                 "\r\nX-Labelgen-Token: " + served.token() +
                                 "\r\nContent-Type: text/plain\r\nTransfer-Encoding: chunked\r\n\r\n"));
        const std::string chunk = "10000\r\n" + std::string(0x10000, '9') + "\r\n";
        constexpr std::size_t kSent = 60 * 1024 * 1024;
        std::size_t sent = 0;
        while (sent < kSent && !chunked.readable(0) && chunked.send(chunk)) sent += 0x10000;
        const std::string answer = chunked.answer();
        EXPECT_EQ(status_of(answer), 413) << answer.substr(0, 200);
        EXPECT_GT(sent, driver::kMostBody);
    }
    const long growth_kib = served.status_kib("VmHWM") - peak_before;
#ifndef __SANITIZE_THREAD__  // ThreadSanitizer's shadow, four times the memory touched, counts in the peak
    EXPECT_LT(growth_kib, static_cast<long>(3 * driver::kMostBody / 2 / 1024)) << "the server kept what it refused";
#else
    (void)growth_kib;
#endif
    Connection after(served.port());
    ASSERT_TRUE(after.send(request(served, "GET", "/api/printers")));
    EXPECT_EQ(status_of(after.answer()), 200);
}

// Idle connections and slow senders hold nothing of the page's: its own
// requests are answered at once all the while, the idle ones are closed
// after kIdleSeconds, and a request still coming kRequestTimeoutSeconds
// after its first byte is cut off, however steadily its bytes come.
TEST(PageHttp, IdleAndSlowConnectionsKeepNoOneWaiting) {
    TempDir dir;
    ServedProgram served(dir.path());
    std::vector<std::unique_ptr<Connection>> idle, slow;
    for (int i = 0; i < 40; ++i) idle.push_back(std::make_unique<Connection>(served.port()));
    const std::string slow_request = request(served, "POST", "/api/rows", rows_body(1, "1"));
    for (int i = 0; i < 4; ++i) slow.push_back(std::make_unique<Connection>(served.port()));
    const auto start = Clock::now();
    Clock::duration slowest{};
    std::size_t slow_sent = 0;
    for (auto next_byte = start; Clock::now() < start + std::chrono::seconds(driver::kRequestTimeoutSeconds) + 1500ms;) {
        if (Clock::now() >= next_byte && slow_sent < slow_request.size()) {
            for (const auto& connection : slow) connection->send(slow_request.substr(slow_sent, 1));
            ++slow_sent;
            next_byte += 4s;
        }
        // The page's own: the page itself and a row's verdict, each on a new connection.
        for (const auto& [method, path, body] : {std::tuple<std::string, std::string, std::string>{"GET", "/?t=" + served.token(), ""},
                                                  {"POST", "/api/rows", rows_body(1, "2")}}) {
            const auto asked = Clock::now();
            Connection own(served.port());
            ASSERT_TRUE(own.send(request(served, method, path, body)));
            const std::string answer = own.answer(5s);
            slowest = std::max(slowest, Clock::now() - asked);
            ASSERT_EQ(status_of(answer), 200) << path << answer.substr(0, 200);
        }
        std::this_thread::sleep_for(500ms);
    }
    // The README's bound; before, 40 idle connections held a request 49.8 s.
    // Within a second on a quiet machine; the bound leaves room for a loaded
    // one and the sanitizers' builds (held connections cost 49.8 s before).
    EXPECT_LT(std::chrono::duration<double>(slowest).count(), 3.0);
    for (const auto& connection : idle) EXPECT_TRUE(connection->closed_by_server()) << "an idle connection is kept";
    for (const auto& connection : slow) EXPECT_TRUE(connection->closed_by_server()) << "a slow request is kept";
}

// A restart keeps the page's address: the same port (serve mode's own,
// where it is free) and the same token, kept in the settings folder in a
// file only the user may read; one open to others is never used. The
// address without its token gets a page that says how to open the page,
// and nothing of the token. A second start while the page runs opens the
// running page and ends with status 0, starting no second server.
TEST(PageHttp, ARestartKeepsTheAddressThatABookmarkHolds) {
    TempDir dir, settings;
    // Serve mode's own ports a range of this test's: the browser tests take others.
    const std::vector<std::string> environment = {"XDG_CONFIG_HOME=" + settings.path().string(),
                                                  "LABELGEN_SERVE_PORT=8540"};
    const std::filesystem::path kept = settings.path() / "labelgen" / "page-token";
    std::string first;
    {
        ServedProgram served(dir.path(), environment, true);
        first = served.address();
        EXPECT_GE(served.port(), 8540);
        EXPECT_LT(served.port(), 8550);
        Connection bare(served.port());
        ASSERT_TRUE(bare.send("GET / HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(served.port()) + "\r\n\r\n"));
        const std::string answer = bare.answer();
        EXPECT_EQ(status_of(answer), 403);
        EXPECT_NE(answer.find("text/html"), std::string::npos) << answer;
        EXPECT_NE(answer.find("Etiquetas de libros"), std::string::npos) << answer;
        EXPECT_EQ(answer.find(served.token()), std::string::npos) << "the token is told";
        Connection api(served.port());
        ASSERT_TRUE(api.send("GET /api/printers HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(served.port()) + "\r\n\r\n"));
        EXPECT_TRUE(api.answer().ends_with("\r\n\r\n")) << "a request of the page's gets no page";
        // A second start while it runs opens the running page and ends.
        const auto second = testing_support::run_program(testing_support::Child{
            .arguments = {"--serve"},
            .directory = dir.path(),
            .wrapper = {"env", "XDG_CONFIG_HOME=" + settings.path().string(), "LABELGEN_SERVE_PORT=8540",
                        "LABELGEN_NO_BROWSER=1"}});
        EXPECT_EQ(second.exit_status, 0) << second.output;
        EXPECT_EQ(second.output, served.address() + "\nLa p\xc3\xa1gina ya estaba en marcha: se abre en el navegador.\n");
    }
    struct stat status {};
    ASSERT_EQ(::stat(kept.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600U);
    {
        ServedProgram again(dir.path(), environment, true);
        EXPECT_EQ(again.address(), first) << "the address changed at a restart";
    }
    std::filesystem::permissions(kept, std::filesystem::perms::group_read | std::filesystem::perms::others_read,
                                 std::filesystem::perm_options::add);
    {
        ServedProgram opened(dir.path(), environment, true);
        EXPECT_NE(opened.token(), first.substr(first.find("?t=") + 3)) << "a token others could read is used";
    }
    ASSERT_EQ(::stat(kept.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600U);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "the run left a file";
}

// A print puts the sheet or cover in the server's folder: where it cannot
// be written there (a folder in its place, which no user may write over),
// the page's message names the file and says why, in the page's words (no
// option's name), with the status of a run that met such a file; the folder
// is left as it was.
TEST(PageHttp, AnUnwrittenPrintNamesItsFileAndWhy) {
    const struct {
        const char* what;
        const char* file;
        std::string body;
    } cases[] = {
        {"sheet", "lista-etiquetas.pdf", R"({"what":"sheet","settings":{"sheet":"a4-3x7"},"rows":[{"text":"9780306406157","quantity":"2"}]})"},
        {"cover", "9780306406157.pdf", R"({"what":"cover","rows":[{"text":"9780306406157"}]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::filesystem::create_directory(dir.path() / c.file);
        ServedProgram served(dir.path());
        Connection api(served.port());
        ASSERT_TRUE(api.send(request(served, "POST", "/api/print", c.body)));
        const std::string answer = api.answer();
        EXPECT_EQ(status_of(answer), 200) << answer;
        const std::string body = answer.substr(answer.find("\r\n\r\n") + 4);
        EXPECT_NE(body.find(std::string(R"("lines":["labelgen: no se ha podido escribir )") + c.file +
                            R"(: no hay permiso"])"),
                  std::string::npos)
            << body;
        EXPECT_NE(body.find(R"("status":1)"), std::string::npos) << body;
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
            left.push_back(entry.path().lexically_relative(dir.path()).string());
        EXPECT_EQ(left, std::vector<std::string>{c.file}) << "the folder changed";
    }
}

// A stop with a page's connections open, idle or waiting for an answer
// still being made, ends the program at once, by the signal (the README's
// status 128 + n: SIGTERM 143, Ctrl-C 130).
TEST(PageHttp, AStopEndsTheServerAtOnce) {
    // Three thousand rows of 999 labels: a sheet that takes seconds to make.
    const std::string heavy = rows_body(3000, "999");
    const struct {
        const char* what;
        int signal;
        bool running;
    } cases[] = {
        {"SIGTERM, 40 connections idle", SIGTERM, false},
        {"SIGTERM, a sheet being made and another waiting", SIGTERM, true},
        {"SIGINT, a sheet being made and another waiting", SIGINT, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        ServedProgram served(dir.path());
        Connection page(served.port());
        ASSERT_TRUE(page.send(request(served, "GET", "/?t=" + served.token())));
        ASSERT_EQ(status_of(page.answer()), 200);  // kept open, as a browser keeps it
        std::vector<std::unique_ptr<Connection>> open;
        for (int i = 0; i < 40; ++i) open.push_back(std::make_unique<Connection>(served.port()));
        if (c.running) {
            for (int i = 0; i < 2; ++i) ASSERT_TRUE(open[i]->send(request(served, "POST", "/api/sheet", heavy)));
            std::this_thread::sleep_for(400ms);
            EXPECT_FALSE(open[0]->readable(0)) << "the sheet was made before the stop";
        }
        const auto [took, status] = served.stop(c.signal);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), c.signal);
        // The README's half a second, with room for a loaded machine and the
        // sanitizers' builds: what it guards against took 4.2 s, 59.9 s with slow clients.
        EXPECT_LT(std::chrono::duration<double>(took).count(), 2.0);
        EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "the run left a file";
    }
}

// While the work thread is busy, a request waiting for it is replaced by a
// newer one of the same X-Labelgen-Supersede key (the older answered 409
// and an empty JSON object), and one of another key waits its turn; a
// request's repeated rows are each kept, in order.
TEST(PageHttp, AWaitingRequestIsSupersededByANewerOfItsKey) {
    TempDir dir;
    ServedProgram served(dir.path());
    const std::string long_sheet = rows_body(1000, "999");
    Connection busy(served.port()), older(served.port()), newer(served.port()), other(served.port());
    ASSERT_TRUE(busy.send(request(served, "POST", "/api/sheet", long_sheet)));
    std::this_thread::sleep_for(50ms);
    const std::string rows = rows_body(1, "3", R"(,{"text":"9780306406157","quantity":"2"})");
    ASSERT_TRUE(older.send(request(served, "POST", "/api/summary", rows, "X-Labelgen-Supersede: summary\r\n")));
    std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(other.send(request(served, "POST", "/api/summary", rows, "X-Labelgen-Supersede: preview\r\n")));
    ASSERT_TRUE(newer.send(request(served, "POST", "/api/summary", rows, "X-Labelgen-Supersede: summary\r\n")));
    const std::string replaced = older.answer(120s);
    EXPECT_EQ(status_of(replaced), 409) << replaced;
    EXPECT_TRUE(replaced.ends_with("\r\n\r\n{}")) << replaced;
    EXPECT_FALSE(busy.readable(0)) << "the long sheet ended before the newer request came";
    for (Connection* answered : {&newer, &other}) {
        const std::string answer = answered->answer(120s);
        EXPECT_EQ(status_of(answer), 200) << answer;
        EXPECT_NE(answer.find("(5 etiquetas, 1 p\xc3\xa1gina)"), std::string::npos) << answer;
    }
    EXPECT_EQ(status_of(busy.answer(120s)), 200);
}

// A book scanned and a search typed while a long sheet is being made: the
// rows' verdicts and the template search have a thread of their own, so
// both are answered before the sheet.
TEST(PageHttp, AScanAndASearchAreAnsweredWhileASheetIsMade) {
    TempDir dir;
    ServedProgram served(dir.path());
    Connection busy(served.port()), scan(served.port()), search(served.port());
    ASSERT_TRUE(busy.send(request(served, "POST", "/api/sheet", rows_body(1000, "999"))));
    std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(scan.send(request(served, "POST", "/api/rows", rows_body(1, "1"))));
    ASSERT_TRUE(search.send(request(served, "POST", "/api/search", R"({"search":"3x7"})")));
    const std::string verdict = scan.answer(120s), found = search.answer(120s);
    EXPECT_FALSE(busy.readable(0)) << "the long sheet ended before the scan and the search were answered";
    EXPECT_EQ(status_of(verdict), 200) << verdict;
    EXPECT_TRUE(verdict.ends_with(R"([{"caption":"ISBN 978-0-306-40615-7","place":"","refusal":"","verdict":"taken","warned":false}])"))
        << verdict;
    EXPECT_EQ(status_of(found), 200) << found;
    EXPECT_NE(found.find(R"("a4-3x7")"), std::string::npos) << found;
    EXPECT_EQ(status_of(busy.answer(120s)), 200);
}

// The server's connections as the kernel holds them: every one the
// program accepted has TCP_NODELAY set, and a client that keeps its
// connection open has each answer on it (without the option, each answer
// after the first waited 40 ms for the client's delayed ACK).
TEST(PageHttp, EveryConnectionSendsAtOnce) {
    TempDir dir;
    ServedProgram served(dir.path());
    Connection kept(served.port());
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(kept.send(request(served, "GET", "/api/printers")));
        ASSERT_EQ(status_of(kept.answer()), 200) << i;
    }
    std::vector<std::unique_ptr<Connection>> more;
    for (int i = 0; i < 3; ++i) {
        more.push_back(std::make_unique<Connection>(served.port()));
        ASSERT_TRUE(more.back()->send(request(served, "GET", "/api/printers")));
        ASSERT_EQ(status_of(more.back()->answer()), 200);
    }
    // The program's own sockets, looked at through copies of them (pidfd_getfd: Linux 5.6 on).
    const int process = static_cast<int>(::syscall(SYS_pidfd_open, served.pid(), 0));
    if (process < 0) GTEST_SKIP() << "no pidfd_open: " << std::strerror(errno);
    int accepted = 0, without_option = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(served.pid()) + "/fd")) {
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        if (!target.starts_with("socket:")) continue;
        const int copy = static_cast<int>(::syscall(SYS_pidfd_getfd, process, std::stoi(entry.path().filename()), 0));
        if (copy < 0) {
            ::close(process);
            GTEST_SKIP() << "no pidfd_getfd: " << std::strerror(errno);
        }
        int listening = 0, protocol = 0, no_delay = 0;
        socklen_t size = sizeof(int);
        ::getsockopt(copy, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size);
        size = sizeof(int);
        ::getsockopt(copy, SOL_SOCKET, SO_PROTOCOL, &protocol, &size);
        size = sizeof(int);
        ::getsockopt(copy, IPPROTO_TCP, TCP_NODELAY, &no_delay, &size);
        ::close(copy);
        if (listening != 0 || protocol != IPPROTO_TCP) continue;
        ++accepted;
        if (no_delay == 0) ++without_option;
    }
    ::close(process);
    EXPECT_EQ(accepted, 4);  // the kept connection and three more
    EXPECT_EQ(without_option, 0);
}

// The browser is started on a page file, not on the address: no command
// line the program starts holds the token (every local user may read
// them), the file is the user's alone and leads to the page, and it goes
// at the stop.
TEST(PageHttp, TheBrowserIsGivenNoTokenOnItsCommandLine) {
    TempDir dir;
    std::filesystem::create_directories(dir / "bin");
    std::filesystem::create_directories(dir / "run");
    std::filesystem::create_directories(dir / "work");
    std::filesystem::permissions(dir / "run", std::filesystem::perms::owner_all);
    // The desktop's opener, played: what it was given, and the file it names as it found it.
    write_file(dir / "bin" / "xdg-open",
               "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > \"" + (dir / "arguments").string() +
                   ".tmp\"\nstat -c %a \"$1\" > \"" + (dir / "mode").string() + "\"\ncp \"$1\" \"" +
                   (dir / "page.html").string() + "\"\nmv \"" + (dir / "arguments").string() + ".tmp\" \"" +
                   (dir / "arguments").string() + "\"\n");
    std::filesystem::permissions(dir / "bin" / "xdg-open", std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    ServedProgram served(dir / "work", {"PATH=" + (dir / "bin").string() + ":" + (path ? path : "/usr/bin:/bin"),
                                        "DISPLAY=:0", "XDG_RUNTIME_DIR=" + (dir / "run").string()});
    for (int wait = 0; wait < 200 && !std::filesystem::exists(dir / "arguments"); ++wait)
        std::this_thread::sleep_for(25ms);
    ASSERT_TRUE(std::filesystem::exists(dir / "arguments")) << "the browser was not started";
    const std::string arguments = read_file(dir / "arguments");
    EXPECT_EQ(arguments.find(served.token()), std::string::npos) << arguments;
    EXPECT_TRUE(arguments.find((dir / "run").string() + "/labelgen-") != std::string::npos) << arguments;
    EXPECT_EQ(read_file(dir / "mode"), "600\n");
    EXPECT_NE(read_file(dir / "page.html").find("url=" + served.address() + "\""), std::string::npos)
        << read_file(dir / "page.html");
    const auto [took, status] = served.stop(SIGTERM);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "run")) << "the page file is left";
    EXPECT_TRUE(std::filesystem::is_empty(dir / "work"));
}

}  // namespace
