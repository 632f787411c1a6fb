// The bounds of a sheet request's values and their one check, shared by the
// command line's options (cli/options.cpp, which words each refusal) and the
// page (page/page_jobs.h): a value past them never reaches a sheet job. The
// printer's correction's bounds are printing's (printing/correction_bounds.h).
// Plain functions; any thread.
#pragma once

#include <cmath>

#include "document/sheet_preview.h"
#include "printing/correction_bounds.h"

namespace driver {

inline constexpr int kMostCopies = 999;
// A roll's page side, mm: 200 inches, 14,400 points, the largest page PDF
// 1.4 readers show (its implementation limits); roll printers take less.
inline constexpr int kMostRollSideMm = 5080;
inline constexpr int kMostPreviewPages = 100;
inline constexpr int kLeastDpi = 72, kMostDpi = 1200;

inline bool copies_in_range(int copies) { return copies >= 1 && copies <= kMostCopies; }
inline bool preview_pages_in_range(int pages) { return pages >= 0 && pages <= kMostPreviewPages; }
inline bool dpi_in_range(double dpi) { return std::isfinite(dpi) && dpi >= kLeastDpi && dpi <= kMostDpi; }

// The first value of a sheet request that is out of its bounds, or kNone.
// The start's bound is the template's cells (sheet_request_problem tells
// that one in words); a row's quantity is judged with its row (row_verdict.h).
enum class SheetValue { kNone, kStart, kCopies, kShift, kScale, kPreviewPages, kPreviewDpi };

// A printer's correction to be saved, as --shift DX;DY --scale SX;SY give
// it (mm right and down, % across and down): kShift or kScale for the
// first value out of its bounds (printing/correction_bounds.h), or kNone.
inline SheetValue correction_values_problem(double shift_right, double shift_down, double scale_right,
                                            double scale_down) {
    if (!shift_in_range(shift_right) || !shift_in_range(shift_down)) return SheetValue::kShift;
    if (!scale_percent_in_range(scale_right) || !scale_percent_in_range(scale_down)) return SheetValue::kScale;
    return SheetValue::kNone;
}

}  // namespace driver
