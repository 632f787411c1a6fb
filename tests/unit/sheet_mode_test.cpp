// Sheet mode over the in-memory console and files: list bytes and options
// in; status, console text and the sheet (or none) out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "document/sheet_template.h"
#include "cli/program.h"
#include "render/compact_label.h"
#include "symbol/add_on.h"
#include "tests/support/label_checks.h"
#include "tests/support/memory_host.h"
#include "tests/support/system_font.h"
#include "document/sheet_file.h"
#include "document/sheet_preview.h"

namespace {

using testing_support::MemoryConsole;
using testing_support::MemoryFileSystem;

// Stands in for a sheet made before the run. A case tells "no sheet was written" by finding this
// very text still in the file, so it must never equal what a real run could produce.
constexpr const char* kEarlierSheet = "an earlier sheet";
// The usage lines after a sheet's wrong request.
constexpr std::string_view kSheetUsageLines =
    "uso: labelgen --sheet PLANTILLA [--start N] [--copies N] [--output F]\n"
    "              [--allow-invalid] [--outline] [--shift DX;DY] [--with C] LISTA ...\n";

// What a run leaves behind. `files` is the very file system the run worked on, so a test reads
// from it the sheet, the previews and the untouched list after the program has returned.
struct Ran {
    int status = 0;
    std::string screen;
    MemoryFileSystem files;
};

// `list` is l.txt; l-etiquetas.pdf holds an earlier sheet.
Ran run_sheet(std::vector<std::string> arguments, const std::string& list, MemoryFileSystem files = {}) {
    // A console of its own for each run, so the text starts at the first column and the places
    // where long messages wrap don't depend on earlier runs.
    MemoryConsole console;
    Ran ran;
    // The caller's files go in first and the two fixed entries are set after them. In the other
    // order the move would drop the list and the earlier sheet. An entry of the same name that the
    // caller brought is replaced.
    ran.files = std::move(files);
    ran.files.files["l.txt"] = list;
    ran.files.files["l-etiquetas.pdf"] = kEarlierSheet;
    // The program gets `ran.files` itself and not the parameter, which has been moved from by now.
    ran.status = driver::run_program(arguments, driver::Run{console, ran.files});
    ran.screen = console.screen;
    return ran;
}

// Every line, the last one too, ends in a line feed, and a count of 0 gives an empty text. With 25
// and "x1" the result is 75 bytes.
std::string lines_of(int count, const std::string& line) {
    std::string text;
    for (int i = 0; i < count; ++i) text += line + "\n";
    return text;
}

// An ASCII text as UTF-16, little-endian.
std::string ascii_utf16le(std::string_view text) {
    // Puts the low byte first and a zero high byte after it, so '9' becomes the bytes 39 00. That
    // holds only for ASCII. No byte order mark is added: the caller puts one wherever its case
    // needs it.
    std::string bytes;
    for (char c : text) bytes += std::string{c, '\0'};
    return bytes;
}

// Each case runs one list through the same command and checks four things together: the status,
// the console text, whether the sheet was replaced, and that the list kept its bytes. In these
// cases status 2 goes with an untouched sheet and status 0 with a new one.
TEST(SheetMode, ListBytesGiveTheirStatusTextAndSheet) {
    // Long enough to pass what is kept of a line or a field. The same text is an error as a line
    // of its own and does no harm after the separator that ends the ISBN's field.
    const std::string long_line(5000, '7');
    const struct {
        const char* name;
        std::string list;
        int status;
        std::string screen;  // exactly, or its start where `starts` is set
        bool sheet;          // a new sheet in place of the earlier one
        bool starts = false;
    } cases[] = {
        {"tidy", "9788473055581\r\n0-306-40615-2\r\n", 0, "Hoja: l-etiquetas.pdf (2 etiquetas, 1 página)\n", true},
        {"one label", "# pedido\n\n  84-730555-8-6 ;x\n", 0, "Hoja: l-etiquetas.pdf (1 etiqueta, 1 página)\n", true},
        // (A first line with a digit is never taken for a header.)
        {"bad lines", "x1z\n9788473055581\n12345\n", 2,
         "línea 1: no es un ISBN: x1z\nlínea 3: no es un ISBN: 12345\nNo se ha escrito la hoja.\n", false},
        {"more than 20 bad lines", lines_of(25, "x1"), 2,
         [] {
             // Builds the twenty messages that are printed in full. The list has 25 bad lines, so
             // the closing line counts the other 25 - 20 = 5.
             std::string text;
             for (int i = 1; i <= 20; ++i) text += "línea " + std::to_string(i) + ": no es un ISBN: x1\n";
             return text;
         }() + "y 5 líneas más que no son ISBN válidos\nNo se ha escrito la hoja.\n",
         false},
        {"empty", "", 2, "la lista no tiene ningún ISBN\nNo se ha escrito la hoja.\n", false},
        {"comments only", "# nada\n\n   \n", 2, "la lista no tiene ningún ISBN\nNo se ha escrito la hoja.\n", false},
        // Of a long line, the kept bytes are shown, on a row of their own
        // that the terminal wraps.
        {"a line past what is kept", "9788473055581\n" + long_line + "\n", 2,
         "línea 2: no es un ISBN:\n" + std::string(81, '7'), false, true},
        {"a field past what is kept", "9788473055581" + std::string(5000, ' ') + "x\n", 2,
         "línea 1: no es un ISBN: 9788473055581", false, true},
        // Blanks, however many, never push the text out of what is kept.
        {"blanks around", std::string(257, ' ') + "\n" + std::string(300, ' ') + "9788473055581" +
                              std::string(300, ' ') + ";x\n0-306-40615-2" + std::string(300, '\t') + "\n",
         0, "Hoja: l-etiquetas.pdf (2 etiquetas, 1 página)\n", true},
        {"no-break spaces", "\xC2\xA0 9788473055581\xC2\xA0\n\xC2\xA0\n", 0,
         "Hoja: l-etiquetas.pdf (1 etiqueta, 1 página)\n", true},
        // What is no printable character shows as "?"; a line that is no
        // UTF-8 reads as Windows-1252.
        {"hidden bytes", "978\xC2\xA0" "8473055581\nab\x01\xFF\xC3\n", 2,
         "línea 1: no es un ISBN: 978?8473055581\nlínea 2: no es un ISBN: ab?\xC3\xBF\xC3\x83\nNo se ha escrito la hoja.\n", false},
        {"Notepad's Unicode", std::string("\xFF\xFE" "9\0" "7\0" "8\0" "8\0" "4\0" "7\0" "3\0" "0\0" "5\0" "5\0" "5\0" "8\0" "1\0" "\r\0\n\0", 32), 0,
         "Hoja: l-etiquetas.pdf (1 etiqueta, 1 página)\n", true},
        {"a byte order mark further on, as a file pieced together holds",
         "\xFF\xFE" + ascii_utf16le("9788473055581\r\n") + "\xFF\xFE" + ascii_utf16le("9780306406157\r\n"), 0,
         "Hoja: l-etiquetas.pdf (2 etiquetas, 1 página)\n", true},
        {"a long line after its field", "9788473055581;" + long_line + "\n", 0,
         "Hoja: l-etiquetas.pdf (1 etiqueta, 1 página)\n", true},
        // A text that is no valid ISBN would scan as another book: a bad line.
        {"no valid ISBN", "9788473055581\n84-730555-8-0\n84-7305A5-8-6\n", 2,
         "línea 2: 84-730555-8-0 no es un ISBN válido (su carácter de control sería 6):\ncorríjalo, o use --allow-invalid si de verdad quiere esa etiqueta\n"
         "línea 3: 84-7305A5-8-6 no es un ISBN válido: corríjalo, o use --allow-invalid si\nde verdad quiere esa etiqueta\nNo se ha escrito la hoja.\n",
         false},
    };
    // SCOPED_TRACE adds the case's name to each failure, since all cases share the same assertions
    // and the line of the assertion alone wouldn't tell them apart.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Ran ran = run_sheet({"--sheet", "a4-3x7", "l.txt"}, c.list);
        EXPECT_EQ(ran.status, c.status);
        // Where a line is cut for its length, only the start of the message is compared, so the
        // case doesn't fix how many bytes are kept. The 81 sevens expected there pass one
        // 80-column row without a line break from the program.
        if (c.starts)
            EXPECT_TRUE(ran.screen.starts_with(c.screen)) << ran.screen;
        else
            EXPECT_EQ(ran.screen, c.screen);
        // `at` throws if the sheet's entry has gone, so a run that deleted the earlier sheet fails
        // here too.
        const std::string& sheet = ran.files.files.at("l-etiquetas.pdf");
        // Compares contents and not pointers, as one side is a std::string. An unchanged sentinel
        // means that nothing was written over the earlier sheet.
        EXPECT_EQ(sheet != kEarlierSheet, c.sheet);
        if (c.sheet) {
            // Done only for a new sheet, because the sentinel text is no PDF document.
            EXPECT_EQ(testing_support::check_sheet_document(sheet).problems, "");
        }
        EXPECT_EQ(ran.files.files.at("l.txt"), c.list);
        // Just the list and the sheet: a temporary or a second output left behind by the run would
        // raise the count.
        EXPECT_EQ(ran.files.files.size(), 2U);
    }
}

