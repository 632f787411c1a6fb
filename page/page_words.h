// The page's words for a sheet row's verdict (jobs/row_verdict.h): what the
// row's state says on the page, and the name of its kind in the page's
// answers. The page's own words, never the console's lines: no option
// names (the page's control for an invalid number is its checkbox
// "Aceptar, con aviso…"), no line numbers but where a file held the row.
// Plain functions; any thread.
#pragma once

#include <string>
#include <string_view>

#include "jobs/row_verdict.h"

namespace driver {

// The kind as the page's answers name it: "taken", "warned", "damaged_cell",
// "scientific", "lost_zero", "add_on", "not_isbn", "invalid", "quantity",
// "no_room", "too_many", "unknown_header".
std::string_view page_verdict_name(RowVerdictKind kind);

// Why the sheet refuses the row, in the page's words ("no es un ISBN:
// hola"); "" for a row taken (with a warning or without).
std::string page_refusal(const RowVerdict& verdict);

// Where a file held the row: "línea 4", "fila 4, columna B"; "" for a row
// of the page's own.
std::string page_place(const RowPlace& place);

}  // namespace driver
