// Stop signals at random moments of a long list run: afterwards every label
// is whole, every earlier file is as it was, and no temporary file is left.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/expected_label.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::read_file;

TEST(Interrupt, LeavesOnlyCompleteLabels) {
    std::mt19937 random(7);
    int interrupted_mid_run = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        testing_support::TempDir dir;
        std::map<std::string, std::string> isbn_for_file;
        std::vector<std::string> files_in_order;
        std::string list;
        for (int i = 0; i < 3000; ++i) {
            const std::string isbn = "84-" + std::to_string(100000 + i) + "-" + std::to_string(i % 10) + "-1";
            files_in_order.push_back(label::make_ean13_number(isbn).file_stem + ".pdf");
            isbn_for_file[files_in_order.back()] = isbn;
            list += isbn + "\r\n";
        }
        testing_support::write_file(dir / "l.txt", list);
        std::map<std::string, std::string> earlier;  // labels there before the run
        for (auto it = isbn_for_file.begin(); it != isbn_for_file.end(); std::advance(it, 4)) {
            earlier[it->first] = "earlier label " + it->first;
            testing_support::write_file(dir / it->first, earlier[it->first]);
            if (std::distance(it, isbn_for_file.end()) <= 4) break;
        }

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        const std::string program = testing_support::program_path();
        const std::string list_path = (dir / "l.txt").string();
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(list_path.c_str()), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 60000));
        const int signal = round % 2 == 0 ? SIGINT : SIGTERM;
        ::kill(pid, signal);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (WIFSIGNALED(status)) {
            EXPECT_EQ(WTERMSIG(status), signal);
            ++interrupted_mid_run;
        } else {
            // The run was over before the signal came (a loaded machine can
            // oversleep): it ends as a whole run of this list does, warned
            // of its check characters.
            EXPECT_EQ(WEXITSTATUS(status), 3);
        }

        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            if (name == "l.txt") continue;
            ASSERT_TRUE(isbn_for_file.count(name)) << "unexpected file " << name;
            const std::string bytes = read_file(entry.path());
            if (earlier.count(name) && bytes == earlier[name]) continue;
            EXPECT_EQ(bytes, testing_support::expected_label(isbn_for_file[name])) << name;
        }
        for (const auto& [name, bytes] : earlier) EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
        // The labels made are those of the lines before the one the stop
        // came at, however far ahead labels were begun.
        std::size_t made = 0;
        while (made < files_in_order.size() && std::filesystem::exists(dir / files_in_order[made]) &&
               read_file(dir / files_in_order[made]) != earlier[files_in_order[made]])
            ++made;
        for (std::size_t i = made; i < files_in_order.size(); ++i) {
            const std::filesystem::path file = dir / files_in_order[i];
            EXPECT_TRUE(!std::filesystem::exists(file) || read_file(file) == earlier[files_in_order[i]])
                << files_in_order[i] << " made after line " << made + 1 << " was not";
        }
    }
    EXPECT_GT(interrupted_mid_run, 0);
}

}  // namespace
