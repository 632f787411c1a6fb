/*
 * Finds the first row of kNumberKinds whose shape test takes a text, falling back to the catch-all
 * row, and decides from that whether a mode accepts it.
 */
#include "number/number_kinds.h"

#include "text/characters.h"

namespace label {

const NumberKind& number_kind(std::string_view text) {
    for (const NumberKind& kind : kNumberKinds)
        if (kind.has_shape != nullptr && kind.has_shape(text)) return kind;
    return kCatchAllKind;
}

bool is_accepted_number_text(std::string_view text, ThirteenCount count) {
    switch (count) {
    case ThirteenCount::kNone: break;
    case ThirteenCount::kBytes:
        if (text.size() == 13) return true;
        break;
    case ThirteenCount::kCharacters:
        if (text::character_count(text) == 13) return true;
        break;
    }
    // Comparing addresses works because number_kind() returns the table's own row.
    return &number_kind(text) != &kCatchAllKind;
}

}  // namespace label
