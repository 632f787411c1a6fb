#include "text/windows_1252.h"

#include "text/characters.h"

namespace text {
namespace {

// Windows-1252 (Microsoft's code page 1252, as the WHATWG Encoding Standard
// maps it): the characters of bytes 0x80 to 0x9F; 0 where the byte is
// undefined. Every other byte is the Latin-1 character of its value.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

bool is_utf8(std::string_view bytes, bool cut_end) {
    for (std::size_t at = 0; at < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        if (lead < 0x80) {
            ++at;
            continue;
        }
        const std::size_t more = announced_continuations(lead);
        if (more == 0 || lead == 0xC0 || lead == 0xC1) return false;
        char32_t c = lead & (0x3F >> more);
        for (std::size_t i = 1; i <= more; ++i) {
            if (at + i == bytes.size()) return cut_end;
            const auto next = static_cast<unsigned char>(bytes[at + i]);
            if (!continues_character(next)) return false;
            c = (c << 6) | (next & 0x3F);
        }
        const char32_t least = more == 1 ? 0x80 : more == 2 ? 0x800 : 0x10000;
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        at += more + 1;
    }
    return true;
}

std::string windows_1252_as_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        const char32_t c = b >= 0x80 && b <= 0x9F && kHighControls[b - 0x80] != 0 ? kHighControls[b - 0x80] : b;
        char buffer[4];
        out.append(buffer, put_utf8(buffer, c));
    }
    return out;
}

}  // namespace text
