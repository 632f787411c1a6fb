// The in-memory path of one label: number, bars, whole document.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "label/bar_list.h"
#include "label/ean13_number.h"
#include "label/label_file.h"

namespace {

constexpr std::array<const char*, 8> kIsbns = {"84-730555-8-6", "0-306-40615-X", "12-345678-9-0", "99-999999-9-9",
                                               "30-303333-3-3", "55-123456-7-8", "07-654321-0-X", "84-000000-1-2"};

void BM_MakeEan13Number(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(label::make_ean13_number(kIsbns[i++ % kIsbns.size()]));
}
BENCHMARK(BM_MakeEan13Number);

void BM_BuildBarList(benchmark::State& state) {
    std::array<label::Ean13Number, kIsbns.size()> numbers;
    for (std::size_t k = 0; k < kIsbns.size(); ++k) numbers[k] = label::make_ean13_number(kIsbns[k]);
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(label::build_bar_list(numbers[i++ % numbers.size()]));
}
BENCHMARK(BM_BuildBarList);

void BM_RenderLabelDocument(benchmark::State& state) {
    std::array<label::Ean13Number, kIsbns.size()> numbers;
    std::array<label::BarList, kIsbns.size()> bars;
    for (std::size_t k = 0; k < kIsbns.size(); ++k) {
        numbers[k] = label::make_ean13_number(kIsbns[k]);
        bars[k] = label::build_bar_list(numbers[k]);
    }
    std::string document;
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t k = i++ % numbers.size();
        label::render_label_document(document, numbers[k], bars[k]);
        benchmark::DoNotOptimize(document.data());
    }
}
BENCHMARK(BM_RenderLabelDocument);

void BM_WholeLabelInMemory(benchmark::State& state) {
    std::string document;
    std::size_t i = 0;
    for (auto _ : state) {
        const label::Ean13Number number = label::make_ean13_number(kIsbns[i++ % kIsbns.size()]);
        label::render_label_document(document, number, label::build_bar_list(number));
        benchmark::DoNotOptimize(document.data());
    }
}
BENCHMARK(BM_WholeLabelInMemory);

}  // namespace

BENCHMARK_MAIN();
