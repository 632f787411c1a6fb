/*
 * Turns a text into a sheet's geometry in millimetres, and checks that geometry. sheet_template
 * looks through the built-in sheets first, then reads the text as a roll or as a written-out
 * paper, grid and label size. Reading settles the form alone: whether the cells stay on the paper,
 * keep clear of each other and are large enough to draw in is for sheet_template_problem to say.
 * ambiguous_template goes over the same text for number pairs that were refused as unclear, and
 * grid_cell and cell_place turn a cell's number into its place.
 */
#include "document/sheet_template.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "render/compact_label.h"
#include "render/label_contents.h"
#include "text/ascii_case.h"

namespace label {
namespace {

// A paper that a written-out template can name: the text's first part must equal the key exactly,
// and the name goes into the finished template.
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

// Points into the constant table above, so the result never dangles; null means a paper that is
// not listed, to be tested before its size is used.
const Paper* paper_named(std::string_view key) {
    for (const Paper& paper : kPapers)
        if (paper.key == key) return &paper;
    return nullptr;
}

// Zero passes, as only the callers know whether it makes sense: those reading a label's size
// refuse it themselves. On failure the value stays as it was.
bool parse_number(std::string_view text, double& value) {
    const std::optional<double> read = text::decimal_value(text);
    if (!read || *read < 0) return false;
    value = *read;
    return true;
}

// "LEFT,TOP" or "HPITCH,VPITCH": both read one way only, neither below 0.
bool parse_mm_pair(std::string_view text, double& a, double& b) {
    const text::DecimalPair pair = text::decimal_pair(text);
    // A pair with two possible readings fails here just like a malformed one; ambiguous_template
    // is what tells the two apart. Zero is accepted, since sheets printed edge to edge have a left
    // margin of 0. Neither output is touched on failure.
    if (pair.outcome != text::DecimalPair::Outcome::kRead || pair.first < 0 || pair.second < 0) return false;
    a = pair.first;
    b = pair.second;
    return true;
}

// Takes a whole number of at least 1 with nothing before or after it: "3 ", "+3" and "3a" fail,
// and so does a number too large for an int. The value may have been written even when the result
// is false ("3a" leaves 3 in it), so callers must not use it then.
bool parse_int(std::string_view text, int& value) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value > 0;
}

// "AxB" into two numbers.
template <typename T, typename Parse>
bool parse_pair(std::string_view text, char separator, T& a, T& b, Parse parse) {
    // Cuts at the first separator and leaves the rest to the second parse, so "3x7x2" fails
    // because "7x2" is not a number. The first output may already be set when the second half
    // fails.
    const auto at = text.find(separator);
    return at != std::string_view::npos && parse(text.substr(0, at), a) && parse(text.substr(at + 1), b);
}

// Keeps empty parts, so there is one part more than there are separators: "a::b" gives three, an
// empty text gives one. The parts are views into the text, which must outlive them;
// ambiguous_template also relies on this to find a part's position.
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

// Built on the first call and shared from then on. Names and codes must be lower case, and codes
// free of spaces, hyphens and underscores, because sheet_template compares them with texts folded
// that way. Where the name is already the maker's code, as for l7159, the codes stay empty.
const std::vector<SheetTemplate>& builtin_sheet_templates() {
    // Label size, grid and pitch as the sheet makers publish them (Avery's
    // template data, as LibreOffice's label database has it too), in mm to
    // the hundredth; the margins (the first cell's corner) centre the grid
    // on the paper, as these sheets are cut.
    static const std::vector<SheetTemplate> kTemplates = {
        // Avery L7160 and its like: 21 labels of 63.5 x 38.1
        {.name = "a4-3x7", .paper = "A4", .paper_width = 210, .paper_height = 297, .label_width = 63.5,
         .label_height = 38.1, .grids = {{.columns = 3, .rows = 7, .left = 7.25, .top = 15.15,
                                          .column_pitch = 66.0, .row_pitch = 38.1}},
         .codes = {"l7160"}, .brand = "Avery"},
        // Avery L7163: 14 labels of 99.1 x 38.1
        {.name = "a4-2x7", .paper = "A4", .paper_width = 210, .paper_height = 297, .label_width = 99.1,
         .label_height = 38.1, .grids = {{.columns = 2, .rows = 7, .left = 4.65, .top = 15.15,
                                          .column_pitch = 101.6, .row_pitch = 38.1}},
         .codes = {"l7163"}, .brand = "Avery"},
        // Avery 3474: 24 labels of 70 x 37, edge to edge
        {.name = "a4-3x8", .paper = "A4", .paper_width = 210, .paper_height = 297, .label_width = 70,
         .label_height = 37, .grids = {{.columns = 3, .rows = 8, .left = 0, .top = 0.5,
                                          .column_pitch = 70, .row_pitch = 37}},
         .codes = {"3474"}, .brand = "Avery Zweckform"},
        // Avery 3651: 40 labels of 52.5 x 29.7, the whole sheet
        {.name = "a4-4x10", .paper = "A4", .paper_width = 210, .paper_height = 297, .label_width = 52.5,
         .label_height = 29.7, .grids = {{.columns = 4, .rows = 10, .left = 0, .top = 0,
                                          .column_pitch = 52.5, .row_pitch = 29.7}},
         .codes = {"3651"}, .brand = "Avery Zweckform"},
        // Avery 5160: 30 labels of 2 5/8 x 1 inch on Letter, in mm
        {.name = "letter-3x10", .paper = "Letter", .paper_width = 215.9, .paper_height = 279.4, .label_width = 66.675,
         .label_height = 25.4, .grids = {{.columns = 3, .rows = 10, .left = 4.7625, .top = 12.7,
                                          .column_pitch = 69.85, .row_pitch = 25.4}},
         .codes = {"5160"}, .brand = "Avery"},
        // Avery L7159: 24 labels of 64 x 33.9
        {.name = "l7159", .paper = "A4", .paper_width = 210, .paper_height = 297, .label_width = 64,
         .label_height = 33.9, .grids = {{.columns = 3, .rows = 8, .left = 6.46, .top = 12.9,
                                          .column_pitch = 66.54, .row_pitch = 33.9}},
         .codes = {}, .brand = "Avery"},
        // Avery L7161: 18 labels of 63.5 x 46.6
        {.name = "l7161", .paper = "A4", .paper_width = 210, .paper_height = 297, .label_width = 63.5,
         .label_height = 46.6, .grids = {{.columns = 3, .rows = 6, .left = 7.21, .top = 8.7,
                                          .column_pitch = 66.04, .row_pitch = 46.6}},
         .codes = {}, .brand = "Avery"},
        // Avery L7162: 16 labels of 99.1 x 33.9
        {.name = "l7162", .paper = "A4", .paper_width = 210, .paper_height = 297, .label_width = 99.1,
         .label_height = 33.9, .grids = {{.columns = 2, .rows = 8, .left = 4.65, .top = 12.9,
                                          .column_pitch = 101.6, .row_pitch = 33.9}},
         .codes = {}, .brand = "Avery"},
        // Avery L7173: 10 labels of 99.1 x 57
        {.name = "l7173", .paper = "A4", .paper_width = 210, .paper_height = 297, .label_width = 99.1,
         .label_height = 57, .grids = {{.columns = 2, .rows = 5, .left = 4.65, .top = 6.0,
                                          .column_pitch = 101.6, .row_pitch = 57}},
         .codes = {}, .brand = "Avery"},
        // Avery L7651: 65 labels of 38.1 x 21.2 (the compact drawing)
        {.name = "l7651", .paper = "A4", .paper_width = 210, .paper_height = 297, .label_width = 38.1,
         .label_height = 21.2, .grids = {{.columns = 5, .rows = 13, .left = 4.75, .top = 10.7,
                                          .column_pitch = 40.6, .row_pitch = 21.2}},
         .codes = {}, .brand = "Avery"},
        // Avery 3490: 24 labels of 70 x 36, edge to edge
        {.name = "3490", .paper = "A4", .paper_width = 210, .paper_height = 297, .label_width = 70,
         .label_height = 36, .grids = {{.columns = 3, .rows = 8, .left = 0, .top = 4.5,
                                          .column_pitch = 70, .row_pitch = 36}},
         .codes = {}, .brand = "Avery Zweckform"},
        // Avery 5161: 20 labels of 4 x 1 inch on Letter
        {.name = "5161", .paper = "Letter", .paper_width = 215.9, .paper_height = 279.4, .label_width = 101.6,
         .label_height = 25.4, .grids = {{.columns = 2, .rows = 10, .left = 3.97, .top = 12.7,
                                          .column_pitch = 106.36, .row_pitch = 25.4}},
         .codes = {}, .brand = "Avery"},
        // Avery 5163: 10 labels of 4 x 2 inch on Letter
        {.name = "5163", .paper = "Letter", .paper_width = 215.9, .paper_height = 279.4, .label_width = 101.6,
         .label_height = 50.8, .grids = {{.columns = 2, .rows = 5, .left = 3.97, .top = 12.7,
                                          .column_pitch = 106.36, .row_pitch = 50.8}},
         .codes = {}, .brand = "Avery"},
    };
    return kTemplates;
}

// Folds away the ways of spacing a product name: "Avery L-7160" and "avery_l7160" both become
// "averyl7160".
std::string template_key(std::string_view text) {
    std::string key;
    for (const char c : text)
        if (c != ' ' && c != '\t' && c != '-' && c != '_') key += text::ascii_lower(c);
    return key;
}

// The single label fills its page, with no margin. The pitch is never stepped with one cell, but
// it is set to the label's size so that the overlap test in sheet_template_problem passes.
SheetTemplate roll_template(std::string name, double width, double height) {
    return SheetTemplate{.name = std::move(name),
                         .paper = std::string(kRollPaper),
                         .paper_width = width,
                         .paper_height = height,
                         .label_width = width,
                         .label_height = height,
                         .grids = {{.columns = 1, .rows = 1, .left = 0, .top = 0, .column_pitch = width, .row_pitch = height}},
                         .codes = {},
                         .brand = {}};
}

// The built-in sheets win over written-out forms, and the first match is returned as a copy. An
// empty result means that the text has none of the known forms; a result may still describe a
// sheet that cannot be used, until sheet_template_problem has checked it.
std::optional<SheetTemplate> sheet_template(std::string_view text) {
    const std::string key = text::ascii_lower_case(text);
    for (const SheetTemplate& builtin : builtin_sheet_templates()) {
        if (builtin.name == key) return builtin;
        for (const std::string& code : builtin.codes)
            if (code == key) return builtin;
    }
    // The maker (or one word of its name: "Zweckform 3474") and a code.
    const std::string maker_key = template_key(text);
    for (const SheetTemplate& builtin : builtin_sheet_templates()) {
        // "Avery Zweckform" gives three beginnings: either word and the whole brand. The whole is
        // needed for "Avery Zweckform 3474": after "avery" alone the rest is "zweckform3474",
        // which is no code.
        std::vector<std::string_view> makers = split(builtin.brand, ' ');
        makers.push_back(builtin.brand);
        for (const std::string_view maker : makers) {
            const std::string start = template_key(maker);
            // An empty beginning would match every text, so it is passed over.
            if (start.empty() || !maker_key.starts_with(start)) continue;
            const std::string_view code = std::string_view(maker_key).substr(start.size());
            // The text has lost its hyphens by now, so the name must be folded too: "Avery A4-3x7"
            // leaves "a43x7", which equals the folded "a4-3x7".
            if (code == template_key(builtin.name) || std::find(builtin.codes.begin(), builtin.codes.end(), code) != builtin.codes.end())
                return builtin;
        }
    }

    const std::vector<std::string_view> parts = split(text, ':');
    if (parts.size() == 2 && text::ascii_lower_case(parts[0]) == "roll") {
        // A roll: pages the size of one label, one label a page.
        double width = 0, height = 0;
        if (!parse_pair(parts[1], 'x', width, height, parse_number) || width <= 0 || height <= 0) return std::nullopt;
        return roll_template(std::string(text), width, height);
    }
    // Paper, grid and label size are required; margins and then pitches may follow, so pitches
    // can't be given without margins before them.
    if (parts.size() < 3 || parts.size() > 5) return std::nullopt;
    const Paper* paper = paper_named(parts[0]);
    int columns = 0, rows = 0;
    double width = 0, height = 0;
    if (paper == nullptr || !parse_pair(parts[1], 'x', columns, rows, parse_int) ||
        !parse_pair(parts[2], 'x', width, height, parse_number) || width <= 0 || height <= 0)
        return std::nullopt;
    // Without a fifth part the labels touch: the pitch is the label's own size.
    double column_pitch = width, row_pitch = height;
    if (parts.size() == 5 && !parse_mm_pair(parts[4], column_pitch, row_pitch)) return std::nullopt;
    // Centred: the grid's width is the pitches between the columns and one label.
    double left = (paper->width - ((columns - 1) * column_pitch + width)) / 2;
    double top = (paper->height - ((rows - 1) * row_pitch + height)) / 2;
    // Given margins replace the centred ones, which therefore last only in a text of three parts.
    // For "a4:3x7:63.5x38.1" the left margin is (210 - 190.5) / 2 = 9.75 and the top one (297 -
    // 266.7) / 2 = 15.15. A grid wider than the paper gets a negative margin here, which
    // sheet_template_problem reports as off the paper.
    if (parts.size() >= 4 && !parse_mm_pair(parts[3], left, top)) return std::nullopt;
    return SheetTemplate{.name = std::string(text),
                         .paper = std::string(paper->name),
                         .paper_width = paper->width,
                         .paper_height = paper->height,
                         .label_width = width,
                         .label_height = height,
                         .grids = {{.columns = columns,
                                    .rows = rows,
                                    .left = left,
                                    .top = top,
                                    .column_pitch = column_pitch,
                                    .row_pitch = row_pitch}},
                         .codes = {},
                         .brand = {}};
}

// Looks at the margins and pitches alone, the parts sheet_template reads as pairs, and reports the
// first unclear one. If both are unclear, the second shows up only when the text is asked about
// again with the first one settled.
std::optional<AmbiguousTemplate> ambiguous_template(std::string_view text) {
    const std::vector<std::string_view> parts = split(text, ':');
    if (parts.size() < 4 || parts.size() > 5) return std::nullopt;
    for (std::size_t i = 3; i < parts.size(); ++i) {
        const text::DecimalPair pair = text::decimal_pair(parts[i]);
        if (pair.outcome != text::DecimalPair::Outcome::kAmbiguous) continue;
        // The part is a view into the text, so the distance between their starts is its offset.
        // What lies before and after it is kept with its colons, so that a reading put between the
        // two gives a complete template text again.
        const std::size_t start = static_cast<std::size_t>(parts[i].data() - text.data());
        return AmbiguousTemplate{std::string(text.substr(0, start)), std::string(text.substr(start + parts[i].size())),
                                 pair.readings};
    }
    return std::nullopt;
}

// The tighter of width and height decides, which keeps the drawing's proportions. The 1.0 caps it:
// a large label gets the drawing at full size, not enlarged.
double label_scale(const SheetTemplate& sheet) {
    return std::min({1.0, sheet.label_width * kPointsPerMillimetre / kLabelWidthPoints,
                     sheet.label_height * kPointsPerMillimetre / kLabelHeightPoints});
}

// Cells count from 0, row by row within a grid and grid after grid. On a sheet of 3 columns, cell
// 4 is column 1 of row 1.
GridCell grid_cell(const SheetTemplate& sheet, long cell) {
    for (const SheetGrid& grid : sheet.grids) {
        if (cell < grid.cells()) return {grid, cell % grid.columns, cell / grid.columns};
        // What is left is the cell's number within the grids that follow.
        cell -= grid.cells();
    }
    throw std::logic_error("a cell past the sheet's grids");
}

CellPlace cell_place(const SheetTemplate& sheet, long cell) {
    const GridCell at = grid_cell(sheet, cell);
    return {at.grid.left + static_cast<double>(at.column) * at.grid.column_pitch,
            at.grid.top + static_cast<double>(at.row) * at.grid.row_pitch};
}

// Returns the first problem found. The order matters: the count is bounded before any cell is
// listed or compared with others, and the drawing's size is looked at last.
SheetProblem sheet_template_problem(const SheetTemplate& sheet, std::span<const LineKind> lines) {
    constexpr double kSlack = 0.01;  // mm: rounding in a template's figures
    long cells = 0;
    for (const SheetGrid& grid : sheet.grids) {
        // Compared with the room left instead of adding first, so the running total never goes
        // past the limit.
        if (grid.cells() > kMostCellsPerPage - cells) return SheetProblem::kTooManyCells;
        cells += grid.cells();
    }
    for (const SheetGrid& grid : sheet.grids) {
        const double right = grid.left + (grid.columns - 1) * grid.column_pitch + sheet.label_width;
        const double bottom = grid.top + (grid.rows - 1) * grid.row_pitch + sheet.label_height;
        if (grid.left < 0 || grid.top < 0 || right > sheet.paper_width + kSlack || bottom > sheet.paper_height + kSlack)
            return SheetProblem::kOffPaper;
        // Labels that touch are fine: on the 3651 sheet the pitch equals the label both ways, 52.5
        // by 29.7.
        if (grid.column_pitch + kSlack < sheet.label_width || grid.row_pitch + kSlack < sheet.label_height)
            return SheetProblem::kOverlapping;
    }
    // Grids side by side: no cell of one may lie on a cell of another.
    if (sheet.grids.size() > 1) {
        std::vector<CellPlace> places;
        for (long cell = 0; cell < cells; ++cell) places.push_back(cell_place(sheet, cell));
        const auto at = [&places](long cell) { return places[static_cast<std::size_t>(cell)]; };
        long first_of_grid = 0;
        for (const SheetGrid& grid : sheet.grids) {
            const long end = first_of_grid + grid.cells();
            // Each cell is held against those of later grids only: earlier grids have already been
            // compared with this one, and within a grid the pitch test above is enough. Two cells
            // overlap only if they are too close in both directions.
            for (long a = first_of_grid; a < end; ++a)
                for (long b = end; b < cells; ++b)
                    if (std::abs(at(a).left - at(b).left) + kSlack < sheet.label_width &&
                        std::abs(at(a).top - at(b).top) + kSlack < sheet.label_height)
                        return SheetProblem::kOverlapping;
            first_of_grid = end;
        }
    }
    const double width = sheet.label_width * kPointsPerMillimetre, height = sheet.label_height * kPointsPerMillimetre;
    // With text lines every cell gets the compact drawing, so the classic one's scale has no say
    // here.
    if (!lines.empty()) return compact_layout(width, height, 0, lines) ? SheetProblem::kNone : SheetProblem::kTooSmallForLines;
    // The compact drawing is the fallback: a label is too small only when the classic drawing
    // would shrink below the smallest module and the compact one finds no layout either.
    if (label_scale(sheet) < kSmallestModulePoints && !compact_layout(width, height)) return SheetProblem::kTooSmall;
    return SheetProblem::kNone;
}

}  // namespace label
