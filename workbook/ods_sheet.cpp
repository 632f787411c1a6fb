/*
 * Turns the XML events of content.xml into cells for rows_. start() picks the table, keeps a
 * cell's attributes and opens its paragraphs; text() and the elements for blanks add to
 * cell_.text; end() decides from both what kind of cell it is, hands it on and closes the row. All
 * three methods test skipped_depth_ first, so nothing inside a note or an inner table reaches the
 * cell around it.
 */
#include "workbook/ods_sheet.h"


#include "workbook/workbook_problem.h"

namespace workbook {
namespace {

// A repeat count: 1 where there is none; at most kMostRows + 1 (a count past
// the bounds need not be exact).
std::size_t repeat_count(const char* text) {
    if (!text) return 1;
    std::size_t count = 0;
    for (const char* c = text; *c >= '0' && *c <= '9'; ++c) {
        count = count * 10 + static_cast<std::size_t>(*c - '0');
        // Tested at each digit, so the count cannot overflow however many digits follow.
        if (count > kMostRows) return kMostRows + 1;
    }
    // "0", or text that starts with no digit, also counts as 1: callers never get 0.
    return count == 0 ? 1 : count;
}

void append_kept(std::string& text, std::string_view piece) {
    // The size test keeps the subtraction from wrapping; once the cell is full, later pieces are
    // dropped.
    if (text.size() < kCellKeptBytes) text.append(piece.substr(0, kCellKeptBytes - text.size()));
}

bool shows_exponent(const std::string& shown) {
    // An exponent needs a digit before the letter and a sign after it: "9,78847E+12" has one,
    // "1E5" and "E+5" do not. The loop's bounds keep both neighbours inside the string.
    for (std::size_t i = 1; i + 1 < shown.size(); ++i)
        if ((shown[i] == 'E' || shown[i] == 'e') && (shown[i + 1] == '+' || shown[i + 1] == '-') &&
            shown[i - 1] >= '0' && shown[i - 1] <= '9')
            return true;
    return false;
}

// Whether a number's shown text has more than a number's characters (a
// unit, a currency written by a number style): digits, signs, decimal
// marks, an exponent, blanks and the thousands' marks of any locale.
bool shows_literal_text(const std::string& shown) {
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const char c = shown[i];
        if ((c >= '0' && c <= '9') || c == '.' || c == ',' || c == '+' || c == '-' || c == 'E' || c == 'e' ||
            c == ' ' || c == '\'')
            continue;
        const std::string_view rest = std::string_view(shown).substr(i);
        if (rest.starts_with("\xC2\xA0") || rest.starts_with("\xE2\x80\xAF")) {  // no-break spaces
            // Skips all but the last byte of the two- or three-byte blank; the loop's own ++i
            // passes that one.
            i += rest[0] == '\xC2' ? 1 : 2;
            continue;
        }
        return true;
    }
    return false;
}

}  // namespace

