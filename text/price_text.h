// Prices as a stock list holds them, shown as a price sticker shows them.
// Plain functions: any thread may use them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace text {

// Whether a column's name (compared as the header's names are: without
// case, accents, blanks or punctuation) is a price's: PVP (P.V.P.),
// Precio, Price or Importe.
bool is_price_name(std::string_view name);

// How a price field is shown: a bare number, as a spreadsheet's number
// cell exports it ("19.95", "19,949999", "2E1", "1.234,5"), with two
// decimals and a decimal comma ("19,95", "20,00", "1234,50"); a number
// with its currency ("19,95 €", "€ 19.95", "19,95 EUR") as written. Nothing
// for a field that is no price (blank, or any other text).
std::optional<std::string> shown_price(std::string_view field);

}  // namespace text
