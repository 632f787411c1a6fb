// A list's labels through the ordered pipeline over the in-memory host made
// to begin labels ahead: the directory is asked once whether it takes
// unnamed files, and without them the labels go one at a time, so at most
// one temporary file is there at any moment (all a kill could leave).
#include "driver/program.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/support/memory_host.h"

namespace {

using testing_support::MemoryConsole;
using testing_support::MemoryFileSystem;

// A run of lists/l.txt, 300 labels of distinct names, on a host that lets
// `ahead` of them be begun ahead where the directory takes unnamed files.
struct ListRun {
    ListRun(std::size_t ahead, bool unnamed_files) {
        std::string list;
        for (int i = 0; i < 300; ++i) list += "84-" + std::to_string(100000 + i) + "-0-0\r\n";
        files.files["lists/l.txt"] = list;
        files.labels_ahead = ahead;
        files.unnamed_files = unnamed_files;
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
        // Asked once, before any label.
        EXPECT_EQ(ran.files.probed, std::vector<std::string>{"lists/"});
        EXPECT_EQ(ran.files.files_when_probed, 1u);
        if (!c.unnamed_files) {
            EXPECT_EQ(ran.files.unfinished.most(), 1u);  // each a temporary file here
        } else if (std::thread::hardware_concurrency() > 1) {
            EXPECT_GT(ran.files.unfinished.most(), 1u);  // begun ahead: the host could have shown the fault
        }
    }
}

}  // namespace
