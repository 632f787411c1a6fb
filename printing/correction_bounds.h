// The bounds of a printer's correction, a shift and a scale, wherever it is
// given (the options, the printers' settings file, the page's controls):
// one check for all of them. Plain functions; any thread.
#pragma once

#include <cmath>

namespace driver {

inline constexpr double kMostShift = 5;  // mm, either way
// A scale, % of true size either way.
inline constexpr double kMostScaleChange = 3;

inline bool shift_in_range(double mm) { return std::isfinite(mm) && mm >= -kMostShift && mm <= kMostShift; }
// A scale in % of true size (100 for true size).
inline bool scale_percent_in_range(double percent) {
    return std::isfinite(percent) && percent >= 100 - kMostScaleChange && percent <= 100 + kMostScaleChange;
}
// A scale as a factor (1 for true size).
inline bool scale_in_range(double factor) { return scale_percent_in_range(factor * 100); }

// The marks a request's values and a printer's saved correction make
// together (printing/printer_settings.h adds the shifts and multiplies the
// scales): each within both bounds combined, and finite.
inline bool corrected_marks_in_range(double shift_right, double shift_down, double scale_right, double scale_down) {
    const auto shift = [](double mm) { return std::isfinite(mm) && mm >= -2 * kMostShift && mm <= 2 * kMostShift; };
    const double low = (100 - kMostScaleChange) / 100, high = (100 + kMostScaleChange) / 100;
    const auto scale = [&](double factor) { return std::isfinite(factor) && factor >= low * low && factor <= high * high; };
    return shift(shift_right) && shift(shift_down) && scale(scale_right) && scale(scale_down);
}

}  // namespace driver