// Spreadsheet exports: a header picks the ISBN and quantity columns, fields
// may be quoted, and each line gets its quantity of labels in a row.
TEST(SheetMode, SpreadsheetListsTakeTheirColumnsAndQuantities) {
    // `cells` holds one caption for each label, so a quantity shows as repeats: "2" gives the same
    // caption twice, an empty quantity gives it once and "0" leaves it out. The captions also show
    // that hyphens are put in when the list has bare digits.
    const struct {
        const char* name;
        std::string list;
        int status;
        const char* screen_start;
        std::vector<std::string> cells;  // the captions, in order
    } cases[] = {
        {"LibreOffice, UTF-8 with BOM, CR LF, quoted fields",
         "\xEF\xBB\xBFISBN;T\xC3\xADtulo;Cantidad\r\n9788473055581;\"Un libro; con \"\"comillas\"\"\";2\r\n"
         "0-306-40615-2;Otro;\r\n",
         0, "Cabecera: ISBN en la columna 1 (ISBN), cantidad en la 3 (Cantidad)\n",
         {"978-84-7305-558-1", "978-84-7305-558-1", "0-306-40615-2"}},
        {"a delivery note: the ISBN not first, names in any case and accents",
         "T\xC3\xADtulo,C\xC3\x93" "DIGO, uds ,PVP\n\"Libro, el\",9788473055581,3,\"12,50\"\n", 0,
         "Cabecera: ISBN en la columna 2 (C\xC3\x93" "DIGO), cantidad en la 3 (uds)\n",
         {"978-84-7305-558-1", "978-84-7305-558-1", "978-84-7305-558-1"}},
        {"TAB-separated, quantity 0 makes no label", "ean\tqty\n9788473055581\t0\n0-306-40615-2\t1\n", 0,
         "Cabecera: ISBN en la columna 1 (ean), cantidad en la 2 (qty)\n", {"0-306-40615-2"}},
        {"a header without names or digits: skipped, the ISBN first", "Pedido;Fecha\n9788473055581;hoy\n", 0,
         "Cabecera: ISBN en la columna 1, sin columna de cantidad\n", {"978-84-7305-558-1"}},
        {"a mistyped first ISBN is no header", "978847305558;1\n9788473055581;2\n", 2,
         "línea 1: no es un ISBN: 978847305558\n", {}},
        {"quantities that are none", "isbn;cantidad\n9788473055581;1000\n9788473055581;dos\n9788473055581;-1\n", 2,
         "Cabecera: ISBN en la columna 1 (isbn), cantidad en la 2 (cantidad)\n"
         "línea 2: cantidad no válida (de 0 a 999): 1000\nlínea 3: cantidad no válida (de 0 a 999): dos\n"
         "línea 4: cantidad no válida (de 0 a 999): -1\n",
         {}},
        {"a quoted ISBN without a header", "\"9788473055581\",x\n", 0, "Hoja: ", {"978-84-7305-558-1"}},
        {"a check character typed x, printed X", "080442957x\n", 0, "Hoja: ", {"0-8044-2957-X"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Ran ran = run_sheet({"--sheet", "a4-3x7", "l.txt"}, c.list);
        EXPECT_EQ(ran.status, c.status) << ran.screen;
        // Only the start is compared, since the text after it (the line for the sheet, or the one
        // saying that none was written) is covered by the cases above.
        EXPECT_TRUE(ran.screen.starts_with(c.screen_start)) << ran.screen;
        // A refused list leaves the sentinel in place of a PDF, so there are no cells to read.
        if (c.status != 0) continue;
        std::vector<std::string> captions;
        for (const auto& cell : testing_support::check_sheet_document(ran.files.files.at("l-etiquetas.pdf")).cells)
            captions.push_back(cell.isbn_text);
        // Comparing the whole list at once checks the number of labels, their order and their
        // text, so a quantity put on the wrong line is caught.
        EXPECT_EQ(captions, c.cells);
    }
    // A quantity times --copies.
    const Ran copies = run_sheet({"--sheet", "a4-3x7", "--copies", "2", "l.txt"}, "isbn;copias\n9788473055581;7\n");
    // The column asks for 7 and the option for 2, so 7 x 2 = 14 labels, which still fit on one
    // sheet of 21. The end of the text is compared because the line about the header comes before
    // it.
    EXPECT_TRUE(copies.screen.ends_with("Hoja: l-etiquetas.pdf (14 etiquetas, 1 página)\n")) << copies.screen;
}

TEST(SheetMode, AllowInvalidMakesTheirLabelsWithAWarning) {
    // The check digit of 84-730555-8 comes from the weights 10 down to 2: 80 + 36 + 56 + 21 + 0 +
    // 25 + 20 + 15 + 16 = 269, and 269 mod 11 is 5, so it is 11 - 5 = 6. The list has 0, which is
    // why the warning names 6.
    const Ran ran = run_sheet({"--sheet", "a4-3x7", "--allow-invalid", "l.txt"}, "84-730555-8-0\n");
    // Status 3 stands for a sheet that was written with warnings, apart from 0 for one without
    // them and 2 for a list that gave no sheet.
    EXPECT_EQ(ran.status, 3);
    EXPECT_EQ(ran.screen,
              "     Aviso: línea 1: 84-730555-8-0 no es un ISBN válido (su carácter de control\nsería 6)\n"
              "Hoja: l-etiquetas.pdf (1 etiqueta, 1 página)\n");
    const testing_support::SheetFacts facts = testing_support::check_sheet_document(ran.files.files.at("l-etiquetas.pdf"));
    // Stops the test here if the count is wrong, since the next line would otherwise index past
    // the end.
    ASSERT_EQ(facts.cells.size(), 1U);
    // The caption keeps the number as the list has it, with the wrong check digit. It is not
    // corrected to 6.
    EXPECT_EQ(facts.cells[0].isbn_text, "84-730555-8-0");
}

// Requests that are refused for what they ask, with a list that is good in itself. Each must end
// with status 64 and the usage lines, and leave both files as they were.
TEST(SheetMode, RequestsThatCannotMakeASheetWriteNothing) {
    MemoryFileSystem with_link;
    // Two other spellings of the list's own path. The output has to be compared with the list as a
    // file and not as text, or the sheet would replace the list it was read from.
    with_link.links["./l.txt"] = "l.txt";
    with_link.links["/home/ana/l.txt"] = "l.txt";
    MemoryFileSystem with_folder;
    with_folder.directories.insert("hojas");
    MemoryFileSystem onto_list;  // the standard output is the list's own file: "--output - l.txt >> l.txt"
    onto_list.standard_output_file = "l.txt";
    // The numbers sit just past a limit. Four cells of 60 mm need 240 mm of a paper 210 mm wide. A
    // 3x7 sheet has 21 places, so a start of 22 is the first refused. The grid of 100000 x 100000
    // cells would measure only 100 x 100 mm, so it is the count of labels that stops it and not
    // the paper.
    const struct {
        std::vector<std::string> arguments;
        MemoryFileSystem files;
        const char* problem;
    } cases[] = {
        {{"--output", "l.txt", "--sheet", "a4-3x7", "l.txt"}, {}, "la hoja no puede ser una lista: l.txt"},
        {{"--output", "./l.txt", "--sheet", "a4-3x7", "l.txt"}, with_link, "la hoja no puede ser una lista: ./l.txt"},
        {{"--sheet", "a4-3x7", "--output=/home/ana/l.txt", "l.txt"}, with_link,
         "la hoja no puede ser una lista: /home/ana/l.txt"},
        {{"--sheet", "a4-3x7", "--output", "-", "l.txt"}, onto_list, "la hoja no puede ser una lista: l.txt"},
        {{"--sheet", "a4-3x7", "--output", "hojas", "l.txt"}, with_folder, "la hoja no puede ser una carpeta: hojas"},
        {{"--sheet", "a4:100000x100000:0.001x0.001", "l.txt"}, {},
         "plantilla a4:100000x100000:0.001x0.001: más de 1000 etiquetas por hoja"},
        {{"--sheet", "a4:4x7:60x38", "l.txt"}, {}, "plantilla a4:4x7:60x38: la cuadrícula no cabe en el papel"},
        {{"--sheet", "a4-3x7", "--start", "22", "l.txt"}, {},
         "valor no válido de --start: 22 (la hoja tiene 21 etiquetas)"},
        {{"--sheet", "a4:1x1:100x100", "--start", "2", "l.txt"}, {},
         "valor no válido de --start: 2 (la hoja tiene 1 etiqueta)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        const Ran ran = run_sheet(c.arguments, "9788473055581\n", c.files);
        // 64 marks a wrong request and is kept apart from 2, which is for a list with bad
        // contents.
        EXPECT_EQ(ran.status, 64);
        // The whole text is compared, so nothing may be printed before the problem or after the
        // usage lines, such as a message about the list.
        EXPECT_EQ(ran.screen, std::string("labelgen: ") + c.problem + "\n" + std::string(kSheetUsageLines));
        EXPECT_EQ(ran.files.files.at("l.txt"), "9788473055581\n");
        EXPECT_EQ(ran.files.files.at("l-etiquetas.pdf"), kEarlierSheet);
        // Also shows that no file was made under the refused output name.
        EXPECT_EQ(ran.files.files.size(), 2U);
    }
    // A message longer than a row breaks at a blank.
    const Ran small = run_sheet({"--sheet", "a4:3x7:10x10", "l.txt"}, "9788473055581\n");
    // Cells of 10 x 10 mm fit three by seven on A4, so the grid passes and the size of the label
    // is what is refused. Only the start is compared, as the usage lines follow.
    EXPECT_TRUE(small.screen.starts_with(
        "labelgen: plantilla a4:3x7:10x10: las etiquetas son demasiado pequeñas para un\ncódigo legible (la más pequeña: 31,9 x 16,9 mm)\n"))
        << small.screen;
}

TEST(SheetMode, AFileErrorIsReportedAtItsStep) {
    // Calls the program directly because `run_sheet` would add a list and an earlier sheet.
    // Starting from no files at all lets the last check prove that a failed read creates none.
    MemoryConsole console;
    MemoryFileSystem files;
    const int status = driver::run_program({"--sheet", "a4-3x7", "missing.txt"}, driver::Run{console, files});
    EXPECT_EQ(status, 1);
    EXPECT_EQ(console.screen, "\nError 53  at pgm-ctr: 410 \n     No existe el fichero: missing.txt\n");
    EXPECT_TRUE(files.files.empty());
}

// Where a cell's label must be: centred in its cell of the template, the
// cells counted row by row from the top left.
struct Placement {
    // The lower left corner of a label in points, measured from the page's lower left corner as
    // PDF does, so y grows upwards.
    double x, y;
};
Placement expected_placement(int cell, double scale) {
    // Points to a millimetre: a point is 1/72 inch and an inch is 25.4 mm.
    constexpr double kPoints = 72.0 / 25.4;
    // Works within one page, so the caller must reduce the place to 0 to 20 first. Place 4 is
    // column 1 of row 1.
    const int column = cell % 3, row = cell / 3;  // a4-3x7
    // The template counts down from the top of the paper and PDF up from the bottom, hence 297
    // minus the margin, the rows above and the cell's own height. For cell 0 the left edge is at
    // 7.25 mm = 20.55 points and the bottom at 243.75 mm = 690.94 points. Columns are 66 mm apart
    // though a cell is 63.5 mm wide, which leaves a gap between them.
    const double left = (7.25 + column * 66.0) * kPoints, bottom = (297 - 15.15 - row * 38.1 - 38.1) * kPoints;
    // Half of the room left over goes on each side. A cell is 180 x 108 points and the drawing 122
    // x 95 at scale 1, so the margins are 29 and 6.5 points and cell 0's label lies at about
    // (49.55, 697.44).
    return {left + (63.5 * kPoints - 122 * scale) / 2, bottom + (38.1 * kPoints - 95 * scale) / 2};
}

// Uses 25 different numbers, so that a label in the wrong place or a copy out of order shows in
// its caption, and enough of them to run over two page breaks.
TEST(SheetMode, CellsArePlacedRowByRowFromTheStartWithTheirCopies) {
    std::string list;
    std::vector<std::string> isbns, captions;
    for (int i = 0; i < 25; ++i) {
        // 978-0-306-406xx-c with its own check digit
        std::string twelve = "978030640" + std::string(i < 10 ? "60" : "6") + std::to_string(i);
        // The EAN-13 sum over the twelve digits, with weights 1 and 3 in turn. The "60" or "6" put
        // before the counter keeps the length at twelve for one and for two digits.
        int sum = 0;
        for (int k = 0; k < 12; ++k) sum += (twelve[k] - '0') * (k % 2 == 0 ? 1 : 3);
        // For i = 0 the digits 978030640600 sum to 26 + 3 x 17 = 77, and (10 - 7) % 10 gives the
        // check digit 3. The outer remainder turns a 10 into 0 when the sum is already a multiple
        // of ten.
        isbns.push_back(twelve + std::to_string((10 - sum % 10) % 10));
        list += isbns.back() + "\n";
        // The hyphens follow the parts 978, 0, 306, five digits and the check digit: 9780306406003
        // becomes 978-0-306-40600-3. The list holds the bare digits, so the program has to find
        // these places itself.
        captions.push_back("978-0-306-" + isbns.back().substr(7, 5) + "-" + isbns.back().substr(12));
    }
    // The start counts from 1, so 3 leaves two cells empty. They are on the first page only.
    const Ran ran = run_sheet({"--sheet", "a4-3x7", "--start", "3", "--copies", "2", "l.txt"}, list);
    ASSERT_EQ(ran.status, 0) << ran.screen;
    EXPECT_EQ(ran.screen, "Hoja: l-etiquetas.pdf (50 etiquetas, 3 páginas)\n");  // labels placed, copies counted
    const testing_support::SheetFacts facts = testing_support::check_sheet_document(ran.files.files.at("l-etiquetas.pdf"));
    EXPECT_EQ(facts.problems, "");
    // 2 + 50 = 52 places need three sheets, since two hold only 42.
    EXPECT_EQ(facts.pages, 3);  // 2 empty cells and 50 labels on sheets of 21
    EXPECT_EQ(facts.media_boxes, std::vector<std::string>(3, "[0 0 595.276 841.89]"));
    ASSERT_EQ(facts.cells.size(), 50U);
    for (std::size_t i = 0; i < facts.cells.size(); ++i) {
        SCOPED_TRACE(i);
        const testing_support::SheetCell& cell = facts.cells[i];
        // The place over all pages, counted from 0 with the two empty cells. Label 19 has place
        // 21, which is the first cell of the second page.
        const int place = static_cast<int>(i) + 2;
        EXPECT_EQ(cell.page, place / 21);
        // The copies of a number lie side by side, so labels 0 and 1 share caption 0 and labels 18
        // and 19 share caption 9, even with a page break between those two.
        EXPECT_EQ(cell.isbn_text, captions[i / 2]);  // with the hyphens of the ranges
        // The cell has room to spare at 108 points of height, so this also shows that the drawing
        // isn't enlarged to fill it.
        EXPECT_EQ(cell.scale, 1);  // 38.1 mm hold the 95 points
        const Placement at = expected_placement(place % 21, cell.scale);
        // The tolerance leaves room for the rounding of the coordinates in the file, while a label
        // in a neighbouring cell would be off by more than a hundred points.
        EXPECT_NEAR(cell.x, at.x, 0.002);
        EXPECT_NEAR(cell.y, at.y, 0.002);
    }
}

TEST(SheetMode, OutlinesAndAShiftForATestPrint) {
    const std::string list = "9788473055581\n0-306-40615-2\n";
    // The same list without the options gives the reference positions, so the checks below see
    // only what the outline and the shift change.
    const Ran plain = run_sheet({"--sheet", "a4-3x7", "l.txt"}, list);
    const Ran marked = run_sheet({"--sheet", "a4-3x7", "--outline", "--shift=2,-1.5", "l.txt"}, list);
    ASSERT_EQ(marked.status, 0) << marked.screen;
    const auto before = testing_support::check_sheet_document(plain.files.files.at("l-etiquetas.pdf"));
    const auto after = testing_support::check_sheet_document(marked.files.files.at("l-etiquetas.pdf"));
    EXPECT_EQ(after.problems, "");
    // One entry for each page, so this reads as one page with no outlines.
    EXPECT_EQ(before.outlines, std::vector<int>{0});
    EXPECT_EQ(after.outlines, std::vector<int>{21});  // every cell of the page, the empty ones too
    constexpr double kPoints = 72.0 / 25.4;
    // The shift is 2 mm = 5.669 points to the right and 1.5 mm = 4.252 points up. The sign turns
    // because the option counts downwards and PDF upwards.
    EXPECT_NEAR(after.shift_x, 2 * kPoints, 0.001);
    EXPECT_NEAR(after.shift_y, 1.5 * kPoints, 0.001);  // up: a shift down of -1.5 mm
    ASSERT_EQ(after.cells.size(), 2U);
    // The reported positions include the shift, so each label must have moved by the same distance
    // as the page.
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(after.cells[i].x, before.cells[i].x + 2 * kPoints, 0.002);
        EXPECT_NEAR(after.cells[i].y, before.cells[i].y + 1.5 * kPoints, 0.002);
    }
    // Some of these aren't a pair of numbers, and "6;0" and "0,-5.5" are pairs refused for their
    // size. "1,5" can be read as two numbers or as one with a decimal comma, so it is refused and
    // not guessed at.
    for (const char* wrong : {"6;0", "0,-5.5", "1", "a,b", "1;2;3", "", "1,5"}) {
        const Ran refused = run_sheet({"--sheet", "a4-3x7", "--shift", wrong, "l.txt"}, list);
        EXPECT_EQ(refused.status, 64) << wrong;
        // Accepts either wording, since an ambiguous value has a message of its own.
        EXPECT_TRUE(refused.screen.starts_with(std::string("labelgen: valor no válido de --shift: ")) ||
                    refused.screen.starts_with(std::string("labelgen: valor ambiguo de --shift: ")))
            << refused.screen;
    }
}

// A roll: a page the size of one label for each label, copies as pages in
// a row.
TEST(SheetMode, RollsHaveAPageALabel) {
    // Two numbers with two copies each make four pages. Both spellings, the roll option and a
    // sheet named "ROLL:" in capitals, must give the same result.
    const std::string list = "9788473055581\n0-306-40615-2\n";
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--roll", "57x32", "--copies", "2", "l.txt"},
          std::vector<std::string>{"--sheet=ROLL:57x32", "--copies=2", "l.txt"}}) {
        const Ran ran = run_sheet(arguments, list);
        ASSERT_EQ(ran.status, 0) << ran.screen;
        EXPECT_EQ(ran.screen, "Hoja: l-etiquetas.pdf (4 etiquetas, 4 páginas)\n");
        const auto facts = testing_support::check_sheet_document(ran.files.files.at("l-etiquetas.pdf"));
        EXPECT_EQ(facts.problems, "");
        // 57 mm is 161.575 points and 32 mm is 90.709, so the page has the size of the label and
        // no paper margin.
        EXPECT_EQ(facts.media_boxes, std::vector<std::string>(4, "[0 0 161.575 90.709]"));
        ASSERT_EQ(facts.cells.size(), 4U);
        for (int page = 0; page < 4; ++page) {
            const auto& cell = facts.cells[static_cast<std::size_t>(page)];
            EXPECT_EQ(cell.page, page);
            // Pages 0 and 1 hold the first number and 2 and 3 the second: copies stay together, as
            // they do on a sheet.
            EXPECT_EQ(cell.isbn_text, page < 2 ? "978-84-7305-558-1" : "0-306-40615-2");
            // The height sets the scale: 90.709 / 95 is about 0.955, while the width would allow
            // 161.575 / 122, about 1.32.
            EXPECT_NEAR(cell.scale, 90.709 / 95, 0.001);  // as large as the page allows
            // Since the height sets the scale, the room left over is all at the sides: the drawing
            // is about 116.5 points wide, which leaves some 22.5 on each side and nothing below.
            EXPECT_NEAR(cell.x, (161.575 - 122 * cell.scale) / 2, 0.02);
            EXPECT_NEAR(cell.y, 0, 0.002);
        }
    }
    // Each problem is compared as the start of the message, so an entry may stop before the
    // explanation that follows it.
    const struct {
        std::vector<std::string> arguments;
        const char* problem;
    } refused[] = {
        {{"--roll", "57x32", "--start", "2", "l.txt"}, "--start no vale para un rollo"},
        {{"--roll", "57", "l.txt"}, "valor no válido de --roll: 57 (ANCHOxALTO en mm"},
        {{"--roll", "30x20", "l.txt"},
         "plantilla roll:30x20: las etiquetas son demasiado pequeñas para un\ncódigo legible (la más pequeña: 31,9 x 16,9 mm)"},
        // Past the largest page PDF readers show, on either side.
        {{"--roll", "10000x10000", "l.txt"}, "plantilla roll:10000x10000: un rollo mide como mucho 5080 x 5080 mm\n"},
        {{"--sheet", "roll:57x5080.01", "l.txt"}, "plantilla roll:57x5080.01: un rollo mide como mucho 5080 x 5080 mm\n"},
    };
    // Uses the list from above, which is good, so the refusal can only come from the request.
    for (const auto& c : refused) {
        const Ran ran = run_sheet(c.arguments, list);
        EXPECT_EQ(ran.status, 64);
        EXPECT_TRUE(ran.screen.starts_with(std::string("labelgen: ") + c.problem)) << ran.screen;
    }
}

