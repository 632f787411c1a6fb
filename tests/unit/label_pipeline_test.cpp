// A list's labels through the ordered pipeline over the in-memory host made
// to begin labels ahead: the directory is asked once whether it takes
// unnamed files, and without them the labels go one at a time, so at most
// one temporary file is there at any moment (all a kill could leave).
#include "cli/program.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "host/quiet_thread.h"
#include "tests/support/memory_host.h"

namespace {

using testing_support::MemoryConsole;
using testing_support::MemoryFileSystem;

// What the host runs short of (testing_support::MemoryFileSystem).
struct Shortage {
    std::size_t full_above = SIZE_MAX;
    std::size_t bad_alloc_at = SIZE_MAX;
};

// A run of lists/l.txt, 300 labels of distinct names, on a host that lets
// `ahead` of them be begun ahead where the directory takes unnamed files.
struct ListRun {
    ListRun(std::size_t ahead, bool unnamed_files, Shortage shortage = {}) {
        std::string list;
        for (int i = 0; i < 300; ++i) list += "84-" + std::to_string(100000 + i) + "-0-0\r\n";
        files.files["lists/l.txt"] = list;
        files.labels_ahead = ahead;
        files.unnamed_files = unnamed_files;
        files.full_above = shortage.full_above;
        files.bad_alloc_at = shortage.bad_alloc_at;
        status = driver::run_program({"lists/l.txt"}, driver::Run{console, files});
    }

    MemoryFileSystem files;
    MemoryConsole console;
    int status = 0;
};

TEST(LabelPipeline, ADirectoryWithoutUnnamedFilesTakesOneLabelAtATime) {
    const ListRun one_at_a_time(0, true);
    ASSERT_EQ(one_at_a_time.status, 3);  // no valid ISBNs: warnings
    ASSERT_EQ(one_at_a_time.files.files.size(), 301u);
    EXPECT_TRUE(one_at_a_time.files.probed.empty());  // nothing to decide where no label goes ahead
    EXPECT_EQ(one_at_a_time.files.unfinished.most(), 1u);

    const struct {
        bool unnamed_files;
        const char* shows;
    } cases[] = {{false, "no unnamed files"}, {true, "unnamed files"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shows);
        const ListRun ran(32, c.unnamed_files);
        EXPECT_EQ(ran.status, one_at_a_time.status);
        EXPECT_EQ(ran.console.screen, one_at_a_time.console.screen);
        EXPECT_EQ(ran.files.files, one_at_a_time.files.files);
        // Asked once, at the second label: the first is made in its turn.
        EXPECT_EQ(ran.files.probed, std::vector<std::string>{"lists/"});
        EXPECT_EQ(ran.files.files_when_probed, 2u);
        if (!c.unnamed_files) {
            EXPECT_EQ(ran.files.unfinished.most(), 1u);  // each a temporary file here
        } else if (host::usable_cores() > 1) {
            EXPECT_GT(ran.files.unfinished.most(), 1u);  // begun ahead: the host could have shown the fault
        }
    }
}

// A list of one line: its label made in its turn, the directory not asked,
// no worker started for it.
TEST(LabelPipeline, AListOfOneLineIsMadeInItsTurn) {
    MemoryFileSystem files;
    MemoryConsole console;
    files.files["lists/l.txt"] = "9780306406157\r\n";
    files.labels_ahead = 32;
    EXPECT_EQ(driver::run_program({"lists/l.txt"}, driver::Run{console, files}), 0);
    EXPECT_EQ(files.files.count("lists/06406157.pdf"), 1u);
    EXPECT_TRUE(files.probed.empty());
    EXPECT_EQ(files.unfinished.most(), 1u);
}

// Space or memory that runs short only for the labels begun ahead: each
// such label is made again in its turn, one at a time, and the run ends as
// one made one at a time from the start, with nothing left unfinished.
TEST(LabelPipeline, AShortageMetAheadIsMetAgainInItsTurnOneLabelAtATime) {
    if (host::usable_cores() <= 1) GTEST_SKIP() << "one core: every label is made in its turn";
    const ListRun one_at_a_time(0, true);
    const struct {
        Shortage shortage;
        const char* shows;
    } cases[] = {
        {{.full_above = 1}, "disk full while more than one file is unfinished"},
        {{.full_above = 4}, "disk full while more than four are"},
        {{.bad_alloc_at = 5}, "a label begun ahead meets an allocation that fails"},
        {{.full_above = 2, .bad_alloc_at = 3}, "both"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shows);
        const ListRun ran(32, true, c.shortage);
        EXPECT_EQ(ran.status, one_at_a_time.status);
        EXPECT_EQ(ran.console.screen, one_at_a_time.console.screen);
        EXPECT_EQ(ran.files.files, one_at_a_time.files.files);
        EXPECT_EQ(ran.files.unfinished.now(), 0u);
    }
}

// A shortage one label at a time meets too is reported at the same line,
// with the same error: the labels before it in place, nothing after it.
TEST(LabelPipeline, AShortageMetInItsTurnIsReportedAsOneAtATimeReportsIt) {
    const struct {
        Shortage shortage;
        const char* error;
    } cases[] = {
        {{.full_above = 0}, "Error 61  at pgm-ctr: 310 "},
        {{.full_above = 0, .bad_alloc_at = 1}, "Error 61  at pgm-ctr: 310 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const ListRun one_at_a_time(0, true, c.shortage);
        const ListRun ran(32, true, c.shortage);
        EXPECT_EQ(one_at_a_time.status, 1);
        EXPECT_NE(one_at_a_time.console.screen.find(c.error), std::string::npos) << one_at_a_time.console.screen;
        EXPECT_EQ(ran.status, one_at_a_time.status);
        EXPECT_EQ(ran.console.screen, one_at_a_time.console.screen);
        EXPECT_EQ(ran.files.files, one_at_a_time.files.files);
        EXPECT_EQ(ran.files.unfinished.now(), 0u);
    }
}

}  // namespace