void OdsSheet::start(std::string_view name, const char** attributes) {
    const std::string_view local = local_name(name);
    // Counts every element opened inside the skipped one, so that end() gets back to 0 exactly at
    // the skipped element's own end tag. An inner table's end therefore does not end the sheet.
    if (skipped_depth_ > 0) {
        ++skipped_depth_;
        return;
    }
    if (in_cell_ && (local == "annotation" || local == "table")) {
        skipped_depth_ = 1;  // a note, or a table inside the cell: no part of its text
        return;
    }
    if (local == "table") {
        const char* table_name = attribute(attributes, "name");
        names_.emplace_back(table_name ? table_name : "");
        // found_ is tested before it is set, so a later table of the same name, or any later one
        // when wanted_ is empty, is not read. The names are still gathered, for the error that
        // lists them.
        in_wanted_ = !found_ && (wanted_.empty() || names_.back() == wanted_);
        found_ |= in_wanted_;
        return;
    }
    if (!in_wanted_) return;
    if (local == "table-row") {
        // Kept until end(), which is given no attributes.
        row_repeat_ = repeat_count(attribute(attributes, "number-rows-repeated"));
    } else if (local == "table-cell" || local == "covered-table-cell") {
        in_cell_ = true;
        // The cell's attributes in one pass (a sheet has millions of cells),
        // the first of each name as attribute() finds it.
        const char* repeat = nullptr;
        const char* type = nullptr;
        const char* value = nullptr;
        // The array holds names and values in turn up to a null pointer: each[1] is the value of
        // *each.
        for (const char** each = attributes; *each; each += 2) {
            const std::string_view attribute_name = local_name(*each);
            const char** wanted = attribute_name == "number-columns-repeated" ? &repeat
                                  : attribute_name == "value-type"            ? &type
                                  : attribute_name == "value"                 ? &value
                                                                              : nullptr;
            // A slot already filled is left alone, so the first attribute of a name wins.
            if (wanted && !*wanted && !is_namespace_declaration(*each)) *wanted = each[1];
        }
        repeat_ = repeat_count(repeat);
        const std::string_view kind = type ? type : "";
        number_cell_ = kind == "float" || kind == "percentage" || kind == "currency";
        shown_cell_ = kind == "percentage" || kind == "currency";
        // Cleared for other cells, so that the value of an earlier cell is not taken for this
        // one's.
        if (number_cell_ && value) value_ = value;
        else value_.clear();
        cell_ = Cell{};
        paragraphs_ = 0;
    } else if (in_cell_ && local == "p") {
        // A line feed goes before each outermost paragraph but the first. The count decides, not
        // the text, so an empty first paragraph still leaves its line feed.
        if (paragraph_depth_++ == 0 && paragraphs_++ > 0) append_kept(cell_.text, "\n");
    } else if (paragraph_depth_ > 0 && local == "s") {
        const char* count = attribute(attributes, "c");
        const std::size_t spaces = repeat_count(count);
        // Capped before the string is built: the count may be as high as kMostRows + 1.
        append_kept(cell_.text, std::string(spaces < kCellKeptBytes ? spaces : kCellKeptBytes, ' '));
    } else if (paragraph_depth_ > 0 && local == "tab") {
        append_kept(cell_.text, "\t");
    } else if (paragraph_depth_ > 0 && local == "line-break") {
        append_kept(cell_.text, "\n");
    }
}

void OdsSheet::end(std::string_view name) {
    if (skipped_depth_ > 0) {
        --skipped_depth_;
        return;
    }
    const std::string_view local = local_name(name);
    if (!in_wanted_) return;
    if (local == "table") {
        in_wanted_ = false;
        return;
    }
    if (local == "table-cell" || local == "covered-table-cell") {
        in_cell_ = false;
        // A currency of 22.5 shown as "22,50 €" stays the text it shows. A float of 9788473055581
        // shown as "9,78847E+12" has no literal text and goes to the next branch, as does a
        // percentage that shows nothing.
        if (number_cell_ && !value_.empty() && !cell_.text.empty() && (shown_cell_ || shows_literal_text(cell_.text))) {
            cell_.kind = Cell::Kind::kText;  // as it shows: "22,50 €", "21,00 %"
        } else if (number_cell_ && !value_.empty()) {
            cell_.kind = Cell::Kind::kNumber;
            // Must come before cell_.text is replaced by the value: the exponent may be in the
            // shown text alone, as in "9,78847E+12" over a value written in full.
            cell_.scientific = shows_exponent(cell_.text);
            bool written_so = false;
            cell_.text = number_text(value_, written_so);
            cell_.scientific |= written_so;
        } else if (!cell_.text.empty()) {
            cell_.kind = Cell::Kind::kText;
        }
        // Empty and covered cells are passed on too, since they move the next cell's column.
        rows_.add(std::move(cell_), repeat_);
    } else if (local == "p" && paragraph_depth_ > 0) {
        --paragraph_depth_;
    } else if (local == "table-row") {
        rows_.end_row(row_repeat_);
    }
}

void OdsSheet::text(std::string_view text) {
    // paragraph_depth_ rises only inside a cell of the wanted table, so no other test is needed
    // here.
    if (skipped_depth_ == 0 && paragraph_depth_ > 0) append_kept(cell_.text, text);
}

}  // namespace workbook