// Cells too small for the classic drawing get the compact one: the largest
// module the width allows with its quiet zones, tall bars, everything 1 mm
// inside the cell. Cells that fit the classic drawing keep it.
TEST(SheetMode, SmallCellsGetTheCompactDrawing) {
    constexpr double kPoints = 72.0 / 25.4;
    // The sizes go down to the smallest cell that is accepted, 31.9 x 16.9 mm, where the limits on
    // the module and on the height of the bars leave almost no room.
    const struct {
        std::vector<std::string> arguments;
        double width, height;  // mm
    } cases[] = {
        {{"--sheet", "l7651", "l.txt"}, 38.1, 21.2},
        {{"--roll", "50x25", "l.txt"}, 50, 25},
        {{"--roll", "54x25", "l.txt"}, 54, 25},
        {{"--roll", "31.9x16.9", "l.txt"}, 31.9, 16.9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments[1]);
        // The second number has a registration group of two digits (979-10) and checks that the
        // compact drawing keeps the hyphens as the list has them.
        const Ran ran = run_sheet(c.arguments, "9788473055581\n979-10-90636-07-1\n");
        ASSERT_EQ(ran.status, 0) << ran.screen;
        const auto facts = testing_support::check_sheet_document(ran.files.files.at("l-etiquetas.pdf"));
        EXPECT_EQ(facts.problems, "");
        ASSERT_EQ(facts.cells.size(), 2U);
        EXPECT_EQ(facts.cells[1].isbn_text, "979-10-90636-07-1");
        const auto& cell = facts.cells[0];
        EXPECT_TRUE(cell.compact);
        // 0.264 mm is 80 % of the nominal EAN module of 0.33 mm. The narrowest cell just reaches
        // it: 31.9 mm less 1 mm on each side is 29.9 mm, shared by 11 + 95 + 7 = 113 modules,
        // which gives 0.2646 mm.
        EXPECT_GE(cell.scale, 0.264 * kPoints - 0.001);  // the module
        // The cell's left edge in PDF space: the first cell of its template.
        const double cell_left = c.arguments[0] == "--roll" ? 0 : 4.75 * kPoints;
        // In the drawing's own units the bars run from 15.5 to 110.5, which are the 95 modules of
        // an EAN-13. The scale turns them into points on the page.
        const double symbol_left = cell.x + 15.5 * cell.scale, symbol_right = cell.x + 110.5 * cell.scale;
        // The quiet zones aren't symmetrical: 11 modules on the left and 7 on the right. Both must
        // lie inside the millimetre kept free at the cell's edge.
        EXPECT_GE(symbol_left - 11 * cell.scale, cell_left + 1 * kPoints - 0.01);  // quiet zones inside
        EXPECT_LE(symbol_right + 7 * cell.scale, cell_left + c.width * kPoints - 1 * kPoints + 0.01);
        // The height has a scale of its own, since bars may be stretched without changing the
        // module. The data bars are 45 units high before it.
        EXPECT_GE(45 * cell.bar_scale_y, 10 * kPoints - 0.01);  // data bars at least 10 mm
    }
    // A cell that fits the classic drawing keeps it (the compact one is
    // only for cells too small for it).
    const Ran classic = run_sheet({"--roll", "57x32", "l.txt"}, "9788473055581\n");
    // At 57 x 32 mm the classic drawing is reduced to about 0.955 and still kept, so being scaled
    // down a little isn't what makes a cell compact.
    EXPECT_FALSE(testing_support::check_sheet_document(classic.files.files.at("l-etiquetas.pdf")).cells[0].compact);
}

