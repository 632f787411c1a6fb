// The caption's font size: kept at 10 points up to 13 characters (ISBN
// kinds) or where it fits as wide (others), else the largest tenth from 9.9
// down whose caption ends no further right than a 13-character ISBN-10's,
// at least 1 point. The sizes are those of a walk down a tenth at a time.
#include <gtest/gtest.h>

#include <string_view>

#include "number/number_kinds.h"
#include "symbol/caption_fit.h"

namespace {

const label::NumberKind& kind_named(std::string_view name) {
    for (const label::NumberKind& kind : label::kNumberKinds)
        if (kind.name == name) return kind;
    return label::kCatchAllKind;
}

TEST(CaptionFit, SizesOfATableOfCaptions) {
    struct Case {
        const char* kind;
        const char* text;
        int tenths;
    };
    const Case cases[] = {
        {"ISBN-13", "84-730555-8-6", 0},
        {"ISBN-13", "978-84-376-0494-7", 80},
        {"ISBN-13", "979-10-90636-07-1", 80},
        {"ISBN-13", "1111111111111", 0},
        {"ISBN-13", "11111111111111", 88},
        {"ISBN-13", "..............", 99},
        {"ISBN-13", "WWWWWWWWWWWWWWWWWWWW", 41},
        {"ISBN-13", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", 10},
        // Thirteen characters of two bytes each: still thirteen.
        {"ISBN-13", "\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1", 0},
        {"ISBN-13", "\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1" "1", 56},
        {"ISSN", "0317-8471", 0},
        {"ISSN", "1111111111111", 93},
        {"ISSN", "..............", 0},
        {"ISSN", "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", 73},
        {"ISSN", "9790-2600-4401-3", 83},
    };
    for (const Case& c : cases)
        EXPECT_EQ(label::caption_font_tenths(kind_named(c.kind), c.text), c.tenths) << c.kind << " " << c.text;
}

}  // namespace
