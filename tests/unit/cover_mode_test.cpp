// Cover mode and numbers with add-ons over the in-memory console and files:
// arguments in; status, console text and the files out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/program.h"
#include "number/ean13_number.h"
#include "render/symbol_drawing.h"
#include "tests/support/ink_checks.h"
#include "tests/support/label_checks.h"
#include "tests/support/memory_host.h"
#include "tests/support/system_font.h"

namespace {

using testing_support::MemoryConsole;
using testing_support::MemoryFileSystem;

// Runs the label program in memory and checks what a user would see: exit status, console text and
// files written. Most tests give run their arguments and, when needed, a prepared file system,
// then inspect the Ran it returns. Two tests call run_program themselves and keep the console and
// files in their own variables. The geometry test skips the program and measures the drawing
// directly, while the ink test measures the written files. The support helpers read a finished
// PDF, SVG, EPS or PNG back into figures that can be compared.
struct Ran {
    int status = 0;
    std::string screen;
    // Holds the files the run was given as well as those it wrote, so a test that counts entries
    // must count its own inputs too.
    MemoryFileSystem files;
};

// The file system is taken by value, so the caller's copy stays as it was. The program works on
// ran.files itself, which is how its output reaches the result. The console lives only for this
// call, so its text is copied out before returning.
Ran run(const std::vector<std::string>& arguments, MemoryFileSystem files = {}) {
    MemoryConsole console;
    Ran ran;
    ran.files = std::move(files);
    ran.status = driver::run_program(arguments, driver::Run{console, ran.files});
    ran.screen = console.screen;
    return ran;
}

TEST(CoverMode, WritesOneFileNamedForItsDigitsInEachFormat) {
    struct Case {
        std::vector<std::string> arguments;
        const char* file;
        const char* starts;
        const char* screen;
    };
    // The widths follow from modules of 0.33 mm: 11 + 95 + 7 = 113 give 37.29 mm, a two-digit
    // add-on makes 140 and 46.2 mm, a five-digit one 167 and 55.11 mm. --size scales them, so 140
    // modules at 200 % are 92.4 mm. File names carry the full EAN: the ISBN-10 0306406152 becomes
    // 9780306406157, and ISSN 0317-8471 becomes 977 + 0317847 + 00 + check digit 1. A number and
    // its add-on may come as separate arguments or joined by "+".
    const Case cases[] = {
        {{"--cover", "978-0-306-40615-7"}, "9780306406157.pdf", "%PDF-1.4\n",
         "Portada: 9780306406157.pdf (100 %, 37,29 x 29,45 mm)\n"},
        {{"--cover", "978-0-306-40615-7", "51995", "--format", "svg"}, "9780306406157-51995.svg", "<?xml",
         "Portada: 9780306406157-51995.svg (100 %, 55,11 x 29,45 mm)\n"},
        // A format's name in any case.
        {{"--cover", "978-0-306-40615-7", "--format", "Svg"}, "9780306406157.svg", "<?xml",
         "Portada: 9780306406157.svg (100 %, 37,29 x 29,45 mm)\n"},
        {{"--cover", "--format=eps", "--size", "200", "ISSN", "0317-8471", "05"}, "9770317847001-05.eps",
         "%!PS-Adobe-3.0 EPSF-3.0\n", "Portada: 9770317847001-05.eps (200 %, 92,4 x 59,63 mm)\n"},
        {{"--cover", "M-2306-7118-7+12", "--output", "ismn.pdf"}, "ismn.pdf", "%PDF-1.4\n",
         "Portada: ismn.pdf (100 %, 46,2 x 29,42 mm)\n"},
        {{"--cover", "--size", "80", "0306406152"}, "9780306406157.pdf", "%PDF-1.4\n",
         "Portada: 9780306406157.pdf (80 %, 29,83 x 23,85 mm)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Ran ran = run(c.arguments);
        EXPECT_EQ(ran.status, 0) << ran.screen;
        EXPECT_EQ(ran.screen, c.screen);
        // The run began with no files, so one entry means the cover and nothing else. These two
        // are assertions because at() below would throw on a missing name.
        ASSERT_EQ(ran.files.files.size(), 1U);
        ASSERT_TRUE(ran.files.files.contains(c.file));
        EXPECT_TRUE(ran.files.files.at(c.file).starts_with(c.starts));
    }
    // The PDF is a sound file of one page its artwork's size.
    const Ran pdf = run({"--cover", "978-0-306-40615-7"});
    const testing_support::SheetFacts facts = testing_support::check_sheet_document(pdf.files.files.at("9780306406157.pdf"));
    EXPECT_EQ(facts.pages, 1);
    // In points: 37.29 mm x 72 / 25.4 = 105.704, the same width the console reports in
    // millimetres.
    EXPECT_EQ(facts.media_boxes, std::vector<std::string>{"[0 0 105.704 83.488]"});
}

TEST(CoverMode, ABadTextOrOptionWritesNothing) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* screen_start;
    };
    // Status 2 is for a text that makes no cover, 64 for wrong usage. Two cases fix the order of
    // complaints when both parts are bad: a wrong add-on is reported before a wrong check digit,
    // but a number of no known kind is reported before its add-on. The sizes 79 and 201 lie just
    // outside the accepted 80 to 200.
    const Case cases[] = {
        {{"--cover", "978-0-306-40615-8"}, 2,
         "labelgen: 978-0-306-40615-8 no es un ISBN válido (su carácter de control sería\n7)\nNo se ha escrito"},
        {{"--cover", "ISSN 0317-847X"}, 2, "labelgen: ISSN 0317-847X no es un ISSN válido (su carácter de control"},
        {{"--cover", "84-730555-8"}, 2, "labelgen: no es un ISBN, ISMN ni ISSN: 84-730555-8\nNo se ha escrito"},
        {{"--cover", "978-0-306-40615-7 519"}, 2, "labelgen: el añadido \"519\" no vale: un añadido lleva 2 o 5 cifras\n"},
        {{"--cover", "978-0-306-40615-8 519"}, 2, "labelgen: el añadido \"519\" no vale"},
        {{"--cover", "978-0-306-40615 519"}, 2, "labelgen: no es un ISBN, ISMN ni ISSN: 978-0-306-40615 519"},
        {{"--cover"}, 64, "labelgen: falta el ISBN, ISMN o ISSN de la portada\n"},
        {{"--cover", "--size", "79", "0306406152"}, 64, "labelgen: valor no válido de --size: 79 (de 80 a 200, en %)"},
        {{"--cover", "--size", "201", "0306406152"}, 64, "labelgen: valor no válido de --size: 201"},
        {{"--cover", "--format", "gif", "0306406152"}, 64, "labelgen: valor no válido de --format: gif (pdf, svg, eps o png)"},
        {{"--cover", "--format", "Sv", "0306406152"}, 64, "labelgen: valor no válido de --format: Sv (pdf, svg, eps o png)"},
        {{"--cover", "--sheet", "a4-3x7", "0306406152"}, 64, "labelgen: --sheet no vale con --cover\n"},
        {{"--size", "100", "--sheet", "a4-3x7", "l.txt"}, 64, "labelgen: --size solo vale con --cover\n"},
        {{"--cover", "--output", "covers", "0306406152"}, 64, "labelgen: la portada no puede ser una carpeta: covers\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen_start);
        MemoryFileSystem files;
        // Needed by the last case, whose --output names an existing folder. Folders are kept apart
        // from files, so the check for no files still holds.
        files.directories.insert("covers");
        const Ran ran = run(c.arguments, files);
        EXPECT_EQ(ran.status, c.status);
        EXPECT_TRUE(ran.screen.starts_with(c.screen_start)) << ran.screen;
        EXPECT_TRUE(ran.files.files.empty());
    }
    // --allow-invalid makes it, with a warning.
    const Ran allowed = run({"--cover", "--allow-invalid", "978-0-306-40615-8"});
    EXPECT_EQ(allowed.status, 3);
    EXPECT_TRUE(allowed.files.files.contains("9780306406157.pdf"));
}

// A failing write ends every mode with the fatal error report, status 1, at
// the write step of what it was writing, and names that file: a cover's
// own, not a sheet's.
TEST(CoverMode, AFailingWriteIsReportedAtTheCoversOwnStep) {
    // The step number tells the modes apart: 630 for a cover, 530 for a sheet, 330 for a list's
    // single label. The last name also shows that a list's file uses the short stem, 73055586,
    // where a cover uses all thirteen digits.
    const struct {
        std::vector<std::string> arguments;
        const char* report;
    } cases[] = {
        {{"--cover", "978-0-306-40615-7"},
         "\nError 61  at pgm-ctr: 630 \n     No queda espacio en el disco al escribir: 9780306406157.pdf\n"},
        {{"--cover", "--format", "svg", "--output", "c.svg", "M-2306-7118-7"},
         "\nError 61  at pgm-ctr: 630 \n     No queda espacio en el disco al escribir: c.svg\n"},
        {{"--sheet", "a4-3x7", "l.txt"},
         "\nError 61  at pgm-ctr: 530 \n     No queda espacio en el disco al escribir: l-etiquetas.pdf\n"},
        {{"l.txt"}, "\nError 61  at pgm-ctr: 330 \n     No queda espacio en el disco al escribir: 73055586.pdf\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        MemoryFileSystem files;
        // Present in the cover cases too, though they don't read it, so that one remaining file is
        // the right count for every case.
        files.files["l.txt"] = "84-730555-8-6\r\n";
        // Set after the list is stored directly in the map, so the list can be read and only the
        // program's own writes fail.
        files.write_error = host::kDiskFull;
        const Ran ran = run(c.arguments, files);
        EXPECT_EQ(ran.status, 1);
        // Only the end is compared, which leaves room for console text printed before the failure.
        EXPECT_TRUE(ran.screen.ends_with(c.report)) << ran.screen;
        EXPECT_EQ(ran.files.files.size(), 1U);  // the list alone
    }
}

TEST(CoverMode, TheDrawingHasTheStandardsDimensions) {
    for (int percent : {80, 100, 200}) {
        SCOPED_TRACE(percent);
        const double scale = percent / 100.0;
        label::Ean13Number number = label::make_ean13_number("978-0-306-40615-7");
        // Set by hand, because make_ean13_number is given the main number alone here.
        number.add_on = "51995";
        const label::SymbolDrawing drawing = label::cover_drawing(number, percent);
        // Minima start far above any real coordinate and maxima at 0, so the first bar replaces
        // them. Coordinates are in millimetres with y growing upwards from the canvas's bottom.
        double narrowest = 1e9, lowest = 1e9, data_top = 0, data_height = 0, left = 1e9, right = 0;
        for (const label::DrawnBar& bar : drawing.bars) {
            narrowest = std::min(narrowest, bar.width);
            lowest = std::min(lowest, bar.y);
            data_top = std::max(data_top, bar.y + bar.height);
            if (bar.x < 38 * scale) data_height = std::max(data_height, bar.height);  // the main symbol's
            left = std::min(left, bar.x);
            right = std::max(right, bar.x + bar.width);
        }
        EXPECT_NEAR(narrowest, 0.33 * scale, 1e-9);
        // At 100 % this is 22.85 + 1.65 = 24.5 mm: a guard bar is five modules longer than a data
        // bar.
        EXPECT_NEAR(data_height, (22.85 + 5 * 0.33) * scale, 1e-9);  // a guard bar's
        EXPECT_NEAR(left, 11 * 0.33 * scale, 1e-9);                  // the left quiet zone
        EXPECT_NEAR(drawing.width - right, 5 * 0.33 * scale, 1e-9);  // the add-on's own
        // With the margins of 11 and 5 modules, these 151 make the 167 modules, 55.11 mm at 100 %,
        // that the console reports for such a cover.
        EXPECT_NEAR(right - left, (95 + 9 + 47) * 0.33 * scale, 1e-9);
        // Heights from the digits' baseline, which stands as far over the
        // canvas's bottom as a round digit reaches below it (19 of the
        // em's 1000 in Helvetica's AFM; the digits 2.75 mm tall at 718).
        const double digit_size = 2.75 * scale / 0.718;
        // Relies on the drawing's order of texts: digits first, the caption last.
        const double baseline = drawing.texts.at(0).y;
        EXPECT_NEAR(baseline, 0.019 * digit_size, 1e-9);
        // The guard bars end 1.43 mm above the baseline at 100 %, so they reach down between the
        // digits without touching the baseline.
        EXPECT_NEAR(lowest - baseline, (25.93 - 22.85 - 5 * 0.33) * scale, 1e-9);
        EXPECT_NEAR(data_top - baseline, 25.93 * scale, 1e-9);
        // The caption's baseline 3 modules over the bars, the canvas's top
        // at its "S": 737 of the em.
        const label::DrawnText& caption = drawing.texts.back();
        EXPECT_NEAR(caption.y - data_top, 3 * 0.33 * scale, 1e-9);
        EXPECT_NEAR(drawing.height - caption.y, 0.737 * caption.size, 1e-9);
    }
}

// Every ink of a cover (bars, digits, caption), measured from the written
// file with the glyphs' real extents, lies inside its canvas, and the
// canvas ends where the digits' and the caption's ink do.
TEST(CoverMode, AllInkIsInsideTheCanvas) {
    // Covers each kind of number, with and without add-ons. Here number and add-on travel in one
    // argument, separated by a blank.
    const char* numbers[] = {"978-0-306-40615-7", "978-84-204-7183-9", "979-10-90636-07-1 12", "979-0-2306-7118-7",
                             "M-2306-7118-7",     "ISSN 0317-8471 05", "978-0-306-40615-7 51995"};
    for (const char* format : {"pdf", "svg", "eps"})
        for (const char* size : {"80", "100", "200"})
            for (const char* number : numbers) {
                SCOPED_TRACE(std::string(number) + " at " + size + " % as " + format);
                const std::string file = std::string("c.") + format;
                const Ran ran = run({"--cover", "--size", size, "--format", format, "--output", file, number});
                ASSERT_EQ(ran.status, 0) << ran.screen;
                const testing_support::CoverInk ink = testing_support::cover_ink(ran.files.files.at(file));
                EXPECT_EQ(ink.problems, "");
                // The file's figures have three decimals.
                constexpr double kRounding = 0.002;
                EXPECT_GE(ink.all.left, -kRounding);
                EXPECT_GE(ink.all.bottom, -kRounding);
                EXPECT_LE(ink.all.right, ink.width + kRounding);
                EXPECT_LE(ink.all.top, ink.height + kRounding);
                // The four bounds above would also pass on a canvas that is too large. These two
                // make it tight, with the digits' ink touching the bottom and the caption's the
                // top.
                EXPECT_NEAR(ink.digits.bottom, 0, kRounding);
                EXPECT_NEAR(ink.caption.top, ink.height, kRounding);
                EXPECT_GT(ink.bars.bottom, ink.digits.bottom);
            }
}

TEST(SheetAddOns, CellsDrawTheirAddOnsCompactAndTooNarrowOnesAreBadLines) {
    MemoryConsole console;
    MemoryFileSystem files;
    // The captions expected below show what a sheet does with each text: the add-on is left out,
    // the old M- form becomes 979-0-, and bare digits gain their hyphens.
    files.files["l.txt"] = "978-0-306-40615-7 51995\n0317-8471+05\nM-2306-7118-7\n9788420471839\n";
    EXPECT_EQ(driver::run_program({"--sheet", "a4-3x7", "l.txt"}, driver::Run{console, files}), 0) << console.screen;
    const testing_support::SheetFacts facts = testing_support::check_sheet_document(files.files.at("l-etiquetas.pdf"));
    EXPECT_EQ(facts.problems, "");
    std::vector<std::string> captions;
    for (const auto& cell : facts.cells) captions.push_back(cell.isbn_text);
    EXPECT_EQ(captions, (std::vector<std::string>{"978-0-306-40615-7", "0317-8471", "979-0-2306-7118-7",
                                                  "978-84-204-7183-9"}));

    // 42 mm cells hold a two-digit add-on, not a five-digit one.
    MemoryConsole narrow_console;
    // Replaces the list in the same file system, where the first sheet's PDF still lies.
    files.files["l.txt"] = "0317-8471 05\n978-0-306-40615-7 51995\n";
    EXPECT_EQ(driver::run_program({"--sheet", "a4:4x10:42x25", "l.txt"}, driver::Run{narrow_console, files}), 2);
    EXPECT_EQ(narrow_console.screen,
              "línea 2: el añadido no cabe en estas etiquetas (pide 39 mm de ancho, 46,1 mm con\n"
              "cinco cifras): 978-0-306-40615-7 51995\nNo se ha escrito la hoja.\n");
}

TEST(ListMode, ATextWithAnAddOnIsABadLineAsBefore) {
    MemoryConsole console;
    MemoryFileSystem files;
    files.files["l.txt"] = "978-0-306-40615-7 51995\r\n";
    EXPECT_EQ(driver::run_program({"l.txt"}, driver::Run{console, files}), 2);
    // The one file is the list itself: no label was made.
    EXPECT_EQ(files.files.size(), 1U);
    EXPECT_NE(console.screen.find("no hay 13"), std::string::npos) << console.screen;
}

TEST(CoverMode, PngAtItsResolutionOrNothingWithoutAFont) {
    // Skips the whole test, the case without a font included, when the machine lacks the font
    // file.
    if (testing_support::system_font_bytes().empty())
        GTEST_SKIP() << testing_support::kSystemFontPath << " is not installed";
    // Pixels are the width in inches times the resolution, rounded: 55.11 / 25.4 x 300 = 650.9, so
    // 651, and at 600 dpi 1301.8, so 1302. The size in millimetres on the console stays the same.
    for (const auto& [dpi, width] : {std::pair{"300", 651U}, std::pair{"600", 1302U}}) {
        Ran ran = run({"--cover", "--format", "png", "--dpi", dpi, "978-0-306-40615-7", "51995"},
                      testing_support::files_with_font());
        EXPECT_EQ(ran.status, 0);
        EXPECT_EQ(ran.screen, "Portada: 9780306406157-51995.png (100 %, 55,11 x 29,45 mm)\n");
        const std::string& png = ran.files.files["9780306406157-51995.png"];
        // A PNG's width is the four bytes at offset 16, after the signature and the first chunk's
        // length and type, and its height ends at byte 24. The size must be checked before reading
        // there.
        ASSERT_GT(png.size(), 24U);
        EXPECT_EQ(testing_support::png_field(png, 16), width);  // 55.11 mm
    }
    // The font is looked for in the in-memory file system, which is empty here, so the outcome
    // doesn't depend on the fonts installed on the machine.
    const Ran ran = run({"--cover", "--format", "png", "978-0-306-40615-7"});
    EXPECT_EQ(ran.status, 64);
    EXPECT_EQ(ran.screen, "labelgen: no hay fuente para el PNG (Nimbus Sans o Arial): LABELGEN_FONT=FICHERO\n"
                          "No se ha escrito la portada.\n");
    EXPECT_TRUE(ran.files.files.empty());
}

}  // namespace
