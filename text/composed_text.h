// Texts composed at compile time from fixed pieces and the figures they
// state (a bound, a smallest size), so that a constant and the text naming
// it cannot disagree. Figures are written as the program's Spanish texts
// write them: plain digits, "-" before a negative, a decimal comma.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/number_text.h"

namespace text {

// A figure with at most `places` decimals, rounded, without trailing zeros
// or a trailing comma: {46.1} is "46,1", {39.0} is "39".
struct Decimal {
    double value;
    int places = 1;
};

class ComposedText {
public:
    static constexpr std::size_t kCapacity = 128;  // bytes; a longer text does not compile

    // The pieces in order: texts, whole numbers, Decimals. A double alone
    // is refused: its places are the text's to say.
    template <typename... Pieces>
    constexpr explicit ComposedText(const Pieces&... pieces) {
        (add(pieces), ...);
    }

    constexpr std::string_view view() const { return {bytes_.data(), size_}; }
    constexpr operator std::string_view() const { return view(); }

private:
    constexpr void add(std::string_view piece) {
        if (piece.size() > kCapacity - size_) throw "a composed text past its capacity";
        for (char c : piece) bytes_[size_++] = c;
    }
    template <std::integral Number>
    constexpr void add(Number value) {
        const auto number = static_cast<long long>(value);
        if (number < 0) add("-");
        char digits[kMostDecimalDigits]{};
        const char* end = put_decimal(digits, static_cast<std::uint64_t>(number < 0 ? -number : number));
        add(std::string_view(digits, static_cast<std::size_t>(end - digits)));
    }
    void add(double) = delete;
    constexpr void add(Decimal figure) {
        long long scale = 1;
        for (int i = 0; i < figure.places; ++i) scale *= 10;
        const double scaled = figure.value * static_cast<double>(scale);
        long long units = static_cast<long long>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
        if (units < 0) {
            add("-");
            units = -units;
        }
        add(units / scale);
        long long fraction = units % scale;
        int places = figure.places;
        for (; places > 0 && fraction % 10 == 0; --places) fraction /= 10;
        if (places == 0) return;
        char digits[kMostDecimalDigits]{};
        for (int i = places - 1; i >= 0; --i, fraction /= 10) digits[i] = static_cast<char>('0' + fraction % 10);
        add(",");
        add(std::string_view(digits, static_cast<std::size_t>(places)));
    }

    std::array<char, kCapacity> bytes_{};
    std::size_t size_ = 0;
};

}  // namespace text
