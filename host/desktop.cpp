#include "host/desktop.h"

#include <cstdlib>
#include <string_view>

namespace host {

std::string Desktop::random_text(std::size_t count) {
    constexpr std::string_view kCharacters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // 62 * 4 = 248: bytes from 248 up are drawn again, so no character comes more often.
    constexpr unsigned kTaken = 248;
    std::string text;
    while (text.size() < count) {
        unsigned char byte = 0;
        random_bytes(&byte, 1);
        if (byte < kTaken) text += kCharacters[byte % kCharacters.size()];
    }
    return text;
}

void Desktop::end_at_once(int signal) { std::_Exit(128 + signal); }

}  // namespace host
