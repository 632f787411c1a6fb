/*
 * Builds PDF objects from rows of fixed text, filling in references looked up by slot. Handles are
 * allocated into a PdfRefs first, so a body can name an object that is written after it. Bodies
 * are gathered as text and written whole, while a page tree goes out piece by piece, since it
 * grows with the pages.
 */
#include "document/pdf_objects.h"

#include "text/number_text.h"

namespace label {

void allocate_slots(PdfWriter& pdf, PdfRefs& refs, std::span<const PdfSlot> slots) {
    for (PdfSlot slot : slots) refs[slot] = pdf.allocate();
}

void append_body(std::string& out, PdfBody body, const PdfRefs& refs) {
    for (const PdfLine& line : body) {
        out += line.text;
        if (line.slot != PdfSlot::kNone) append_reference(out, refs[line.slot]);
        out += line.after;
        out += '\n';
    }
}

void write_object(PdfWriter& pdf, const PdfRefs& refs, PdfSlot slot, PdfBody body) {
    std::string text;
    append_body(text, body, refs);
    pdf.object(refs[slot], text);
}

// The size is the caller's, so its line is set between the kind's two halves; `refs` must already
// hold kPage and the slots both name.
void write_page(PdfWriter& pdf, const PdfRefs& refs, const PdfPageKind& kind, double width, double height) {
    std::string page;
    append_body(page, kind.before_box, refs);
    page += "/MediaBox [0 0 ";
    text::append_dimension(page, width, 3);
    page += ' ';
    text::append_dimension(page, height, 3);
    page += "]\n";
    append_body(page, kind.after_box, refs);
    pdf.object(refs[PdfSlot::kPage], page);
}

namespace {

template <typename Pages>
void write_tree(PdfWriter& pdf, PdfRef tree, const Pages& pages) {
    pdf.begin_object(tree);
    pdf.put("<</Type /Pages\n/Count ");
    pdf.put(text::decimal_text(pages.size()));
    pdf.put("\n/Kids [");
    // The leading space stays put while each reference is written after it; the first page skips
    // it, giving for example [5 0 R 7 0 R].
    char reference[1 + PdfRef::kMostBytes] = {' '};
    for (std::size_t page = 0; page < pages.size(); ++page) {
        char* const start = page == 0 ? reference + 1 : reference;
        pdf.put({start, pages[page].put(reference + 1)});
    }
    pdf.put("]\n>>\n");
    pdf.end_object();
}

}  // namespace

void write_page_tree(PdfWriter& pdf, PdfRef tree, std::span<const PdfRef> pages) { write_tree(pdf, tree, pages); }

void write_page_tree(PdfWriter& pdf, PdfRef tree, const PdfPageRefs& pages) { write_tree(pdf, tree, pages); }

}  // namespace label
