// The page's requests answered: its fields in, the status, type and body of
// the answer out, nothing of HTTP itself (driver/page_server.h). The
// engine's work is driver/page_jobs.h's; this turns fields into its
// requests and its results into JSON, PDF, SVG or EPS. Any thread; the
// runs are taken one at a time.
#pragma once

#include <map>
#include <string>

#include "render/raster_font.h"

namespace driver {

// A request's fields by name, in the order sent (a row is an "isbn" and a
// "qty" field; a list's rows come in order).
using PageFields = std::multimap<std::string, std::string>;

struct PageAnswer {
    int status = 200;
    std::string content_type;
    std::string body;
    std::string file_name;  // a download's name, "" for none
};

// GET /api/templates: the built-in templates with their makers' codes,
// paper, grid and label size, as JSON.
PageAnswer answer_templates();
// POST /api/rows: each "isbn" field's caption and the sheet's verdict on it.
PageAnswer answer_rows(const PageFields& fields);
// POST /api/list: a dropped list file's rows and the sheet's console lines.
PageAnswer answer_list(const PageFields& fields, const std::string& file_bytes);
// POST /api/summary: the sheet's pages, labels line and console lines.
PageAnswer answer_summary(const PageFields& fields);
// POST /api/sheet: the sheet's PDF (422 with the console lines as JSON
// when the run makes none).
PageAnswer answer_sheet(const PageFields& fields);
// POST /api/preview: the first page as PNG (422 where there is no font).
PageAnswer answer_preview(const PageFields& fields, const label::RasterFont* font);
// POST /api/cover: the first row's cover in "format" (pdf, svg, eps, png) at "size" %.
PageAnswer answer_cover(const PageFields& fields);

}  // namespace driver
