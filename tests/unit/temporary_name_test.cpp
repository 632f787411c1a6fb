// The temporary names a killed run may leave, told from every other name.
#include "host/temporary_name.h"

#include <gtest/gtest.h>

namespace {

TEST(TemporaryName, TheOwnerOfThePatternAloneIsFound) {
    const struct {
        const char* name;
        unsigned long owner;
    } cases[] = {
        {".73050286.pdf.4242-0.tmp", 4242},
        {".x.1-17.tmp", 1},
        {".sheet.with.dots.pdf.99-3.tmp", 99},
        {"73050286.pdf.4242-0.tmp", 0},    // no leading dot
        {"..4242-0.tmp", 0},               // no name
        {".73050286.pdf.4242.tmp", 0},     // no count
        {".73050286.pdf.-0.tmp", 0},       // no process id
        {".73050286.pdf.04242-0.tmp", 0},  // a leading zero
        {".73050286.pdf.4242-00.tmp", 0},
        {".73050286.pdf.4242x-0.tmp", 0},
        {".73050286.pdf.4242-0.tmp.bak", 0},
        {".73050286.pdf.4242-0.TMP", 0},
        {".73050286.pdf4242-0.tmp", 0},  // the process id not after a dot
        {".a.0-0.tmp", 0},               // process 0 is no run's
        {".a.1234567890-0.tmp", 0},      // longer than a process id
    };
    for (const auto& c : cases) EXPECT_EQ(host::temporary_name_owner(c.name), c.owner) << c.name;
}

}  // namespace