// The smallest cells the console names (a template too small, an add-on
// with no room) are the compact layout's own: a tenth of a mm narrower, and
// it takes none.
TEST(SheetMode, TheSmallestCellsNamedAreTheCompactLayoutsOwn) {
    constexpr double kPoints = 72.0 / 25.4;
    // Ties the sizes named in console messages to the layout itself, so that a change to the
    // layout without a change to the constants fails here.
    const struct {
        const char* add_on;
        double width;  // mm
    } cases[] = {
        {"", label::kSmallestCompactWidthMm},
        {"00", label::kSmallestTwoDigitAddOnWidthMm},
        {"00000", label::kSmallestFiveDigitAddOnWidthMm},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.add_on);
        // The layout takes the add-on as a width in modules. Without an add-on that is 0, and the
        // text is not passed to the encoder.
        const int modules = *c.add_on == '\0' ? 0 : static_cast<int>(label::add_on_modules(c.add_on).size());
        // The height stays at its smallest for both checks below, so the width alone decides
        // between a layout and none.
        const double height = label::kSmallestCompactHeightMm * kPoints;
        EXPECT_TRUE(label::compact_layout(c.width * kPoints, height, modules).has_value());
        EXPECT_FALSE(label::compact_layout((c.width - 0.1) * kPoints, height, modules).has_value());
    }
}

