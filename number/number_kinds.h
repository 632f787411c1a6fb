// The kinds of number a label carries, one row each: the word a book prints
// before it, the shapes of text taken as it, how the thirteen digits of its
// EAN-13 symbol are formed, its own check rule and the form of its caption.
// A text is of the first kind whose shapes it has; a text of none is the
// 13-character catch-all, the original program's ISBN-10 with hyphens read
// whatever its characters. Constant data: any thread may read it.
#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "number/isbn_ranges.h"
#include "number/isbn_text.h"

namespace label {

// A number's own check character: none, the EAN-13 check digit
// (ean13_check_digit()) or the modulo-11 one over the weights, from the
// left, of the digits before it (modulo11_check_character()).
enum class CheckMethod { kNone, kEan13, kModulo11 };
struct CheckRule {
    CheckMethod method = CheckMethod::kNone;
    std::span<const int> weights = {};  // kModulo11 only
};

// Where a check character typed "x" is printed "X", as books print it, in
// the caption and in the file name: one number, one file, however its "x"
// was typed (on a file system that tells case apart, too).
enum class CapitalX { kNowhere, kCaptionAndFileName };

struct CaptionForm {
    std::string_view lead = {};  // before the number as given: an old ISMN shows in the new form
    // A number given without hyphens takes those of the ISBN ranges, where
    // they are known; one given with them keeps the user's.
    // (put_hyphenated_isbn13's form: writes them, null where not known)
    char* (*range_hyphens)(char* out, std::string_view digits) = nullptr;
    // Not 0: the number's characters with one hyphen after as many, however
    // it was given (an ISSN's "0317-8471").
    std::size_t hyphen_after = 0;
    // An ISBN caption of up to 13 characters keeps the template's 10 points
    // whatever its glyphs, as the original program's captions did; any
    // other keeps them where it fits as wide.
    bool kept_size_to_13 = false;
};

struct NumberKind {
    std::string_view name = {};  // "ISBN-13", ...: for people and tests
    std::string_view word = {};  // before the caption and in the reports: "ISBN", "ISMN", "ISSN"
    // Whether a text has one of this kind's shapes; nullptr for the
    // catch-all, whose one shape is 13 characters as the mode counts them.
    bool (*has_shape)(std::string_view text) = nullptr;
    // The number's characters: the text without `lead` where it starts it
    // (and a hyphen right after it), of its first `read_characters` only
    // where that is not 0, without hyphens.
    std::string_view lead = {};
    std::size_t read_characters = 0;
    // The symbol's digits: `prefix`, the number's characters up to position
    // 11 less `variant`'s (any that is not a digit counts 0; too few leave
    // 0s), `variant`, and the check digit worked out anew.
    std::string_view prefix = {};
    std::string_view variant = {};
    CheckRule check = {};
    CaptionForm caption = {};
    CapitalX capital_x = CapitalX::kNowhere;
};

// ISO 2108 (ISBN-10: weights 10 to 2) and ISO 3297 (ISSN: weights 8 to 2).
inline constexpr int kIsbn10Weights[] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
inline constexpr int kIssnWeights[] = {8, 7, 6, 5, 4, 3, 2};

// ISO 2108 (ISBN), ISO 10957 (ISMN) and ISO 3297 (ISSN), in the order a
// text is tried; their shapes never overlap. The catch-all comes last.
inline constexpr NumberKind kNumberKinds[] = {
    {.name = "ISBN-13", .word = "ISBN", .has_shape = is_isbn13_text, .check = {CheckMethod::kEan13},
     .caption = {.range_hyphens = put_hyphenated_isbn13, .kept_size_to_13 = true}},
    {.name = "ISBN-10", .word = "ISBN", .has_shape = is_isbn10_text, .prefix = "978",
     .check = {CheckMethod::kModulo11, kIsbn10Weights},
     .caption = {.range_hyphens = put_hyphenated_isbn10, .kept_size_to_13 = true},
     .capital_x = CapitalX::kCaptionAndFileName},
    // Sheet music: hyphens only as given.
    {.name = "ISMN", .word = "ISMN", .has_shape = is_ismn_text, .check = {CheckMethod::kEan13}},
    // "M" stands for 979-0 (and so counts 3 in the check digit).
    {.name = "old ISMN", .word = "ISMN", .has_shape = is_old_ismn_text, .lead = "M", .prefix = "9790",
     .check = {CheckMethod::kEan13}, .caption = {.lead = "979-0-"}},
    // 977, the seven digits, the issue variant 00.
    {.name = "ISSN", .word = "ISSN", .has_shape = is_issn_text, .lead = "ISSN ", .prefix = "977", .variant = "00",
     .check = {CheckMethod::kModulo11, kIssnWeights}, .caption = {.hyphen_after = 4},
     .capital_x = CapitalX::kCaptionAndFileName},
    // Any other text: "978" and the first nine characters of its first 13,
    // hyphens left out; it has no check character of its own.
    {.name = "13 characters", .word = "ISBN", .has_shape = nullptr, .read_characters = 13, .prefix = "978",
     .caption = {.kept_size_to_13 = true}},
};
inline constexpr const NumberKind& kCatchAllKind = kNumberKinds[std::size(kNumberKinds) - 1];

// The kind make_ean13_number() reads a text as: the first whose shapes it
// has, else the catch-all.
const NumberKind& number_kind(std::string_view text);

// How a mode counts the 13 characters of the catch-all: a list line in
// bytes, a typed answer in characters; a cover takes no such text.
enum class ThirteenCount { kNone, kBytes, kCharacters };

// Whether a mode makes a label of `text`: a text of one of the kinds'
// shapes, or of 13 characters as `count` counts them.
bool is_accepted_number_text(std::string_view text, ThirteenCount count);

}  // namespace label
