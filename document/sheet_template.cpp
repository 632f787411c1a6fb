#include "document/sheet_template.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "render/compact_label.h"
#include "render/label_contents.h"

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

std::string lower_case(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

const Paper* paper_named(std::string_view key) {
    for (const Paper& paper : kPapers)
        if (paper.key == key) return &paper;
    return nullptr;
}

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
    const auto at = text.find(separator);
    return at != std::string_view::npos && parse(text.substr(0, at), a) && parse(text.substr(at + 1), b);
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t at = 0;;) {
        const auto next = text.find(separator, at);
        parts.push_back(text.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
        if (next == std::string_view::npos) return parts;
        at = next + 1;
    }
}

}  // namespace

const std::vector<SheetTemplate>& builtin_sheet_templates() {
    // Label size, grid and pitch as the sheet makers publish them (Avery's
    // template data, as LibreOffice's label database has it too), in mm to
    // the hundredth; the margins (the first cell's corner) centre the grid
    // on the paper, as these sheets are cut.
    static const std::vector<SheetTemplate> kTemplates = {
        // Avery L7160 and its like: 21 labels of 63.5 x 38.1
        {.name = "a4-3x7", .paper = "A4", .paper_width = 210, .paper_height = 297, .columns = 3, .rows = 7,
         .label_width = 63.5, .label_height = 38.1, .left = 7.25, .top = 15.15, .column_pitch = 66.0,
         .row_pitch = 38.1, .codes = {"l7160"}},
        // Avery L7163: 14 labels of 99.1 x 38.1
        {.name = "a4-2x7", .paper = "A4", .paper_width = 210, .paper_height = 297, .columns = 2, .rows = 7,
         .label_width = 99.1, .label_height = 38.1, .left = 4.65, .top = 15.15, .column_pitch = 101.6,
         .row_pitch = 38.1, .codes = {"l7163"}},
        // Avery 3474: 24 labels of 70 x 37, edge to edge
        {.name = "a4-3x8", .paper = "A4", .paper_width = 210, .paper_height = 297, .columns = 3, .rows = 8,
         .label_width = 70, .label_height = 37, .left = 0, .top = 0.5, .column_pitch = 70, .row_pitch = 37,
         .codes = {"3474"}},
        // Avery 3651: 40 labels of 52.5 x 29.7, the whole sheet
        {.name = "a4-4x10", .paper = "A4", .paper_width = 210, .paper_height = 297, .columns = 4, .rows = 10,
         .label_width = 52.5, .label_height = 29.7, .left = 0, .top = 0, .column_pitch = 52.5, .row_pitch = 29.7,
         .codes = {"3651"}},
        // Avery 5160: 30 labels of 2 5/8 x 1 inch on Letter, in mm
        {.name = "letter-3x10", .paper = "Letter", .paper_width = 215.9, .paper_height = 279.4, .columns = 3,
         .rows = 10, .label_width = 66.675, .label_height = 25.4, .left = 4.7625, .top = 12.7,
         .column_pitch = 69.85, .row_pitch = 25.4, .codes = {"5160"}},
        // Avery L7159: 24 labels of 64 x 33.9
        {.name = "l7159", .paper = "A4", .paper_width = 210, .paper_height = 297, .columns = 3, .rows = 8,
         .label_width = 64, .label_height = 33.9, .left = 6.46, .top = 12.9, .column_pitch = 66.54,
         .row_pitch = 33.9, .codes = {}},
        // Avery L7161: 18 labels of 63.5 x 46.6
        {.name = "l7161", .paper = "A4", .paper_width = 210, .paper_height = 297, .columns = 3, .rows = 6,
         .label_width = 63.5, .label_height = 46.6, .left = 7.21, .top = 8.7, .column_pitch = 66.04,
         .row_pitch = 46.6, .codes = {}},
        // Avery L7162: 16 labels of 99.1 x 33.9
        {.name = "l7162", .paper = "A4", .paper_width = 210, .paper_height = 297, .columns = 2, .rows = 8,
         .label_width = 99.1, .label_height = 33.9, .left = 4.65, .top = 12.9, .column_pitch = 101.6,
         .row_pitch = 33.9, .codes = {}},
        // Avery L7173: 10 labels of 99.1 x 57
        {.name = "l7173", .paper = "A4", .paper_width = 210, .paper_height = 297, .columns = 2, .rows = 5,
         .label_width = 99.1, .label_height = 57, .left = 4.65, .top = 6.0, .column_pitch = 101.6, .row_pitch = 57,
         .codes = {}},
        // Avery L7651: 65 labels of 38.1 x 21.2 (the compact drawing)
        {.name = "l7651", .paper = "A4", .paper_width = 210, .paper_height = 297, .columns = 5, .rows = 13,
         .label_width = 38.1, .label_height = 21.2, .left = 4.75, .top = 10.7, .column_pitch = 40.6,
         .row_pitch = 21.2, .codes = {}},
        // Avery 3490: 24 labels of 70 x 36, edge to edge
        {.name = "3490", .paper = "A4", .paper_width = 210, .paper_height = 297, .columns = 3, .rows = 8,
         .label_width = 70, .label_height = 36, .left = 0, .top = 4.5, .column_pitch = 70, .row_pitch = 36,
         .codes = {}},
        // Avery 5161: 20 labels of 4 x 1 inch on Letter
        {.name = "5161", .paper = "Letter", .paper_width = 215.9, .paper_height = 279.4, .columns = 2, .rows = 10,
         .label_width = 101.6, .label_height = 25.4, .left = 3.97, .top = 12.7, .column_pitch = 106.36,
         .row_pitch = 25.4, .codes = {}},
        // Avery 5163: 10 labels of 4 x 2 inch on Letter
        {.name = "5163", .paper = "Letter", .paper_width = 215.9, .paper_height = 279.4, .columns = 2, .rows = 5,
         .label_width = 101.6, .label_height = 50.8, .left = 3.97, .top = 12.7, .column_pitch = 106.36,
         .row_pitch = 50.8, .codes = {}},
    };
    return kTemplates;
}

