// One EAN-13 symbol as every renderer draws it (the classic label's bar
// lines and the forms a sheet shares, the compact cells, the cover's
// shapes): its 95 modules with the guard bars marked, the add-on's modules,
// the quiet zones, and the places of its texts (the caption above, the
// digits below, the add-on's digits) with their ink. Places across are in
// modules from the symbol's first module, rightwards; a text's ink in ems of
// its font size. A renderer chooses the module's size, the bars' heights and
// the texts' sizes; the symbol is a value, made anew for each number, and
// every function here is plain (any thread may call it).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "number/ean13_number.h"
#include "symbol/code_tables.h"
#include "symbol/helvetica_metrics.h"

namespace label {

inline constexpr int kSymbolModules = 95;

// The quiet zones, in modules: 11 left and 7 right of the symbol (ISO/IEC
// 15420, GS1's General Specifications); with an add-on, the gap
// before it (the standard's is 7 to 12) and its own quiet zone after it.
inline constexpr int kLeftQuietZone = 11, kRightQuietZone = 7;
inline constexpr int kAddOnGap = 9, kAddOnQuietZone = 5;
// The symbol with its own quiet zones, 113 modules: the caption's room.
inline constexpr int kQuietSymbolModules = kLeftQuietZone + kSymbolModules + kRightQuietZone;
// The modules right of the symbol: its quiet zone, or with an add-on of
// `add_on_modules` the gap, the add-on and the add-on's quiet zone.
constexpr int right_margin_modules(int add_on_modules) {
    return add_on_modules == 0 ? kRightQuietZone : kAddOnGap + add_on_modules + kAddOnQuietZone;
}

// A module: dark or light, and whether it belongs to a guard pattern (the
// bars drawn longer, down into the digits' band).
struct SymbolModule {
    bool dark = false, guard = false;
};
using SymbolModules = std::array<SymbolModule, kSymbolModules>;

// The guard patterns (ISO/IEC 15420): start, centre and end, each
// with its first module.
struct GuardPattern {
    int first;
    std::string_view modules;  // "1" dark
};
inline constexpr std::array<GuardPattern, 3> kGuardPatterns = {{{0, "101"}, {45, "01010"}, {92, "101"}}};

// The first module of the digit at `position` (1 to 12): after the start
// guard for the left half, after the centre guard for the right.
constexpr int digit_first_module(std::size_t position) {
    const int i = static_cast<int>(position);
    return i <= 6 ? 3 + 7 * (i - 1) : 50 + 7 * (i - 7);
}
// The seven modules of `digit` at `position`: the left half in the number
// sets of a leading 9, the right half in set C (symbol/code_tables.h).
constexpr std::string_view digit_pattern(std::size_t position, int digit) {
    const auto d = static_cast<std::size_t>(digit);
    return position <= 6 ? (*kLeftSetsFor9[position - 1])[d] : kNumberSetC[d];
}

// The number's 95 modules, left to right; every number drawn starts with 9.
SymbolModules ean13_modules(const Ean13Number& number);

// A text's place: its middle (`centred`) or the end of its advance at
// `anchor` modules from the symbol's first module; its ink from Helvetica's
// glyph boxes.
struct TextSlot {
    std::string text;
    double anchor = 0;
    bool centred = true;
    TextInk ink;
    // Where the text starts, for a module of `module` and a font of `size`
    // in the same units, from the symbol's first module.
    double start(double module, double size) const {
        return anchor * module - (centred ? ink.advance * size / 2 : ink.advance * size);
    }
};

struct Ean13Symbol {
    SymbolModules modules;
    std::string add_on_modules;           // "1" dark; empty without an add-on
    int right_margin = kRightQuietZone;   // right_margin_modules() of its add-on
    // The caption ("ISBN 978-..."), centred over the symbol and its own
    // quiet zones; the first digit, ending a module left of the start guard;
    // the two groups of six, centred under their halves; each add-on digit,
    // centred over its character.
    TextSlot caption, lead_digit;
    std::array<TextSlot, 2> groups;
    std::vector<TextSlot> add_on_digits;
};

// Where the add-on starts, in modules from the symbol's first module.
inline constexpr int kAddOnFirstModule = kSymbolModules + kAddOnGap;
// The modules across the symbol with its quiet zones (and its add-on's).
inline int symbol_width_modules(const Ean13Symbol& symbol) {
    return kLeftQuietZone + kSymbolModules + symbol.right_margin;
}

Ean13Symbol ean13_symbol(const Ean13Number& number);

}  // namespace label
