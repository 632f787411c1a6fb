#include "label/ean13_number.h"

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
    // Thirteen digits: only the first twelve EAN positions count.
    {"9788473055586", "9788473055586", "73055586", 3, "789788", "473053"},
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
        EXPECT_EQ(n.check_digit, c.check_digit);
        EXPECT_EQ(n.digits[12], c.check_digit);
        EXPECT_EQ(n.left_group, c.left_group);
        EXPECT_EQ(n.right_group, c.right_group);
    }
}

TEST(Ean13Number, ControlBytesInTheStemBecomeUnderscores) {
    const label::Ean13Number n = label::make_ean13_number(std::string("84-73\0\x1f\x7f" "5-8-6", 13));
    EXPECT_EQ(n.file_stem, "73___586");
}

}  // namespace
