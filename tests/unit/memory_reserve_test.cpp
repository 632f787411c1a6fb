// The memory reserve once it is spent: an allocation that fails on the main
// thread ends the process with status 1, the console's pending lines written
// before the last words; on any other thread it throws, for the run's thread
// to report in its turn.
#include "host/memory_reserve.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <new>
#include <string_view>
#include <thread>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LABELGEN_UNDER_SANITIZER 1
#endif

namespace {

void write_to_error(std::string_view text) {
    if (::write(STDERR_FILENO, text.data(), text.size()) < 0) return;
}

void write_pending(void* pending) { write_to_error(static_cast<const char*>(pending)); }

char* volatile g_kept = nullptr;  // an allocation the compiler may not leave out

bool allocation_fails() {
    try {
        g_kept = new char[64 << 20];
        delete[] g_kept;
        return false;
    } catch (const std::bad_alloc&) {
        return true;
    }
}

// Every allocation that needs more room fails from here on.
void take_away_memory() {
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = 1;
    setrlimit(RLIMIT_AS, &limit);
}

TEST(MemoryReserveDeathTest, TheLastWordsComeAfterTheConsolesPendingLines) {
#ifdef LABELGEN_UNDER_SANITIZER
    GTEST_SKIP() << "the sanitizers' allocators take no address-space limit";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static char pending[] = "Generando 73050286.pdf\n";
            host::set_aside_memory_for_errors("\nError 7  at pgm-ctr: 110 \n", write_to_error);
            host::flush_console_before_last_words(write_pending, pending);
            std::atomic<int> step = 0;
            bool threw_elsewhere = false;
            std::thread other([&] {
                while (step.load() == 0) std::this_thread::yield();
                threw_elsewhere = allocation_fails();
                step = 2;
            });
            take_away_memory();
            if (!allocation_fails()) write_to_error("no failure\n");  // the reserve given back, thrown
            step = 1;
            while (step.load() != 2) std::this_thread::yield();
            other.join();
            write_to_error(threw_elsewhere ? "thrown elsewhere\n" : "not thrown elsewhere\n");
            static_cast<void>(allocation_fails());  // no reserve left on the main thread: the last words
            write_to_error("still running\n");
        },
        testing::ExitedWithCode(1), "^thrown elsewhere\nGenerando 73050286.pdf\n\nError 7  at pgm-ctr: 110 \n$");
}

}  // namespace
