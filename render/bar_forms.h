// The classic drawing's bars as Form XObjects (PDF 1.2 and later), written
// once in a sheet and shared by every cell of every page: the guard bars,
// and the data bars of each digit at each of the symbol's twelve positions,
// line for line as the label draws them (render/bar_list.h), in the label's
// own units. A cell then draws its symbol by naming thirteen forms, which
// keeps a page's content small and quick to compress.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "number/ean13_number.h"

namespace label {

// Form 0 is the guards; form 1 + 10 (position - 1) + digit the data bars of
// that digit at that position (1 to 12).
inline constexpr int kBarFormCount = 1 + 12 * 10;

// A form's stream data, and its dictionary entries after the length, its
// bounding box the label's (render/label_contents.h).
std::string bar_form_data(int form);
std::string_view bar_form_dictionary();  // made once, for any thread

// The forms a document's drawings have named so far: only those are written.
using BarFormsUsed = std::array<bool, kBarFormCount>;

// A form's name in a resources dictionary, as its uses name it: "G", or
// "B", the position as a letter from "a" and the digit ("Bl7").
void append_bar_form_name(std::string& out, int form);

// "1 w\n/G Do /Ba9 Do ... Do\n": the bars of `number`, as the bar lines of
// its label would draw them; the forms named are noted in `used`.
void append_bar_form_uses(std::string& out, const Ean13Number& number, BarFormsUsed& used);

}  // namespace label
