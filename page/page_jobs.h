// What the page server asks of the program: the same modes the command line
// runs (sheet_mode, cover_mode), run over files and a console held in
// memory (host/memory_files.h), so a request can read and write nothing
// but what it sent and what the run made (and the host's installed data
// and saved printers, below; a printed document is also put in place
// under the run's own name, PagePrint). Plain functions of their arguments, from any thread; the runs
// share the process's memory reserve and the installed data's host, so
// their caller makes them one at a time (page/page_answers.cpp).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "document/cover_file.h"
#include "document/sheet_file.h"
#include "host/file_system.h"
#include "host/printer.h"
#include "printing/printer_settings.h"

namespace driver {

// A row of the page's list: the text as scanned or typed, and its quantity.
struct PageRow {
    std::string text;
    int quantity = 1;
};

// The sheet the page asks for: its controls and rows.
struct PageSheet {
    std::string sheet = "a4-3x7";  // as --sheet takes it (a name, a maker's code, roll:WxH, a custom grid)
    int start = 1;
    int copies = 1;
    label::SheetMarks marks;
    bool allow_invalid = false;
    std::string printer;  // as --printer takes it: whose saved correction (empty: the saved default's)
    std::vector<PageRow> rows;
};

// A page's document printed, as --print[=PRINTER] prints it: the run's
// document is put in place on `disk` (the current folder, under the name
// the run gave it, with the host's safe write) and sent to `printers`
// (none: refused as on a host without printing). One print at a time.
struct PagePrint {
    std::string printer;  // empty: the correction's printer, else the system's default
    host::FileSystem* disk = nullptr;
    host::Printers* printers = nullptr;
};

// Each run below may read the host's installed data (the label makers'
// database, fonts) through `installed` (host/memory_files.h), or none of
// it where that is null; the caller keeps it to one run at a time.

// How a run over memory ended: its status, its console lines, and the
// document it made (empty when it made none).
struct PageRun {
    int status = 0;
    std::vector<std::string> lines;
    std::string document;
};

// The list text that holds the rows as a sheet list: a header naming the
// ISBN and quantity columns, then a line a row, its text quoted.
std::string page_list_text(const std::vector<PageRow>& rows);

// The sheet mode's run on the rows' list, with the page's controls as
// options: its PDF byte for byte as `labelgen --sheet` gives it for a list
// of those lines. A template the options refuse is the run's usage line.
PageRun page_sheet_run(const PageSheet& request, host::FileSystem* installed, const PagePrint* print = nullptr);
// The same on a list file's own bytes, as the command line reads the file.
PageRun page_sheet_run(const PageSheet& request, const std::string& list_bytes, host::FileSystem* installed);

// The marks of the page's sheet with its printer's saved correction, as
// the sheet's run applies it; the marks as sent where it refuses them.
label::SheetMarks page_marks(const PageSheet& request, host::FileSystem* installed);

// The printers' saved corrections, as --printer reads them (none where
// they cannot be read: a sheet's run says why).
PrinterSettings page_saved_printers(host::FileSystem* installed);

// The pages of a sheet document, from its page tree.
int sheet_document_pages(const std::string& document);

// A cover of one text, as `labelgen --cover` makes it.
PageRun page_cover_run(const std::string& text, int percent, label::CoverFormat format, bool allow_invalid,
                       host::FileSystem* installed, const PagePrint* print = nullptr);

}  // namespace driver
