// The table of number kinds: every kind's accepted shapes, the digits of its
// symbol, its check rule and its caption. Check characters worked out by
// hand (ISBN-10 weights 10..2 and ISSN 8..2 modulo 11, EAN-13 weights 1, 3
// modulo 10, an old ISMN's M counting 3), captions from data/isbn-ranges.txt.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "number/ean13_number.h"
#include "number/number_kinds.h"

namespace {

struct KindCase {
    const char* text;
    const char* kind;     // its row's name
    const char* ean;      // the thirteen digits of the symbol
    const char* file_stem;
    bool valid;
    char expected_check;  // '\0': the kind has none
    const char* caption;  // after the kind's word
};

const KindCase kKindCases[] = {
    {"84-730555-8-6", "ISBN-10", "9788473055581", "73055586", true, '6', "84-730555-8-6"},
    {"8473055586", "ISBN-10", "9788473055581", "73055586", true, '6', "84-7305-558-6"},
    {"0-8044-2957-X", "ISBN-10", "9780804429573", "0442957X", true, 'X', "0-8044-2957-X"},
    // A check character typed "x" is printed "X", in the file name too: one file whichever was typed.
    {"080442957x", "ISBN-10", "9780804429573", "0442957X", true, 'X', "0-8044-2957-X"},
    {"0-8044-2957-x", "ISBN-10", "9780804429573", "0442957X", true, 'X', "0-8044-2957-X"},
    {"123456789x", "ISBN-10", "9781234567897", "3456789X", true, 'X', "1-234-56789-X"},
    {"293411368x", "ISBN-10", "9782934113681", "3411368X", true, 'X', "2-934113-68-X"},
    {"84-730555-8-0", "ISBN-10", "9788473055581", "73055580", false, '6', "84-730555-8-0"},  // mistyped
    {"0-306-40615-X", "ISBN-10", "9780306406157", "0640615X", false, '2', "0-306-40615-X"},
    {"9788473055581", "ISBN-13", "9788473055581", "73055581", true, '1', "978-84-7305-558-1"},
    {"978-84-7305-558-1", "ISBN-13", "9788473055581", "73055581", true, '1', "978-84-7305-558-1"},
    {"979-10-90636-07-1", "ISBN-13", "9791090636071", "90636071", true, '1', "979-10-90636-07-1"},
    {"979-8-12345-678-1", "ISBN-13", "9798123456781", "23456781", true, '1', "979-8-12345-678-1"},
    {"9791090636071", "ISBN-13", "9791090636071", "90636071", true, '1', "979-10-90636-07-1"},
    {"9788473055586", "ISBN-13", "9788473055581", "73055586", false, '1', "978-84-7305-558-6"},
    {"978-84-7305-558-6", "ISBN-13", "9788473055581", "73055586", false, '1', "978-84-7305-558-6"},
    // ISO 10957's own example, plain and hyphenated: hyphens only as given.
    {"979-0-2600-0043-8", "ISMN", "9790260000438", "60000438", true, '8', "979-0-2600-0043-8"},
    {"9790260000438", "ISMN", "9790260000438", "60000438", true, '8', "9790260000438"},
    {"979-0-2600-0043-0", "ISMN", "9790260000438", "60000430", false, '8', "979-0-2600-0043-0"},
    {"M-2306-7118-7", "old ISMN", "9790230671187", "30671187", true, '7', "979-0-2306-7118-7"},
    {"M230671187", "old ISMN", "9790230671187", "30671187", true, '7', "979-0-230671187"},
    {"M-2306-7118-8", "old ISMN", "9790230671187", "30671188", false, '7', "979-0-2306-7118-8"},
    // ISO 3297's example: 977, seven digits, variant 00, the EAN check digit.
    {"ISSN 0317-8471", "ISSN", "9770317847001", "03178471", true, '1', "0317-8471"},
    {"0317-8471", "ISSN", "9770317847001", "03178471", true, '1', "0317-8471"},
    {"03178471", "ISSN", "9770317847001", "03178471", true, '1', "0317-8471"},
    {"1050124x", "ISSN", "9771050124008", "1050124X", true, 'X', "1050-124X"},
    {"0317847X", "ISSN", "9770317847001", "0317847X", false, '1', "0317-847X"},
    // Any other text: never valid, its caption as given.
    {"9778473055586", "13 characters", "9789778473056", "73055586", false, '\0', "9778473055586"},  // no ISBN-13 prefix
    {"AB-CDEFG-H-IJ", "13 characters", "9780000000002", "CDEFGHIJ", false, '\0', "AB-CDEFG-H-IJ"},  // letters count 0
    {"84-73O555-8-6", "13 characters", "9788473055581", "73O55586", false, '\0', "84-73O555-8-6"},  // a letter O
    {"847-305558-6-", "13 characters", "9788473055581", "73055586", false, '\0', "847-305558-6-"},  // a hyphen last
    {"123456789y", "13 characters", "9781234567897", "3456789y", false, '\0', "123456789y"},
};

TEST(NumberKinds, EveryKindFormsItsSymbolChecksItsNumberAndCaptionsIt) {
    std::set<std::string> kinds_seen;
    for (const KindCase& c : kKindCases) {
        SCOPED_TRACE(c.text);
        const label::Ean13Number n = label::make_ean13_number(c.text);
        kinds_seen.insert(std::string(n.kind->name));
        EXPECT_EQ(n.kind->name, c.kind);
        std::string ean;
        for (int d : n.digits) ean += static_cast<char>('0' + d);
        EXPECT_EQ(ean, c.ean);
        EXPECT_EQ(n.left_group + n.right_group, std::string(c.ean).substr(1));
        EXPECT_EQ(n.file_stem, c.file_stem);
        EXPECT_EQ(n.valid, c.valid);
        EXPECT_EQ(n.expected_check, c.expected_check);
        EXPECT_EQ(n.caption_text, c.caption);
        EXPECT_EQ(n.isbn_text, c.text);  // the warning reads it as typed
    }
    // Every row of the table is reached, and by its own name.
    EXPECT_EQ(kinds_seen.size(), std::size(label::kNumberKinds));
    for (const label::NumberKind& kind : label::kNumberKinds) EXPECT_TRUE(kinds_seen.contains(std::string(kind.name)));
}

TEST(NumberKinds, TheWordBeforeTheCaptionIsTheKinds) {
    EXPECT_EQ(label::make_ean13_number("8473055586").kind->word, "ISBN");
    EXPECT_EQ(label::make_ean13_number("9788473055581").kind->word, "ISBN");
    EXPECT_EQ(label::make_ean13_number("AB-CDEFG-H-IJ").kind->word, "ISBN");
    EXPECT_EQ(label::make_ean13_number("979-0-2600-0043-8").kind->word, "ISMN");
    EXPECT_EQ(label::make_ean13_number("M230671187").kind->word, "ISMN");
    EXPECT_EQ(label::make_ean13_number("ISSN 0317-8471").kind->word, "ISSN");
    EXPECT_EQ(label::Ean13Number{}.kind, &label::kCatchAllKind);
}

// Which texts a mode takes: the kinds' shapes in every mode, any other of
// 13 characters as the mode counts them (a list's lines in bytes, a typed
// answer in characters), and none more on a cover.
TEST(NumberKinds, AModeTakesTheKindsShapesAndThirteenCharactersAsItCountsThem) {
    using label::ThirteenCount;
    const struct {
        const char* text;
        bool bytes, characters, cover;
    } cases[] = {
        {"84-730555-8-6", true, true, true},
        {"8473055586", true, true, true},
        {"080442957x", true, true, true},
        {"9788473055581", true, true, true},
        {"979-10-90636-07-1", true, true, true},
        {"979-0-2600-0043-8", true, true, true},
        {"M-2306-7118-7", true, true, true},
        {"ISSN 0317-8471", true, true, true},
        {"1050124x", true, true, true},
        {"AB-CDEFG-H-IJ", true, true, false},          // 13 characters of no kind
        {"9778473055586", true, true, false},
        {"84-730555-8-\xc3\xa9", false, true, false},  // 14 bytes, 13 characters
        {"84-730555-8", false, false, false},
        {"84-730555-8-6 ", false, false, false},
        {"847305558", false, false, false},
        {"978-0-2600-0043-8-", false, false, false},
        {"m-2306-7118-7", true, true, false},
        {"ISSN 0317-84711", false, false, false},
        {"", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(label::is_accepted_number_text(c.text, ThirteenCount::kBytes), c.bytes);
        EXPECT_EQ(label::is_accepted_number_text(c.text, ThirteenCount::kCharacters), c.characters);
        EXPECT_EQ(label::is_accepted_number_text(c.text, ThirteenCount::kNone), c.cover);
    }
}

}  // namespace
