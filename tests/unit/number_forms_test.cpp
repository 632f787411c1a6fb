// The captions a book prints for ISBNs: hyphens from the ISBN agency's
// ranges, worked out by hand from data/isbn-ranges.txt (every kind's
// caption: number_kinds_test.cpp).
#include <gtest/gtest.h>

#include "number/ean13_number.h"
#include "number/isbn_ranges.h"

namespace {

TEST(NumberForms, PlainIsbnsTakeTheHyphensOfTheirRanges) {
    struct Case {
        const char* typed;
        const char* caption;
    };
    const Case cases[] = {
        {"9780306406157", "978-0-306-40615-7"},     // registrant of 3 digits
        {"9780198526636", "978-0-19-852663-6"},     // 2
        {"9780700012343", "978-0-7000-1234-3"},     // 4
        {"9780850001235", "978-0-85000-123-5"},     // 5
        {"9780900370120", "978-0-900370-12-0"},     // 6, at a range's last value
        {"9780900371554", "978-0-9003715-5-4"},     // 7, a range of ten registrants
        {"9781005123451", "978-1-005-12345-1"},
        {"9781068012341", "978-1-0680123-4-1"},
        {"9788420471839", "978-84-204-7183-9"},
        {"9788411001236", "978-84-1100-123-6"},
        {"9788412345674", "978-84-123456-7-4"},
        {"9788400123451", "978-84-00-12345-1"},
        {"9789995301231", "978-99953-0-123-1"},     // a group of five digits, a registrant of 1
        {"9789995394127", "978-99953-94-12-7"},
        {"9791090636071", "979-10-90636-07-1"},
        {"9791360012345", "979-13-600-1234-5"},
        {"9791387500122", "979-13-87500-12-2"},
        {"9798200123452", "979-8-200-12345-2"},
        {"9798985000016", "979-8-9850000-1-6"},
        {"0306406152", "0-306-40615-2"},            // ISBN-10s: the same ranges under 978
        {"8420471836", "84-204-7183-6"},
        {"080442957X", "0-8044-2957-X"},
        // Unknown to the table: as given, and nothing warns.
        {"9781060123458", "9781060123458"},         // no range holds 060
        {"9786110000000", "9786110000000"},         // a group with no ranges yet
        {"9799123456788", "9799123456788"},         // no such group
        // Hyphens given are the user's, wrong places and all.
        {"978-8-420-47183-9", "978-8-420-47183-9"},
        {"84-730555-8-6", "84-730555-8-6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const label::Ean13Number n = label::make_ean13_number(c.typed);
        EXPECT_EQ(n.kind->word, "ISBN");
        EXPECT_EQ(n.caption_text, c.caption);
        EXPECT_EQ(n.isbn_text, c.typed);  // the warning and the file stem still read it as typed
    }
    EXPECT_EQ(label::make_ean13_number("9788420471839").file_stem, "20471839");
    // A text that is no number at all is never hyphenated.
    EXPECT_EQ(label::hyphenated_isbn13("97884204718X9"), std::nullopt);
    EXPECT_EQ(label::hyphenated_isbn10("84204718"), std::nullopt);
}

}  // namespace
