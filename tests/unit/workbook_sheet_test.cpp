// Sheets from spreadsheet files over the in-memory console and files: the
// workbooks LibreOffice and Gnumeric saved (tests/data/workbooks) give
// their labels in order, with their quantities; hostile ones are refused
// with one line, and neither the list nor an earlier sheet changes.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/program.h"
#include "tests/support/label_checks.h"
#include "tests/support/memory_host.h"
#include "tests/support/hostile_workbooks.h"
#include "tests/support/zip_maker.h"

namespace {

using testing_support::MemoryConsole;
using testing_support::MemoryFileSystem;

// A file that cannot be opened gives an empty string rather than an error, so a wrong name or
// source directory shows up later, as a failed status or screen. Binary mode keeps the zip bytes
// as they are on systems that translate line ends.
std::string data_file(const std::string& name) {
    std::ifstream in(std::string(LABELGEN_SOURCE_DIR) + "/tests/data/workbooks/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Not a PDF, only a marker: while the sheet's file still equals it, the program has not written
// there.
constexpr const char* kEarlierSheet = "an earlier sheet";

// What one run left behind. Both flags compare whole contents, so rewriting a file with the same
// bytes counts as kept.
struct Ran {
    int status = 0;
    std::string screen;
    std::vector<std::string> captions;  // the new sheet's cells; none where no sheet was written
    bool list_kept = false, earlier_sheet_kept = false;
};

// `bytes` as the list NAME; NAME-etiquetas.pdf beside it holds an earlier sheet.
Ran run_sheet(const std::string& name, const std::string& bytes, std::vector<std::string> options = {}) {
    MemoryConsole console;
    MemoryFileSystem files;
    // "grande.ods" gives "grande-etiquetas.pdf". This has to match the name the program itself
    // derives: with another one the marker would stay untouched, and a written sheet would pass
    // for none.
    const std::string sheet = name.substr(0, name.rfind('.')) + "-etiquetas.pdf";
    files.files[name] = bytes;
    files.files[sheet] = kEarlierSheet;
    std::vector<std::string> arguments = {"--sheet", "a4-3x7"};
    // Options go before the list's name, which stays the last argument.
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back(name);
    Ran ran;
    ran.status = driver::run_program(arguments, driver::Run{console, files});
    ran.screen = console.screen;
    ran.list_kept = files.files.at(name) == bytes;
    ran.earlier_sheet_kept = files.files.at(sheet) == kEarlierSheet;
    // The marker cannot be read as a document, so only a sheet that replaced it is checked. A
    // problem found there fails the test but does not stop it, and the captions are still
    // collected for the caller to compare.
    if (!ran.earlier_sheet_kept) {
        const testing_support::SheetFacts facts = testing_support::check_sheet_document(files.files.at(sheet));
        EXPECT_EQ(facts.problems, "");
        for (const testing_support::SheetCell& cell : facts.cells) ran.captions.push_back(cell.isbn_text);
    }
    return ran;
}

// The console's text with its line ends as blanks: a message the console
// broke at a blank reads whole (and each message ends in a blank).
std::string unwrapped(std::string screen) {
    for (char& c : screen) c = c == '\n' ? ' ' : c;
    return screen;
}

std::vector<std::string> times(int count, const std::string& caption) { return std::vector<std::string>(count, caption); }

// Keeps the order of the parts, so comparing with the result checks the sequence of labels as well
// as how many there are.
std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

const char* const kWriters[] = {"libreoffice", "gnumeric"};
const char* const kFormats[] = {".ods", ".xlsx"};

TEST(WorkbookSheet, EveryWritersWorkbookGivesItsLabelsInOrder) {
    // Text ISBNs keep their hyphens; number cells get the agency's.
    const std::vector<std::string> order = joined({times(3, "978-84-376-0494-7"), times(1, "978-84-376-0418-3"),
                                                   times(2, "84-206-1718-0"), times(2, "978-0-306-40615-7"),
                                                   times(4, "0-8044-2957-X")});
    for (const char* writer : kWriters)
        for (const char* format : kFormats) {
            const std::string name = std::string(writer) + "-stock" + format;
            SCOPED_TRACE(name);
            const std::string bytes = data_file(name);
            Ran ran = run_sheet(name, bytes);
            EXPECT_EQ(ran.status, 0);
            EXPECT_EQ(ran.screen, "Cabecera: ISBN en la columna B (ISBN), cantidad en la C (Cantidad)\n"
                                  "Hoja: " + std::string(writer) + "-stock-etiquetas.pdf (12 etiquetas, 1 página)\n");
            EXPECT_EQ(ran.captions, order);
            // Each run has a console and files of its own, so nothing of the run before shows
            // here.
            ran = run_sheet(name, bytes, {"--worksheet", "Devoluciones"});
            EXPECT_EQ(ran.status, 0);
            EXPECT_EQ(ran.captions, times(2, "979-10-90636-07-1"));
            // The option joined by "=", where the run above gives its value as a separate
            // argument.
            ran = run_sheet(name, bytes, {"--worksheet=Ventas"});
            EXPECT_EQ(ran.status, 2);
            EXPECT_EQ(unwrapped(ran.screen),
                      "labelgen: " + name + ": no tiene la hoja \"Ventas\"; sus hojas: \"Pedido\", \"Devoluciones\" ");
            EXPECT_TRUE(ran.earlier_sheet_kept);
        }
}

TEST(WorkbookSheet, NumberCellsThatLostDigitsAreBadRowsSaidWhy) {
    for (const char* writer : kWriters)
        for (const char* format : kFormats) {
            const std::string name = std::string(writer) + "-numbers" + format;
            SCOPED_TRACE(name);
            const Ran ran = run_sheet(name, data_file(name));
            EXPECT_EQ(ran.status, 2);
            // Rows 3 and 5 are good, yet two bad rows are enough for no sheet to be written. Row 5
            // is also in scientific notation but has all its digits, 9788473055581, so it is not
            // named. Row 4's 9788480000000 passes the ISBN check sum (9+21+8+24+4+24 = 90, check
            // digit 0): the check digit alone would let the rounded number through.
            EXPECT_EQ(unwrapped(ran.screen),
                      "Cabecera: ISBN en la columna A (ISBN), cantidad en la B (Cantidad) "
                      "fila 2, columna A: a 306406152 le falta el 0 del principio (0306406152 es un ISBN válido): la "
                      "hoja de cálculo lo guardó como número; dé formato de texto a la columna y escriba el 0 "
                      "fila 4, columna A: 9788480000000 es un número en notación científica, no un ISBN: en la hoja "
                      "de cálculo dé formato de texto a la columna del ISBN y vuelva a escribir los números "
                      "No se ha escrito la hoja. ");
            EXPECT_TRUE(ran.earlier_sheet_kept);
        }
}

TEST(WorkbookSheet, HostileAndDamagedWorkbooksAreRefusedWithOneLine) {
    for (const testing_support::HostileWorkbook& hostile : testing_support::hostile_workbooks()) {
        SCOPED_TRACE(hostile.name);
        // The name says nothing: the content tells a workbook.
        const Ran ran = run_sheet("pedido.txt", hostile.bytes);
        EXPECT_EQ(ran.status, 2);
        EXPECT_EQ(unwrapped(ran.screen), "labelgen: pedido.txt: " + hostile.refusal + " ");  // one message
        EXPECT_TRUE(ran.list_kept);
        EXPECT_TRUE(ran.earlier_sheet_kept);
    }
    // A sound workbook's truncated copy, as a failed download leaves it.
    const std::string sound = data_file("libreoffice-stock.xlsx");
    // A zip's directory ends at the end of the file, so losing the last 100 bytes takes away the
    // record a reader starts from.
    const Ran ran = run_sheet("stock.xlsx", sound.substr(0, sound.size() - 100));
    EXPECT_EQ(ran.status, 2);
    // Only the start is compared; the rest of the message is left open.
    EXPECT_TRUE(unwrapped(ran.screen).starts_with("labelgen: stock.xlsx: no es un libro"));
    EXPECT_TRUE(ran.earlier_sheet_kept);
}

// A workbook of any size is read (once refused past 64 MiB): here one
// with 70 MiB of stored pictures beside its sheet.
TEST(WorkbookSheet, ABigWorkbookIsRead) {
    const std::string content =
        "<?xml version=\"1.0\"?><office:document-content "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>"
        "<table:table table:name=\"H\"><table:table-row><table:table-cell office:value-type=\"string\">"
        "<text:p>9788473055581</text:p></table:table-cell></table:table-row></table:table></office:spreadsheet>"
        "</office:body></office:document-content>";
    std::string pictures(70 * 1024 * 1024, '\0');
    // Varied bytes instead of a run of zeros, computed from the index so that every run builds the
    // same file.
    for (std::size_t i = 0; i < pictures.size(); ++i) pictures[i] = static_cast<char>((i * 2654435761U) >> 13);
    // OpenDocument wants the mimetype first and uncompressed. With the pictures placed before it,
    // content.xml begins more than 64 MiB into the file.
    const std::string book = testing_support::make_zip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet", false},
                                                        {"Pictures/scan.png", pictures, false},
                                                        {"content.xml", content}});
    const Ran ran = run_sheet("grande.ods", book);
    EXPECT_EQ(ran.status, 0) << ran.screen;
    EXPECT_EQ(ran.captions, std::vector<std::string>{"978-84-7305-558-1"});
}

TEST(WorkbookSheet, WorksheetIsForWorkbooksAlone) {
    // The ISBN is valid, so the refusal can only come from the option.
    const Ran ran = run_sheet("l.txt", "9788473055581\n", {"--worksheet", "Pedido"});
    EXPECT_EQ(ran.status, 2);
    // Compared without unwrapping, which also fixes where the console breaks the line.
    EXPECT_EQ(ran.screen, "labelgen: l.txt: --worksheet es para libros .ods y .xlsx, y esta lista es de\ntexto\n");
    EXPECT_TRUE(ran.earlier_sheet_kept);
}

TEST(WorkbookSheet, ListModeSendsAWorkbookToSheetMode) {
    MemoryConsole console;
    MemoryFileSystem files;
    files.files["stock.ods"] = data_file("libreoffice-stock.ods");
    // Called directly, since run_sheet adds --sheet to every run.
    EXPECT_EQ(driver::run_program({"stock.ods"}, driver::Run{console, files}), 2);
    EXPECT_EQ(unwrapped(console.screen),
              "stock.ods línea 1: es un libro de hoja de cálculo, y este modo quiere un fichero de texto con un ISBN "
              "en cada línea: use labelgen --sheet PLANTILLA LIBRO, que lee sus filas no hay 13 ");
    // Still only the workbook: no output file was created.
    EXPECT_EQ(files.files.size(), 1U);
}

}  // namespace