// Every ink of a compact cell (bars, digits, caption), measured from the
// sheet with the glyphs' real extents, stays 1 mm inside the cell. A
// caption that fits at the layout's size keeps it; a longer one (an ISMN's
// four capitals and its blank) is set smaller.
TEST(SheetMode, CompactCellsKeepAllInkAMillimetreInside) {
    constexpr double kPoints = 72.0 / 25.4;
    const struct {
        const char* sheet;
        double width, height, left, top;  // mm: the first cell and its corner, from the paper's top left
        double paper_height;              // mm
        bool plain;                       // compact without an add-on too (a4-3x7 draws only add-ons so)
        bool smaller_ismn;                // an ISMN's caption set smaller than the layout's
    } sheets[] = {
        {"l7651", 38.1, 21.2, 4.75, 10.7, 297, true, true},
        {"roll:31.9x16.9", 31.9, 16.9, 0, 0, 16.9, true, true},
        {"roll:50x25", 50, 25, 0, 0, 25, true, false},
        {"a4-3x7", 63.5, 38.1, 7.25, 15.15, 297, false, false},
    };
    // The order matters: the plain ISSN comes first because its caption gives the size that the
    // later numbers are compared with.
    const char* numbers[] = {"ISSN 0317-8471",    "978-84-204-7183-9",       "979-10-90636-07-1",
                             "979-0-2306-7118-7", "M-2306-7118-7",           "84-730555-8-6",
                             "ISSN 0317-8471 05", "978-0-306-40615-7 51995", "979-0-2306-7118-7 12"};
    for (const auto& sheet : sheets) {
        const double edge = 1 * kPoints, rounding = 0.001;  // the file's figures have three decimals
        // The cell's box in PDF points. The corner is given from the top, so the bottom is the
        // paper's height less both the margin and the cell: for l7651 it is 297 - 10.7 - 21.2 =
        // 265.1 mm.
        const double left = sheet.left * kPoints, right = (sheet.left + sheet.width) * kPoints;
        const double bottom = (sheet.paper_height - sheet.top - sheet.height) * kPoints, top = bottom + sheet.height * kPoints;
        // Starts again for each sheet, as the layout's caption size depends on the cell. Where
        // plain numbers are skipped it stays 0 and no comparison uses it.
        double layout_caption = 0;
        for (const std::string number : numbers) {
            // An add-on follows a blank after the number. The search starts at index 5 to pass
            // over the blank in "ISSN ", which is at index 4. "ISSN 0317-8471" therefore has no
            // add-on, and "ISSN 0317-8471 05" has one, found at index 14.
            const bool add_on = number.find_first_of(' ', 5) != std::string::npos;
            // EAN-5 needs a cell 46.1 mm wide, EAN-2 39 mm.
            if ((!add_on && !sheet.plain) || (add_on && sheet.width < 46.1)) continue;
            SCOPED_TRACE(number + " on " + sheet.sheet);
            const Ran ran = run_sheet({"--sheet", sheet.sheet, "l.txt"}, number + "\n");
            ASSERT_EQ(ran.status, 0) << ran.screen;
            const auto facts = testing_support::check_sheet_document(ran.files.files.at("l-etiquetas.pdf"));
            EXPECT_EQ(facts.problems, "");
            ASSERT_EQ(facts.cells.size(), 1U);
            const testing_support::SheetCell& cell = facts.cells[0];
            // Needed before the bounds, which are those of the compact drawing. On a4-3x7 this
            // also shows that an add-on brings in that drawing even in a large cell.
            ASSERT_TRUE(cell.compact);
            EXPECT_GE(cell.ink.left, left + edge - rounding);
            EXPECT_GE(cell.ink.bottom, bottom + edge - rounding);
            EXPECT_LE(cell.ink.right, right - edge + rounding);
            EXPECT_LE(cell.ink.top, top - edge + rounding);
            if (number == "ISSN 0317-8471") layout_caption = cell.caption_size;
            // Covers both forms of an ISMN. The prefix takes in the digit after the hyphen, so
            // that 979-10-90636-07-1, a book number, isn't taken for one.
            const bool ismn = number.starts_with("979-0") || number.starts_with("M-");
            // On the narrow cells an ISMN's caption must be smaller. On the roll of 50 mm it falls
            // to the next branch and must keep the layout's size, as must "84-730555-8-6" with its
            // 13 characters. The longer ISBNs and the numbers with an add-on aren't held to either
            // rule.
            if (!add_on && ismn && sheet.smaller_ismn) {
                EXPECT_LT(cell.caption_size, layout_caption);
            } else if (!add_on && (ismn || number.size() <= 13)) {
                EXPECT_EQ(cell.caption_size, layout_caption);
            }
        }
    }
}

