#include "host/memory_reserve.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <thread>

namespace host {
namespace {

constexpr std::size_t kReserveBytes = 64 * 1024;

// Process-wide because a new-handler takes no argument. The reserve goes to
// whichever thread fails first; the rest is main's, set before any other
// thread starts.
std::atomic<char*> g_reserve = nullptr;
bool g_set_aside = false;
std::thread::id g_main_thread;
std::array<char, 128> g_last_words{};
std::size_t g_last_words_size = 0;
void (*g_write_last_words)(std::string_view) = nullptr;
void (*g_console_flush)(void*) = nullptr;
void* g_console = nullptr;

void give_back_reserve() {
    if (char* reserve = g_reserve.exchange(nullptr)) {
        std::free(reserve);
        throw std::bad_alloc();
    }
    if (std::this_thread::get_id() != g_main_thread) throw std::bad_alloc();
    // Nothing left to throw with: an exception needs memory too.
    if (g_console_flush != nullptr) g_console_flush(g_console);
    g_write_last_words({g_last_words.data(), g_last_words_size});
    std::_Exit(1);
}

// malloc, not a nothrow new: that one throws inside and would need memory
// for the exception.
char* new_reserve() { return static_cast<char*>(std::malloc(kReserveBytes)); }

}  // namespace

void set_aside_memory_for_errors(std::string_view last_words, void (*write)(std::string_view text)) {
    g_last_words_size = last_words.copy(g_last_words.data(), g_last_words.size());
    g_write_last_words = write;
    g_main_thread = std::this_thread::get_id();
    g_reserve = new_reserve();
    g_set_aside = true;
    std::set_new_handler(give_back_reserve);
}

bool restore_memory_for_errors() {
    if (!g_set_aside || g_reserve.load() != nullptr) return true;
    char* reserve = new_reserve();
    if (reserve == nullptr) return false;
    g_reserve.store(reserve);  // other threads only ever take it
    return true;
}

void flush_console_before_last_words(void (*flush)(void* context), void* context) {
    g_console_flush = flush;
    g_console = context;
}

}  // namespace host
