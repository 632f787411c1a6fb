/*
 * Lays labels out in a grid on the pages of one PDF, sending each page out as it fills. Each copy
 * adds its drawing to contents_ at the cell cell_ points to; once the grid is full, the next copy
 * first has the page compressed and written. The constructor writes the objects known beforehand,
 * and finish must come last: it writes the page still open, then the page tree, which needs the
 * final count.
 */
#include "label/sheet_file.h"

#include <zlib.h>

#include <cstdio>
#include <new>
#include <stdexcept>

#include "label/label_contents.h"
#include "label/pdf_template.h"

namespace label {
namespace {

// Objects: the catalogue, the page tree (written last, once the pages are
// known), the font, then a page and its content stream for each sheet.
constexpr int kCatalog = 1;
constexpr int kPageTree = 2;
constexpr int kFont = 3;
// Page 0 takes objects 4 and 5, page 1 takes 6 and 7, so finish can list the pages from pages_
// alone.
constexpr int page_object(int page) { return 4 + 2 * page; }
constexpr int contents_object(int page) { return 5 + 2 * page; }

// A dimension in points, as PDF writes it: at most three decimals, no
// trailing zeros ("595.276", "612").
std::string points(double value) {
    char text[32];
    // The fixed decimals guarantee a point, where stripping zeros stops at the latest: "100.000"
    // becomes "100." and then "100".
    std::snprintf(text, sizeof text, "%.3f", value);
    std::string shown(text);
    while (shown.back() == '0') shown.pop_back();
    if (shown.back() == '.') shown.pop_back();
    return shown;
}

}  // namespace

// cell_ starts at empty_cells, so that many cells are skipped on the first page only; write_page
// sets it back to 0.
SheetFile::SheetFile(host::OutputFile& file, const SheetTemplate& sheet, int empty_cells)
    : file_(file),
      sheet_(sheet),
      scale_(label_scale(sheet)),
      media_box_(points(sheet.paper_width * kPointsPerMillimetre)),
      pdf_(buffer_, &file),
      cell_(empty_cells) {
    media_box_ = "[0 0 " + media_box_;
    media_box_ += ' ';
    media_box_ += points(sheet.paper_height * kPointsPerMillimetre);
    media_box_ += ']';
    pdf_.put(JoinedLines<kPdfHeader>::view());
    // The "2 0 R" here and in write_page is kPageTree, and "3 0 R" there is kFont: numbers and
    // texts must change together.
    pdf_.object(kCatalog, "<</Type /Catalog\n/Pages 2 0 R\n>>\n");
    pdf_.object(kFont, JoinedLines<kFontObject>::view());
}

void SheetFile::add(const Ean13Number& number, const BarList& bars, int copies) {
    for (int copy = 0; copy < copies; ++copy) place(number, bars);
    ++labels_;
}

void SheetFile::place(const Ean13Number& number, const BarList& bars) {
    const int cells = sheet_.columns * sheet_.rows;
    // Testing before placing keeps an exactly filled page open until another label needs room, so
    // finish adds no blank page after it.
    if (cell_ == cells) write_page();
    const int column = cell_ % sheet_.columns;
    const int row = cell_ / sheet_.columns;
    ++cell_;

    // The cell's lower left corner in PDF space (y upwards from the bottom),
    // then the label centred in it.
    const double cell_width = sheet_.label_width * kPointsPerMillimetre;
    const double cell_height = sheet_.label_height * kPointsPerMillimetre;
    const double x = (sheet_.left + column * sheet_.column_pitch) * kPointsPerMillimetre +
                     (cell_width - kLabelWidthPoints * scale_) / 2;
    // The template measures down from the top of the paper, so the label's height comes off too:
    // on A4 with top 15.15 and height 38.1, row 0 starts at 297 - 15.15 - 38.1 = 243.75 mm.
    const double y = (sheet_.paper_height - sheet_.top - row * sheet_.row_pitch - sheet_.label_height) *
                         kPointsPerMillimetre +
                     (cell_height - kLabelHeightPoints * scale_) / 2;
    // The "q" and the closing "Q" keep this label's matrix from multiplying into the next one's.
    const std::string s = points(scale_);
    for (std::string_view piece : {std::string_view("q "), std::string_view(s), std::string_view(" 0 0 "),
                                   std::string_view(s), std::string_view(" ")})
        contents_ += piece;
    contents_ += points(x);
    contents_ += ' ';
    contents_ += points(y);
    contents_ += " cm\n";

    const std::size_t at = contents_.size();
    const std::size_t size = label_contents_size(number, bars);
    // put_label_contents writes through a bare pointer, so the room is made first and the returned
    // end trims what was not used.
    contents_.resize(at + size + kLabelContentsSlack);
    char* const end = put_label_contents(contents_.data() + at, number, bars);
    contents_.resize(static_cast<std::size_t>(end - contents_.data()));
    contents_ += "Q\n";
}

void SheetFile::write_page() {
    const int page = pages_++;
    std::string object = "<</Type /Page\n/Parent 2 0 R\n/MediaBox ";
    object += media_box_;
    object += "\n/Resources <</Font <</F1 3 0 R\n>>\n/ProcSet [/PDF /Text]\n>>\n/Contents ";
    object += std::to_string(contents_object(page));
    object += " 0 R\n>>\n";
    pdf_.object(page_object(page), object);
    // The page's drawing compressed (RFC 1950/1951, PDF's FlateDecode).
    uLongf size = compressBound(static_cast<uLong>(contents_.size()));
    compressed_.resize(size);
    const int result = compress2(reinterpret_cast<Bytef*>(compressed_.data()), &size,
                                 reinterpret_cast<const Bytef*>(contents_.data()), static_cast<uLong>(contents_.size()),
                                 Z_BEST_COMPRESSION);
    // compressBound allows for the worst case, so a short output buffer is not among the failures
    // left here.
    if (result == Z_MEM_ERROR) throw std::bad_alloc();
    if (result != Z_OK) throw std::logic_error("zlib refused a page");
    compressed_.resize(size);
    pdf_.begin_stream(contents_object(page), compressed_.size(), "\n/Filter /FlateDecode");
    pdf_.put(compressed_);
    pdf_.end_stream();
    contents_.clear();
    cell_ = 0;
    pdf_.flush_if_full();
}

void SheetFile::finish() {
    // Runs even when nothing was placed, so the file has at least one page.
    write_page();
    // The page tree, a reference a page, in pieces.
    pdf_.begin_object(kPageTree);
    pdf_.put("<</Type /Pages\n/Count ");
    pdf_.put(std::to_string(pages_));
    pdf_.put("\n/Kids [");
    for (int page = 0; page < pages_; ++page) {
        if (page > 0) pdf_.put(" ");
        pdf_.put(std::to_string(page_object(page)));
        pdf_.put(" 0 R");
        pdf_.flush_if_full();
    }
    pdf_.put("]\n>>\n");
    pdf_.end_object();
    pdf_.finish(kCatalog);
    file_.finish();
}

}  // namespace label