TEST(SheetMode, SeveralListsMakeASheetBesideEachInTurn) {
    // Shared by all the runs in this test, so sheets from one run are still there in the next, and
    // the steps below depend on their order.
    MemoryFileSystem files;
    files.files["a/uno.txt"] = "9788473055581\n";
    files.files["b/dos.csv"] = "84-730555-8-0\n0-306-40615-2\n";
    files.files["b/mal.txt"] = "x1z\n";
    files.files["b/tres.txt"] = "9788473055581\n";
    // Captures the files by reference and makes a new console each time: files add up over the
    // runs while the text is that of one run alone.
    const auto run = [&files](std::vector<std::string> arguments) {
        MemoryConsole console;
        const int status = driver::run_program(arguments, driver::Run{console, files});
        return std::make_pair(status, console.screen);
    };
    const auto [status, screen] = run({"--sheet", "a4-3x7", "--allow-invalid", "a/uno.txt", "b/dos.csv"});
    // One status stands for the whole run, and a list without warnings doesn't bring it back to 0.
    EXPECT_EQ(status, 3);  // the second list warned
    EXPECT_EQ(screen,
              "Hoja: a/uno-etiquetas.pdf (1 etiqueta, 1 página)\n"
              "     Aviso: línea 1: 84-730555-8-0 no es un ISBN válido (su carácter de control\nsería 6)\n"
              "Hoja: b/dos-etiquetas.pdf (2 etiquetas, 1 página)\n");
    EXPECT_EQ(testing_support::check_sheet_document(files.files.at("a/uno-etiquetas.pdf")).cells.size(), 1U);
    EXPECT_EQ(testing_support::check_sheet_document(files.files.at("b/dos-etiquetas.pdf")).cells.size(), 2U);

    // A list with a bad line ends the run there: the sheets before it stay.
    const auto [cut, cut_screen] = run({"--sheet", "a4-3x7", "a/uno.txt", "b/mal.txt", "b/tres.txt"});
    // The bad list sets the status of the run, although the first list made its sheet.
    EXPECT_EQ(cut, 2);
    EXPECT_TRUE(cut_screen.ends_with("línea 1: no es un ISBN: x1z\nNo se ha escrito la hoja.\n")) << cut_screen;
    // b/tres.txt is a good list but comes after the bad one, so the run never gets to it. Both
    // counts have to be 0 for the sum to be.
    EXPECT_EQ(files.files.count("b/mal-etiquetas.pdf") + files.files.count("b/tres-etiquetas.pdf"), 0U);

    // Refused before anything is written: one output for several lists, two
    // lists with one sheet, a sheet that would be another list.
    files.files["b/dos-etiquetas.txt"] = "9788473055581\n";
    // Differs from a/uno.txt in its extension alone. The sheet's name drops the extension, so both
    // lists lead to a/uno-etiquetas.pdf.
    files.files["a/uno.csv"] = "9788473055581\n";
    // Taken after the new lists are added, so that any growth later on comes from the refused
    // runs.
    const std::size_t before = files.files.size();
    for (const auto& [arguments, problem] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--sheet", "a4-3x7", "--output", "o.pdf", "a/uno.txt", "b/dos.csv"},
              "--output con varias listas: cada lista tiene su hoja"},
             {{"--sheet", "a4-3x7", "a/uno.txt", "a/uno.csv"}, "dos listas darían la misma hoja: a/uno-etiquetas.pdf"},
         }) {
        const auto [refused, refused_screen] = run(arguments);
        EXPECT_EQ(refused, 64);
        EXPECT_TRUE(refused_screen.starts_with("labelgen: " + problem + "\n")) << refused_screen;
        // The first list of each request is good, so its sheet would be written if the lists were
        // checked one at a time as they are reached.
        EXPECT_EQ(files.files.size(), before);
    }
    files.links["b/dos-etiquetas.pdf"] = "b/dos-etiquetas.txt";  // the sheet's name links to the other list
    // b/dos.csv would write to b/dos-etiquetas.pdf, which leads to the second list of the same
    // run. The output must be compared with all the lists and not just with its own.
    const auto [linked, linked_screen] = run({"--sheet", "a4-3x7", "b/dos.csv", "b/dos-etiquetas.txt"});
    EXPECT_EQ(linked, 64);
    EXPECT_TRUE(linked_screen.starts_with("labelgen: la hoja no puede ser una lista: b/dos-etiquetas.pdf\n")) << linked_screen;
    EXPECT_EQ(files.files.at("b/dos-etiquetas.txt"), "9788473055581\n");
}

TEST(SheetFile, ThePageAPreviewDrawsIsThePageItsPdfHolds) {
    // A printer's shift and scale and the outlines; classic cells, and
    // compact ones for the labels with an add-on, from the third cell on.
    MemoryFileSystem files;
    const std::unique_ptr<host::OutputFile> file = files.create("s.pdf");
    const label::SheetMarks marks{true, 1.5, -2, 0.97, 1.025};
    label::SheetFile sheet(*file, *label::sheet_template("a4-3x7"), 2, marks);
    std::vector<label::PageDrawing> drawn;
    sheet.draw_pages(1, 2, [&](int, const label::PageDrawing& page) { drawn.push_back(page); });
    label::Ean13Number with_add_on = label::make_ean13_number("978-0-306-40615-7");
    with_add_on.add_on = "51995";
    sheet.add(label::make_ean13_number("978-84-376-0494-7"), 20);
    sheet.add(with_add_on, 3);
    sheet.finish();

    // The PDF read on its own: every cell where the drawing's placement
    // puts the drawing's cell, the same label, the page's matrix the
    // placement.
    const testing_support::SheetFacts facts = testing_support::check_sheet_document(files.files.at("s.pdf"));
    ASSERT_EQ(facts.problems, "");
    ASSERT_EQ(drawn.size(), 2U);
    EXPECT_EQ(drawn[0].cells.size(), 19U);
    EXPECT_EQ(drawn[1].cells.size(), 4U);
    std::size_t read = 0;
    for (std::size_t page = 0; page < drawn.size(); ++page) {
        const label::ShapeMatrix& placement = drawn[page].placement;
        EXPECT_NEAR(placement.sx, 0.97, 1e-12);
        EXPECT_NEAR(placement.sy, 1.025, 1e-12);
        EXPECT_EQ(drawn[page].outlines.size(), 21U);
        EXPECT_EQ(facts.outlines.at(page), 21);
        for (const label::PageCell& cell : drawn[page].cells) {
            ASSERT_LT(read, facts.cells.size());
            const testing_support::SheetCell& in_pdf = facts.cells[read++];
            const double x = cell.compact ? cell.compact->x : cell.classic.x;
            const double y = cell.compact ? cell.compact->y : cell.classic.y;
            EXPECT_EQ(in_pdf.page, static_cast<int>(page));
            EXPECT_EQ(in_pdf.compact, cell.compact.has_value());
            EXPECT_EQ(in_pdf.isbn_text, cell.number.caption_text);
            EXPECT_NEAR(in_pdf.scale, cell.compact ? cell.compact->module : cell.classic.sx, 1e-5);
            EXPECT_NEAR(in_pdf.x, placement.sx * x + placement.x, 0.002);
            EXPECT_NEAR(in_pdf.y, placement.sy * y + placement.y, 0.002);
        }
    }
    EXPECT_EQ(read, facts.cells.size());
    EXPECT_NEAR(facts.scale_x, 0.97, 1e-6);
    EXPECT_NEAR(facts.scale_y, 1.025, 1e-6);
    EXPECT_NEAR(facts.shift_x, drawn[1].placement.x, 0.001);
    EXPECT_NEAR(facts.shift_y, drawn[1].placement.y, 0.001);
}

