#include "document/sheet_file.h"

#include <stdexcept>
#include <string_view>

#include "symbol/add_on.h"
#include "render/bar_forms.h"
#include "render/label_contents.h"
#include "render/label_shapes.h"
#include "document/pdf_objects.h"
#include "document/pdf_template.h"
#include "text/number_text.h"

namespace label {
namespace {

constexpr double kOutlineWidth = 0.25;  // points: a test print's cell outlines
constexpr std::string_view kContentsFilter = "\n/Filter /FlateDecode";

// Dimensions in points as a sheet writes them: at most three decimals.
void append_points(std::string& out, double value) { text::append_dimension(out, value, 3); }

// "/XObject <</G N 0 R\n/Ba0 M 0 R\n...>>\n": the resources entry naming
// the forms written, in form order.
void append_form_resources(std::string& out, const std::array<PdfRef, kBarFormCount>& forms) {
    out += "/XObject <<";
    bool first = true;
    for (int form = 0; form < kBarFormCount; ++form) {
        if (forms[static_cast<std::size_t>(form)] == PdfRef()) continue;
        if (!first) out += '\n';
        first = false;
        out += '/';
        append_bar_form_name(out, form);
        out += ' ';
        append_reference(out, forms[static_cast<std::size_t>(form)]);
    }
    out += ">>\n";
}

// The lower left corner of a page's cell `cell`, in points in PDF space (y
// upwards from the bottom).
struct CellCorner {
    double x, y;
};
CellCorner cell_corner(const SheetTemplate& sheet, int cell) {
    // As a grid's cells always were: the same figures in the same order.
    const GridCell at = grid_cell(sheet, cell);
    const int column = static_cast<int>(at.column), row = static_cast<int>(at.row);
    return {(at.grid.left + column * at.grid.column_pitch) * kPointsPerMillimetre,
            (sheet.paper_height - at.grid.top - row * at.grid.row_pitch - sheet.label_height) * kPointsPerMillimetre};
}

}  // namespace

SheetFile::SheetFile(host::OutputFile& file, const SheetTemplate& sheet, int empty_cells, const SheetMarks& marks,
                     std::span<const LineKind> lines)
    : file_(file),
      sheet_(sheet),
      cells_(static_cast<int>(sheet.cells())),
      scale_(label_scale(sheet)),
      pdf_(file, kPdfHeader),
      marks_(marks),
      cell_(empty_cells),
      used_cells_(empty_cells),
      with_lines_(!lines.empty()) {
    const double width = sheet.label_width * kPointsPerMillimetre, height = sheet.label_height * kPointsPerMillimetre;
    if (scale_ < kSmallestModulePoints || with_lines_) compact_ = compact_layout(width, height, 0, lines);
    if (with_lines_ && !compact_) throw std::logic_error("a template too small for its lines");
    two_digit_add_on_ = compact_layout(width, height, static_cast<int>(add_on_modules("00").size()), lines);
    five_digit_add_on_ = compact_layout(width, height, static_cast<int>(add_on_modules("00000").size()), lines);
    std::string cell_start = "q ";
    append_points(cell_start, scale_);
    cell_start += " 0 0 ";
    append_points(cell_start, scale_);
    cell_start += ' ';
    // The label centred in its cell.
    cell_starts_.reserve(static_cast<std::size_t>(cells_));
    for (int cell = 0; cell < cells_; ++cell) {
        const Origin origin = classic_origin(cell);
        std::string& start = cell_starts_.emplace_back(cell_start);
        append_points(start, origin.x);
        start += ' ';
        append_points(start, origin.y);
        start += " cm\n";
    }

    if (marks.shift_right != 0 || marks.shift_down != 0 || marks.scale_right != 1 || marks.scale_down != 1) {
        // The page's top left corner stays where the shift puts it: PDF's y
        // runs up from the bottom, so a scale down the page moves its origin.
        const double down = -marks.shift_down * kPointsPerMillimetre;
        page_start_ = "q ";
        // A scale to six decimals: a hundredth of a per cent exactly.
        text::append_dimension(page_start_, marks.scale_right, 6);
        page_start_ += " 0 0 ";
        text::append_dimension(page_start_, marks.scale_down, 6);
        page_start_ += ' ';
        append_points(page_start_, marks.shift_right * kPointsPerMillimetre);
        page_start_ += ' ';
        append_points(page_start_, marks.scale_down == 1
                                       ? down
                                       : down + sheet.paper_height * kPointsPerMillimetre * (1 - marks.scale_down));
        page_start_ += " cm\n";
    }
    if (marks.outline) {
        // A quarter point of 50 % grey: seen on plain paper, gone under a label.
        static_assert(kOutlineWidth == 0.25);
        page_end_ = "q .5 G .25 w\n";
        for (int cell = 0; cell < cells_; ++cell) {
            const CellCorner corner = cell_corner(sheet, cell);
            append_points(page_end_, corner.x);
            page_end_ += ' ';
            append_points(page_end_, corner.y);
            page_end_ += ' ';
            append_points(page_end_, width);
            page_end_ += ' ';
            append_points(page_end_, height);
            page_end_ += " re\n";
        }
        page_end_ += "S\nQ\n";
    }
    if (!page_start_.empty()) page_end_ += "Q\n";

    allocate_slots(pdf_, refs_, kSheetSlots);
    write_object(pdf_, refs_, PdfSlot::kCatalog, kSheetCatalogObject);
    write_object(pdf_, refs_, PdfSlot::kFont, kFontObject);
    if (with_lines_) {
        allocate_slots(pdf_, refs_, kSheetLineFontSlots);
        write_object(pdf_, refs_, PdfSlot::kTextFont, kTextFontObject);
        write_object(pdf_, refs_, PdfSlot::kPriceFont, kPriceFontObject);
    }
}

SheetFile::~SheetFile() = default;

SheetFile::Origin SheetFile::classic_origin(int cell) const {
    const CellCorner corner = cell_corner(sheet_, cell);
    return {corner.x + (sheet_.label_width * kPointsPerMillimetre - kLabelWidthPoints * scale_) / 2,
            corner.y + (sheet_.label_height * kPointsPerMillimetre - kLabelHeightPoints * scale_) / 2};
}

void SheetFile::draw_pages(int first, int last, PageDrawn drawn) {
    first_drawn_ = first;
    last_drawn_ = last;
    drawn_ = std::move(drawn);
    drawing_ = {};
}

SheetFile::Origin SheetFile::shift_points() const {
    return {marks_.shift_right * kPointsPerMillimetre, -marks_.shift_down * kPointsPerMillimetre};
}

bool SheetFile::drawing_page() const {
    const int page = pages() + 1;
    return page >= first_drawn_ && page <= last_drawn_;
}

bool SheetFile::fits(int copies) const {
    const long used = used_cells_ + copies;
    return filled_cells_ + copies <= kMostSheetLabels && (used + cells_ - 1) / cells_ <= kMostSheetPages;
}

const std::optional<CompactLayout>& SheetFile::add_on_layout(const Ean13Number& number) const {
    return number.add_on.size() == 2 ? two_digit_add_on_ : five_digit_add_on_;
}

bool SheetFile::holds(const Ean13Number& number) const {
    return number.add_on.empty() || add_on_layout(number).has_value();
}

void SheetFile::add(const Ean13Number& number, int copies, std::span<const LabelLine> lines) {
    if (!fits(copies) || !holds(number)) throw std::logic_error("a sheet past its bounds");
    for (int copy = 0; copy < copies; ++copy) place(number, lines);
    used_cells_ += copies;
    filled_cells_ += copies;
}

void SheetFile::place(const Ean13Number& number, std::span<const LabelLine> lines) {
    if (cell_ == cells_) write_page(false);
    const int cell = cell_++;
    const std::optional<CompactLayout>& compact = number.add_on.empty() ? compact_ : add_on_layout(number);
    // The drawing's places in points, the shift the PDF's page matrix applies.
    const auto [right, up] = shift_points();
    if (compact) {
        const CellCorner corner = cell_corner(sheet_, cell);
        append_compact_contents(contents_, used_forms_, *compact, corner.x, corner.y, number, lines);
        if (drawing_page()) append_compact_shapes(drawing_, *compact, corner.x + right, corner.y + up, number, lines);
        return;
    }
    if (drawing_page()) {
        const Origin origin = classic_origin(cell);
        append_label_shapes(drawing_, number, scale_, origin.x + right, origin.y + up);
    }
    contents_ += cell_starts_[static_cast<std::size_t>(cell)];
    append_label_text(contents_, number);
    append_bar_form_uses(contents_, number, used_forms_);
    contents_ += "Q\n";
}

void SheetFile::write_page(bool last) {
    if (drawing_page()) {
        settle();  // the pages before it go to the file before its preview's file is made
        drawing_.width = sheet_.paper_width;
        drawing_.height = sheet_.paper_height;
        if (marks_.outline) {
            const auto [right, up] = shift_points();
            for (int cell = 0; cell < cells_; ++cell) {
                const CellCorner corner = cell_corner(sheet_, cell);
                append_outline_shape(drawing_,
                                     {corner.x + right, corner.y + up, sheet_.label_width * kPointsPerMillimetre,
                                      sheet_.label_height * kPointsPerMillimetre},
                                     kOutlineWidth);
            }
        }
        drawn_(pages() + 1, drawing_);
        drawing_ = {};
    }
    if (!page_start_.empty()) contents_.insert(0, page_start_);
    contents_ += page_end_;
    cell_ = 0;
    // The page's drawing compressed at zlib's level 6: measured on 100,000
    // labels, level 9 took 17 % more time for 2.7 % fewer bytes, level 4
    // saved 6 % of the time for 6.6 % more bytes. Beside the next pages'
    // drawing where the compressor has a thread for it, the pages in hand
    // half written out once they fill its room; the last page, and every
    // page where it has no thread, in its turn once complete.
    if (!last && compressor_.beside()) {
        if (compressor_.holding() == PageCompressor::kPagesInHand)
            while (compressor_.holding() > PageCompressor::kPagesInHand / 2) write_held_page();
        compressor_.hand(contents_);
        return;
    }
    settle();
    begin_page_object();
    pdf_.stream(refs_[PdfSlot::kContents], compressor_.compress(contents_), kContentsFilter);
    contents_.clear();
}

void SheetFile::begin_page_object() {
    allocate_slots(pdf_, refs_, kSheetPageSlots);
    page_refs_.push_back(refs_[PdfSlot::kPage]);
    label::write_page(pdf_, refs_, kSheetPage, sheet_.paper_width * kPointsPerMillimetre,
                      sheet_.paper_height * kPointsPerMillimetre);
}

void SheetFile::write_held_page() {
    const std::string& compressed = compressor_.take();
    begin_page_object();
    pdf_.stream(refs_[PdfSlot::kContents], compressed, kContentsFilter);
}

void SheetFile::settle() {
    while (compressor_.holding() > 0) write_held_page();
}

void SheetFile::finish() {
    write_page(true);
    write_page_tree(pdf_, refs_[PdfSlot::kPageTree], page_refs_);
    // The forms the pages named, after the last page, and the resources
    // that name them.
    std::array<PdfRef, kBarFormCount> forms;
    for (int form = 0; form < kBarFormCount; ++form) {
        if (!used_forms_[static_cast<std::size_t>(form)]) continue;
        forms[static_cast<std::size_t>(form)] = pdf_.allocate();
        pdf_.stream(forms[static_cast<std::size_t>(form)], bar_form_data(form), bar_form_dictionary());
    }
    std::string resources;
    append_body(resources, with_lines_ ? PdfBody(kSheetWithLinesResourcesStart) : PdfBody(kSheetResourcesStart), refs_);
    append_form_resources(resources, forms);
    pdf_.object(refs_[PdfSlot::kResources], resources += kDictionaryEnd);
    pdf_.finish(refs_[PdfSlot::kCatalog]);
    file_.finish();
}

}  // namespace label
