#include "host/memory_reserve.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "host/host.h"

namespace host {
namespace {

constexpr std::size_t kReserveBytes = 64 * 1024;

// Process-wide because a new-handler takes no argument.
char* g_reserve = nullptr;
std::array<char, 128> g_last_words{};
std::size_t g_last_words_size = 0;

void give_back_reserve() {
    if (g_reserve == nullptr) {
        // Nothing left to throw with: an exception needs memory too.
        write_last_words({g_last_words.data(), g_last_words_size});
        std::_Exit(1);
    }
    std::free(g_reserve);
    g_reserve = nullptr;
    throw std::bad_alloc();
}

}  // namespace

void set_aside_memory_for_errors(std::string_view last_words) {
    g_last_words_size = last_words.copy(g_last_words.data(), g_last_words.size());
    // malloc, not a nothrow new: that one throws inside and would need memory
    // for the exception.
    g_reserve = static_cast<char*>(std::malloc(kReserveBytes));
    std::set_new_handler(give_back_reserve);
}

}  // namespace host