TEST(SheetMode, PreviewPagesBesideTheSheetOnlyOnceItIsWritten) {
    const std::string font = testing_support::system_font_bytes();
    // The drawing needs real glyphs, so the test is skipped where the font is missing and doesn't
    // report a failure there.
    if (font.empty()) GTEST_SKIP() << testing_support::kSystemFontPath << " is not installed";
    // 30 labels: two pages of a4-3x7, the first previewed.
    const std::string list = lines_of(30, "978-0-306-40615-7");
    // 30 labels fill one sheet of 21 and put 9 on a second. The option asks for one page, so the
    // second has no picture.
    Ran ran = run_sheet({"--sheet", "a4-3x7", "--preview", "1", "l.txt"}, list, testing_support::files_with_font());
    EXPECT_EQ(ran.status, 0);
    EXPECT_EQ(ran.screen, "Hoja: l-etiquetas.pdf (30 etiquetas, 2 páginas)\nVista previa: l-etiquetas-1.png (1 página)\n");
    EXPECT_EQ(ran.files.files.count("l-etiquetas-2.png"), 0U);
    // A reference into the run's own files, so its checks must come before `ran` is assigned again
    // below. The index operator gives an empty text if the file is missing, which the next line
    // reports.
    const std::string& png = ran.files.files["l-etiquetas-1.png"];
    // The fields read below lie in the first 24 bytes: 8 of signature, 8 for the length and type
    // of the first chunk, then 4 each for width and height.
    ASSERT_GT(png.size(), 24U);
    // 210 mm / 25.4 x 96 = 793.7, rounded to 794, and 297 mm gives 1122.5, rounded to 1123.
    EXPECT_EQ(testing_support::png_field(png, 16), 794U);  // A4 at 96 dpi
    EXPECT_EQ(testing_support::png_field(png, 20), 1123U);
    // The page as a caller draws it in memory is the file's.
    const auto raster_font = label::RasterFont::from_bytes(font);
    ASSERT_TRUE(raster_font);
    // One number with a count of 30 stands for the thirty equal lines of the list, and must give
    // the same page.
    const label::SheetLabel label{label::make_ean13_number("978-0-306-40615-7"), 30};
    EXPECT_EQ(label::sheet_page_png(*label::sheet_template("a4-3x7"), 0, {}, {label}, 1, *raster_font), png);
    // The second page has 9 labels and not 21, so an equal picture would mean that the page number
    // is ignored.
    EXPECT_NE(label::sheet_page_png(*label::sheet_template("a4-3x7"), 0, {}, {label}, 2, *raster_font), png);

    // All pages; then a list with a bad line: no sheet, no preview.
    ran = run_sheet({"--sheet", "a4-3x7", "--preview", "l.txt"}, list, testing_support::files_with_font());
    EXPECT_EQ(ran.files.files.count("l-etiquetas-2.png"), 1U);
    // The bad line is the last one, after thirty good ones, so the refusal must come before any
    // picture or sheet is put in place.
    ran = run_sheet({"--sheet", "a4-3x7", "--preview", "l.txt"}, list + "no es un ISBN\n", testing_support::files_with_font());
    EXPECT_EQ(ran.status, 2);
    EXPECT_EQ(ran.files.files.size(), 3U);  // the list, the earlier sheet and the font
    EXPECT_EQ(ran.files.files["l-etiquetas.pdf"], kEarlierSheet);
    // No output may be left begun and not completed, which the list of files alone might not show.
    EXPECT_EQ(ran.files.unfinished.now(), 0U);
}

// A preview that cannot be put in place after its new sheet: the earlier
// sheet's previews still under its names are told as stale, then the failure.
TEST(SheetMode, PreviewsLeftFromAnEarlierSheetAreTold) {
    if (testing_support::system_font_bytes().empty()) GTEST_SKIP() << testing_support::kSystemFontPath << " is not installed";
    MemoryFileSystem files = testing_support::files_with_font();
    files.files["l-etiquetas-1.png"] = files.files["l-etiquetas-2.png"] = files.files["l-etiquetas-3.png"] = "old";
    files.unrenamed = {"l-etiquetas-2.png"};
    const Ran ran = run_sheet({"--sheet", "a4-3x7", "--preview", "l.txt"}, lines_of(30, "978-0-306-40615-7"), files);
    EXPECT_EQ(ran.status, 1);
    EXPECT_TRUE(ran.screen.starts_with("Hoja: l-etiquetas.pdf (30 etiquetas, 2 páginas)\n"
                                       "labelgen: estas vistas previas son de una hoja anterior, no de la nueva:\n"
                                       "l-etiquetas-2.png\n"))
        << ran.screen;
    EXPECT_NE(ran.screen.find("No hay permiso para usar: l-etiquetas-2.png"), std::string::npos)
        << "the failure's report names the preview: " << ran.screen;
    EXPECT_NE(ran.files.files.at("l-etiquetas-1.png"), "old");
    EXPECT_EQ(ran.files.files.at("l-etiquetas-3.png"), "old");  // a third page this sheet has not
}

TEST(SheetMode, APreviewWithoutAFontWritesNothing) {
    // The in-memory files have no font here, so the result is the same on a machine that has one
    // installed.
    const Ran ran = run_sheet({"--sheet", "a4-3x7", "--preview", "l.txt"}, "978-0-306-40615-7\n");
    // The missing font makes the whole request fail: the sheet isn't written without its preview.
    EXPECT_EQ(ran.status, 64);
    EXPECT_EQ(ran.screen, "labelgen: no hay fuente para el PNG (Nimbus Sans o Arial): LABELGEN_FONT=FICHERO\n"
                          "No se ha escrito la hoja.\n");
    EXPECT_EQ(ran.files.files.size(), 2U);
}

}  // namespace

