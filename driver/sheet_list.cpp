/*
 * Turns a list file into ISBN and quantity fields, one line per call. Bytes pass through the
 * UTF-16 decoder into the line reader, and the chosen columns then pick the fields. Those columns
 * are settled at the first line that is not skipped and hold for the rest of the list, so one
 * object serves one pass over one file.
 */
#include "driver/sheet_list.h"

#include "driver/console_lines.h"
#include "driver/console_texts.h"
#include "number/number_kinds.h"
#include "text/number_text.h"
#include "text/shown_text.h"

namespace driver {
namespace {

std::string count_text(std::size_t value) { return text::decimal_text(static_cast<std::uint64_t>(value)); }

// The console line of a header: the columns it chose.
std::string header_line(const text::ListColumns& columns) {
    // Columns are indexed from 0 but shown from 1, so index 1 reads as column 2.
    std::string line = std::string(kHeaderStart) + std::string(kIsbnColumn) + count_text(columns.isbn + 1);
    if (!columns.isbn_name.empty()) line += " (" + text::shown_text(columns.isbn_name) + ")";
    if (columns.quantity) {
        line += std::string(kQuantityColumn) + count_text(*columns.quantity + 1) + " (" +
                text::shown_text(columns.quantity_name) + ")";
    } else {
        line += kNoQuantityColumn;
    }
    return line;
}

}  // namespace

bool is_sheet_isbn_text(std::string_view text) {
    return label::is_accepted_number_text(text, label::ThirteenCount::kBytes);
}

SheetListLines::SheetListLines(text::ByteSource& file)
    : decoded_(file),
      list_(decoded_, text::ListReader::LineEnds::kAny, text::kSheetLineKeptBytes,
            text::ListReader::Blanks::kSkippedFirst) {}

std::optional<text::ListFields> SheetListLines::next(host::Console& console) {
    while (!list_.at_end()) {
        const text::ListReader::Line line = list_.read_line();
        ++line_number_;
        if (text::is_skipped_line(line)) continue;
        if (first_line_) {
            // Cleared whether or not a header is found, so a later line of column names is read as
            // data.
            first_line_ = false;
            if (const auto header = text::header_columns(line.text, is_sheet_isbn_text)) {
                columns_ = *header;
                print_wrapped(console, header_line(columns_));
                continue;
            }
        }
        return text::list_fields(line, columns_);
    }
    return std::nullopt;
}

}  // namespace driver
