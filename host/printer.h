// Printing a finished document on a printer of the system's print
// service, as the driver sees it. CUPS's printers are sent the PDF itself
// (host/posix/cups_printers.cpp); Windows' are drawn on through GDI, each
// page drawn by the program at the printer's own resolution
// (host/windows/windows_printers.cpp), where the job carries its pages;
// tests supply their own.
//
// Threads: the run's own thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace host {

// A band of a page's image: grey, a byte a pixel from 0 black to 255
// white, `width` pixels a row, rows from the top.
struct PageBand {
    int width = 0, height = 0;
    std::string pixels;
};

// A document's pages for a printer that is sent pixels: `count` pages, and
// `draw(page, dpi, top, rows)` gives the rows `top` to `top + rows` (fewer
// at the page's foot, none past it) of page `page`'s image (counted from
// 0) at `dpi` both ways, the paper's top left corner at the image's top
// left, as many pixels across and down as raster_side gives for the
// paper. A band at a time bounds the memory a page at a printer's
// resolution takes. Called on the printing thread only.
struct PrintPages {
    int count = 0;
    std::function<PageBand(int page, double dpi, int top, int rows)> draw;
};

// A document to print: its file, already complete and in place (printing
// reads it, never replaces it), the size of its pages, and the pages
// themselves where the host draws them (Printers::draws_pages).
struct PrintJob {
    std::string printer;  // empty: the system's default printer
    std::string path;
    std::string title;    // the job's name in the queue
    std::string paper;    // "A4" or "Letter"; any other: a size of its own
    double width = 0, height = 0;  // mm, a page's
    PrintPages pages;              // none: the file alone is printed
};

struct PrintOutcome {
    enum class Kind {
        kQueued,          // the printer has it: `job` is its number
        kUnknownPrinter,  // no printer of that name (or no default one)
        kStopped,         // the printer is stopped, or takes no jobs now
        kRejected,        // the print service refused the job: `reason`
        kNoService,       // no print service answers at `reason` (its address)
        kNoAnswer,        // the service at `reason` took the connection but no answer came in `seconds`
        kNoLibrary,       // the print service's library, `reason`, is not installed
        kUnsupported,     // this system has no printing the program can do (or none for this document)
    };
    Kind kind = Kind::kQueued;
    int job = 0;
    std::string printer;  // the printer the outcome is about (the default's own name)
    std::string reason;   // the service's words, for kRejected
    int seconds = 0;      // kNoAnswer: how long it was waited for
};

class Printers {
public:
    virtual ~Printers() = default;
    // Sends the file as one copy, at its own size: the page size the job
    // states, no scaling to the printer's page. Never throws for the
    // printer's refusal: that is the outcome. Every wait on the service is
    // bounded; a stop signal ends it with Interrupted.
    virtual PrintOutcome print(const PrintJob& job) = 0;
    // Whether print() draws the job's pages (PrintJob::pages) rather than
    // sending its file: a job without them is then kUnsupported.
    virtual bool draws_pages() const { return false; }
    // The printers there are, by name, in the print service's order (CUPS's
    // destinations, Windows' printers); none where it answers not, its
    // library is missing or the system has no printing the program can do.
    // Never throws. Any thread, also while another prints.
    virtual std::vector<std::string> names() { return {}; }
    // The system's default printer, by name as names() gives it; "" where
    // none is set or the service answers not. Never throws. Any thread,
    // also while another prints.
    virtual std::string default_name() { return {}; }
};

// Where a page's image goes on a printer whose device pixels are counted
// from its printable area's top left corner, `offset_x` and `offset_y`
// device pixels from the paper's (Windows' PHYSICALOFFSETX/Y), at `dpi_x`
// by `dpi_y` device pixels an inch: the image's rows `top` to `top + rows`,
// drawn at `image_dpi`, go to the rectangle of device pixels whose top
// left corner is (x, y), `width` by `height`, so the paper's corner falls
// at the image's and a millimetre stays a millimetre (at equal
// resolutions, a pixel to a device pixel).
struct DeviceRectangle {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const DeviceRectangle&) const = default;
};
DeviceRectangle band_on_device(int image_width, int top, int rows, double image_dpi, int dpi_x, int dpi_y,
                               int offset_x, int offset_y);

// The media a job asks for, in CUPS's words: "A4", "Letter", or a size of
// its own, "Custom.57x32mm".
std::string print_media(const PrintJob& job);

std::unique_ptr<Printers> open_printers();

}  // namespace host
