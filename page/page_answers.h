// The page's requests answered: a request's path and JSON body in, the
// status, type and body of the answer out, nothing of HTTP itself
// (page/page_server.h). The engine's work is page/page_jobs.h's; this turns
// JSON into its requests and its results into JSON, PDF, SVG, EPS or PNG.
// Any thread; the runs are taken one at a time.
//
// The wire format. Every POST but /api/list sends one JSON object (its
// media type is not looked at); a body that is no JSON object, or whose
// members have the wrong types, is answered 400 with {"error": WORDS}:
//
//   {"settings": {"sheet": "a4-3x7",       as --sheet takes it ("" or none: a4-3x7)
//                 "start": 1, "copies": 1, whole numbers (none: 1)
//                 "outline": false,        the cells' border
//                 "shift_right": 0, "shift_down": 0,   millimetres
//                 "allow_invalid": false,  the page's "Aceptar, con aviso…"
//                 "printer": "",           whose saved correction ("": the default's)
//                 "with": ["1", "4"]},     the text lines' columns, as --with takes them
//                                          (header names or numbers from 1; none: no lines)
//    "header": ["Título", "ISBN", ..],       the header row of the list the rows came from
//                                            (none for a list without one)
//    "rows": [{"text": "978-84-376-0494-7",  as scanned, typed or read
//              "quantity": "3",              as typed or read: "" is a blank (1 label),
//                                            "0" none; anything else is judged as a
//                                            list's quantity cell is (0 to 999)
//              "line": 2,                    where a text list held it (optional),
//              "row": 4, "column": 2,        or a workbook's row and its ISBN's column
//              "quantity_column": 3,         (from 1) and its quantity's (optional)
//              "scientific": true,           a workbook's number cell shown in scientific
//                                            notation whose digits may be rounded (as
//                                            /api/list gave it; optional)
//              "fields": ["Cien años", ..]}], every cell of the row as /api/list gave it,
//                                            the texts of its lines (optional: none, its
//                                            text and quantity alone)
//    ...}                                    and the members a path names below.
//
// Every member may be left out. Rows keep their order and each is its own,
// repeated texts and quantities alike. Strings are UTF-8: a byte of the
// body that is not is read as U+FFFD (a row's text holding one is judged
// as the text it shows as). Answers in JSON are valid UTF-8 whatever the
// input: a byte of a list file's that is not UTF-8 nor Windows-1252 is
// written as U+FFFD.
//
//   GET  /api/templates  [{"name", "brand", "codes": [..], "description", "paper",
//                          "cells", "width", "height"}]: the templates a sheet can be
//                          made on, each by the name "sheet" takes.
//   POST /api/search     {"search": TEXT}: [NAME..], the names (as /api/templates gives
//                        them, in its order) of the templates `labelgen --templates TEXT`
//                        lists: by maker, code, paper or description, or by size in either
//                        decimal form ("63,5x38,1", "63.5 x 38.1", "38,1") or grid ("3x8").
//   GET  /api/printers   {"default": NAME, "printers": [NAME..], "installed": [NAME..],
//                        "system_default": NAME, "corrections": {NAME: {"shift_right",
//                        "shift_down" (mm), "scale_right", "scale_down" (%)}}}: the saved
//                        corrections, the printers there are (the print service's) and
//                        the system's default printer ("" where none is known).
//   POST /api/list       the body is a list file's own bytes (a text export or a
//                        workbook): {"rows": [{"text", "quantity", "line" or "row",
//                        "column", "quantity_column", "scientific", "fields", "title"}],
//                        "lines": [the reader's words: the header it chose, a header naming
//                        no ISBN column, why a workbook is refused], "list": {"header":
//                        [NAME..] or null, "workbook", "isbn", "quantity" (from 0, or null),
//                        "columns": [{"with", "name"}], "title" (from 0, or null)}}; the
//                        rows as the file holds them, each judged by /api/rows. "columns"
//                        are those a text line can come from (all but the ISBN's and the
//                        quantity's; the header's, or the first row's), each as "with"
//                        takes it (its number) and named as the page shows it ("Título
//                        (columna A)", "PVP (columna 4, precio)", "columna C"); "fields" is
//                        given where there is such a column, "title" (the row's text in
//                        the column a header names Título, Title, Títol, Titre or Titel)
//                        where there is a title column.
//   POST /api/rows       [{"caption", "verdict", "refusal", "warned", "place"}], one a row
//                        in order: the caption as it prints ("ISBN 978-84-376-0494-7",
//                        "" for no number); "verdict" the kind (jobs/row_verdict.h's:
//                        "taken", "warned", "damaged_cell", "scientific", "lost_zero",
//                        "add_on", "not_isbn", "invalid", "quantity", "no_room");
//                        "refusal" why the sheet refuses the row, in the page's words
//                        ("" where it is taken); "place" where a file held the field
//                        it is about ("línea 4", "fila 4, columna C"; "" for a row
//                        typed or scanned).
//   POST /api/summary    {"status", "pages", "labels", "lines": [..]}: the sheet the rows
//                        make, or why it makes none (the sheet's run's lines).
//   POST /api/sheet      the sheet's PDF, byte for byte `labelgen --sheet` of a list of
//                        the rows; 422 {"lines": [WORDS..]} where it makes none.
//   POST /api/preview    the sheet's first page as PNG with the printer's saved
//                        correction; 422 {} where there is none to draw.
//   POST /api/cover      with "format" (pdf, svg, eps) and "size" (%): the first row's
//                        cover; 422 {"lines": [..]} where it makes none.
//   POST /api/print      with "print_to" (a printer, "" for the default) and "what"
//                        ("sheet" or "cover", with "size"): the document printed as
//                        --print=PRINTER prints it, the file left in the current
//                        folder: {"status", "lines": [..]}.
//   POST /api/calibration  with "settings"'s "sheet": the template's calibration page,
//                        byte for byte `labelgen --calibrate TEMPLATE`; 422 {"lines": [..]}
//                        where it makes none.
//   POST /api/calibration/print  with "print_to" (a printer, "" for the default): the
//                        calibration page printed as `labelgen --calibrate TEMPLATE
//                        --print=PRINTER` prints it, never corrected, the file left in the
//                        current folder: {"status", "lines": [..]}.
//   POST /api/correction {"correction": {"printer": NAME, "shift_right", "shift_down",
//                        "scale_right", "scale_down": TEXT as typed, decimal comma or
//                        point}}: the offsets read off the calibration page checked as
//                        --shift and --scale are and saved for the printer as --save
//                        saves them: {"status", "lines": [..]}, status 64 and nothing
//                        saved for a value refused.
// Any other path is 404, another method 405, both with no body.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/template_catalogue.h"
#include "host/file_system.h"
#include "host/printer.h"
#include "render/raster_font.h"
#include "jobs/row_verdict.h"
#include "page/page_jobs.h"
#include "page/page_request.h"

