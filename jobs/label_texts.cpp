/*
 * Turns the names given to --with into columns, and a list row into the lines of its label.
 * choose_text_columns settles the columns against the header or the first row; its indexes, names
 * and kinds run in parallel, and set_line_texts walks them together for a row. asked_kinds needs
 * the names alone, so it can answer before a list is read.
 */
#include "jobs/label_texts.h"

#include <algorithm>

#include "symbol/win_ansi.h"
#include "text/number_text.h"
#include "text/list_fields.h"
#include "text/price_text.h"
#include "text/shown_text.h"

namespace driver {
namespace {

// A column's number as --with gives it (1 to 999), or nothing.
std::optional<std::size_t> column_number(std::string_view name) {
    // Three digits at most keep the value within 999; a longer run such as "2024" is taken as a
    // header's name instead.
    if (name.empty() || name.size() > 3 || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::size_t value = 0;
    for (char c : name) value = value * 10 + static_cast<std::size_t>(c - '0');
    // "0" is no column number, since numbers count from 1, so it too is looked up as a name.
    if (value == 0) return std::nullopt;
    return value;
}

// Whether a cell's text is its line as it is: no line break, TAB, or two
// blanks in a row.
bool reads_as_is(std::string_view text) {
    char before = '\0';
    for (const char c : text) {
        if (c == '\r' || c == '\n' || c == '\t' || (c == ' ' && before == ' ')) return false;
        before = c;
    }
    return true;
}

}  // namespace

std::vector<label::LineKind> asked_kinds(const std::vector<std::string>& wanted) {
    std::vector<label::LineKind> kinds;
    for (const std::string& name : wanted)
        kinds.push_back(!column_number(name) && text::is_price_name(name) ? label::LineKind::kPrice : label::LineKind::kText);
    return kinds;
}

ColumnChoice choose_text_columns(const std::vector<std::string>& wanted, const text::ListRow* header,
                                 const text::ListRow& first) {
    ColumnChoice choice;
    TextColumns& columns = choice.columns;
    // Without a header the first row alone sets the count, so a later row may still be shorter;
    // set_line_texts leaves such a line's text empty.
    const std::size_t count = header ? header->fields.size() : first.fields.size();
    for (const std::string& name : wanted) {
        std::optional<std::size_t> index;
        if (const auto number = column_number(name)) {
            if (*number > count) {
                choice.problem = {ColumnProblem::Kind::kPastColumns, name, count, {}};
                return choice;
            }
            index = *number - 1;
        } else if (!header) {
            choice.problem = {ColumnProblem::Kind::kNameWithoutHeader, name, count, {}};
            return choice;
        } else {
            const std::string folded = text::folded_name(name);
            // Stops at the first match, so of two header cells with the same folded name the
            // leftmost is chosen.
            for (std::size_t i = 0; i < header->fields.size() && !index; ++i)
                if (text::folded_name(header->fields[i]) == folded) index = i;
            if (!index) {
                // The columns found before the problem stay in the choice, so problem.kind must be
                // looked at before they are used.
                choice.problem = {ColumnProblem::Kind::kNoSuchColumn, name, count, header->fields};
                return choice;
            }
        }
        columns.indexes.push_back(*index);
        const std::string shown_name = header ? header->fields[*index] : name;
        columns.names.push_back(shown_name);
        // Goes by the header's name even where the column was asked for by number: "3" over a
        // price column makes a price line here, though asked_kinds calls it text. Without a header
        // the lines are all text.
        columns.kinds.push_back(header && text::is_price_name(shown_name) ? label::LineKind::kPrice
                                                                         : label::LineKind::kText);
    }
    return choice;
}

void set_line_texts(LineTexts& texts, const text::ListRow& row, const TextColumns& columns) {
    // The strings are reused from the row before, so every field is reset here or in the loop; one
    // left out would carry an old row's text or warning into this one.
    texts.lines.resize(columns.indexes.size());
    texts.not_a_price.clear();
    texts.bad_price = false;
    texts.not_a_price_column = 0;
    texts.unprintable.clear();
    texts.unprintable_column = 0;
    const std::vector<std::string>& fields = row.fields;
    for (std::size_t i = 0; i < columns.indexes.size(); ++i) {
        const std::size_t index = columns.indexes[i];
        label::LabelLine& out = texts.lines[i];
        out.text.clear();
        out.kind = columns.kinds[i];
        // A cell's own line breaks and TABs read as the blank they stand for
        // (a cell with none, nor two blanks in a row, as it is).
        if (index < fields.size() && reads_as_is(fields[index])) {
            out.text = fields[index];
        } else if (index < fields.size()) {
            // A run of blanks and breaks shrinks to one blank: "a", CR, LF, blank, "b" becomes "a
            // b". A run at the start or end leaves one blank as well.
            for (const char c : fields[index]) {
                const bool blank = c == '\r' || c == '\n' || c == '\t' || c == ' ';
                if (!blank) out.text += c;
                else if (!out.text.ends_with(' ')) out.text += ' ';
            }
        }
        if (out.kind == label::LineKind::kPrice) {
            if (const auto price = text::shown_price(out.text)) {
                out.text = *price;
            } else if (!texts.bad_price) {
                // The first price that fails is kept for the warning; later ones still show as
                // written.
                texts.bad_price = true;
                texts.not_a_price = out.text;
                texts.not_a_price_column = index;
            }
        }
        // Looks at the text after the price is put in its shown form, so it judges what the label
        // will carry.
        if (texts.unprintable.empty() && label::unprintable_characters(out.text) > 0) {
            texts.unprintable = out.text;
            texts.unprintable_column = index;
        }
    }
}

}  // namespace driver
