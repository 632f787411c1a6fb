#include "page/page_preview.h"

#include <algorithm>

#include "document/sheet_preview.h"
#include "document/sheet_template.h"
#include "jobs/sheet_list.h"
#include "number/ean13_number.h"
#include "symbol/add_on.h"

namespace driver {

std::string first_page_png(const PageSheet& request, const label::RasterFont& font,
                           const label::TemplateCatalogue* catalogue) {
    std::optional<label::SheetTemplate> sheet = label::sheet_template(request.sheet);
    if (!sheet && catalogue != nullptr)
        if (const label::TemplateEntry* entry = catalogue->find(request.sheet);
            entry != nullptr && entry->shape == label::LabelShape::kRectangle)
            sheet = entry->sheet;
    if (!sheet || label::sheet_template_problem(*sheet) != label::SheetProblem::kNone) return "";
    if (label::preview_page_pixels(*sheet, label::kPreviewDpi) > label::kMostPreviewPixels) return "";  // as --preview refuses it
    std::vector<label::SheetLabel> labels;
    for (const PageRow& row : request.rows) {
        const label::SplitText split = label::split_add_on(row.text);
        if (!is_sheet_isbn_text(split.number) || row.quantity <= 0) continue;
        label::Ean13Number number = label::make_ean13_number(split.number);
        number.add_on = std::string(split.add_on);
        if (!number.valid && !request.allow_invalid) continue;
        labels.push_back(label::SheetLabel{std::move(number), row.quantity * std::max(1, request.copies)});
    }
    const int empty_cells = sheet->paper == label::kRollPaper ? 0 : std::max(0, request.start - 1);
    return label::sheet_page_png(*sheet, empty_cells, request.marks, labels, 1, font);
}

}  // namespace driver
