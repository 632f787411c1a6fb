// The workbook reader over files LibreOffice and Gnumeric wrote
// (tests/data/workbooks: each .fods there is what was typed, the .ods and
// .xlsx what each program saved of it), and over hostile ones made here.
#include "workbook/workbook_rows.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/hostile_workbooks.h"
#include "tests/support/zip_maker.h"
#include "workbook/number_format.h"
#include "workbook/workbook_problem.h"

namespace {

using workbook::Cell;
using workbook::WorkbookProblem;
using Kind = WorkbookProblem::Kind;

// Opened in binary so that the ZIP bytes arrive unchanged on every system. A file that cannot be
// opened gives an empty string and no error here, so a caller has to look for that itself.
std::string data_file(const std::string& name) {
    std::ifstream in(std::string(LABELGEN_SOURCE_DIR) + "/tests/data/workbooks/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Every row as "NUMBER: CELL CELL ...", a cell as T'text' (text), N'digits'
// (number), S'digits' (number in scientific notation) or - (empty).
std::vector<std::string> rows_of(const std::string& bytes, const std::string& sheet = "") {
    // With an empty `sheet` the stock books give the rows of "Pedido", the first of their two
    // sheets.
    workbook::WorkbookRows rows(bytes, sheet);
    std::vector<std::string> shown;
    // Ends when next_row's counterpart here, next(), returns nothing. A WorkbookProblem passes
    // straight through to the caller, and the rows gathered so far are lost with it.
    while (const auto row = rows.next()) {
        std::string line = std::to_string(row->number) + ":";
        for (const Cell& cell : row->cells) {
            // Whatever is neither empty nor text is shown as a number, and the scientific flag
            // shows for those cells alone: a text cell that carried it would look like any other.
            line += cell.kind == Cell::Kind::kEmpty ? " -"
                    : cell.kind == Cell::Kind::kText ? " T'" + cell.text + "'"
                                                     : (cell.scientific ? " S'" : " N'") + cell.text + "'";
        }
        shown.push_back(line);
    }
    return shown;
}

// Row numbers are the sheet's own: the jump from 3 to 5 shows that a row left out still counts. An
// empty cell between filled ones holds its place as "-" (row 8 has three before its N'7'), so that
// later cells keep their columns; a row does not end in empty ones.
const std::vector<std::string> kStockOrder = {
    "1: T'Título' T'ISBN' T'Cantidad' T'PVP'",
    "2: T'Cien años de soledad' T'978-84-376-0494-7' N'3' N'22'",
    "3: T'La colmena' N'9788437604183' - N'18'",
    "5: T'Niebla, nivola' T'84-206-1718-0' N'2'",
    "6: T'Ensayo' N'9780306406157' N'1' N'1' N'1' N'1'",
    "7: T'Ensayo' N'9780306406157' N'1' N'1' N'1' N'1'",
    "8: T'Ópera «prima»' T'080442957X' N'4' - - - N'7'",
};
const std::vector<std::string> kStockReturns = {"1: T'ISBN' T'Cantidad'", "2: N'9791090636071' N'2'"};
// Rows 3 and 5 have the same digits and differ only in N and S: the reader gives the full number
// in both cases, and the flag alone tells that the file held it with an exponent.
const std::vector<std::string> kNumbers = {
    "1: T'ISBN' T'Cantidad'",
    "2: N'306406152' N'1'",
    "3: N'9788473055581' N'1'",
    "4: S'9788480000000' N'1'",
    "5: S'9788473055581' N'1'",
};

const char* const kWriters[] = {"libreoffice-%s.ods", "libreoffice-%s.xlsx", "gnumeric-%s.ods", "gnumeric-%s.xlsx"};

// "libreoffice-%s.ods" with "stock" becomes "libreoffice-stock.ods". The pattern must contain
// "%s": without it find() returns npos and replace() throws.
std::string writer_file(const char* pattern, const std::string& book) {
    std::string name = pattern;
    name.replace(name.find("%s"), 2, book);
    return name;
}

TEST(WorkbookRows, ReadsWhatEachSpreadsheetWrote) {
    for (const char* writer : kWriters) {
        SCOPED_TRACE(writer);
        const std::string stock = data_file(writer_file(writer, "stock"));
        // An ASSERT, not an EXPECT: a data file that was not found stops the test here, before the
        // reader is blamed for having no bytes.
        ASSERT_FALSE(stock.empty());
        EXPECT_EQ(rows_of(stock), kStockOrder);
        EXPECT_EQ(rows_of(stock, "Pedido"), kStockOrder);
        EXPECT_EQ(rows_of(stock, "Devoluciones"), kStockReturns);
        EXPECT_EQ(rows_of(data_file(writer_file(writer, "numbers"))), kNumbers);
        // The reader is given bytes and no file name, so the format it reports can come from the
        // content alone; the name's ending only chooses what the test expects.
        EXPECT_EQ(workbook::WorkbookRows(stock, "").format(), std::string(writer).ends_with("ods")
                                                                    ? workbook::Format::kOpenDocument
                                                                    : workbook::Format::kOfficeOpenXml);
    }
}

TEST(WorkbookRows, ASheetNotThereIsRefusedWithTheSheetsThereAre) {
    for (const char* writer : kWriters) {
        SCOPED_TRACE(writer);
        try {
            // ADD_FAILURE is reached only if nothing was thrown. Reading to the end inside the try
            // covers a refusal by the constructor as well as one by next().
            rows_of(data_file(writer_file(writer, "stock")), "Ventas");
            ADD_FAILURE() << "read";
        } catch (const WorkbookProblem& problem) {
            EXPECT_EQ(problem.kind, Kind::kNoSuchSheet);
            EXPECT_EQ(problem.names, (std::vector<std::string>{"Pedido", "Devoluciones"}));
        }
    }
}

TEST(WorkbookRows, NumberTexts) {
    struct Case {
        const char* value;
        const char* text;
        bool scientific;
    };
    // In 9.78847E12 five of the twelve places are digits, so seven zeros follow: 9788470000000.
    // The flag reports the exponent even where the text stays as written (1.5e-3, 1e999); "abc"
    // comes back unchanged and unflagged.
    const Case cases[] = {
        {"9788473055581", "9788473055581", false}, {"9.788473055581E+12", "9788473055581", true},
        {"9.78847E12", "9788470000000", true},     {"1E+13", "10000000000000", true},
        {"3", "3", false},                         {"3.0", "3", false},
        {"3.5", "3.5", false},                     {"-2", "-2", false},
        {"0", "0", false},                         {"1.5e-3", "1.5e-3", true},
        {"abc", "abc", false},                     {"1e999", "1e999", true},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a true left by the one before cannot pass for this one's answer.
        bool scientific = false;
        EXPECT_EQ(workbook::number_text(c.value, scientific), c.text) << c.value;
        EXPECT_EQ(scientific, c.scientific) << c.value;
    }
}

// Prices as their cells show them, as LibreOffice wrote them (each .xlsx
// cell through its number format), and as Excel's own formats show them.
TEST(WorkbookRows, PricesAsTheyShow) {
    const std::vector<std::string> shown = {
        "1: T'Título' T'ISBN' T'Cantidad' T'PVP'",
        "2: T'Cien años de soledad' T'9788437604947' N'1' T'22,50 €'",
        "3: T'La colmena' N'9788437604183' N'1' T'1.234,50 €'",
        "4: T'Niebla' T'9788420617183' N'1' T'-3,20 €'",
        "5: T'Ensayo' T'9780306406157' N'1' T'$18.90'",
        "6: T'Nada' T'9780804429573' N'1' T'20 €'",
        "7: T'La Regenta' T'9791090636071' N'1' T'12,50 EUR'",
        "8: T'Marianela' T'9788473055581' N'1' T'21,00 %'",
        "9: T'Nada' T'9780804429573' N'1' N'1234.5'",
        "10: T'Niebla' T'9788420617183' N'1' N'18.9'",
    };
    EXPECT_EQ(rows_of(data_file("libreoffice-prices.ods")), shown);
    EXPECT_EQ(rows_of(data_file("libreoffice-prices.xlsx")), shown);

    struct Case {
        const char* value;
        std::string code;
        std::optional<std::string> text;  // none: read as a number
    };
    const std::string euro = "\xE2\x82\xAC";
    const Case cases[] = {
        {"22.5", "#,##0.00\\ [$" + euro + "-C0A];[RED]\\-#,##0.00\\ [$" + euro + "-C0A]", "22,50 " + euro},
        {"-1234.5", "#,##0.00\\ [$" + euro + "-C0A];[RED]\\-#,##0.00\\ [$" + euro + "-C0A]", "-1.234,50 " + euro},
        {"1234.5", "[$$-409]#,##0.00", "$1,234.50"},
        {"-3.2", "[$$-409]#,##0.00", "-$3.20"},
        {"-3.2", "\"$\"#,##0.00_);\\(\"$\"#,##0.00\\)", "($3,20)"},  // no locale named: a decimal comma
        {"19.995", "#,##0.00\\ \"" + euro + "\"", "20,00 " + euro},
        {"7", "0.0#\" EUR\"", "7,0 EUR"},
        {"7.25", "0.0#\" EUR\"", "7,25 EUR"},
        {"0.21", "0.00%", "21,00%"},
        {"0", "0.00 " + euro + ";-0.00 " + euro + ";\"gratis\"", "gratis"},
        {"abc", "0.00 " + euro, std::nullopt},
        {"22.5", "#,##0.00", std::nullopt},
        {"22.5", "General", std::nullopt},
        {"9788473055581", "0.00E+00", std::nullopt},
        {"45000", "dd/mm/yyyy", std::nullopt},
        {"22.5", "[>=100]0 " + euro + ";0.00 " + euro, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const std::optional<workbook::NumberFormat> format = workbook::literal_number_format(c.code);
        ASSERT_EQ(format.has_value(), c.text.has_value() || std::string_view(c.value) == "abc");
        if (format) {
            EXPECT_EQ(workbook::formatted_number(c.value, *format), c.text);
        }
    }
    // Excel's built-in currency formats, as a Spanish reader shows them.
    const auto built_in = [](std::size_t id, const char* value) {
        return workbook::formatted_number(value, *workbook::literal_number_format(workbook::built_in_format_code(id)));
    };
    EXPECT_EQ(built_in(7, "1234.5"), "1.234,50 " + euro);
    EXPECT_EQ(built_in(8, "-2"), "-2,00 " + euro);
    EXPECT_EQ(built_in(44, "22.5"), " 22,50 " + euro + " ");
    EXPECT_EQ(built_in(10, "0.075"), "7,50%");
    EXPECT_EQ(workbook::built_in_format_code(11), "");
}

TEST(WorkbookRows, ColumnNames) {
    EXPECT_EQ(workbook::column_name(0), "A");
    EXPECT_EQ(workbook::column_name(25), "Z");
    EXPECT_EQ(workbook::column_name(26), "AA");
    // Columns count from 0, so XFD, the 16384th, is 16383. The reverse function refuses the next
    // one, XFE, and a reference without letters.
    EXPECT_EQ(workbook::column_name(16383), "XFD");
    EXPECT_EQ(workbook::reference_column("B3"), 1U);
    EXPECT_EQ(workbook::reference_column("XFD1"), 16383U);
    EXPECT_EQ(workbook::reference_column("XFE1"), std::nullopt);
    EXPECT_EQ(workbook::reference_column("12"), std::nullopt);
}

using testing_support::ods_with;

// `more` goes right behind an attribute's closing quote, so it must begin with a blank. `text` is
// put in as XML, unescaped.
std::string text_cell(const std::string& text, const std::string& more = "") {
    return "<table:table-cell office:value-type=\"string\"" + more + "><text:p>" + text + "</text:p></table:table-cell>";
}

TEST(WorkbookRows, RepeatsSpacesRunsAndNotes) {
    // Two repeated rows and a million empty ones come before the last, which is therefore row 2 +
    // 1000000 + 1 = 1000003. The million empty columns after the two "a" cells neither show nor
    // count as too many. In the last cell text:s gives two blanks, the second paragraph a line
    // break, and the note's text is left out.
    const std::string rows =
        "<table:table-row table:number-rows-repeated=\"2\">" + text_cell("a", " table:number-columns-repeated=\"2\"") +
        "<table:table-cell table:number-columns-repeated=\"1000000\"/>" + "</table:table-row>" +
        "<table:table-row table:number-rows-repeated=\"1000000\"><table:table-cell/></table:table-row>" +
        "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>x<text:s text:c=\"2\"/>"
        "<text:span>y</text:span></text:p><text:p>z</text:p><office:annotation><text:p>nota</text:p>"
        "</office:annotation></table:table-cell></table:table-row>";
    EXPECT_EQ(rows_of(ods_with(rows)),
              (std::vector<std::string>{"1: T'a' T'a'", "2: T'a' T'a'", "1000003: T'x  y\nz'"}));
}

// Names are told by their local part, whatever their prefix; a namespace
// declaration is no attribute ("xmlns:r" is not the cell's "r").
TEST(WorkbookRows, PrefixesAndNamespaceDeclarations) {
    EXPECT_EQ(rows_of(testing_support::xlsx_with("<x:row xmlns:x=\"urn:x\" r=\"2\"><c xmlns:r=\"urn:r\" r=\"B2\">"
                                                 "<v>9788473055581</v></c></x:row>")),
              std::vector<std::string>{"2: - N'9788473055581'"});
}

// Catches WorkbookProblem alone: an exception of another type leaves the helper and fails the test
// too.
void expect_refused(const std::string& bytes, Kind kind) {
    try {
        rows_of(bytes);
        ADD_FAILURE() << "read";
    } catch (const WorkbookProblem& problem) {
        EXPECT_EQ(problem.kind, kind);
    }
}

// The bound on cells counts work, not honest size: 100,000 rows of 4
// columns, written out (.xlsx) or as one row repeated (.ods), are read.
TEST(WorkbookRows, ABigHonestSheetIsRead) {
    std::string rows;
    for (int row = 1; row <= 100000; ++row) {
        const std::string n = std::to_string(row);
        rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>9788473055581</v></c><c r=\"B" + n +
                "\"><v>1</v></c><c r=\"C" + n + "\"><v>22</v></c><c r=\"D" + n + "\" t=\"inlineStr\"><is><t>" + n +
                "</t></is></c></row>";
    }
    std::vector<std::string> read = rows_of(testing_support::xlsx_with(rows));
    ASSERT_EQ(read.size(), 100000U);
    EXPECT_EQ(read.back(), "100000: N'9788473055581' N'1' N'22' T'100000'");
    read = rows_of(ods_with("<table:table-row table:number-rows-repeated=\"100000\">" +
                            text_cell("9788473055581", " table:number-columns-repeated=\"4\"") + "</table:table-row>"));
    ASSERT_EQ(read.size(), 100000U);
    EXPECT_EQ(read.back(), "100000: T'9788473055581' T'9788473055581' T'9788473055581' T'9788473055581'");
}

// A part past 64 MiB (the old bound on any part) as a spreadsheet writes
// one: 190,000 rows of a title, an ISBN, a quantity and a price, 72 MiB of
// XML in a file of a few, read to its last row as it inflates. The same
// file with a byte of that part's end altered gives its rows until then,
// and is refused as damaged where the damage is found.
TEST(WorkbookRows, APartPastTheOldBoundIsReadAndItsDamageFoundAtItsEnd) {
    constexpr int kRows = 190000;
    std::string rows;
    const auto number_cell = [](const std::string& value, const std::string& shown) {
        return "<table:table-cell office:value-type=\"float\" office:value=\"" + value + "\"><text:p>" + shown +
               "</text:p></table:table-cell>";
    };
    for (int row = 1; row <= kRows; ++row) {
        const std::string n = std::to_string(row);
        const std::string cents = std::to_string(500 + row * 37 % 3000);
        const std::string isbn = std::to_string(9788400000000LL + row * 7LL);
        rows += "<table:table-row>" + text_cell("Libro " + n) + number_cell(isbn, isbn) +
                number_cell(std::to_string(row % 7 + 1), std::to_string(row % 7 + 1)) +
                number_cell(cents.substr(0, cents.size() - 2) + "." + cents.substr(cents.size() - 2),
                            cents.substr(0, cents.size() - 2) + "," + cents.substr(cents.size() - 2)) +
                "</table:table-row>";
    }
    ASSERT_GT(rows.size(), workbook::kMostPartBytes);
    const std::string book = ods_with(rows);
    ASSERT_LT(rows.size(), book.size() * workbook::kMostInflateRatio) << "a file of " << book.size() << " bytes";
    const std::vector<std::string> read = rows_of(book);
    ASSERT_EQ(read.size(), static_cast<std::size_t>(kRows));
    EXPECT_EQ(read.back(), "190000: T'Libro 190000' N'9788401330000' N'7' N'15'");

    // The central directory and its end are the file's last 200 bytes or so:
    // a byte before them is the part's last compressed bytes.
    std::string damaged = book;
    damaged[damaged.size() - 400] = static_cast<char>(damaged[damaged.size() - 400] ^ 0x10);
    workbook::WorkbookRows reading(damaged, "");
    std::size_t given = 0;
    try {
        while (reading.next()) ++given;
        ADD_FAILURE() << "read whole";
    } catch (const WorkbookProblem& problem) {
        EXPECT_EQ(problem.kind, Kind::kNotAWorkbook);
    }
    EXPECT_GT(given, static_cast<std::size_t>(kRows) / 2);
}

// A file read where the zip reader seeks, as a disk file is: in pieces of
// a block at most, its parts once over, and
// what the file throws comes out as it was thrown, at the start and
// halfway through the rows.
class CountingSource final : public workbook::ZipSource {
public:
    explicit CountingSource(const std::string& bytes, std::uint64_t fail_past = UINT64_MAX)
        : bytes_(bytes), fail_past_(fail_past) {}
    std::uint64_t size() override { return bytes_.size(); }
    std::size_t read_at(std::uint64_t offset, char* buffer, std::size_t size) override {
        most = std::max(most, size);
        if (read + size > fail_past_) throw std::runtime_error("read failed");
        const std::size_t count = workbook::MemoryZipSource(bytes_).read_at(offset, buffer, size);
        read += count;
        return count;
    }
    std::uint64_t read = 0;
    std::size_t most = 0;

private:
    const std::string& bytes_;
    std::uint64_t fail_past_;
};

TEST(WorkbookRows, AFileIsReadWhereTheReaderSeeksAndItsFailuresComeOut) {
    std::string rows;
    for (int row = 1; row <= 40000; ++row)
        rows += "<table:table-row>" + text_cell(std::to_string(9788400000000LL + row * 7919LL)) + "</table:table-row>";
    const std::string book = ods_with(rows);
    CountingSource counted(book);
    workbook::WorkbookRows reading(counted, "");
    std::size_t given = 0;
    while (reading.next()) ++given;
    EXPECT_EQ(given, 40000U);
    EXPECT_LE(counted.most, 64U * 1024);
    // Past the file once: minizip's look for the directory's end in the
    // last 64 KiB (for a Zip64 one first), and the window its headers are
    // read through.
    EXPECT_LT(counted.read, book.size() + 160 * 1024) << "a file of " << book.size() << " bytes";

    for (const std::uint64_t fail_past : {std::uint64_t{100}, std::uint64_t{book.size() / 2}}) {
        SCOPED_TRACE(fail_past);
        CountingSource failing(book, fail_past);
        try {
            workbook::WorkbookRows failed(failing, "");
            while (failed.next()) {
            }
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& failure) {
            EXPECT_STREQ(failure.what(), "read failed");
        }
    }
}

// (Hostile workbooks, as the console reports them: workbook_sheet_test.cpp.)
TEST(WorkbookRows, RefusesDamagedFiles) {
    // A part cut at the size its headers state: its check sum fails.
    testing_support::ZipMember content{"content.xml", std::string(1024 * 1024, ' ')};
    content.stated_size = 100;
    expect_refused(testing_support::make_zip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet", false}, content}),
                   Kind::kNotAWorkbook);
    expect_refused("PK\3\4 no zip", Kind::kNotAWorkbook);
    expect_refused(ods_with("<a><b></a>", true), Kind::kNotAWorkbook);
    expect_refused(ods_with("<table:table-row>" + text_cell("a", " table:number-columns-repeated=\"16385\"") +
                            "</table:table-row>"),
                   Kind::kTooManyColumns);
    // A reference past XFD, and the last column.
    const std::string isbn = "<c r=\"A1\"><v>9788473055581</v></c>";
    expect_refused(testing_support::xlsx_with("<row r=\"1\">" + isbn + "<c r=\"XFE1\"><v>1</v></c></row>"),
                   Kind::kNotAWorkbook);
    std::string last_column = "1: N'9788473055581'";
    for (int empty = 0; empty < 16382; ++empty) last_column += " -";
    EXPECT_EQ(rows_of(testing_support::xlsx_with("<row r=\"1\">" + isbn + "<c r=\"XFD1\"><v>1</v></c></row>")),
              std::vector<std::string>{last_column + " N'1'"});
}

}  // namespace
