// A finished document sent to a printer (host/printer.h), and the one
// console line that tells how it went.
#pragma once

#include <string>

#include "host/printer.h"
#include "printing/printer_use.h"
#include "printing/run.h"

namespace driver {

// Prints the file at `path` (written and in place) on the printer `use`
// names, its pages `width` by `height` mm of `paper` ("A4", "Letter", or
// any other for a size of its own). kCompleted with the job's line, or
// kPrintFailed with the printer's refusal and where the PDF stays; the
// file is never touched. `pages`: the document's pages, for a host whose
// printers are sent pixels (host::Printers::draws_pages); the others print
// the file.
int print_document(Run run, const PrinterUse& use, const std::string& path, const std::string& paper, double width,
                   double height, host::PrintPages pages = {});

// Whether the run's printers draw a document's pages themselves: the pages
// are then kept for print_document.
bool printing_pages(Run run);

}  // namespace driver
