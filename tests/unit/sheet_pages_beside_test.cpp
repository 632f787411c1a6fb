// A sheet whose pages are compressed beside the drawing (two cores or more)
// against the same run kept to one core, where each page is compressed in
// its turn: the same bytes, and where the disk fills up on the way, the
// same console (its warnings up to the failure, the error) and nothing left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

#include "document/page_compressor.h"
#include "cli/program.h"
#include "host/quiet_thread.h"
#include "tests/support/memory_host.h"

namespace {

using testing_support::MemoryConsole;
using testing_support::MemoryFileSystem;

constexpr const char* kEarlierSheet = "an earlier sheet";

#ifdef __linux__
// While it lives, the calling thread runs on one of its cores alone, so a
// run made on it has one usable core (host::usable_cores()).
class OneCore {
public:
    OneCore() {
        sched_getaffinity(0, sizeof before_, &before_);
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &before_)) {
                CPU_SET(cpu, &one);
                break;
            }
        }
        sched_setaffinity(0, sizeof one, &one);
    }
    ~OneCore() { sched_setaffinity(0, sizeof before_, &before_); }
    OneCore(const OneCore&) = delete;
    OneCore& operator=(const OneCore&) = delete;

private:
    cpu_set_t before_;
};
#endif

// 960 ISBNs (46 pages of a4-3x7, past twice the compressor's room), every
// 97th with a wrong check digit: a warning each with --allow-invalid.
static_assert(46 > 2 * label::PageCompressor::kPagesInHand);
std::string list_of_pages() {
    std::string list;
    for (int i = 0; i < 960; ++i) {
        std::string digits = "97884" + std::to_string(1000000 + i).substr(0, 7);
        int sum = 0;
        for (std::size_t d = 0; d < digits.size(); ++d) sum += (digits[d] - '0') * (d % 2 == 0 ? 1 : 3);
        const int check = (10 - sum % 10) % 10;
        list += digits + std::to_string(i % 97 == 5 ? (check + 1) % 10 : check) + "\n";
    }
    return list;
}

struct Ran {
    int status = 0;
    std::string screen;
    MemoryFileSystem files;
};

Ran run_sheet(std::size_t file_room) {
    MemoryConsole console;
    Ran ran;
    ran.files.files["l.txt"] = list_of_pages();
    ran.files.files["l-etiquetas.pdf"] = kEarlierSheet;
    ran.files.file_room = file_room;
    ran.status = driver::run_program({"--sheet", "a4-3x7", "--allow-invalid", "l.txt"}, driver::Run{console, ran.files});
    ran.screen = console.screen;
    return ran;
}

Ran run_on_one_core(std::size_t file_room) {
#ifdef __linux__
    const OneCore one_core;
    EXPECT_EQ(host::usable_cores(), 1u);
#endif
    return run_sheet(file_room);
}

TEST(SheetMode, PagesCompressedBesideAreTheBytesOfEachInItsTurn) {
#ifndef __linux__
    GTEST_SKIP() << "the run is kept to one core by Linux's affinity";
#endif
    if (host::usable_cores() <= 1) GTEST_SKIP() << "one core: every page is compressed in its turn";
    const Ran in_turn = run_on_one_core(SIZE_MAX);
    const Ran beside = run_sheet(SIZE_MAX);
    ASSERT_EQ(in_turn.status, 3);  // warned
    EXPECT_NE(in_turn.screen.find("(960 etiquetas, 46 páginas)"), std::string::npos) << in_turn.screen;
    EXPECT_EQ(beside.status, in_turn.status);
    EXPECT_EQ(beside.screen, in_turn.screen);
    EXPECT_EQ(beside.files.files, in_turn.files.files);

    // A disk that fills up in the first page, past the compressor's room,
    // half way, in the last page, at the cross-reference table.
    const std::size_t size = in_turn.files.files.at("l-etiquetas.pdf").size();
    for (const std::size_t room : {std::size_t{1'000}, size / 3, size / 2, size - 2'000, size - 100}) {
        SCOPED_TRACE(room);
        const Ran full_in_turn = run_on_one_core(room);
        ASSERT_EQ(full_in_turn.status, 1);
        EXPECT_NE(full_in_turn.screen.find("\nError 61  at pgm-ctr: "), std::string::npos) << full_in_turn.screen;
        const Ran full_beside = run_sheet(room);
        EXPECT_EQ(full_beside.status, full_in_turn.status);
        EXPECT_EQ(full_beside.screen, full_in_turn.screen);
        EXPECT_EQ(full_beside.files.files, full_in_turn.files.files);
        EXPECT_EQ(full_beside.files.files.at("l-etiquetas.pdf"), kEarlierSheet);
        EXPECT_EQ(full_beside.files.unfinished.now(), 0u);
    }
}

}  // namespace
