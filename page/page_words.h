// The page's own words for what the jobs tell (jobs/row_verdict.h,
// jobs/sheet_job.h, jobs/cover_job.h): a row's refusal, a list's header,
// the sheet made or not, a request refused whole. The page shows them as
// its messages and beside its rows; the console has its own
// (cli/sheet_words.h). Plain functions.
#pragma once

#include <span>
#include <string>

#include "jobs/cover_job.h"
#include "jobs/row_verdict.h"
#include "jobs/sheet_job.h"

namespace driver {

// "línea N" for the page's row at index N - 2 (its rows as a list's lines
// after its header), a list file's line, or "fila N, columna B".
std::string page_place(const RowPlace& place);
// Why a row makes no label, without its place; "" for a taken row.
std::string page_refusal(const RowVerdict& verdict);
// The same after its place: a message of the page's list.
std::string page_refusal_line(const RowVerdict& verdict);
// A number taken though not valid, after its place.
std::string page_not_valid_line(const RowVerdict& verdict);
std::string page_warning_line(const SheetWarning& warning);
std::string page_header_line(const ListHeader& header);
// "Hoja: NAME (N etiquetas, M páginas)".
std::string page_sheet_done(const std::string& name, long labels, int pages);
// Past the first rows refused that the messages list: how many more.
std::string page_more_refused(long more);
inline constexpr long kPageListedRefusals = 20;
inline constexpr std::string_view kPageNoSheet = "No se ha escrito la hoja.";
inline constexpr std::string_view kPageEmptyList = "la lista no tiene ningún ISBN";
inline constexpr std::string_view kPageProblemStart = "labelgen: ";
// A template the page cannot make a sheet on, by name.
std::string page_unknown_template(const std::string& name);
std::string page_template_refused(const std::string& name);
// A value of the page's controls out of its bounds.
std::string page_value_refused(SheetValue value);
std::string page_bad_printer_name(const std::string& name);
// A cover's text refused, and the cover made.
std::string page_cover_refusal(const CoverVerdict& verdict, const std::string& text);
std::string page_cover_done(const std::string& name, double percent, double width, double height);
inline constexpr std::string_view kPageNoCover = "No se ha escrito la portada.";
std::string page_not_valid_warning(const CoverVerdict& verdict);
// A file of the host that could not be read or written, by the host's
// error number (host/host_error.h): why, in words ("no hay permiso"); the
// page's document that a print puts on the host's disk, by name ("labelgen:
// no se ha podido escribir NAME: WHY"); any other file.
std::string page_file_problem(int number);
std::string page_not_written(const std::string& name, int number);
std::string page_file_failed(int number);
// A calibration page made: "Calibración: NAME (...)".
std::string page_calibration_done(const std::string& name);
// A correction's field that is no number, by what it is ("desplazamiento a la derecha").
std::string page_correction_not_a_number(std::string_view field, const std::string& typed);
// A correction saved: its printer and values, with decimal commas.
std::string page_correction_saved(const std::string& printer, double shift_right, double shift_down, double scale_right,
                                  double scale_down);
// The correction not saved: the settings locked by another save, a settings
// file that is none (its path), no settings folder known.
std::string page_settings_locked();
std::string page_settings_refused(const std::string& path);
std::string page_no_settings_folder();

// The text lines' columns, as the page offers them: "Título (columna A)",
// "PVP (columna 4, precio)" (named as the header has them, with the
// column's letter in a workbook and its number in a text list, as the
// header's line names them), "columna C" in a list without a header.
std::string page_column_name(const std::string& header_name, std::size_t index, bool workbook, bool price);
// A choice of text lines refused: a column the list has not, or more
// lines than a label carries (kPageTooManyLines), or a template too small
// for the lines.
std::string page_columns_refused(const ColumnProblem& problem);
std::string page_lines_too_small(const std::string& name, const label::SheetTemplate& sheet,
                                 std::span<const label::LineKind> lines);
inline constexpr std::string_view kPageTooManyLines =
    "labelgen: una etiqueta lleva de 1 a 3 líneas de texto, cada una de una columna de la lista";

}  // namespace driver
