#include "document/sheet_file.h"

#include <stdexcept>
#include <string_view>

#include "symbol/add_on.h"
#include "render/bar_forms.h"
#include "render/label_contents.h"
#include "document/pdf_objects.h"
#include "document/pdf_template.h"

namespace label {
namespace {

constexpr double kOutlineWidth = 0.25;  // points: a test print's cell outlines
constexpr std::string_view kContentsFilter = "\n/Filter /FlateDecode";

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

// The printer's correction as the page's matrix, in points: the page's top
// left corner stays where the shift puts it (PDF's y runs up from the
// bottom, so a scale down the page moves its origin).
ShapeMatrix correction(const SheetMarks& marks, double paper_height) {
    const double down = -marks.shift_down * kPointsPerMillimetre;
    return {marks.scale_right, marks.scale_down, marks.shift_right * kPointsPerMillimetre,
            marks.scale_down == 1 ? down : down + paper_height * kPointsPerMillimetre * (1 - marks.scale_down)};
}

}  // namespace

SheetFile::SheetFile(host::OutputFile& file, const SheetTemplate& sheet, int empty_cells, const SheetMarks& marks,
                     std::span<const LineKind> lines)
    : file_(file),
      sheet_(sheet),
      cells_(static_cast<int>(sheet.cells())),
      scale_(label_scale(sheet)),
      pdf_(file, kPdfHeader),
      cell_(empty_cells),
      used_cells_(empty_cells),
      with_lines_(!lines.empty()) {
    const double width = sheet.label_width * kPointsPerMillimetre, height = sheet.label_height * kPointsPerMillimetre;
    if (scale_ < kSmallestModulePoints || with_lines_) compact_ = compact_layout(width, height, 0, lines);
    if (with_lines_ && !compact_) throw std::logic_error("a template too small for its lines");
    two_digit_add_on_ = compact_layout(width, height, static_cast<int>(add_on_modules("00").size()), lines);
    five_digit_add_on_ = compact_layout(width, height, static_cast<int>(add_on_modules("00000").size()), lines);

    page_.width = sheet.paper_width;
    page_.height = sheet.paper_height;
    page_.placement = correction(marks, sheet.paper_height);
    if (marks.outline) {
        // A quarter point of 50 % grey: seen on plain paper, gone under a label.
        page_.outline_width = kOutlineWidth;
        for (int cell = 0; cell < cells_; ++cell) {
            const CellCorner corner = cell_corner(sheet, cell);
            page_.outlines.push_back({corner.x, corner.y, width, height});
        }
    }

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
    // The cells of the pages before taken again in turn: their strings keep their room.
    if (cells_in_hand_ == page_.cells.size()) page_.cells.emplace_back();
    PageCell& placed = page_.cells[cells_in_hand_++];
    placed.cell = cell;
    placed.number = number;
    if (compact) {
        const CellCorner corner = cell_corner(sheet_, cell);
        placed.compact = compact_placement(*compact, corner.x, corner.y, number);
        placed.lines = compact_lines(*compact, *placed.compact, lines);
        return;
    }
    // The label centred in its cell.
    const Origin origin = classic_origin(cell);
    placed.classic = {scale_, scale_, origin.x, origin.y};
    placed.compact.reset();
    placed.lines.clear();
}

void SheetFile::write_page(bool last) {
    page_.cells.resize(cells_in_hand_);  // fewer on the last page alone
    if (drawing_page()) {
        settle();  // the pages before it go to the file before its preview's file is made
        drawn_(pages() + 1, page_);
    }
    contents_.clear();
    contents_writer_.append(contents_, used_forms_, page_);
    cells_in_hand_ = 0;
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
