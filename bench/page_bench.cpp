// The page's answers as a shop's long list asks for them, through the
// server's one entry: a scan's verdict (the page sends the one row
// scanned, whatever the list holds), every row's verdicts (a template
// changed), and the summary of the whole sheet, on a page of 5,000 rows.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <string>

#include "page/page_answers.h"

namespace {

using Json = nlohmann::json;

constexpr const char* kIsbns[] = {"978-84-376-0494-7", "9788437604183", "ISSN 0317-8471", "9780306406157"};

std::string page_of(int rows) {
    Json out = {{"settings", {{"sheet", "a4-3x7"}}}, {"rows", Json::array()}};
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

}  // namespace

BENCHMARK_MAIN();