std::optional<SheetTemplate> sheet_template(std::string_view text) {
    const std::string key = lower_case(text);
    for (const SheetTemplate& builtin : builtin_sheet_templates()) {
        if (builtin.name == key) return builtin;
        for (const std::string& code : builtin.codes)
            if (code == key) return builtin;
    }

    const std::vector<std::string_view> parts = split(text, ':');
    if (parts.size() == 2 && lower_case(parts[0]) == "roll") {
        // A roll: pages the size of one label, one label a page.
        double width = 0, height = 0;
        if (!parse_pair(parts[1], 'x', width, height, parse_number) || width <= 0 || height <= 0) return std::nullopt;
        return SheetTemplate{.name = std::string(text),
                             .paper = std::string(kRollPaper),
                             .paper_width = width,
                             .paper_height = height,
                             .columns = 1,
                             .rows = 1,
                             .label_width = width,
                             .label_height = height,
                             .left = 0,
                             .top = 0,
                             .column_pitch = width,
                             .row_pitch = height,
                             .codes = {}};
    }
    if (parts.size() < 3 || parts.size() > 5) return std::nullopt;
    const Paper* paper = paper_named(parts[0]);
    int columns = 0, rows = 0;
    double width = 0, height = 0;
    if (paper == nullptr || !parse_pair(parts[1], 'x', columns, rows, parse_int) ||
        !parse_pair(parts[2], 'x', width, height, parse_number) || width <= 0 || height <= 0)
        return std::nullopt;
    double column_pitch = width, row_pitch = height;
    if (parts.size() == 5 && !parse_pair(parts[4], ',', column_pitch, row_pitch, parse_number)) return std::nullopt;
    // Centred: the grid's width is the pitches between the columns and one label.
    double left = (paper->width - ((columns - 1) * column_pitch + width)) / 2;
    double top = (paper->height - ((rows - 1) * row_pitch + height)) / 2;
    if (parts.size() >= 4 && !parse_pair(parts[3], ',', left, top, parse_number)) return std::nullopt;
    return SheetTemplate{.name = std::string(text),
                         .paper = std::string(paper->name),
                         .paper_width = paper->width,
                         .paper_height = paper->height,
                         .columns = columns,
                         .rows = rows,
                         .label_width = width,
                         .label_height = height,
                         .left = left,
                         .top = top,
                         .column_pitch = column_pitch,
                         .row_pitch = row_pitch,
                         .codes = {}};
}

double label_scale(const SheetTemplate& sheet) {
    return std::min({1.0, sheet.label_width * kPointsPerMillimetre / kLabelWidthPoints,
                     sheet.label_height * kPointsPerMillimetre / kLabelHeightPoints});
}

SheetProblem sheet_template_problem(const SheetTemplate& sheet, std::span<const LineKind> lines) {
    if (sheet.cells() > kMostCellsPerPage) return SheetProblem::kTooManyCells;
    constexpr double kSlack = 0.01;  // mm: rounding in a template's figures
    const double right = sheet.left + (sheet.columns - 1) * sheet.column_pitch + sheet.label_width;
    const double bottom = sheet.top + (sheet.rows - 1) * sheet.row_pitch + sheet.label_height;
    if (sheet.left < 0 || sheet.top < 0 || right > sheet.paper_width + kSlack || bottom > sheet.paper_height + kSlack)
        return SheetProblem::kOffPaper;
    if (sheet.column_pitch + kSlack < sheet.label_width || sheet.row_pitch + kSlack < sheet.label_height)
        return SheetProblem::kOverlapping;
    const double width = sheet.label_width * kPointsPerMillimetre, height = sheet.label_height * kPointsPerMillimetre;
    if (!lines.empty()) return compact_layout(width, height, 0, lines) ? SheetProblem::kNone : SheetProblem::kTooSmallForLines;
    if (label_scale(sheet) < kSmallestModulePoints && !compact_layout(width, height)) return SheetProblem::kTooSmall;
    return SheetProblem::kNone;
}

}  // namespace label
