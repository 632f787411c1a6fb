// The bounds of a sheet request's values and their one check, shared by the
// command line's options (cli/options.cpp, which words each refusal) and the
// page (page/page_jobs.h): a value past them never reaches a sheet job.
// Plain functions; any thread.
#pragma once

#include <cmath>

#include "document/sheet_preview.h"

namespace driver {

inline constexpr int kMostCopies = 999;
inline constexpr double kMostShift = 5;  // mm, either way
// A printer's correction: its scale, % of true size either way.
inline constexpr double kMostScaleChange = 3;
// A roll's page side, mm: 200 inches, 14,400 points, the largest page PDF
// 1.4 readers show (its implementation limits); roll printers take less.
inline constexpr int kMostRollSideMm = 5080;
inline constexpr int kMostPreviewPages = 100;
inline constexpr int kLeastDpi = 72, kMostDpi = 1200;

inline bool shift_in_range(double mm) { return std::isfinite(mm) && mm >= -kMostShift && mm <= kMostShift; }
// A scale as a factor (1 for true size).
inline bool scale_in_range(double factor) {
    return std::isfinite(factor) && factor * 100 >= 100 - kMostScaleChange && factor * 100 <= 100 + kMostScaleChange;
}
inline bool copies_in_range(int copies) { return copies >= 1 && copies <= kMostCopies; }
inline bool preview_pages_in_range(int pages) { return pages >= 0 && pages <= kMostPreviewPages; }
inline bool dpi_in_range(double dpi) { return std::isfinite(dpi) && dpi >= kLeastDpi && dpi <= kMostDpi; }

// The marks a request's values and a printer's saved correction make
// together (printing/printer_settings.h adds the shifts and multiplies the
// scales): each within both bounds combined, and finite.
inline bool corrected_marks_in_range(double shift_right, double shift_down, double scale_right, double scale_down) {
    const auto shift = [](double mm) { return std::isfinite(mm) && mm >= -2 * kMostShift && mm <= 2 * kMostShift; };
    const double low = (100 - kMostScaleChange) / 100, high = (100 + kMostScaleChange) / 100;
    const auto scale = [&](double factor) { return std::isfinite(factor) && factor >= low * low && factor <= high * high; };
    return shift(shift_right) && shift(shift_down) && scale(scale_right) && scale(scale_down);
}

// The first value of a sheet request that is out of its bounds, or kNone.
// The start's bound is the template's cells (sheet_request_problem tells
// that one in words); a row's quantity is judged with its row (row_verdict.h).
enum class SheetValue { kNone, kStart, kCopies, kShift, kScale, kPreviewPages, kPreviewDpi };

}  // namespace driver
