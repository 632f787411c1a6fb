// Stop signals at random points of a long list run, each sent once the
// label of a random line is in place: afterwards every label is whole,
// every earlier file is as it was, and no temporary file is left.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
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

// A label is in place once its file holds something other than the earlier
// file of that name.
bool in_place(const std::filesystem::path& file, const std::map<std::string, std::string>& earlier) {
    if (!std::filesystem::exists(file)) return false;
    const auto found = earlier.find(file.filename().string());
    return found == earlier.end() || read_file(file) != found->second;
}

TEST(Interrupt, LeavesOnlyCompleteLabels) {
    std::mt19937 random(7);
    constexpr std::size_t kLines = 3000;
    int interrupted_mid_run = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const int signal = round % 2 == 0 ? SIGINT : SIGTERM;
        // The line whose label the signal waits for; halved while the run
        // ends before the signal comes.
        for (std::size_t line = random() % kLines;; line /= 2) {
            testing_support::TempDir dir;
            std::map<std::string, std::string> isbn_for_file;
            std::vector<std::string> files_in_order;
            std::string list;
            for (std::size_t i = 0; i < kLines; ++i) {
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
            int status = 0;
            bool ended = false;
            while (!in_place(dir / files_in_order[line], earlier)) {
                ended = ::waitpid(pid, &status, WNOHANG) == pid;
                if (ended) break;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            if (!ended) {
                ::kill(pid, signal);
                ::waitpid(pid, &status, 0);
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
            // came at, however far ahead labels were begun: the line seen
            // and all before it.
            std::size_t made = 0;
            while (made < files_in_order.size() && in_place(dir / files_in_order[made], earlier)) ++made;
            EXPECT_GT(made, line);
            for (std::size_t i = made; i < files_in_order.size(); ++i) {
                const std::filesystem::path file = dir / files_in_order[i];
                EXPECT_TRUE(!std::filesystem::exists(file) || read_file(file) == earlier[files_in_order[i]])
                    << files_in_order[i] << " made after line " << made + 1 << " was not";
            }
            if (WIFSIGNALED(status)) {
                EXPECT_EQ(WTERMSIG(status), signal);
                ++interrupted_mid_run;
                break;
            }
            // The run was over before the signal came: it ends as a whole
            // run of this list does, warned of its check characters. Not a
            // stop: said so, and tried again at a line half as far.
            EXPECT_EQ(WEXITSTATUS(status), 3);
            std::printf("not run: the run ended before the signal at line %zu; again at line %zu\n", line + 1,
                        line / 2 + 1);
            if (line == 0) break;
        }
    }
    EXPECT_EQ(interrupted_mid_run, 12);
}

}  // namespace
