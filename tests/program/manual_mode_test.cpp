// The program as a process, answering the manual-mode prompt through a pipe.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/expected_label.h"
#include "tests/support/screens.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::Child;
using testing_support::read_file;
using testing_support::TempDir;

using testing_support::kClosing;
using testing_support::kFarewell;
using testing_support::kHelpScreen;

// The answer 1 makes the sample label. It is compared with a file kept in the source tree, not
// with one computed by the test, so a change that altered the program and the expected labels
// alike would still be noticed here.
TEST(ManualMode, SampleLabelIsTheKeptFile) {
    TempDir dir;
    const auto run = testing_support::run_program(Child{.input = "1\n", .directory = dir.path()});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.output, kHelpScreen + "Generando 73055586.pdf    EAN= 9 788473 055581\n" + kClosing);
    EXPECT_EQ(read_file(dir / "73055586.pdf"), read_file(LABELGEN_SOURCE_DIR "/tests/data/73055586.pdf"));
    EXPECT_EQ(testing_support::list_directory(dir.path()), "73055586.pdf");
}

// The longest form, 13 digits and four hyphens. The name is again the last eight digits, 90636071.
TEST(ManualMode, SeventeenCharacterIsbn13MakesItsLabel) {
    TempDir dir;
    const auto run = testing_support::run_program(Child{.input = "979-10-90636-07-1\n", .directory = dir.path()});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.output, kHelpScreen + "Generando 90636071.pdf    EAN= 9 791090 636071\n" + kClosing);
    EXPECT_EQ(read_file(dir / "90636071.pdf"), testing_support::expected_label("979-10-90636-07-1"));
}

TEST(ManualMode, FileNameCannotLeadElsewhere) {
    TempDir dir;
    // The program runs one level down, so a name that did follow ".." would stay within the test's
    // own directory.
    std::filesystem::create_directory(dir / "sub");
    const auto run = testing_support::run_program(Child{.input = "../sub/ab/1-2\n", .directory = dir / "sub"});
    EXPECT_EQ(run.exit_status, 3);  // labelled, with a warning: no ISBN
    // Without its hyphen the answer ends in ub/ab/12, and each slash of those eight characters
    // becomes an underscore, so the name holds no folder.
    EXPECT_EQ(testing_support::list_directory(dir / "sub"), "ub_ab_12.pdf");
    // After 978 the number is all zeros; 9+21+8 = 38, so its check digit is 2.
    EXPECT_NE(run.output.find("Generando ub_ab_12.pdf    EAN= 9 780000 000002"), std::string::npos);
}

// A process that may not write where it runs: as root, through an
// unprivileged user (with a copy of the program it can reach wherever the
// build tree is); otherwise through the directory's permissions.
Child refused_child(const TempDir& dir, const TempDir& bin, std::string input) {
    Child child{.input = std::move(input), .directory = dir.path()};
    // Reading and entering stay allowed, so the program starts normally and fails only when it
    // creates the label.
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0555));
    // Permission bits do not stop root from writing, so under root the test would make its label
    // and fail without the change of user.
    if (::geteuid() == 0) {
        child.program = (bin / "labelgen").string();
        std::filesystem::copy_file(testing_support::program_path(), child.program);
        // The other user must be able to enter the directory to start the copy in it. The caller
        // owns this directory, so it lasts until the run is over.
        std::filesystem::permissions(bin.path(), std::filesystem::perms(0755));
        // The program and its arguments follow the wrapper's words, and the final -- keeps setpriv
        // from reading them as its own options.
        child.wrapper = {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"};
    }
    return child;
}

TEST(ManualMode, UnwritableDirectoryIsAFatalError) {
    TempDir dir, bin;
    const auto run = testing_support::run_program(refused_child(dir, bin, "1\n"));
    EXPECT_EQ(run.exit_status, 1);
    // The error comes straight after the help screen, with no Generando line between, so the
    // failure is met when the file is opened, before the label is announced.
    EXPECT_TRUE(run.output.ends_with(kHelpScreen + "\nError 75  at pgm-ctr: 310 \n     No hay permiso para usar: 73055586.pdf\n"))
        << run.output;
    EXPECT_EQ(testing_support::list_directory(dir.path()), "");
}

TEST(ManualMode, FailedWriteKeepsTheExistingLabel) {
    // The failure must leave the directory as it was found, both with no label there and with an
    // older one under the same name.
    for (bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "existing label" : "new label");
        TempDir dir;
        if (existing) testing_support::write_file(dir / "73055586.pdf", "an earlier label");
        // The limit lets the file be created but stops the write partway, unlike the directory
        // test, where creation itself fails. Hence the error comes at 330 and after the Generando
        // line.
        const auto run = testing_support::run_program(Child{.input = "1\n", .directory = dir.path(), .file_size_limit = 1000});
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_TRUE(run.output.ends_with("Generando 73055586.pdf    EAN= 9 788473 055581\n\nError 61  at pgm-ctr: 330 \n"
                                         "     No queda espacio en el disco al escribir: 73055586.pdf\n"))
            << run.output;
        // Neither the unfinished label nor a temporary file may stay.
        EXPECT_EQ(testing_support::list_directory(dir.path()), existing ? "73055586.pdf" : "");
        if (existing) {
            // The old contents survive only if the new label is written in full elsewhere before
            // it takes the name.
            EXPECT_EQ(read_file(dir / "73055586.pdf"), "an earlier label");
        }
    }
}

TEST(ManualMode, ReplacedLabelHasPlainPermissions) {
    TempDir dir;
    testing_support::write_file(dir / "73055586.pdf", "an earlier label");
    // Permissions unlike those of a new label, so that keeping the old file's mode would show up
    // below.
    std::filesystem::permissions(dir / "73055586.pdf", std::filesystem::perms(0600));
    const auto run = testing_support::run_program(Child{.input = "1\n", .directory = dir.path()});
    EXPECT_EQ(run.exit_status, 0);
    // The sample of answer 1 is the label of 84-730555-8-6.
    EXPECT_EQ(read_file(dir / "73055586.pdf"), testing_support::expected_label("84-730555-8-6"));
    EXPECT_EQ(std::filesystem::status(dir / "73055586.pdf").permissions(), std::filesystem::perms(0644));
    EXPECT_EQ(testing_support::list_directory(dir.path()), "73055586.pdf");
}

}  // namespace
