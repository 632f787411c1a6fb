// What a spreadsheet did to a number, told by its text alone: shown in
// scientific notation ("9,78848E+12", "1E+13"), or stored as a number that
// lost the 0 it started with ("306406152", valid once a 0 is put first; it
// is never padded silently). No words: each front door tells it its own
// way (cli/list_advice.h). Plain functions; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "number/ean13_number.h"

namespace driver {

struct NumberDamage {
    enum class Kind { kNone, kScientific, kLostZero };
    Kind kind = Kind::kNone;
    std::string padded;  // kLostZero: the digits with their 0
    std::optional<label::Ean13Number> number;  // kLostZero: the valid number they then make
};
NumberDamage number_damage(std::string_view text);

}  // namespace driver
