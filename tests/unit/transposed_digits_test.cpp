#include "number/transposed_digits.h"

#include <gtest/gtest.h>

#include "cli/not_valid_report.h"
#include "number/ean13_number.h"

namespace {

using Texts = std::vector<std::string>;

// The swaps that make a wrong number valid, hyphens kept where they stand.
TEST(TransposedDigits, SwapsThatMakeTheNumberValid) {
    const struct {
        const char* text;
        Texts valid;
    } cases[] = {
        {"9788437604974", {"9788437604794", "9788437604947"}},
        {"978-84-376-0494-8", {}},        // an odd error: no swap of digits mends it
        {"978-84-376-0494-7", {}},        // valid already
        {"84-730555-6-8", {"84-730555-8-6"}},  // across a hyphen
        {"0-306-40615-2", {}},
        {"ISSN 0317-8417", {"ISSN 0371-8417", "ISSN 0317-8471"}},
        {"hola", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(label::transposed_valid_texts(c.text), c.valid) << c.text;
}

// The report names the swapped texts in place of a check character that
// would make another book's number.
TEST(TransposedDigits, ReportNamesThemInPlaceOfTheCheckCharacter) {
    const auto report = [](std::string_view text) {
        return driver::not_valid_report(text, label::make_ean13_number(text));
    };
    EXPECT_EQ(report("9788437604974"), "9788437604974 no es un ISBN válido (¿dos cifras cambiadas de sitio? así sí es "
                                       "válido: 9788437604794 o 9788437604947)");
    EXPECT_EQ(report("84-730555-8-0"), "84-730555-8-0 no es un ISBN válido (su carácter de control sería 6)");
}

}  // namespace
