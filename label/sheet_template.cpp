/*
 * Turns a sheet's name or its written measures into a SheetTemplate in millimetres, and judges
 * whether such a sheet can be printed. A text is tried as a built-in name first, then read as
 * colon-separated parts: paper, grid, label size and, optionally, margins and pitches. Reading
 * checks only the form of the text; whether the grid fits the paper is left to
 * sheet_template_problem, a separate call.
 */
#include "label/sheet_template.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "label/pdf_template.h"

namespace label {
namespace {

struct Paper {
    std::string_view key;
    std::string_view name;
    double width, height;  // mm
};

// ISO 216 A4 and ANSI Letter (8.5 by 11 inches).
constexpr Paper kPapers[] = {
    {"a4", "A4", 210, 297},
    {"letter", "Letter", 215.9, 279.4},
};

const Paper* paper_named(std::string_view key) {
    for (const Paper& paper : kPapers)
        if (paper.key == key) return &paper;
    return nullptr;
}

SheetTemplate make(std::string name, const Paper& paper, int columns, int rows, double width, double height,
                   double left, double top, double column_pitch, double row_pitch) {
    return SheetTemplate{std::move(name), std::string(paper.name), paper.width, paper.height, columns, rows,
                         width,           height,                  left,        top,          column_pitch, row_pitch};
}

// The whole text must be used up, so "70mm" fails, and isfinite turns away "inf" and "nan", which
// from_chars accepts. Zero passes because a margin may be 0; sheet_template refuses it for label
// sizes itself.
bool parse_number(std::string_view text, double& value) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value) && value >= 0;
}

bool parse_int(std::string_view text, int& value) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value > 0;
}

// "AxB" into two numbers.
template <typename T, typename Parse>
bool parse_pair(std::string_view text, char separator, T& a, T& b, Parse parse) {
    // Splits at the first separator only: "3x8x2" leaves "8x2" as the second number, which
    // parse_int refuses.
    const auto at = text.find(separator);
    return at != std::string_view::npos && parse(text.substr(0, at), a) && parse(text.substr(at + 1), b);
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    // Empty parts are kept, so there is one part more than there are separators. A trailing colon
    // thus adds an empty part, which fails to parse instead of being ignored.
    for (std::size_t at = 0;;) {
        const auto next = text.find(separator, at);
        parts.push_back(text.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
        if (next == std::string_view::npos) return parts;
        at = next + 1;
    }
}

}  // namespace

const std::vector<SheetTemplate>& builtin_sheet_templates() {
    // Built on the first call and kept, so the returned reference stays valid. The rows pick their
    // paper by index, which ties them to the order of kPapers.
    static const std::vector<SheetTemplate> kTemplates = {
        make("a4-3x7", kPapers[0], 3, 7, 63.5, 38.1, 7.25, 15.15, 66.0, 38.1),
        make("a4-2x7", kPapers[0], 2, 7, 99.1, 38.1, 4.65, 15.15, 101.6, 38.1),
        make("a4-3x8", kPapers[0], 3, 8, 70, 37, 0, 0.5, 70, 37),
        make("a4-4x10", kPapers[0], 4, 10, 52.5, 29.7, 0, 0, 52.5, 29.7),
        make("letter-3x10", kPapers[1], 3, 10, 66.675, 25.4, 4.7625, 12.7, 69.85, 25.4),
    };
    return kTemplates;
}

std::optional<SheetTemplate> sheet_template(std::string_view text) {
    for (const SheetTemplate& builtin : builtin_sheet_templates())
        if (builtin.name == text) return builtin;

    const std::vector<std::string_view> parts = split(text, ':');
    if (parts.size() < 3 || parts.size() > 5) return std::nullopt;
    const Paper* paper = paper_named(parts[0]);
    int columns = 0, rows = 0;
    double width = 0, height = 0;
    if (paper == nullptr || !parse_pair(parts[1], 'x', columns, rows, parse_int) ||
        !parse_pair(parts[2], 'x', width, height, parse_number) || width <= 0 || height <= 0)
        return std::nullopt;
    // Labels touch unless pitches are given.
    double column_pitch = width, row_pitch = height;
    if (parts.size() == 5 && !parse_pair(parts[4], ',', column_pitch, row_pitch, parse_number)) return std::nullopt;
    // Centred: the grid's width is the pitches between the columns and one label.
    double left = (paper->width - ((columns - 1) * column_pitch + width)) / 2;
    // For "a4:3x8:70x37" the columns fill all 210 mm, so left is 0, and top is (297 - 296) / 2 =
    // 0.5. A grid larger than the paper comes out negative here and is reported by
    // sheet_template_problem.
    double top = (paper->height - ((rows - 1) * row_pitch + height)) / 2;
    // Margins in the text replace the centred ones. Pitches are the fifth part, so they cannot be
    // given without margins.
    if (parts.size() >= 4 && !parse_pair(parts[3], ',', left, top, parse_number)) return std::nullopt;
    return make(std::string(text), *paper, columns, rows, width, height, left, top, column_pitch, row_pitch);
}

double label_scale(const SheetTemplate& sheet) {
    // The smaller ratio fits the label both ways without distorting it, and the 1.0 keeps a roomy
    // cell from enlarging it.
    return std::min({1.0, sheet.label_width * kPointsPerMillimetre / kLabelWidthPoints,
                     sheet.label_height * kPointsPerMillimetre / kLabelHeightPoints});
}

// Returns the first problem found, as text, or an empty string when there is none.
std::string sheet_template_problem(const SheetTemplate& sheet) {
    constexpr double kSlack = 0.01;  // mm: rounding in a template's figures
    const double right = sheet.left + (sheet.columns - 1) * sheet.column_pitch + sheet.label_width;
    const double bottom = sheet.top + (sheet.rows - 1) * sheet.row_pitch + sheet.label_height;
    if (sheet.left < 0 || sheet.top < 0 || right > sheet.paper_width + kSlack || bottom > sheet.paper_height + kSlack)
        return "la cuadrícula no cabe en el papel";
    // With the slack, a pitch of 36.995 still passes for labels 37 high.
    if (sheet.column_pitch + kSlack < sheet.label_width || sheet.row_pitch + kSlack < sheet.label_height)
        return "las etiquetas se solapan";
    if (label_scale(sheet) * 1.0 < kSmallestModulePoints)
        return "las etiquetas son demasiado pequeñas para un código legible";
    return "";
}

}  // namespace label
