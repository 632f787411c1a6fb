#include "text/number_text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace text {
namespace {

constexpr std::uint64_t kPowersOfTen[] = {1, 10, 100, 1'000, 10'000, 100'000, 1'000'000};

__extension__ typedef unsigned __int128 Wide;  // GCC's and Clang's, MinGW's too

// The magnitude of `value` rounded to `places` decimals, as a count of
// their units, worked out exactly in whole numbers: the double is its
// 53-bit significand times a power of two, so the scaled value is that
// significand times 10^places (under 2^73) shifted right, and the bits
// shifted out settle the rounding, a tie going to the even count as
// printf's does. For magnitudes from 2^-75 to 1e9 (the count under 2^50);
// false for any other (zero, the smallest, the largest, not finite).
bool rounded_units(double value, int places, std::uint64_t& units) {
    if (places < 0 || places > 6) return false;
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int exponent = static_cast<int>((bits >> 52) & 0x7ff);
    if (exponent < 1075 - 127 || !(std::fabs(value) < 1e9)) return false;
    const int shift = 1075 - exponent;  // at least 1: a magnitude under 2^52 has bits after the point
    const std::uint64_t significand = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const Wide scaled = Wide{significand} * kPowersOfTen[places];
    const Wide whole = scaled >> shift, rest = scaled - (whole << shift), half = Wide{1} << (shift - 1);
    units = static_cast<std::uint64_t>(whole);
    if (rest > half || (rest == half && units % 2 != 0)) ++units;
    return true;
}

}  // namespace

char* put_dimension(char* out, double value, int places) {
    // Sheets with text lines place every line by its figures (a page of
    // 21 labels has some 250): they go the exact way above, in whole
    // numbers, the same text as to_chars's in a fraction of its time.
    std::uint64_t units = 0;
    if (rounded_units(value, places, units)) {
        if (std::signbit(value)) *out++ = '-';
        const std::uint64_t scale = kPowersOfTen[places];
        out = put_decimal(out, units / scale);
        std::uint64_t fraction = units % scale;
        if (fraction == 0) return out;
        int digits = places;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        *out++ = '.';
        for (int i = digits - 1; i >= 0; --i, fraction /= 10) out[i] = static_cast<char>('0' + fraction % 10);
        return out + digits;
    }
    // to_chars rounds the exact binary value as printf's "%.*f" does, with
    // no locale and at a fraction of its cost (a cover's thousand figures).
    char shown[64];
    const auto [last, error] = std::to_chars(shown, shown + sizeof shown, value, std::chars_format::fixed, places);
    int end = error == std::errc{} ? static_cast<int>(last - shown) : 0;
    if (std::memchr(shown, '.', static_cast<std::size_t>(end)) != nullptr) {
        while (shown[end - 1] == '0') --end;
        if (shown[end - 1] == '.') --end;
    }
    std::memcpy(out, shown, static_cast<std::size_t>(end));
    return out + end;
}

}  // namespace text
