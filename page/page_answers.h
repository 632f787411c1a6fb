// The page's requests answered: its fields in, the status, type and body of
// the answer out, nothing of HTTP itself (page/page_server.h). The
// engine's work is page/page_jobs.h's; this turns fields into its
// requests and its results into JSON, PDF, SVG or EPS. Any thread; the
// runs are taken one at a time.
#pragma once

#include <map>
#include <string>

#include "document/template_catalogue.h"
#include "host/file_system.h"
#include "host/printer.h"
#include "render/raster_font.h"
#include "page/page_request.h"

namespace driver {

// A request's fields by name, in the order sent (a row is an "isbn" and a
// "qty" field; a list's rows come in order).
using PageFields = std::multimap<std::string, std::string>;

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


// GET /api/templates: the templates a sheet can be made on (the built-ins,
// then the database's rectangles and rolls), each with the name --sheet
// takes, its maker, codes, description, paper, cells and label size, as JSON.
PageAnswer answer_templates(const PageHost& host);
// GET /api/printers: the printers with saved corrections and the saved
// default, and the system's printers where the host lists them
// ("system", Windows'), as JSON.
PageAnswer answer_printers(const PageHost& host);
// POST /api/print: the sheet (or, with "what" = "cover", the first row's
// PDF cover) printed on "print_to" as --print=PRINTER prints it, the file
// left in the current folder: the run's status and console lines as JSON.
PageAnswer answer_print(const PageFields& fields, const PageHost& host);
// POST /api/rows: each "isbn" field's caption and the sheet's verdict on it.
PageAnswer answer_rows(const PageFields& fields, const PageHost& host);
// POST /api/list: a dropped list file's rows and the sheet's console lines.
PageAnswer answer_list(const PageFields& fields, const std::string& file_bytes, const PageHost& host);
// POST /api/summary: the sheet's pages and console lines.
PageAnswer answer_summary(const PageFields& fields, const PageHost& host);
// POST /api/sheet: the sheet's PDF (422 with the console lines as JSON
// when the run makes none).
PageAnswer answer_sheet(const PageFields& fields, const PageHost& host);
// POST /api/preview: the first page as PNG, with the printer's saved
// correction (422 where there is no font).
PageAnswer answer_preview(const PageFields& fields, const PageHost& host);
// POST /api/cover: the first row's cover in "format" (pdf, svg, eps) at "size" %.
PageAnswer answer_cover(const PageFields& fields, const PageHost& host);

}  // namespace driver
