// A sheet whose pages are made beside (two cores or more: drawn, written and
// compressed on the compressor's threads) against the same run kept to one
// core, where each page is made in its turn: the same bytes, and where the
// disk fills up on the way, the same console (its warnings up to the
// failure, the error) and nothing left; for plain labels and for price
// stickers.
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

// The same ISBNs as a shop's stock sheet for price stickers: titles with
// accents, long ones, empty ones and ones the fonts lack, prices bare, with
// "€", not a number, none; the wrong check digits the same warnings.
std::string stock_of_pages() {
    constexpr const char* kTitles[] = {"Cien a\xC3\xB1os de soledad", "",
                                       "Historia de una escalera y otras obras del teatro espa\xC3\xB1ol de posguerra",
                                       "La colmena", "\xCE\xA9mega", "Nada  y\tnada"};
    constexpr const char* kPrices[] = {"23.8", "\"28,89 \xE2\x82\xAC\"", "", "9", "caro", "1.234,5"};
    std::string stock = "T\xC3\xADtulo;ISBN;PVP\n";
    std::string isbns = list_of_pages();
    for (std::size_t at = 0, i = 0; at < isbns.size(); ++i) {
        const std::size_t end = isbns.find('\n', at);
        stock += std::string("\"") + kTitles[i % 6] + "\";" + isbns.substr(at, end - at) + ";" + kPrices[i % 6] + "\n";
        at = end + 1;
    }
    return stock;
}

struct Ran {
    int status = 0;
    std::string screen;
    MemoryFileSystem files;
};

// The sheet of a4-3x7 of `list` (l.txt), with --allow-invalid and `more`.
Ran run_sheet(const std::string& list, const std::vector<std::string>& more, std::size_t file_room) {
    MemoryConsole console;
    Ran ran;
    ran.files.files["l.txt"] = list;
    ran.files.files["l-etiquetas.pdf"] = kEarlierSheet;
    ran.files.file_room = file_room;
    std::vector<std::string> arguments = {"--sheet", "a4-3x7", "--allow-invalid"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    arguments.push_back("l.txt");
    ran.status = driver::run_program(arguments, driver::Run{console, ran.files});
    ran.screen = console.screen;
    return ran;
}

Ran run_on_one_core(const std::string& list, const std::vector<std::string>& more, std::size_t file_room) {
#ifdef __linux__
    const OneCore one_core;
    EXPECT_EQ(host::usable_cores(), 1u);
#endif
    return run_sheet(list, more, file_room);
}

TEST(SheetMode, PagesCompressedBesideAreTheBytesOfEachInItsTurn) {
#ifndef __linux__
    GTEST_SKIP() << "the run is kept to one core by Linux's affinity";
#endif
    if (host::usable_cores() <= 1) GTEST_SKIP() << "one core: every page is compressed in its turn";
    struct Case {
        const char* name;
        std::string list;
        std::vector<std::string> more;
    };
    const Case cases[] = {
        {"ISBNs", list_of_pages(), {}},
        {"price stickers", stock_of_pages(), {"--with", "T\xC3\xADtulo,PVP"}},
    };
    for (const Case& sheet : cases) {
        SCOPED_TRACE(sheet.name);
        const Ran in_turn = run_on_one_core(sheet.list, sheet.more, SIZE_MAX);
        const Ran beside = run_sheet(sheet.list, sheet.more, SIZE_MAX);
        ASSERT_EQ(in_turn.status, 3);  // warned
        EXPECT_NE(in_turn.screen.find("(960 etiquetas, 46 p\xC3\xA1ginas)"), std::string::npos) << in_turn.screen;
        EXPECT_EQ(beside.status, in_turn.status);
        EXPECT_EQ(beside.screen, in_turn.screen);
        EXPECT_EQ(beside.files.files, in_turn.files.files);

        // A disk that fills up in the first page, past the compressor's room,
        // half way, in the last page, at the cross-reference table.
        const std::size_t size = in_turn.files.files.at("l-etiquetas.pdf").size();
        for (const std::size_t room : {std::size_t{1'000}, size / 3, size / 2, size - 2'000, size - 100}) {
            SCOPED_TRACE(room);
            const Ran full_in_turn = run_on_one_core(sheet.list, sheet.more, room);
            ASSERT_EQ(full_in_turn.status, 1);
            EXPECT_NE(full_in_turn.screen.find("\nError 61  at pgm-ctr: "), std::string::npos) << full_in_turn.screen;
            const Ran full_beside = run_sheet(sheet.list, sheet.more, room);
            EXPECT_EQ(full_beside.status, full_in_turn.status);
            EXPECT_EQ(full_beside.screen, full_in_turn.screen);
            EXPECT_EQ(full_beside.files.files, full_in_turn.files.files);
            EXPECT_EQ(full_beside.files.files.at("l-etiquetas.pdf"), kEarlierSheet);
            EXPECT_EQ(full_beside.files.unfinished.now(), 0u);
        }
    }
}

}  // namespace
