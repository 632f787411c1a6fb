#include "cli/not_valid_report.h"

#include "cli/console_texts.h"

namespace driver {

std::vector<std::string> not_valid_pieces(std::string_view shown, const label::Ean13Number& number) {
    std::vector<std::string> pieces{std::string(shown),
                                    std::string(kNotValidStart).append(number.kind->word).append(kNotValidEnd)};
    if (number.expected_check != '\0') {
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