// --with: each label's texts from the columns named, their console lines,
// and the requests the list cannot give refused before a label is drawn.
TEST(SheetMode, TextLinesComeFromTheColumnsNamed) {
    // Each row tries one thing: an accent and a euro sign in a quoted price, a decimal point, a
    // price that is no number, and one with an exponent. The quantities 1, 2, 1 and 1 give five
    // labels.
    const std::string stock =
        "T\xC3\xADtulo;ISBN;Cantidad;P.V.P.\n"
        "\"Cien a\xC3\xB1os de soledad\";978-84-376-0494-7;1;\"22,50 \xE2\x82\xAC\"\n"
        "La colmena;9788437604183;2;18.9\n"
        "\xCE\xA9mega;9788473055581;1;consultar\n"
        "\xCE\xA9mega 2;0-306-40615-2;1;2E1\n";
    const std::string header = "Cabecera: ISBN en la columna 2 (ISBN), cantidad en la 3 (Cantidad)\n";
    // The two refusals for size come at different steps. "PVP" names a price by itself, so l7651
    // is refused before the list is read, with the usage lines. "1,4" shows itself as a title and
    // a price only through the header, so that line comes first and no usage follows. Both cells
    // are lower than the 23.4 mm needed: 21.2 and 23.
    const struct {
        const char* name;
        std::vector<std::string> arguments;  // before the list
        std::string list;
        int status;
        std::string screen;
        // F2 marks a text and F3 a price. The bytes are Windows-1252: the euro sign is 80 and a
        // letter outside the set becomes "?". Prices get a comma and two decimals, so 18.9 becomes
        // 18,90 and 2E1 becomes 20,00, while "consultar" stays as it is.
        std::vector<std::vector<std::string>> cells;  // each cell's lines: font and bytes
    } cases[] = {
        {"a title and a price, named in any case and without accents",
         {"--with", "titulo,pvp"},
         stock,
         3,
         header + "Textos: T\xC3\xADtulo (columna 1), P.V.P. (columna 4, precio)\n"
                  "     Aviso: l\xC3\xADnea 4: el precio no es un n\xC3\xBAmero: consultar\n"
                  "     Aviso: l\xC3\xADnea 4: las etiquetas escriben \"?\" por las letras que su tipo no\n"
                  "tiene: \xCE\xA9mega\n"
                  "Hoja: l-etiquetas.pdf (5 etiquetas, 1 p\xC3\xA1gina)\n",
         {{"F2 Cien a\xF1os de soledad", "F3 22,50 \x80"},
          {"F2 La colmena", "F3 18,90"},
          {"F2 La colmena", "F3 18,90"},
          {"F2 ?mega", "F3 consultar"},
          {"F2 ?mega 2", "F3 20,00"}}},
        {"by number, in the order given",
         {"--with=4,1"},
         stock.substr(0, stock.find("\xCE\xA9")),
         0,
         header + "Textos: P.V.P. (columna 4, precio), T\xC3\xADtulo (columna 1)\nHoja: l-etiquetas.pdf (3 etiquetas, 1 p\xC3\xA1gina)\n",
         {{"F3 22,50 \x80", "F2 Cien a\xF1os de soledad"}, {"F3 18,90", "F2 La colmena"}, {"F3 18,90", "F2 La colmena"}}},
        {"a list without a header, by number", {"--with", "2"}, "9788473055581;Un libro\n0-306-40615-2\n", 0,
         "Textos: 2 (columna 2)\nHoja: l-etiquetas.pdf (2 etiquetas, 1 p\xC3\xA1gina)\n", {{"F2 Un libro"}, {}}},
        {"a cell's own line break", {"--with", "titulo"}, "T\xC3\xADtulo;ISBN\n\"Dos\r\nl\xC3\xADneas\";9788473055581\n", 0,
         "Cabecera: ISBN en la columna 2 (ISBN), sin columna de cantidad\nTextos: T\xC3\xADtulo (columna 1)\n"
         "Hoja: l-etiquetas.pdf (1 etiqueta, 1 p\xC3\xA1gina)\n",
         {{"F2 Dos l\xEDneas"}}},
        {"a name that is no column", {"--with", "Autor"}, stock, 64,
         header + "labelgen: --with: la lista no tiene la columna Autor; sus columnas: T\xC3\xADtulo,\n"
                  "ISBN, Cantidad, P.V.P.\nNo se ha escrito la hoja.\n",
         {}},
        {"a number past the columns", {"--with", "5"}, stock, 64,
         header + "labelgen: --with: no hay columna 5 (la lista tiene 4 columnas)\nNo se ha escrito la hoja.\n", {}},
        {"a name in a list without a header", {"--with", "PVP"}, "9788473055581;12\n", 64,
         "labelgen: --with: la lista no tiene cabecera: las columnas van por n\xC3\xBAmero y PVP\n"
         "no lo es (la lista tiene 2 columnas)\nNo se ha escrito la hoja.\n",
         {}},
        {"cells too small for a title and a price", {"--sheet", "l7651", "--with", "T\xC3\xADtulo,PVP"}, stock, 64,
         "labelgen: plantilla l7651: las etiquetas son demasiado peque\xC3\xB1" "as para el c\xC3\xB3" "digo y\n"
         "sus textos (la m\xC3\xA1s peque\xC3\xB1" "a: 38,1 x 23,4 mm)\n" + std::string(kSheetUsageLines),
         {}},
        {"too small once a number names the price", {"--roll", "38.1x23", "--with", "1,4"}, stock, 64,
         header + "labelgen: plantilla roll:38.1x23: las etiquetas son demasiado peque\xC3\xB1" "as para el\n"
                  "c\xC3\xB3" "digo y sus textos (la m\xC3\xA1s peque\xC3\xB1" "a: 38,1 x 23,4 mm)\nNo se ha escrito la hoja.\n",
         {}},
        {"more than three columns", {"--with", "1,2,3,4"}, stock, 64,
         "labelgen: valor no v\xC3\xA1lido de --with: 1,2,3,4 (de 1 a 3 columnas, separadas por\ncomas)\n" +
             std::string(kSheetUsageLines),
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments = c.arguments;
        // Gives the usual template to the cases that name none. A second one beside a case's own
        // would change what is tested.
        if (std::find(arguments.begin(), arguments.end(), "--sheet") == arguments.end() &&
            std::find(arguments.begin(), arguments.end(), "--roll") == arguments.end())
            arguments.insert(arguments.begin(), {"--sheet", "a4-3x7"});
        arguments.push_back("l.txt");
        const Ran ran = run_sheet(arguments, c.list);
        EXPECT_EQ(ran.status, c.status);
        EXPECT_EQ(ran.screen, c.screen);
        const std::string& sheet = ran.files.files.at("l-etiquetas.pdf");
        // Refused requests leave the sentinel, which can't be read as a sheet. Status 3 goes on,
        // since a sheet with warnings is still written.
        if (c.status == 64) {
            EXPECT_EQ(sheet, kEarlierSheet);
            continue;
        }
        const auto facts = testing_support::check_sheet_document(sheet);
        EXPECT_EQ(facts.problems, "");
        std::vector<std::vector<std::string>> cells;
        for (const auto& cell : facts.cells) {
            // Text lines bring in the compact drawing even on a4-3x7, whose cells hold the classic
            // one.
            EXPECT_TRUE(cell.compact);
            // Adds the cell's entry before its lines are read, so a label without text counts as
            // an empty entry. The list without a header needs this: its second row has no second
            // column.
            auto& lines = cells.emplace_back();
            for (const auto& line : cell.lines) lines.push_back(line.font + " " + line.bytes);
        }
        // The nested lists check the order of the lines too: with "4,1" the price comes before the
        // title.
        EXPECT_EQ(cells, c.cells);
        // The lines' fonts in WinAnsiEncoding beside the captions' own.
        EXPECT_NE(sheet.find("/BaseFont /Helvetica\n/Subtype /Type1\n/Name /F1\n/Type /Font\n/Encoding /MacRomanEncoding"),
                  std::string::npos);
        // The dictionary is compared as written, with the order of its keys and its line breaks,
        // so a change in how the file is laid out fails here even if the fonts stay the same.
        EXPECT_NE(sheet.find("/BaseFont /Helvetica-Bold\n/Subtype /Type1\n/Name /F3\n/Type /Font\n/Encoding /WinAnsiEncoding"),
                  std::string::npos);
        EXPECT_NE(sheet.find("/Font <</F1 3 0 R\n/F2 5 0 R\n/F3 6 0 R\n>>"), std::string::npos);
    }
    // Without the option: no fonts but the captions'.
    const Ran plain = run_sheet({"--sheet", "a4-3x7", "l.txt"}, stock);
    // The list still has its titles and prices, so it is the option and not the contents of the
    // list that brings in the fonts.
    EXPECT_EQ(plain.files.files.at("l-etiquetas.pdf").find("/F2"), std::string::npos);
}

// Every ink of a cell with text lines (bars, digits, caption and lines, a
// title cut short with its ellipsis), measured from the sheet with the
// glyphs' boxes, stays 1 mm inside the cell, on every template that holds a
// title and a price, a roll and the smallest cell that does.
TEST(SheetMode, TextLinesKeepAllInkAMillimetreInside) {
    constexpr double kPoints = 72.0 / 25.4;
    // The three rows have a title of usual length, one far too long for any of the cells and a
    // very short one, so both the cut and the plain case are measured on each sheet.
    const std::string list =
        "Titulo;ISBN;PVP\n"
        "La colmena;9788437604183;18.9\n"
        "Una historia muy larga de la ciudad y sus gentes del norte, contada de dia y de noche, una historia muy "
        "larga de la ciudad y sus gentes del norte;978-84-376-0494-7;\"22,50\"\n"
        "Un;0-306-40615-2;7\n";
    // l7651 is left out because its cells are 21.2 mm high, below the 23.4 mm that a title and a
    // price need.
    std::vector<label::SheetTemplate> sheets;
    for (const label::SheetTemplate& sheet : label::builtin_sheet_templates())
        if (sheet.name != "l7651") sheets.push_back(sheet);
    // The second roll has exactly the smallest size that holds both lines, so there the margins
    // are at their tightest.
    for (const char* roll : {"roll:57x32", "roll:38.1x23.4"}) sheets.push_back(*label::sheet_template(roll));
    for (const label::SheetTemplate& sheet : sheets) {
        SCOPED_TRACE(sheet.name);
        const Ran ran = run_sheet({"--sheet", sheet.name, "--with", "Titulo,PVP", "l.txt"}, list);
        ASSERT_EQ(ran.status, 0) << ran.screen;
        const auto facts = testing_support::check_sheet_document(ran.files.files.at("l-etiquetas.pdf"));
        EXPECT_EQ(facts.problems, "");
        ASSERT_EQ(facts.cells.size(), 3U);
        const double edge = 1 * kPoints, rounding = 0.001;  // the file's figures have three decimals
        for (int i = 0; i < 3; ++i) {
            const testing_support::SheetCell& cell = facts.cells[static_cast<std::size_t>(i)];
            // A roll has one cell to a page, so the remainder brings every label back to cell 0.
            // On sheets with more than two cells the labels take cells 0, 1 and 2.
            const label::CellPlace place = label::cell_place(sheet, i % sheet.cells());
            const double left = place.left * kPoints;
            // The place is measured down from the top of the paper, so it is taken from the height
            // to get PDF's upward coordinate. The bottom edge is then the label's height below
            // this.
            const double top = (sheet.paper_height - place.top) * kPoints;
            EXPECT_EQ(cell.line_problems, "");
            ASSERT_EQ(cell.lines.size(), 2U);
            // The price is the second line, as in the order of the option, and has the bold font.
            EXPECT_EQ(cell.lines[1].font, "F3");
            // The long title is the second row. Byte 85 is the ellipsis in Windows-1252, so it
            // must have been cut and not set smaller or left to run out of the cell.
            if (i == 1) {
                EXPECT_TRUE(cell.lines[0].bytes.ends_with('\x85')) << cell.lines[0].bytes;
            }
            // The four bounds use the ink as measured and not the place where the text starts, so
            // a glyph that reaches past its origin or below the baseline counts as well.
            EXPECT_GE(cell.ink.left, left + edge - rounding);
            EXPECT_LE(cell.ink.right, left + sheet.label_width * kPoints - edge + rounding);
            EXPECT_LE(cell.ink.top, top - edge + rounding);
            EXPECT_GE(cell.ink.bottom, top - sheet.label_height * kPoints + edge - rounding);
        }
    }
}
