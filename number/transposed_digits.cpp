/*
 * Swaps each digit with the next digit after it, looking past hyphens, and keeps the texts that
 * make_ean13_number reads as valid and of the first text's kind.
 */
#include "number/transposed_digits.h"

#include "number/ean13_number.h"

namespace label {

std::vector<std::string> transposed_valid_texts(std::string_view text) {
    std::vector<std::string> found;
    const Ean13Number number = make_ean13_number(text);
    if (number.valid || number.expected_check == '\0') return found;
    const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!is_digit(text[i])) continue;
        std::size_t next = i + 1;
        while (next < text.size() && text[next] == '-') ++next;
        // Swapping equal digits would give the same invalid text again.
        if (next >= text.size() || !is_digit(text[next]) || text[next] == text[i]) continue;
        std::string swapped(text);
        std::swap(swapped[i], swapped[next]);
        const Ean13Number candidate = make_ean13_number(swapped);
        // Kinds are rows of one constant table, so equal addresses mean the same kind.
        if (candidate.valid && candidate.kind == number.kind) found.push_back(std::move(swapped));
    }
    return found;
}

}  // namespace label