namespace driver {

// What the answers may use of the host, each kept by the server's owner
// for the server's life: its files for the runs (one run at a time reads
// its installed data and saved printers, and writes a document printed
// into the current folder), the font of the preview, the templates it
// lists, the printers a print goes to (one print at a time, from the
// server's threads while the owner's only waits). Any may be null: no
// database and no printing, no preview, the built-ins alone, printing
// refused as on a host without it.
struct PageHost {
    host::FileSystem* installed = nullptr;
    const label::RasterFont* font = nullptr;
    const label::TemplateCatalogue* catalogue = nullptr;
    host::Printers* printers = nullptr;
};

// One row as the page sends it (the wire format above).
struct PageListRow {
    std::string text;
    std::string quantity;      // as typed or read: "" is a blank
    std::uint64_t line = 0;    // a text list's line, or a workbook's row; 0: typed or scanned
    std::size_t column = 0;    // a workbook's ISBN column, from 1; 0: a text list's line
    std::size_t quantity_column = 0;  // and its quantity's; 0: the ISBN's
    bool scientific = false;   // a workbook's number cell that may have lost digits
    std::optional<std::vector<std::string>> fields;  // the list row's cells, for text lines
};

// A request of the page, its JSON read: the settings, the rows, and the
// members a path adds.
struct PageAsk {
    PageSheet settings;  // its rows are left empty: see rows
    std::vector<PageListRow> rows;
    std::string format = "pdf";  // /api/cover
    int size = 100;              // /api/cover, a printed cover
    std::string print_to;        // /api/print
    std::string what = "sheet";  // /api/print
    std::string search;          // /api/search
    PageCorrection correction;   // /api/correction
};

// The sheet's rules for the rows of a request (jobs/row_verdict.h), on the
// template its settings name (a built-in, else one of `catalogue`; a name
// that names none: any add-on has room, and the sheet's run refuses it).
RowRules page_row_rules(const PageSheet& settings, const label::TemplateCatalogue* catalogue);
// A row of the page as the sheet's jobs take it: its place the file's
// where a file held it, else the page's row `index`.
SheetRow page_sheet_row(const PageListRow& row, std::uint64_t index);

// The one entry of the server: a request routed by its method and path,
// its JSON read, answered below.
PageAnswer answer_request(const PageRequest& request, const PageHost& host);

PageAnswer answer_templates(const PageHost& host);
// GET /api/printers: also the printers there are, as the host lists them
// ("installed": CUPS's destinations, Windows' printers), to print on.
PageAnswer answer_printers(const PageHost& host);
PageAnswer answer_search(const PageAsk& ask, const PageHost& host);
PageAnswer answer_list(const std::string& file_bytes, const PageHost& host);
PageAnswer answer_rows(const PageAsk& ask, const PageHost& host);
PageAnswer answer_summary(const PageAsk& ask, const PageHost& host);
PageAnswer answer_sheet(const PageAsk& ask, const PageHost& host);
PageAnswer answer_preview(const PageAsk& ask, const PageHost& host);
PageAnswer answer_cover(const PageAsk& ask, const PageHost& host);
PageAnswer answer_print(const PageAsk& ask, const PageHost& host);
PageAnswer answer_calibration(const PageAsk& ask, const PageHost& host);
PageAnswer answer_print_calibration(const PageAsk& ask, const PageHost& host);
PageAnswer answer_correction(const PageAsk& ask, const PageHost& host);

}  // namespace driver
