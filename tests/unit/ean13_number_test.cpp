#include "number/ean13_number.h"

#include <gtest/gtest.h>

namespace {

struct NumberCase {
    const char* isbn_text;
    const char* digit_string;
    const char* file_stem;
    int check_digit;
    const char* left_group;
    const char* right_group;
};

// Check digits worked out by hand with the EAN-13 rule (weights 1,3,1,3...).
const NumberCase kCases[] = {
    {"84-730555-8-6", "8473055586", "73055586", 1, "788473", "055581"},
    // The ISBN's own check character plays no part; "X" only shows in the name.
    {"0-306-40615-X", "030640615X", "0640615X", 7, "780306", "406157"},
    {"0-306-40615-2", "0306406152", "06406152", 7, "780306", "406157"},
    // Letters count as 0.
    {"AB-CDEFG-H-IJ", "ABCDEFGHIJ", "CDEFGHIJ", 2, "780000", "000002"},
    // Six hyphens: the missing positions count as 0; a short stem is all of it.
    {"1-2-3-4-5-6-7", "1234567", "1234567", 2, "781234", "567002"},
    // Thirteen digits that are no ISBN-13: only the first twelve EAN positions count.
    {"9778473055586", "9778473055586", "73055586", 6, "789778", "473056"},
    // Separators and control bytes in the stem cannot lead elsewhere.
    {"84/73:555\\8-6", "84/73:555\\86", "3_555_86", 3, "788407", "305553"},
    // A byte that continues no character (Windows-1252's no-break space) is
    // an odd character of its own, never part of the prefix.
    {"\xa0" "0-306-40615X", "\xa0" "030640615X", "0640615X", 2, "780030", "640612"},
};

TEST(Ean13Number, DigitsGroupsAndStemFollowTheIsbnText) {
    for (const NumberCase& c : kCases) {
        SCOPED_TRACE(c.isbn_text);
        const label::Ean13Number n = label::make_ean13_number(c.isbn_text);
        EXPECT_EQ(n.isbn_text, c.isbn_text);
        EXPECT_EQ(n.digit_string, c.digit_string);
        EXPECT_EQ(n.file_stem, c.file_stem);
        EXPECT_EQ(n.ean_digits, std::string("978") + c.digit_string);
        EXPECT_FALSE(n.valid && n.isbn_text != "84-730555-8-6" && n.isbn_text != "0-306-40615-2");
        EXPECT_EQ(n.check_digit, c.check_digit);
        EXPECT_EQ(n.digits[12], c.check_digit);
        EXPECT_EQ(n.left_group, c.left_group);
        EXPECT_EQ(n.right_group, c.right_group);
    }
}

// Every kind's symbol, check and caption: number_kinds_test.cpp.

// The stem alone, as list mode asks for it before a label is made, is the
// whole number's, for the texts read straight through and for the others.
TEST(Ean13Number, TheStemAloneIsTheNumbersStem) {
    for (const char* text : {"84-730555-8-6", "0-306-40615-X", "0-306-40615-x", "9788473055581", "979-0-2600-0043-8",
                             "0317-847X", "ISSN 0317-8471", "M-2306-7118-7", "1-2-3-4-5-6-7", "12345678901234",
                             "84/73:555\\8-6", "AB-CDEFG-H-IJ", "-", ""}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(label::file_stem_of(text), label::make_ean13_number(text).file_stem);
    }
}

TEST(Ean13Number, ControlBytesInTheStemBecomeUnderscores) {
    const label::Ean13Number n = label::make_ean13_number(std::string("84-73\0\x1f\x7f" "5-8-6", 13));
    EXPECT_EQ(n.file_stem, "73___586");
}

// A list's labels fill one number after another: whatever the last one
// held (another kind, longer texts, an add-on a sheet gave it), each comes
// out as a new number would.
TEST(Ean13Number, ANumberFilledAgainIsTheNumberOfItsNewText) {
    const char* texts[] = {"ISSN 0317-8471", "978-84-7305-558-1", "M-2306-7118-7", "9788473055581",
                           "AB-CDEFG-H-IJ",  "0317847x",          "84-73O555-8-6", "979-0-2600-0043-8",
                           "8473055586",     "1-2-3-4-5-6-7",     "84-730555-8-6"};
    label::Ean13Number reused;
    reused.add_on = "12345";
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        label::set_ean13_number(reused, text);
        const label::Ean13Number fresh = label::make_ean13_number(text);
        EXPECT_EQ(reused.isbn_text, fresh.isbn_text);
        EXPECT_EQ(reused.digit_string, fresh.digit_string);
        EXPECT_EQ(reused.file_stem, fresh.file_stem);
        EXPECT_EQ(reused.ean_digits, fresh.ean_digits);
        EXPECT_EQ(reused.digits, fresh.digits);
        EXPECT_EQ(reused.check_digit, fresh.check_digit);
        EXPECT_EQ(reused.left_group, fresh.left_group);
        EXPECT_EQ(reused.right_group, fresh.right_group);
        EXPECT_EQ(reused.valid, fresh.valid);
        EXPECT_EQ(reused.expected_check, fresh.expected_check);
        EXPECT_EQ(reused.kind, fresh.kind);
        EXPECT_EQ(reused.caption_text, fresh.caption_text);
        EXPECT_EQ(reused.add_on, "");
    }
    // Filled again from its own text, which its strings are written over.
    const label::Ean13Number last = reused;
    label::set_ean13_number(reused, reused.isbn_text);
    EXPECT_EQ(reused.isbn_text, last.isbn_text);
    EXPECT_EQ(reused.caption_text, last.caption_text);
    EXPECT_EQ(reused.file_stem, last.file_stem);
}

}  // namespace
