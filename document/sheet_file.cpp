#include "document/sheet_file.h"

#include <stdexcept>
#include <string_view>

#include "render/bar_forms.h"
#include "render/label_contents.h"
#include "document/pdf_objects.h"
#include "document/pdf_template.h"

namespace label {
namespace {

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

}  // namespace

SheetFile::SheetFile(host::OutputFile& file, const SheetTemplate& sheet, int empty_cells, const SheetMarks& marks,
                     std::span<const LineKind> lines)
    : file_(file),
      sheet_pages_(sheet, marks, lines),
      cells_(sheet_pages_.cells()),
      pdf_(file, kPdfHeader),
      page_(sheet_pages_.frame()),
      compressor_(sheet_pages_),
      cell_(empty_cells),
      used_cells_(empty_cells) {
    allocate_slots(pdf_, refs_, kSheetSlots);
    write_object(pdf_, refs_, PdfSlot::kCatalog, kSheetCatalogObject);
    write_object(pdf_, refs_, PdfSlot::kFont, kFontObject);
    if (sheet_pages_.with_lines()) {
        allocate_slots(pdf_, refs_, kSheetLineFontSlots);
        write_object(pdf_, refs_, PdfSlot::kTextFont, kTextFontObject);
        write_object(pdf_, refs_, PdfSlot::kPriceFont, kPriceFontObject);
    }
}

SheetFile::~SheetFile() = default;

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

bool SheetFile::holds(const Ean13Number& number) const { return sheet_pages_.holds(number); }

void SheetFile::add(const Ean13Number& number, int copies, std::span<const LabelLine> lines) {
    if (!fits(copies) || !holds(number)) throw std::logic_error("a sheet past its bounds");
    for (int copy = 0; copy < copies; ++copy) {
        if (cell_ == cells_) write_page(false);
        // Room for a whole page at once (a page's labels grown entry by
        // entry held half as many again, on every page in hand).
        if (labels_.count == 0 && labels_.labels.capacity() < static_cast<std::size_t>(cells_))
            labels_.labels.reserve(static_cast<std::size_t>(cells_));
        // An earlier page's entry taken again: its strings keep their room.
        PageLabel& label = labels_.next();
        label.cell = cell_++;
        label.number = number;
        label.lines.assign(lines.begin(), lines.end());
    }
    used_cells_ += copies;
    filled_cells_ += copies;
}

void SheetFile::write_page(bool last) {
    if (drawing_page()) {
        settle();  // the pages before it go to the file before its preview's file is made
        sheet_pages_.draw(labels_, page_);
        drawn_(pages() + 1, page_);
    }
    cell_ = 0;
    // The page's drawing compressed at zlib's level 6: measured on 100,000
    // labels, level 9 took 17 % more time for 2.7 % fewer bytes, level 4
    // saved 6 % of the time for 6.6 % more bytes. Beside the next pages'
    // labels where the compressor has threads for it, the pages in hand
    // written out once made, and half of them (waited for) once they fill
    // its room; the last page, and every page where it has no thread, in
    // its turn once complete.
    if (!last && compressor_.beside()) {
        while (compressor_.holding() > 0 && compressor_.first_made()) write_held_page();
        if (compressor_.holding() == compressor_.room())
            while (compressor_.holding() > compressor_.room() / 2) write_held_page();
        compressor_.hand(labels_);
        return;
    }
    settle();
    begin_page_object();
    pdf_.stream(refs_[PdfSlot::kContents], compressor_.make(labels_, used_forms_), kContentsFilter);
    labels_.count = 0;
}

void SheetFile::begin_page_object() {
    allocate_slots(pdf_, refs_, kSheetPageSlots);
    page_refs_.push_back(refs_[PdfSlot::kPage]);
    label::write_page(pdf_, refs_, kSheetPage, sheet_pages_.sheet().paper_width * kPointsPerMillimetre,
                      sheet_pages_.sheet().paper_height * kPointsPerMillimetre);
}

void SheetFile::write_held_page() {
    const std::string& compressed = compressor_.take(used_forms_);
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
    append_body(resources, sheet_pages_.with_lines() ? PdfBody(kSheetWithLinesResourcesStart) : PdfBody(kSheetResourcesStart), refs_);
    append_form_resources(resources, forms);
    pdf_.object(refs_[PdfSlot::kResources], resources += kDictionaryEnd);
    pdf_.finish(refs_[PdfSlot::kCatalog]);
    file_.finish();
}

}  // namespace label
