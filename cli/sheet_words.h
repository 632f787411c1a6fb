// The console's words for what a sheet job tells (jobs/sheet_job.h): a
// row's place, its verdict, a list's header, the --with columns and their
// problems, a workbook refused whole. Plain functions.
#pragma once

#include <string>

#include "jobs/label_texts.h"
#include "jobs/row_verdict.h"
#include "jobs/sheet_job.h"
#include "workbook/workbook_problem.h"

namespace driver {

// "línea 4", or "fila 4, columna B".
std::string place_words(const RowPlace& place);

// A refused row's message, its place first ("línea 3: no es un ISBN: ..."):
// for every kind but the taken ones and kTooManyLabels.
std::string refusal_words(const RowVerdict& verdict);

// The warning of a number taken though not valid (allow_invalid).
std::string not_valid_warning(const RowVerdict& verdict);

// A warning of a label's texts.
std::string text_warning_words(const SheetWarning& warning);

// The console line of a header: the columns it chose, by number (a text
// list's) or by letters (a workbook's).
std::string header_words(const ListHeader& header);

// A header naming no ISBN column: the names that are taken.
std::string unknown_header_report();

// The console line of the columns --with chose.
std::string text_columns_words(const TextColumns& columns);

// Why --with's columns cannot be had, kWithOption first.
std::string column_problem_words(const ColumnProblem& problem);

// The console's words for a workbook refused whole (after the list's path
// and ": "); `sheet`: the sheet asked for.
std::string workbook_problem_text(const workbook::WorkbookProblem& problem, const std::string& sheet);

}  // namespace driver
