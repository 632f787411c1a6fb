/*
 * Judges a whole sheet request before any list is read and words the first obstacle found; an
 * empty string lets the run go on. The template comes first, then the limits of rolls and
 * previews, the start cell and last the paths. The paths are worked out by sheet_output_path,
 * which the run uses too, so the name checked here is the name written later.
 */
#include "cli/sheet_request.h"

#include <algorithm>

#include "cli/console_texts.h"
#include "jobs/label_texts.h"
#include "render/raster_drawing.h"
#include "text/decimal_values.h"
#include "text/number_text.h"
#include "text/path_name.h"

namespace driver {

// Gives nothing for kTooSmallForLines, whose message needs measures; template_problem builds that
// one itself.
std::string_view sheet_problem_words(label::SheetProblem problem) {
    switch (problem) {
    case label::SheetProblem::kTooManyCells: return kTooManyCells;
    case label::SheetProblem::kOffPaper: return kGridOffPaper;
    case label::SheetProblem::kOverlapping: return kCellsOverlap;
    case label::SheetProblem::kTooSmall: return kCellsTooSmall;
    case label::SheetProblem::kTooSmallForLines:
    case label::SheetProblem::kNone: break;
    }
    return {};
}

std::string sheet_output_path(const SheetRequest& request, const std::string& list) {
    if (!request.output.empty()) return request.output;
    const std::size_t name_at = text::file_name_start(list);
    const auto dot = list.rfind('.');
    // A dot counts as an extension's only after the name's first character. In "a.b/pedido" the
    // dot belongs to the directory, and in ".txt" it starts the name, so both are kept whole;
    // "pedido.final.txt" loses just ".txt".
    const std::size_t name_end = dot == std::string::npos || dot <= name_at ? list.size() : dot;
    return list.substr(0, name_end) + std::string(kDefaultSheetEnd);
}

std::string template_problem(const label::SheetTemplate& sheet, std::span<const label::LineKind> lines) {
    const label::SheetProblem problem = label::sheet_template_problem(sheet, lines);
    if (problem == label::SheetProblem::kNone) return "";
    const std::string start = std::string(kTemplateStart) + sheet.name + ": ";
    if (problem != label::SheetProblem::kTooSmallForLines) return start + std::string(sheet_problem_words(problem));
    const label::CellSize smallest = label::smallest_cell_with_lines(lines, sheet.label_width);
    return start + std::string(kLinesTooSmall) + text::with_decimal_comma(text::dimension_text(smallest.width, 1)) + " x " +
           text::with_decimal_comma(text::dimension_text(smallest.height, 1)) + std::string(kLinesTooSmallEnd);
}

std::string sheet_request_problem(const SheetRequest& request, host::FileSystem& files) {
    const label::SheetTemplate& sheet = request.sheet;
    // No header has been read yet, so the kinds of line come from --with alone; run_one_sheet
    // calls template_problem again with the kinds the job reports.
    if (std::string problem = template_problem(sheet, asked_kinds(request.with)); !problem.empty()) return problem;
    if (sheet.paper == label::kRollPaper && (sheet.paper_width > kMostRollSideMm || sheet.paper_height > kMostRollSideMm))
        return std::string(kTemplateStart) + sheet.name + ": " + std::string(kRollTooLarge);
    // Tested only when pages are asked for, as preview_dpi has a value even without a preview.
    if (request.preview_pages > 0 && label::preview_page_pixels(sheet, request.preview_dpi) > label::kMostPreviewPixels) {
        const auto side = [&](double mm) {
            return text::decimal_text(static_cast<std::uint64_t>(label::raster_side(mm, request.preview_dpi)));
        };
        return std::string(kPreviewTooLarge) + side(sheet.paper_width) + " x " + side(sheet.paper_height) +
               std::string(kPreviewTooLargeAt) + text::decimal_text(static_cast<std::uint64_t>(request.preview_dpi)) +
               std::string(kPreviewTooLargeEnd);
    }
    // The start counts from 1, so the last cell is still allowed: with 24 cells 24 passes and 25
    // is refused.
    if (request.start > sheet.cells())
        return std::string(kBadValue) + "--start: " + text::decimal_text(static_cast<std::uint64_t>(request.start)) +
               std::string(kCellsStart) + text::decimal_text(static_cast<std::uint64_t>(sheet.cells())) +
               std::string(kLabelWords.for_count(sheet.cells())) + std::string(kCellsEnd);
    if (request.lists.size() > 1 && !request.output.empty()) return std::string(kOneOutputForLists);
    std::vector<std::string> outputs;
    for (const std::string& list : request.lists) {
        const std::string output = sheet_output_path(request, list);
        if (output == host::kStandardOutputPath) {
            // One list, and no file of that name: the standard output may
            // still be the list's own file (">> l.txt").
            if (files.is_standard_output(list)) return std::string(kOutputIsList) + list;
            break;
        }
        if (files.is_directory(output)) return std::string(kOutputIsDirectory) + output;
        // Compared with all the lists, not just its own: given "a.txt" and "a-etiquetas.pdf", the
        // first one's sheet would replace the second list.
        for (const std::string& other : request.lists)
            if (files.same_file(output, other)) return std::string(kOutputIsList) + output;
        // Lists that differ only in extension meet here: "pedido.txt" and "pedido.csv" both lead
        // to "pedido-etiquetas.pdf", and the second sheet would replace the first.
        for (const std::string& earlier : outputs)
            if (earlier == output) return std::string(kSameSheetTwice) + output;
        outputs.push_back(output);
    }
    return "";
}

}  // namespace driver
