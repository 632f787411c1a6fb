// The in-memory path of one label: number, bars, whole document.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "number/ean13_number.h"
#include "document/label_file.h"

namespace {

// Indexed by a counter modulo the size, so the ninth call takes the first entry again.
constexpr std::array<const char*, 8> kIsbns = {"84-730555-8-6", "0-306-40615-X", "12-345678-9-0", "99-999999-9-9",
                                               "30-303333-3-3", "55-123456-7-8", "07-654321-0-X", "84-000000-1-2"};

void BM_MakeEan13Number(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(label::make_ean13_number(kIsbns[i++ % kIsbns.size()]));
}
BENCHMARK(BM_MakeEan13Number);

// The numbers are made before the timed loop, so the loop measures the document alone. One writer
// serves every iteration and keeps its buffers, so the figure is that of a label in a long run
// rather than of a first one.
void BM_RenderLabelDocument(benchmark::State& state) {
    std::array<label::Ean13Number, kIsbns.size()> numbers;
    for (std::size_t k = 0; k < kIsbns.size(); ++k) numbers[k] = label::make_ean13_number(kIsbns[k]);
    label::LabelWriter writer;
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(writer.document(numbers[i++ % numbers.size()]).data());
}
BENCHMARK(BM_RenderLabelDocument);

// Number and document are both timed here, again with one writer kept throughout.
void BM_WholeLabelInMemory(benchmark::State& state) {
    label::LabelWriter writer;
    std::size_t i = 0;
    for (auto _ : state) {
        const label::Ean13Number number = label::make_ean13_number(kIsbns[i++ % kIsbns.size()]);
        benchmark::DoNotOptimize(writer.document(number).data());
    }
}
BENCHMARK(BM_WholeLabelInMemory);

}  // namespace

BENCHMARK_MAIN();
