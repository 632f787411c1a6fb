// Millimetres, as the standard, the label makers and the console give
// sizes, and the points (1/72 inch) of PDF and PostScript: the one factor
// between them.
#pragma once

namespace label {

inline constexpr double kPointsPerMillimetre = 72.0 / 25.4;

}  // namespace label
