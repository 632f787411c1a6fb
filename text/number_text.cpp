#include "text/number_text.h"

#include <bit>
#include <cstring>

namespace text {
namespace {

// GCC's and Clang's 128-bit whole numbers (the extension keeps -Wpedantic quiet).
__extension__ typedef unsigned __int128 Wide;

constexpr std::uint64_t kPowersOfTen[] = {1, 10, 100, 1'000, 10'000, 100'000, 1'000'000};
// The room std::to_chars was once given here: a text longer fails whole,
// and nothing is written (a magnitude past 1e56 at six places).
constexpr std::size_t kMostShown = 64;

// The decimal digits of the whole number m x 2^shift (shift from 0 to 971,
// as a finite double's), ending just before `end`; returns where they start.
char* put_big_whole_before(char* end, std::uint64_t m, int shift) {
    // Little-endian limbs of 32 bits: 53 + 971 bits at most.
    std::uint32_t limbs[33] = {};
    const int at = shift / 32, bits = shift % 32;
    const Wide placed = static_cast<Wide>(m) << bits;
    limbs[at] = static_cast<std::uint32_t>(placed);
    limbs[at + 1] = static_cast<std::uint32_t>(placed >> 32);
    limbs[at + 2] = static_cast<std::uint32_t>(placed >> 64);
    int count = at + 3;
    while (count > 0 && limbs[count - 1] == 0) --count;
    // Nine digits a division by 10^9, from the lowest.
    while (count > 0) {
        std::uint64_t rest = 0;
        for (int i = count - 1; i >= 0; --i) {
            const std::uint64_t part = (rest << 32) | limbs[i];
            limbs[i] = static_cast<std::uint32_t>(part / 1'000'000'000);
            rest = part % 1'000'000'000;
        }
        while (count > 0 && limbs[count - 1] == 0) --count;
        for (int digit = 0; digit < 9 && (count > 0 || rest != 0); ++digit) {
            *--end = static_cast<char>('0' + rest % 10);
            rest /= 10;
        }
    }
    return end;
}

// The exact binary value of `value` to `places` decimals (put_dimension).
char* put_dimension_now(char* out, double value, int places) {
    // The exact binary value rounded to `places` decimals, halves to even,
    // as printf's "%.*f" and std::to_chars round it: in whole numbers of
    // 128 bits (a finite double is m x 2^e, and m x 10^6 fits in 73), with
    // no locale and none of to_chars's tables for the shortest form.
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((1ULL << 52) - 1);
    char shown[kMostShown + 400];
    char* const end = shown + sizeof shown;
    char* start;
    if (biased == 0x7FF) {
        static constexpr char kInfinity[] = "inf", kNan[] = "nan";
        const char* word = fraction == 0 ? kInfinity : kNan;
        char* at = out;
        if (negative) *at++ = '-';
        std::memcpy(at, word, 3);
        return at + 3;
    }
    const std::uint64_t m = biased == 0 ? fraction : fraction | (1ULL << 52);
    const int exponent = (biased == 0 ? 1 : biased) - 1075;  // value = m x 2^exponent
    if (exponent >= 0) {
        // A whole number: its digits, and zeros for the places.
        start = put_big_whole_before(end, m, exponent);
        if (start == end) *--start = '0';
    } else {
        const Wide scaled = static_cast<Wide>(m) * kPowersOfTen[places];
        const int shift = -exponent;
        Wide whole = 0;
        if (shift < 128) {
            whole = scaled >> shift;
            const Wide rest = scaled - (whole << shift);
            const Wide half = static_cast<Wide>(1) << (shift - 1);
            if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;
        }  // else below half of the last place: 0
        // The whole part is below 2^53 (so is the value) and the decimals
        // below 10^6: 64 bits each, one 128-bit division only where the
        // rounded figure passes 64 bits.
        const std::uint64_t power = kPowersOfTen[places];
        const bool narrow = (whole >> 64) == 0;
        const std::uint64_t integral = narrow ? static_cast<std::uint64_t>(whole) / power : static_cast<std::uint64_t>(whole / power);
        const std::uint64_t decimals = narrow ? static_cast<std::uint64_t>(whole) % power : static_cast<std::uint64_t>(whole % power);
        start = end;
        if (places > 0) {
            start -= places;
            std::memset(start, '0', static_cast<std::size_t>(places));
            put_digits_before(end, decimals);
            *--start = '.';
        }
        char* const digits = put_digits_before(start, integral);
        start = digits == start ? start - 1 : digits;
        if (integral == 0) *start = '0';
    }
    std::size_t length = static_cast<std::size_t>(end - start);
    const bool point = exponent < 0 && places > 0;
    const std::size_t full = length + (negative ? 1 : 0) + (exponent >= 0 && places > 0 ? 1 + static_cast<std::size_t>(places) : 0);
    if (full > kMostShown) return out;
    if (point) {
        while (start[length - 1] == '0') --length;
        if (start[length - 1] == '.') --length;
    }
    char* at = out;
    if (negative) *at++ = '-';
    std::memcpy(at, start, length);
    return at + length;
}

// A figure as this thread last wrote it: its value's bits, its places and
// its text.
struct ShownFigure {
    std::uint64_t bits = 0;
    int places = -1;  // none yet
    unsigned char length = 0;
    char text[19] = {};
};
// The figures a sheet writes again and again (its cells' places, its texts'
// sizes and baselines, page after page) by their bits and places, one each
// where their hashes meet: a figure found here is the text worked out for
// it before, so the bytes are the same.
constexpr int kShownFigureBits = 8;
thread_local ShownFigure shown_figures[1 << kShownFigureBits];

}  // namespace

char* put_dimension(char* out, double value, int places) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    ShownFigure& shown = shown_figures[((bits ^ (bits >> 31)) + static_cast<std::uint64_t>(places)) *
                                      0x9E3779B97F4A7C15ULL >> (64 - kShownFigureBits)];
    if (shown.places == places && shown.bits == bits) {
        std::memcpy(out, shown.text, shown.length);
        return out + shown.length;
    }
    char* const end = put_dimension_now(out, value, places);
    const auto length = static_cast<std::size_t>(end - out);
    if (length <= sizeof shown.text) {
        shown.bits = bits;
        shown.places = places;
        shown.length = static_cast<unsigned char>(length);
        std::memcpy(shown.text, out, length);
    }
    return end;
}

}  // namespace text
