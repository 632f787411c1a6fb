#include "page/page_preview.h"

#include <algorithm>
#include <utility>

#include "document/sheet_preview.h"
#include "document/sheet_template.h"
#include "jobs/row_verdict.h"
#include "jobs/sheet_job.h"

namespace driver {

std::string first_page_png(const PageSheet& request, const label::RasterFont& font,
                           const label::TemplateCatalogue* catalogue) {
    const std::optional<label::SheetTemplate> sheet = page_sheet_template(request.sheet, catalogue);
    if (!sheet) return "";
    if (label::preview_page_pixels(*sheet, label::kPreviewDpi) > label::kMostPreviewPixels) return "";  // as --preview refuses it
    // The controls' values checked as a sheet's run checks them: none past its bounds reaches the drawing.
    SheetJobRequest job;
    job.sheet = *sheet;
    job.start = request.start;
    job.copies = request.copies;
    if (sheet->paper == label::kRollPaper) job.start = 1;
    // The marks hold the printer's saved correction already.
    const label::SheetMarks& marks = request.marks;
    if (sheet_values_problem(job) != SheetValue::kNone ||
        !corrected_marks_in_range(marks.shift_right, marks.shift_down, marks.scale_right, marks.scale_down))
        return "";
    // Text lines as the sheet's job takes them from the rows; none drawn where the sheet refuses them.
    const PageTextColumns columns = page_text_columns(request, *sheet);
    if (columns.refused()) return "";
    const TextColumns& with = columns.choice.columns;
    const PageRowJudge judge(request, catalogue);
    std::vector<label::SheetLabel> labels;
    for (std::size_t i = 0; i < request.rows.size(); ++i) {
        PageRowVerdict verdict = judge.judge(request.rows[i], i);
        if (!is_taken(verdict.verdict.kind) || verdict.verdict.labels <= 0) continue;
        label::SheetLabel& label = labels.emplace_back(
            label::SheetLabel{std::move(*verdict.verdict.number), verdict.verdict.labels});
        if (!with.indexes.empty()) {
            LineTexts texts;
            set_line_texts(texts, page_rows({request.rows[i]}).front().row, with);
            label.lines = std::move(texts.lines);
        }
    }
    const int empty_cells = sheet->paper == label::kRollPaper ? 0 : request.start - 1;
    return label::sheet_page_png(*sheet, empty_cells, request.marks, labels, 1, font, label::kPreviewDpi, with.kinds);
}

}  // namespace driver
