// The page's answers as a shop's long list asks for them.
//
// In process, through the server's one entry (answer_request, no HTTP, no
// template database): a scan's verdict (the page sends the one row
// scanned, whatever the list holds), every row's verdicts (a template
// changed), and the summary of the whole sheet, on a page of 5,000 rows.
//
// Over HTTP, as the page asks: a page server started here with the host's
// installed files, its font and the template database (gLabels' files, as
// `labelgen --serve` reads them), on a database template (Herma 4677),
// over loopback connections kept open as the browser keeps them:
//   BM_HttpScanVerdict/ROWS   a scan's verdict (its one row), sent while the
//                             server has the page's refresh of the list of
//                             ROWS rows in hand (summary and preview, as the
//                             page sends them after the scan before): a book
//                             scanned just after another; the verdict alone is
//                             timed.
//   BM_HttpScanAtRest         the same verdict, on a server with nothing else to do.
//   BM_HttpRefresh/ROWS       the page's refresh after a change: summary and
//                             preview of ROWS rows sent together, timed until
//                             both are answered (the preview is drawn then).
//   BM_HttpPreview/ROWS       the preview alone.
// Medians of repetitions (the machine may be shared); the times are each
// request's own (manual time).
#include <benchmark/benchmark.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "document/template_catalogue.h"
#include "host/host.h"
#include "jobs/png_font.h"
#include "page/page_answers.h"
#include "page/page_server.h"

namespace {

using Json = nlohmann::json;
namespace asio = boost::asio;
namespace http = boost::beast::http;
using Clock = std::chrono::steady_clock;

constexpr const char* kIsbns[] = {"978-84-376-0494-7", "9788437604183", "ISSN 0317-8471", "9780306406157"};
constexpr const char* kDatabaseTemplate = "Herma 4677";
const std::string kToken = "bench-token-0123456789";

// The settings as the page sends them (web/app.js's request()).
Json settings_of(const char* sheet) {
    return {{"sheet", sheet},   {"start", 1},       {"copies", 1},    {"outline", false},
            {"shift_right", 0}, {"shift_down", 0}, {"allow_invalid", false}, {"printer", ""}};
}

std::string page_of(int rows, const char* sheet = "a4-3x7") {
    Json out = {{"settings", settings_of(sheet)}, {"rows", Json::array()}};
    for (int i = 0; i < rows; ++i) out["rows"].push_back({{"text", kIsbns[i % 4]}, {"quantity", i % 3 ? "1" : ""}});
    return out.dump();
}

void answer(benchmark::State& state, const char* path, const std::string& body) {
    for (auto _ : state) {
        const driver::PageAnswer answer = driver::answer_request({"POST", path, "application/json", body}, {});
        if (answer.status != 200) state.SkipWithError("refused");
        benchmark::DoNotOptimize(answer.body.data());
    }
}

void BM_PageScanVerdict(benchmark::State& state) { answer(state, "/api/rows", page_of(1)); }
BENCHMARK(BM_PageScanVerdict);

void BM_PageVerdicts5000Rows(benchmark::State& state) { answer(state, "/api/rows", page_of(5000)); }
BENCHMARK(BM_PageVerdicts5000Rows)->Unit(benchmark::kMillisecond);

void BM_PageSummary5000Rows(benchmark::State& state) { answer(state, "/api/summary", page_of(5000)); }
BENCHMARK(BM_PageSummary5000Rows)->Unit(benchmark::kMillisecond);

// The server of `labelgen --serve`, with what it reads at its start.
struct Served {
    std::unique_ptr<host::FileSystem> files = host::open_file_system();
    std::optional<label::RasterFont> font = driver::find_png_font(*files);
    label::TemplateCatalogue catalogue = label::TemplateCatalogue::load(*files);
    driver::PageServer server{kToken, 0, driver::PageHost{files.get(), font ? &*font : nullptr, &catalogue, nullptr}};
};
Served& served() {
    static Served the_server;
    return the_server;
}

// One connection of the browser's, kept open; a request written, and its
// answer read, apart.
class Connection {
public:
    explicit Connection(int port) : port_(port) {
        socket_.connect(asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), static_cast<unsigned short>(port)));
        socket_.set_option(asio::ip::tcp::no_delay(true));
    }
    void send(const char* path, const std::string& body, const char* supersede = nullptr) {
        http::request<http::string_body> request{http::verb::post, path, 11};
        request.set(http::field::host, "127.0.0.1:" + std::to_string(port_));
        request.set(http::field::content_type, "application/json");
        request.set("X-Labelgen-Token", kToken);
        if (supersede != nullptr) request.set("X-Labelgen-Supersede", supersede);
        request.body() = body;
        request.prepare_payload();
        http::write(socket_, request);
    }
    int receive() {
        http::response<http::string_body> response;
        http::read(socket_, buffer_, response);
        return response.result_int();
    }

private:
    int port_;
    asio::io_context io_;
    asio::ip::tcp::socket socket_{io_};
    boost::beast::flat_buffer buffer_;
};

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_HttpScanVerdict(benchmark::State& state) {
    Served& server = served();
    const int rows = static_cast<int>(state.range(0));
    const std::string list = page_of(rows, kDatabaseTemplate), scanned = page_of(1, kDatabaseTemplate);
    Connection summary(server.server.port()), preview(server.server.port()), scan(server.server.port());
    for (auto _ : state) {
        // The scan before's refresh, in the server's hands first.
        summary.send("/api/summary", list, "summary");
        preview.send("/api/preview", list, "preview");
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const Clock::time_point start = Clock::now();
        scan.send("/api/rows", scanned);
        const int status = scan.receive();
        state.SetIterationTime(seconds_since(start));
        if (status != 200) state.SkipWithError("refused");
        summary.receive();
        preview.receive();
    }
}
BENCHMARK(BM_HttpScanVerdict)->Arg(0)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_HttpScanAtRest(benchmark::State& state) {
    Served& server = served();
    const std::string scanned = page_of(1, kDatabaseTemplate);
    Connection scan(server.server.port());
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        scan.send("/api/rows", scanned);
        const int status = scan.receive();
        state.SetIterationTime(seconds_since(start));
        if (status != 200) state.SkipWithError("refused");
    }
}
BENCHMARK(BM_HttpScanAtRest)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_HttpRefresh(benchmark::State& state) {
    Served& server = served();
    const std::string list = page_of(static_cast<int>(state.range(0)), kDatabaseTemplate);
    Connection summary(server.server.port()), preview(server.server.port());
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        summary.send("/api/summary", list, "summary");
        preview.send("/api/preview", list, "preview");
        const int statuses = summary.receive() + preview.receive();
        state.SetIterationTime(seconds_since(start));
        if (statuses != 400) state.SkipWithError("refused");
    }
}
BENCHMARK(BM_HttpRefresh)->Arg(1)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)
    ->Repetitions(5)->ReportAggregatesOnly(true);

void BM_HttpPreview(benchmark::State& state) {
    Served& server = served();
    const std::string list = page_of(static_cast<int>(state.range(0)), kDatabaseTemplate);
    Connection preview(server.server.port());
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        preview.send("/api/preview", list, "preview");
        const int status = preview.receive();
        state.SetIterationTime(seconds_since(start));
        if (status != 200) state.SkipWithError("refused");
    }
}
BENCHMARK(BM_HttpPreview)->Arg(1)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)
    ->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
