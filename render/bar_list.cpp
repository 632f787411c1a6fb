/*
 * Joins the width line and a line for each dark module, left to right, into one list.
 */
#include "render/bar_list.h"

namespace label {

BarList build_bar_list(const Ean13Number& number) {
    BarList bars;
    bar_lines::add(bars, bar_lines::kWidth);
    const SymbolModules modules = ean13_modules(number);
    for (int j = 0; j < kSymbolModules; ++j) bar_lines::add_module(bars, j, modules[static_cast<std::size_t>(j)]);
    return bars;
}

}  // namespace label
