// Windows' printers, through GDI: the printer's own device context, on
// which each page is drawn by the program at the printer's resolution
// (LOGPIXELSX/Y), a band of rows at a time, as a grey bitmap whose top
// left corner is put on the paper's (PHYSICALOFFSETX/Y): no viewer and no
// "fit to page" between the document and the paper, so a millimetre of
// the page is a millimetre on the paper and a printer's saved correction
// is the only one. The paper is asked for in the job's size, one copy,
// at 100 %. A document whose pages the job does not carry (the PDF alone)
// is not printed: the PDF is left to the user.
//
// Spooling is done by the system's print service; every call here returns
// once the spooler has the page, and a stop asked for between bands ends
// the job unprinted (AbortDoc) with Interrupted.
#include "host/printer.h"

#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "host/windows/stop_event.h"
#include "host/windows/windows_text.h"

namespace host {
namespace {

using windows::utf8;
using windows::wide;

// A band's pixels at most, a grey byte each: a few MB of memory for the
// band, four times that for its drawing's ink, whatever the resolution.
constexpr long kBandPixels = 4L << 20;

// The system's words for an error, without the line end it closes with.
std::string error_words(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring words = length > 0 && text != nullptr ? std::wstring(text, length) : std::wstring();
    if (text != nullptr) LocalFree(text);
    while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r' || words.back() == L' ' ||
                              words.back() == L'.'))
        words.pop_back();
    if (words.empty()) return "error " + std::to_string(error);
    return utf8(words);
}

class PrinterHandle {
public:
    explicit PrinterHandle(const std::wstring& name) {
        if (!OpenPrinterW(const_cast<wchar_t*>(name.c_str()), &handle_, nullptr)) handle_ = nullptr;
    }
    ~PrinterHandle() {
        if (handle_ != nullptr) ClosePrinter(handle_);
    }
    PrinterHandle(const PrinterHandle&) = delete;
    PrinterHandle& operator=(const PrinterHandle&) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_ = nullptr;
};

class PrinterContext {
public:
    explicit PrinterContext(HDC context) : context_(context) {}
    ~PrinterContext() {
        if (context_ != nullptr) DeleteDC(context_);
    }
    PrinterContext(const PrinterContext&) = delete;
    PrinterContext& operator=(const PrinterContext&) = delete;
    HDC get() const { return context_; }

private:
    HDC context_;
};

// The printer's settings for this job: its own, with the job's paper, one
// copy, upright, unscaled. Empty where the driver gives none (CreateDC then
// takes the printer's defaults).
std::vector<unsigned char> job_settings(HANDLE printer, std::wstring& name, const PrintJob& job) {
    const LONG size = DocumentPropertiesW(nullptr, printer, name.data(), nullptr, nullptr, 0);
    if (size < static_cast<LONG>(sizeof(DEVMODEW))) return {};
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    auto* settings = reinterpret_cast<DEVMODEW*>(bytes.data());
    if (DocumentPropertiesW(nullptr, printer, name.data(), settings, nullptr, DM_OUT_BUFFER) != IDOK) return {};
    if (job.paper == "A4") {
        settings->dmPaperSize = DMPAPER_A4;
        settings->dmFields |= DM_PAPERSIZE;
    } else if (job.paper == "Letter") {
        settings->dmPaperSize = DMPAPER_LETTER;
        settings->dmFields |= DM_PAPERSIZE;
    } else {
        // A size of its own, in tenths of a millimetre.
        settings->dmPaperSize = DMPAPER_USER;
        settings->dmPaperWidth = static_cast<short>(std::lround(job.width * 10));
        settings->dmPaperLength = static_cast<short>(std::lround(job.height * 10));
        settings->dmFields |= DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH;
    }
    settings->dmOrientation = DMORIENT_PORTRAIT;
    settings->dmCopies = 1;
    settings->dmScale = 100;
    settings->dmFields |= DM_ORIENTATION | DM_COPIES | DM_SCALE;
    if (DocumentPropertiesW(nullptr, printer, name.data(), settings, settings, DM_IN_BUFFER | DM_OUT_BUFFER) != IDOK)
        return {};
    return bytes;
}

