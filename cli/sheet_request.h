// What a sheet run is asked to make, and the one check of the whole request
// before anything is read or written.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "jobs/sheet_job.h"
#include "printing/printer_use.h"
#include "host/file_system.h"
#include "document/sheet_file.h"
#include "document/sheet_preview.h"
#include "document/sheet_template.h"

namespace driver {

struct SheetRequest {
    label::SheetTemplate sheet;
    int start = 1;       // the first cell to fill, counted from 1
    int copies = 1;      // cells each ISBN fills
    std::string output;  // empty: beside each list, NAME-etiquetas.pdf
    bool allow_invalid = false;  // a text that is no valid ISBN: a label and a warning, not a bad line
    label::SheetMarks marks;     // --outline, --shift, --scale (the printer's correction is added at the run)
    PrinterUse printer;          // --printer, --print
    std::string worksheet;       // a spreadsheet file's sheet to read; "" for the first
    std::vector<std::string> with;  // --with: the columns whose texts each label carries
    std::vector<std::string> lists;  // a sheet for each, in turn
    int preview_pages = 0;       // --preview: the first pages as PNG images beside the sheet
    double preview_dpi = label::kPreviewDpi;  // and their resolution
};

// Why a template cannot make book labels, as the console says it; "" for kNone.
std::string_view sheet_problem_words(label::SheetProblem problem);

// The sheet of `list`: the output given, or the default beside the list
// (its name without the extension and "-etiquetas.pdf": "pedido.txt" gives
// "pedido-etiquetas.pdf").
std::string sheet_output_path(const SheetRequest& request, const std::string& list);

// Why the request cannot make its sheets, as the console says it, or ""
// when it can: a template that cannot make book labels, a start past the
// first sheet's cells, one output for several lists, a sheet that would be
// one of the lists (however it is spelt: the files are compared) or an
// existing directory, two lists with one sheet.
std::string sheet_request_problem(const SheetRequest& request, host::FileSystem& files);

// Why a template cannot make labels with text lines of `lines` (none: the
// plain labels), as the console says it, or "": the smallest cell that
// could, as wide as the template's at least, named where its cells are too
// small.
std::string template_problem(const label::SheetTemplate& sheet, std::span<const label::LineKind> lines);

}  // namespace driver
