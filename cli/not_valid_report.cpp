/*
 * Words the refusal of a number as a list of pieces, which not_valid_report joins into one text.
 * Both forms come from not_valid_pieces, so a change of wording there reaches each of them.
 */
#include "cli/not_valid_report.h"

#include "cli/console_texts.h"
#include "number/transposed_digits.h"

namespace driver {

std::vector<std::string> not_valid_pieces(std::string_view shown, const label::Ean13Number& number) {
    std::vector<std::string> pieces{std::string(shown),
                                    std::string(kNotValidStart).append(number.kind->word).append(kNotValidEnd)};
    // A kind without a check character has nothing to suggest, so the report ends after its first
    // two pieces.
    if (number.expected_check == '\0') return pieces;
    // A check character typed right after two digits swapped: its would-be
    // check character would make another book's number.
    if (const std::vector<std::string> swapped = label::transposed_valid_texts(number.isbn_text); !swapped.empty()) {
        // Up to kMostTransposedNamed candidates are named one by one; beyond that a general phrase
        // takes their place.
        if (swapped.size() <= kMostTransposedNamed) {
            pieces.emplace_back(kTransposedStart);
            for (std::size_t i = 0; i < swapped.size(); ++i) {
                // With three candidates, the second follows kTransposedOr and the third
                // kTransposedLastOr; a single one has no joining word.
                if (i > 0) pieces.emplace_back(i + 1 == swapped.size() ? kTransposedLastOr : kTransposedOr);
                pieces.emplace_back(swapped[i]);
            }
            pieces.emplace_back(kTransposedEnd);
        } else {
            pieces.emplace_back(kTransposedSome);
        }
        return pieces;
    }
    {
        pieces.emplace_back(kShouldBe);
        pieces.emplace_back(1, number.expected_check);
        pieces.emplace_back(kShouldBeEnd);
    }
    return pieces;
}

std::string not_valid_report(std::string_view shown, const label::Ean13Number& number) {
    std::string report;
    for (const std::string& piece : not_valid_pieces(shown, number)) report += piece;
    return report;
}

std::string bad_add_on(std::string_view digits) {
    return std::string(kBadAddOnStart) + std::string(digits) + std::string(kBadAddOnEnd);
}

}  // namespace driver