// An 8-bit bitmap's header and its palette of 256 greys, black to white.
struct GreyBitmapInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
};

GreyBitmapInfo grey_bitmap(int width, int height) {
    GreyBitmapInfo info{};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = width;
    info.header.biHeight = -height;  // rows from the top
    info.header.biPlanes = 1;
    info.header.biBitCount = 8;
    info.header.biCompression = BI_RGB;
    info.header.biClrUsed = 256;
    for (int grey = 0; grey < 256; ++grey) {
        const auto value = static_cast<BYTE>(grey);
        info.colours[grey] = RGBQUAD{value, value, value, 0};
    }
    return info;
}

// The job ended unprinted however the drawing ends but by EndDoc.
class Document {
public:
    explicit Document(HDC context) : context_(context) {}
    ~Document() {
        if (open_) AbortDoc(context_);
    }
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    bool end() {
        open_ = false;
        return EndDoc(context_) > 0;
    }

private:
    HDC context_;
    bool open_ = true;
};

class GdiPrinters final : public Printers {
public:
    bool draws_pages() const override { return true; }

    std::vector<std::string> names() override {
        std::vector<std::string> found;
        const DWORD kinds = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
        DWORD needed = 0, count = 0;
        EnumPrintersW(kinds, nullptr, 4, nullptr, 0, &needed, &count);
        if (needed == 0) return found;
        std::vector<unsigned char> bytes(needed);
        if (!EnumPrintersW(kinds, nullptr, 4, bytes.data(), needed, &needed, &count)) return found;
        const auto* printers = reinterpret_cast<const PRINTER_INFO_4W*>(bytes.data());
        for (DWORD i = 0; i < count; ++i)
            if (printers[i].pPrinterName != nullptr) found.push_back(utf8(printers[i].pPrinterName));
        return found;
    }

    std::string default_name() override {
        DWORD length = 0;
        GetDefaultPrinterW(nullptr, &length);
        if (length == 0) return {};
        std::wstring found(length, L'\0');
        if (!GetDefaultPrinterW(found.data(), &length)) return {};
        found.resize(std::wcslen(found.c_str()));
        return utf8(found);
    }

    PrintOutcome print(const PrintJob& job) override {
        PrintOutcome outcome;
        outcome.printer = job.printer;
        if (job.pages.count <= 0 || !job.pages.draw) {
            outcome.kind = PrintOutcome::Kind::kUnsupported;
            return outcome;
        }
        std::wstring name = wide(job.printer);
        if (name.empty()) {
            DWORD length = 0;
            GetDefaultPrinterW(nullptr, &length);
            std::wstring found(length, L'\0');
            if (length == 0 || !GetDefaultPrinterW(found.data(), &length)) {
                outcome.kind = PrintOutcome::Kind::kUnknownPrinter;
                return outcome;
            }
            found.resize(std::wcslen(found.c_str()));
            name = found;
            outcome.printer = utf8(name);
        }
        const PrinterHandle printer(name);
        if (printer.get() == nullptr) {
            const DWORD error = GetLastError();
            outcome.kind = error == ERROR_INVALID_PRINTER_NAME || error == ERROR_FILE_NOT_FOUND
                               ? PrintOutcome::Kind::kUnknownPrinter
                               : PrintOutcome::Kind::kRejected;
            if (outcome.kind == PrintOutcome::Kind::kRejected) outcome.reason = error_words(error);
            return outcome;
        }
        if (stopped(printer.get())) {
            outcome.kind = PrintOutcome::Kind::kStopped;
            return outcome;
        }
        std::vector<unsigned char> settings = job_settings(printer.get(), name, job);
        const PrinterContext context(CreateDCW(L"WINSPOOL", name.c_str(), nullptr,
                                               settings.empty() ? nullptr
                                                                : reinterpret_cast<const DEVMODEW*>(settings.data())));
        if (context.get() == nullptr) return rejected(outcome, GetLastError());
        const HDC dc = context.get();
        const int dpi_x = GetDeviceCaps(dc, LOGPIXELSX), dpi_y = GetDeviceCaps(dc, LOGPIXELSY);
        const int offset_x = GetDeviceCaps(dc, PHYSICALOFFSETX), offset_y = GetDeviceCaps(dc, PHYSICALOFFSETY);
        if (dpi_x <= 0 || dpi_y <= 0) return rejected(outcome, ERROR_INVALID_DATA);
        // Drawn at the finer of the two: at equal ones (nearly every
        // printer), a pixel of the image is a device pixel.
        const double dpi = std::max(dpi_x, dpi_y);
        const std::wstring title = wide(job.title);
        DOCINFOW info{};
        info.cbSize = sizeof info;
        info.lpszDocName = title.c_str();
        const int id = StartDocW(dc, &info);
        if (id <= 0) return rejected(outcome, GetLastError());
        Document document(dc);
        SetStretchBltMode(dc, COLORONCOLOR);
        for (int page = 0; page < job.pages.count; ++page) {
            windows::stop_if_signalled();
            if (StartPage(dc) <= 0) return rejected(outcome, GetLastError());
            if (!draw_page(dc, job.pages, page, dpi, dpi_x, dpi_y, offset_x, offset_y))
                return rejected(outcome, GetLastError());
            if (EndPage(dc) <= 0) return rejected(outcome, GetLastError());
        }
        if (!document.end()) return rejected(outcome, GetLastError());
        outcome.job = id;
        return outcome;
    }

private:
    static PrintOutcome& rejected(PrintOutcome& outcome, DWORD error) {
        windows::stop_if_signalled();
        outcome.kind = PrintOutcome::Kind::kRejected;
        outcome.reason = error_words(error);
        return outcome;
    }

