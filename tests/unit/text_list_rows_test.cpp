#include "text/text_list_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/memory_host.h"
#include "text/list_fields.h"

namespace {

// Every row as "line:[field|field...]" ("..." after a cut row), joined by
// blanks; small reads cross the block's edges.
std::string rows_of(const std::string& bytes, std::size_t most_per_read = 7) {
    testing_support::MemoryInputFile file(bytes, most_per_read);
    text::TextListRows rows(file);
    std::string seen;
    while (const auto row = rows.next_row()) {
        if (!seen.empty()) seen += ' ';
        seen += std::to_string(row->line) + ":[";
        for (std::size_t i = 0; i < row->fields.size(); ++i) seen += (i ? "|" : "") + row->fields[i];
        seen += row->cut ? "...]" : "]";
    }
    return seen;
}

TEST(TextListRows, CellsOfEverySeparatorQuotesLineEndsAndEncodings) {
    const struct {
        std::string bytes;
        std::string rows;
    } cases[] = {
        // Empty cells stay, first, inner and last, whatever separates them.
        {"T\tI\tC\tP\r\nUno\t84-526-0181-6\t\t26\r\n", "1:[T|I|C|P] 2:[Uno|84-526-0181-6||26]"},
        {"\tA\t\tB\t\n", "1:[|A||B|]"},
        {"A\tB\n \t \tC\n", "1:[A|B] 2:[||C]"},
        {";A;;B;\n,A,,B,\n", "1:[|A||B|] 2:[|A||B|]"},
        {"  A  ;\t\xC2\xA0" "B\xC2\xA0\n", "1:[A|B]"},  // blanks around cells, TAB among them when it separates none
        {"\t \xC2\xA0" "A\n", "1:[A]"},
        // The first row's separator holds; a row without it is split at its own.
        {"A;B,C\nD,E;F\nG,H\n", "1:[A|B,C] 2:[D,E|F] 3:[G|H]"},
        {"A\tB\n\tC\n", "1:[A|B] 2:[|C]"},
        {"# a, comment\nA;B,C\n", "1:[# a|comment] 2:[A|B,C]"},
        // Quotes: separators, "" and line breaks inside, one row from its first line.
        {"\"a;b\";\"say \"\"hi\"\"\";c\n", "1:[a;b|say \"hi\"|c]"},
        {"\"two\r\nlines\";9788473055581\r\nnext\r\n", "1:[two\r\nlines|9788473055581] 3:[next]"},
        {"A;\"x\ny\nz\";B\nC\n", "1:[A|x\ny\nz|B] 4:[C]"},
        {"12\" vinyl;9788473055581\nC\n", "1:[12\" vinyl|9788473055581] 2:[C]"},  // a quote inside a cell is a quote
        // Line ends, 0x1A, a byte order mark first or anywhere.
        {"A\rB\nC\r\nD", "1:[A] 2:[B] 3:[C] 4:[D]"},
        {"A\n\nB\n", "1:[A] 2:[] 3:[B]"},
        {"A\n\x1a" "B\n", "1:[A]"},
        {"\xEF\xBB\xBF" "A;B\n\xEF\xBB\xBF" "C;D\xEF\xBB\xBF\n", "1:[A|B] 2:[C|D]"},
        // Windows-1252 where the bytes are no UTF-8; UTF-8 as it is.
        {"C\xF3" "digo;T\xEDtulo\n\x80 5;\x93" "a\x94\n", "1:[C\xC3\xB3" "digo|T\xC3\xAD" "tulo] 2:[\xE2\x82\xAC 5|\xE2\x80\x9C" "a\xE2\x80\x9D]"},
        {"C\xC3\xB3" "digo;A\n", "1:[C\xC3\xB3" "digo|A]"},
        {"", ""},
        {"\xEF\xBB\xBF", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(rows_of(c.bytes), c.rows);
        EXPECT_EQ(rows_of(c.bytes, 1 << 20), c.rows);
    }
}

// A quoted cell that takes in more lines than kMostQuotedLines, or runs to
// the end of the list, is noted in its row with the line its quote opened
// at: a stray quote takes in the rest of the list unseen otherwise.
TEST(TextListRows, AQuoteOverManyLinesOrToTheEndIsNoted) {
    std::string nine, eleven;
    for (int i = 0; i < 9; ++i) nine += "n\n";
    for (int i = 0; i < 11; ++i) eleven += "n\n";
    const struct {
        std::string bytes;
        std::string notes;  // per row, "line:quote_line/quoted_lines" and "!" where unclosed
    } cases[] = {
        {"A\nB;\"" + nine + "\";C\nD\n", "1:0/0 2:0/0 12:0/0"},  // a note of 10 lines
        {"A\nB;\"" + eleven + "\";C\nD\n", "1:0/0 2:2/12 14:0/0"},
        {"A\nB;1;\"Ensayo\n9780306406157;1;Otro\n", "1:0/0 2:2/3!"},
        {"A;\"x\ny\";\"" + eleven + "\"\n", "1:2/12"},  // where the cell that took them in opened
        {"A;\"open", "1:1/1!"},
        {"\"\"\"\n", "1:1/2!"},  // an escaped quote, then no closing one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        for (const std::size_t most_per_read : {std::size_t{7}, std::size_t{1} << 20}) {
            testing_support::MemoryInputFile file(c.bytes, most_per_read);
            text::TextListRows rows(file);
            std::string notes;
            while (const auto row = rows.next_row()) {
                if (!notes.empty()) notes += ' ';
                notes += std::to_string(row->line) + ":" + std::to_string(row->quote_line) + "/" +
                         std::to_string(row->quoted_lines) + (row->quote_unclosed ? "!" : "");
            }
            EXPECT_EQ(notes, c.notes);
        }
    }
}

// A row keeps its cells after any blanks, and knows whether what it did not
// keep was blanks alone.
TEST(TextListRows, KeepsARowsFirstBytesAndTellsWhetherMoreThanBlanksWasLeft) {
    const std::string many(300, ' ');
    const std::string isbn = "9788473055581";
    const std::size_t room = text::kListRowKeptBytes - isbn.size();
    const std::string fill(room, ' ');
    const struct {
        std::string line;
        std::string rows;
    } cases[] = {
        {std::string(5000, ' ') + isbn, "1:[" + isbn + "]"},
        {"\t \xC2\xA0" + isbn, "1:[" + isbn + "]"},
        {isbn + fill + many, "1:[" + isbn + "]"},
        {isbn + fill + many + ";x" + many + "y", "1:[" + isbn + "]"},
        {isbn + fill + many + "x", "1:[" + isbn + "...]"},
        {isbn + fill + many + "\xC2\xA0\xC2\xA0", "1:[" + isbn + "]"},
        {isbn + fill + many + "\xC2", "1:[" + isbn + "...]"},  // a lone lead byte is no blank
        {"A;" + std::string(text::kListRowKeptBytes, 'x') + ";9788473055581", "1:[A|" + std::string(text::kListRowKeptBytes - 2, 'x') + "...]"},
        {many, "1:[]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 40));
        EXPECT_EQ(rows_of(c.line + "\n"), c.rows);
    }
}

}  // namespace