    // A paused printer holds the job unprinted: it is told, not queued.
    static bool stopped(HANDLE printer) {
        DWORD needed = 0;
        GetPrinterW(printer, 2, nullptr, 0, &needed);
        if (needed == 0) return false;
        std::vector<unsigned char> bytes(needed);
        if (!GetPrinterW(printer, 2, bytes.data(), needed, &needed)) return false;
        return (reinterpret_cast<const PRINTER_INFO_2W*>(bytes.data())->Status & PRINTER_STATUS_PAUSED) != 0;
    }

    // The page a band at a time, each band's rows padded to whole words as
    // a bitmap's are.
    static bool draw_page(HDC dc, const PrintPages& pages, int page, double dpi, int dpi_x, int dpi_y, int offset_x,
                          int offset_y) {
        PageBand first = pages.draw(page, dpi, 0, 1);
        if (first.width <= 0) return true;
        const int rows = static_cast<int>(std::max(1L, kBandPixels / first.width));
        std::string padded;
        for (int top = 0;; top += rows) {
            windows::stop_if_signalled();
            const PageBand band = pages.draw(page, dpi, top, rows);
            if (band.height <= 0 || band.width <= 0) break;
            const std::size_t stride = (static_cast<std::size_t>(band.width) + 3) & ~std::size_t{3};
            const void* bits = band.pixels.data();
            if (stride != static_cast<std::size_t>(band.width)) {
                padded.assign(stride * static_cast<std::size_t>(band.height), '\xff');
                for (int row = 0; row < band.height; ++row)
                    std::memcpy(&padded[stride * static_cast<std::size_t>(row)],
                                &band.pixels[static_cast<std::size_t>(band.width) * static_cast<std::size_t>(row)],
                                static_cast<std::size_t>(band.width));
                bits = padded.data();
            }
            const GreyBitmapInfo info = grey_bitmap(band.width, band.height);
            const DeviceRectangle at =
                band_on_device(band.width, top, band.height, dpi, dpi_x, dpi_y, offset_x, offset_y);
            if (at.height > 0 &&
                StretchDIBits(dc, at.x, at.y, at.width, at.height, 0, 0, band.width, band.height, bits,
                              reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY) <= 0)
                return false;
            if (band.height < rows) break;
        }
        return true;
    }
};

}  // namespace

std::unique_ptr<Printers> open_printers() { return std::make_unique<GdiPrinters>(); }

}  // namespace host
