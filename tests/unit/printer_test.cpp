// Printers in-process: their options, the settings file that keeps their
// corrections, and the print step over a printer that records its jobs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/options.h"
#include "printing/printer_settings.h"
#include "cli/program.h"
#include "host/printer.h"
#include "tests/support/label_checks.h"
#include "tests/support/memory_host.h"
#include "tests/support/recording_printers.h"

namespace {

using Kind = driver::Options::Kind;
using testing_support::MemoryConsole;
using testing_support::MemoryFileSystem;

// Each row goes through parse_options alone, so no file or printer is touched. The scale rows fix
// the limits as inclusive: 97 and 103 are accepted, 96.9 and 103.01 refused. A pair may be split
// by a comma or a semicolon here, since decimals are typed with a point.
TEST(Printer, OptionsAndTheirMeaning) {
    const struct {
        std::vector<std::string> arguments;
        Kind kind;
        const char* problem;  // its start, for kWrong
    } cases[] = {
        {{"--calibrate", "a4-3x7"}, Kind::kCalibrate, ""},
        {{"--calibrate", "l7160", "--output", "c.pdf", "--print=oficina"}, Kind::kCalibrate, ""},
        {{"--calibrate", "a5"}, Kind::kWrong, "plantilla desconocida: a5"},
        {{"--calibrate", "a4-3x7", "l.txt"}, Kind::kWrong, "--calibrate no lleva lista: l.txt"},
        {{"--calibrate", "a4-3x7", "--shift", "1;1"}, Kind::kWrong, "--shift no vale con --calibrate"},
        {{"--calibrate", "a4-3x7", "--sheet", "a4-3x7"}, Kind::kWrong, "--sheet no vale con --calibrate"},
        {{"--printer", "oficina", "--shift", "1,-0.5", "--scale", "101;99", "--save"}, Kind::kSavePrinter, ""},
        {{"--printer", "oficina", "--scale", "97;103", "--save"}, Kind::kSavePrinter, ""},
        {{"--printer", "oficina", "--save"}, Kind::kWrong, "--save pide --shift DX;DY o --scale SX;SY"},
        {{"--shift", "1;1", "--save"}, Kind::kWrong, "--save pide --printer NOMBRE"},
        {{"--printer", "o", "--shift", "1;1", "--save", "l.txt"}, Kind::kWrong, "--save no lleva lista: l.txt"},
        {{"--printer", "o", "--shift", "1;1", "--save", "--sheet", "a4-3x7"}, Kind::kWrong, "--save no vale con --sheet"},
        {{"--printer", "o", "--shift", "1;1", "--save", "--print"}, Kind::kWrong, "--save no vale con --print"},
        {{"--printer", "o", "--save=x"}, Kind::kWrong, "--save no lleva valor"},
        {{"--sheet", "a4-3x7", "--scale", "96.9,100", "l.txt"}, Kind::kWrong,
         "valor no válido de --scale: 96.9,100 (SX;SY en % del tamaño real, de 97 a 103)"},
        {{"--sheet", "a4-3x7", "--scale", "100,103.01", "l.txt"}, Kind::kWrong, "valor no válido de --scale"},
        {{"--sheet", "a4-3x7", "--scale", "100.5,99.5", "l.txt"}, Kind::kSheet, ""},
        {{"--sheet", "a4-3x7", "--printer", " oficina", "l.txt"}, Kind::kWrong,
         "valor no válido de --printer:  oficina (un nombre sin blancos alrededor, sin \"]\")"},
        {{"--sheet", "a4-3x7", "--printer", "a]b", "l.txt"}, Kind::kWrong, "valor no válido de --printer"},
        {{"--sheet", "a4-3x7", "--print", "l.txt"}, Kind::kSheet, ""},  // "l.txt" is the list, not the printer
        {{"--sheet", "a4-3x7", "--print=", "l.txt"}, Kind::kWrong, "valor no válido de --print: (vacío)"},
        {{"--sheet", "a4-3x7", "--print", "--output", "-", "l.txt"}, Kind::kWrong, "--print pide una hoja en un fichero"},
        {{"--cover", "--print", "--format", "svg", "9780306406157"}, Kind::kWrong, "--print imprime la portada en pdf"},
        {{"--cover", "--print=oficina", "9780306406157"}, Kind::kCover, ""},
        {{"--cover", "--scale", "101;101", "9780306406157"}, Kind::kWrong, "--scale no vale con --cover"},
    };
    for (const auto& c : cases) {
        // The trace reads the first two arguments, so a new row needs at least two or this indexes
        // past the end.
        SCOPED_TRACE(c.arguments.front() + " " + c.arguments[1] + " ...");
        const driver::Options options = driver::parse_options(c.arguments);
        EXPECT_EQ(options.kind, c.kind);
        // Only the start is compared, so a row may leave out the tail of a long message. An empty
        // start matches any text: for the accepted rows it is the kind that decides, not this
        // check.
        EXPECT_TRUE(options.problem.starts_with(c.problem)) << options.problem;
    }
    // Percentages become factors on the way in, 102 to 1.02 and 98.5 to 0.985, the first for
    // across and the second for down.
    const driver::Options sheet = driver::parse_options(
        {"--sheet", "a4-3x7", "--printer", "oficina", "--print", "--scale", "102,98.5", "--shift", "1;2", "l.txt"});
    EXPECT_EQ(sheet.sheet.printer.name, "oficina");
    EXPECT_TRUE(sheet.sheet.printer.print);
    EXPECT_EQ(sheet.sheet.printer.printer(), "oficina");  // --print alone: the --printer's
    EXPECT_DOUBLE_EQ(sheet.sheet.marks.scale_right, 1.02);
    EXPECT_DOUBLE_EQ(sheet.sheet.marks.scale_down, 0.985);
    // With both given, the name on --print wins over the one on --printer: a chooses the
    // correction's name, b receives the job.
    EXPECT_EQ(driver::parse_options({"--sheet", "a4-3x7", "--printer", "a", "--print=b", "l.txt"}).sheet.printer.printer(),
              "b");
}

// Writes settings, reads them back and writes them again. Equal texts show that whatever the
// writer puts out survives the reader, without a check for each field. The tables after that cover
// text typed by hand and the line number each fault reports.
TEST(Printer, SettingsReadBackAsWrittenAndFaultsNameTheirLine) {
    driver::PrinterSettings settings;
    settings.default_printer = "oficina";
    // entry() makes the section when it is missing and hands back something to assign to. The four
    // values are shift right, shift down, scale right and scale down, in millimetres and in
    // percent, as the text below shows.
    settings.entry("oficina") = {1.5, -2, 102, 98.5};
    settings.entry("almacén 2") = {0, 0.25, 99.75, 100};
    const std::string text = driver::printer_settings_text(settings);
    // Numbers are written with a decimal comma, so the semicolon has to part the two halves: 1.5
    // and -2 come out as 1,5;-2. The search leaves the writer free to put other text around this
    // stretch.
    EXPECT_NE(text.find("default = oficina\n\n[oficina]\nshift = 1,5;-2\nscale = 102;98,5\n\n[almacén 2]\n"),
              std::string::npos)
        << text;
    driver::PrinterSettings read;
    driver::SettingsFault fault;
    ASSERT_TRUE(driver::parse_printer_settings(text, read, fault)) << fault.what;
    EXPECT_EQ(driver::printer_settings_text(read), text);
    ASSERT_NE(read.find("almacén 2"), nullptr);
    EXPECT_DOUBLE_EQ(read.find("almacén 2")->scale_right, 99.75);
    // Names are matched with their accents, and a name without a section gives a null pointer,
    // which callers must check before they read a correction.
    EXPECT_EQ(read.find("almacen 2"), nullptr);

    // Written by hand: blanks, CR LF, comments, keys in any order.
    ASSERT_TRUE(driver::parse_printer_settings("\r\n # x\r\n\tdefault=b \r\n[ b ]\r\nscale=100;101\r\nshift = 0;0",
                                               read, fault));
    // Blanks around the name are dropped in both the default line and the brackets, or "b " and "
    // b " would not meet. The default also comes before its section here, so whether that section
    // exists can be settled only after the whole text is read.
    EXPECT_EQ(read.default_printer, "b");
    EXPECT_DOUBLE_EQ(read.find("b")->scale_down, 101);

    const struct {
        const char* text;
        int line;
        const char* what;
    } faults[] = {
        {"[a]\nshift = 1;1\nscale = 104;100\n", 3, "valor no válido de scale: 104;100"},
        {"[a]\nshift = 1:1\n", 2, "valor no válido de shift: 1:1 (DX;DY en mm, de -5 a 5)"},
        {"[a]\nshift = 1,5\n", 2, "valor no válido de shift: 1,5 (DX;DY en mm, de -5 a 5)"},
        {"shift = 1,1\n", 1, "línea no válida: shift = 1,1"},
        {"[a]\ndefault = a\n", 2, "línea no válida: default = a"},
        {"[a]\ncolour = 1\n", 2, "línea no válida: colour = 1"},
        {"[a\n", 1, "línea no válida: [a"},
        {"[]\n", 1, "línea no válida: []"},
        {"[a]\n\n[a]\n", 3, "impresora repetida: a"},
        {"\ndefault = b\n[a]\n", 2, "la impresora por omisión no tiene sección: b"},
        {"[a]\nshift\x01 = 1,1\n", 2, "línea no válida: shift? = 1,1"},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.text);
        // The same two objects serve every row, so the checks rely on each failed parse setting
        // the fault afresh. What read holds after a failure is not looked at.
        EXPECT_FALSE(driver::parse_printer_settings(f.text, read, fault));
        EXPECT_EQ(fault.line, f.line);
        EXPECT_TRUE(fault.what.starts_with(f.what)) << fault.what;
    }
}

using testing_support::RecordingPrinters;

struct Ran {
    int status = 0;
    std::string screen;
};

// The files belong to the caller and outlive the run, so a later run sees what an earlier one
// wrote. The console is new each time, so the screen holds this run's text alone. A null printers
// pointer stands for a host that cannot print.
Ran run(const std::vector<std::string>& arguments, MemoryFileSystem& files, host::Printers* printers) {
    MemoryConsole console;
    Ran ran;
    ran.status = driver::run_program(arguments, driver::Run{console, files, nullptr, printers});
    ran.screen = console.screen;
    return ran;
}

// The first half sends four kinds of document and checks the job each one leaves; the second half
// makes the printer answer with each refusal in turn and checks the message, the status and that
// the PDF remains.
TEST(Printer, EachDocumentGoesAtItsOwnSizeAndEachRefusalHasItsLine) {
    MemoryFileSystem files;
    files.files["l.txt"] = "9780306406157\n";
    RecordingPrinters printers;
    EXPECT_EQ(run({"--sheet", "letter-3x10", "--print=oficina", "l.txt"}, files, &printers).screen,
              "Hoja: l-etiquetas.pdf (1 etiqueta, 1 página)\nImpresión: trabajo 7 en oficina\n");
    EXPECT_EQ(run({"--roll", "57x32.5", "--print", "l.txt"}, files, &printers).status, 0);
    EXPECT_EQ(run({"--calibrate", "l7160", "--print=oficina"}, files, &printers).status, 0);
    EXPECT_EQ(run({"--cover", "--print=oficina", "--output", "c.pdf", "9780306406157"}, files, &printers).status, 0);
    // Jobs are kept in the order of the runs above, and the indexes below depend on it. The
    // assertion stops the test before a missing job could be read.
    ASSERT_EQ(printers.jobs.size(), 4U);
    const host::PrintJob& sheet = printers.jobs[0];
    EXPECT_EQ(sheet.printer, "oficina");
    EXPECT_EQ(sheet.path, "l-etiquetas.pdf");
    EXPECT_EQ(sheet.title, "l-etiquetas.pdf");
    EXPECT_EQ(host::print_media(sheet), "Letter");
    EXPECT_EQ(printers.jobs[1].printer, "");  // the system's default
    EXPECT_EQ(host::print_media(printers.jobs[1]), "Custom.57x32.5mm");
    // The template was asked for as l7160, yet the file takes the name a4-3x7: the output is named
    // after the template found, not after the word typed.
    EXPECT_EQ(printers.jobs[2].path, "a4-3x7-calibracion.pdf");
    EXPECT_EQ(host::print_media(printers.jobs[2]), "A4");
    EXPECT_EQ(printers.jobs[3].path, "c.pdf");
    // A cover is sent at the symbol's own size. An EAN-13 with its quiet zones is 113 modules
    // wide, and at 0.33 mm each that is 37.29 mm.
    EXPECT_EQ(host::print_media(printers.jobs[3]), "Custom.37.29x29.45mm");

    using K = host::PrintOutcome::Kind;
    const struct {
        host::PrintOutcome answer;
        const char* line;
    } refusals[] = {
        {{K::kUnknownPrinter, 0, "nadie", {}}, "labelgen: no existe la impresora nadie; el PDF queda en l-etiquetas.pdf"},
        {{K::kUnknownPrinter, 0, "", {}}, "labelgen: no hay impresora predeterminada; el PDF queda en l-etiquetas.pdf"},
        {{K::kStopped, 0, "oficina", {}}, "labelgen: la impresora está detenida: oficina; el PDF queda en l-etiquetas.pdf"},
        {{K::kRejected, 0, "oficina", "no"}, "labelgen: la impresora oficina rechazó el trabajo: no; el PDF queda en\nl-etiquetas.pdf"},
        {{K::kNoService, 0, "", "/run/cups/cups.sock"},
         "labelgen: no responde el servicio de impresión en /run/cups/cups.sock; el PDF\nqueda en l-etiquetas.pdf"},
        {{K::kNoAnswer, 0, "", "127.0.0.1", 10},
         "labelgen: no responde el servicio de impresión en 127.0.0.1 tras 10 s de espera;\nel PDF queda en l-etiquetas.pdf"},
        {{K::kNoLibrary, 0, "", "libcups.so.2"},
         "labelgen: falta la biblioteca de impresión libcups.so.2; el PDF queda en\nl-etiquetas.pdf"},
        {{K::kUnsupported, 0, "", {}}, "labelgen: en Windows labelgen no imprime; abra e imprima al 100 %\nl-etiquetas.pdf"},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.line);
        printers.answer = refusal.answer;
        // Without this the PDF of the previous run would still be there, and the count below would
        // pass even if this run wrote nothing.
        files.files.erase("l-etiquetas.pdf");
        const Ran ran = run({"--sheet", "a4-3x7", "--print", "l.txt"}, files, &printers);
        // The status tells of the failed print even though the sheet itself was made, so a script
        // can notice it.
        EXPECT_EQ(ran.status, 69);
        EXPECT_EQ(ran.screen, "Hoja: l-etiquetas.pdf (1 etiqueta, 1 página)\n" + std::string(refusal.line) + "\n");
        EXPECT_EQ(files.files.count("l-etiquetas.pdf"), 1U);  // the sheet stays
    }
    // A host with no printing at all says so as Windows does.
    EXPECT_EQ(run({"--sheet", "a4-3x7", "--print", "l.txt"}, files, nullptr).status, 69);
}

// Follows the settings file through several saves, then measures a corrected sheet against a plain
// one, cell by cell, to show that the saved numbers reach the page.
TEST(Printer, SavedCorrectionsLiveInTheSettingsFolder) {
    MemoryFileSystem files;
    files.files["l.txt"] = "9780306406157\n";
    // No folder known (no HOME): nothing to apply, nowhere to save.
    EXPECT_EQ(run({"--sheet", "a4-3x7", "l.txt"}, files, nullptr).status, 0);
    EXPECT_EQ(run({"--printer", "a", "--shift", "1;1", "--save"}, files, nullptr).screen,
              "labelgen: no se sabe dónde está la configuración del usuario (falta HOME)\n");
    files.settings_folder = "/home/ana/.config/labelgen/";
    const std::string path = files.settings_folder + "printers.conf";
    // Three saves build one file. The first printer saved becomes the default and stays so when b
    // is added. What an option does not give keeps its earlier value or starts neutral: b gets
    // shift 0;0, and the last save changes a's scale but leaves its shift of 1;1.
    EXPECT_EQ(run({"--printer", "a", "--shift", "1;1", "--save"}, files, nullptr).status, 0);
    EXPECT_EQ(run({"--printer", "b", "--scale", "99;101", "--save"}, files, nullptr).status, 0);
    EXPECT_EQ(run({"--printer", "a", "--scale", "100.5,100", "--save"}, files, nullptr).status, 0);
    EXPECT_EQ(files.directories.count(files.settings_folder), 1U);
    const std::string& text = files.files[path];
    EXPECT_NE(text.find("default = a\n\n[a]\nshift = 1;1\nscale = 100,5;100\n\n[b]\nshift = 0;0\nscale = 99;101\n"),
              std::string::npos)
        << text;
    // Every cell where the correction puts it, with a one-off shift on top:
    // scaled from the page's top left corner, then moved.
    MemoryFileSystem plain_files;
    // Two numbers at 12 copies make 24 labels, more than the 21 cells of a 3 by 7 page, so the
    // correction is checked on a second page as well.
    plain_files.files["l.txt"] = files.files["l.txt"] = "9780306406157\n979-10-90636-07-1\n";
    ASSERT_EQ(run({"--sheet", "a4-3x7", "--copies", "12", "l.txt"}, plain_files, nullptr).status, 0);
    // Printer b is not the default, so a's saved shift and scale must stay out of this sheet.
    // Expected are b's 99 and 101 percent with the typed shift of 1 mm right and 2 mm up.
    ASSERT_EQ(run({"--sheet", "a4-3x7", "--copies", "12", "--printer", "b", "--shift", "1,-2", "l.txt"}, files, nullptr)
                  .status,
              0);
    const auto plain = testing_support::check_sheet_document(plain_files.files.at("l-etiquetas.pdf"));
    const auto corrected = testing_support::check_sheet_document(files.files.at("l-etiquetas.pdf"));
    EXPECT_EQ(corrected.problems, "");
    ASSERT_EQ(corrected.cells.size(), 24U);
    ASSERT_EQ(plain.cells.size(), 24U);
    constexpr double kPoints = 72.0 / 25.4, kPageHeight = 297 * kPoints;
    for (std::size_t i = 0; i < plain.cells.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(corrected.cells[i].x, 0.99 * plain.cells[i].x + 1 * kPoints, 0.002);
        // PDF heights grow upwards from the bottom edge, while the correction works down from the
        // top, so both sides are turned into distances from the top. A cell 100 points down goes
        // to 101 by the scale, then 2 mm up, about 5.67 points, to 95.33.
        EXPECT_NEAR(kPageHeight - corrected.cells[i].y, 1.01 * (kPageHeight - plain.cells[i].y) - 2 * kPoints, 0.002);
        EXPECT_EQ(corrected.cells[i].scale, plain.cells[i].scale);  // within the page's own scale
    }
    const Ran unknown = run({"--sheet", "a4-3x7", "--printer", "c", "--output", "c.pdf", "l.txt"}, files, nullptr);
    EXPECT_EQ(unknown.status, 64);
    EXPECT_EQ(unknown.screen, "labelgen: no hay corrección guardada para la impresora c en\n" + path + "\n");
    // The unknown name is refused before the sheet is written, so no uncorrected PDF is left to be
    // printed by mistake.
    EXPECT_EQ(files.files.count("c.pdf"), 0U);
}

// Settings saved by Notepad (its "UTF-8" with a byte order mark, its
// "Unicode" in either byte order, its "ANSI", CR LF line ends) read as the text they
// hold: the sheet is the one the plain file makes, with or without
// --printer, and --save keeps the printer the file had.
TEST(Printer, SettingsSavedByNotepadReadAsTheirText) {
    const std::string plain = "default = p\r\n\r\n[p]\r\nshift = 1;-1,5\r\nscale = 101;99\r\n";
    // Putting a zero byte beside each character gives right UTF-16 only because the text is plain
    // ASCII; an accent in it would need real conversion. The braces build a string of two
    // characters, so the zero byte is kept and does not end it.
    const auto utf16 = [&](bool big_endian) {
        std::string out = big_endian ? "\xFE\xFF" : "\xFF\xFE";
        for (const char c : plain) out += big_endian ? std::string{'\0', c} : std::string{c, '\0'};
        return out;
    };
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"UTF-8 with a byte order mark", "\xEF\xBB\xBF" + plain},
        {"UTF-16 little-endian", utf16(false)},
        {"UTF-16 big-endian", utf16(true)},
    };
    MemoryFileSystem reference;
    reference.settings_folder = "/home/ana/.config/labelgen/";
    const std::string path = reference.settings_folder + "printers.conf";
    reference.files[path] = plain;
    reference.files["l.txt"] = "9780306406157\n";
    ASSERT_EQ(run({"--sheet", "a4-3x7", "l.txt"}, reference, nullptr).status, 0);
    // Later sheets are compared with this one byte for byte, so the PDF may hold nothing that
    // differs between runs of the same input.
    const std::string expected = reference.files.at("l-etiquetas.pdf");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Unnamed, the correction is found through the file's default line; named, through
        // --printer. Both must lead to section p and to the same sheet.
        for (const bool named : {false, true}) {
            MemoryFileSystem files;
            files.settings_folder = reference.settings_folder;
            files.files[path] = c.text;
            files.files["l.txt"] = "9780306406157\n";
            std::vector<std::string> arguments{"--sheet", "a4-3x7", "l.txt"};
            if (named) arguments.insert(arguments.begin(), {"--printer", "p"});
            const Ran sheet = run(arguments, files, nullptr);
            EXPECT_EQ(sheet.status, 0) << sheet.screen;
            EXPECT_EQ(files.files["l-etiquetas.pdf"], expected);
        }
        MemoryFileSystem files;
        files.settings_folder = reference.settings_folder;
        files.files[path] = c.text;
        // Saving q has to decode the old file first and then write it out again with plain line
        // ends. A file that was misread would lose p or its default here, which the search below
        // would show.
        ASSERT_EQ(run({"--printer", "q", "--shift", "0;1", "--save"}, files, nullptr).status, 0);
        EXPECT_NE(files.files[path].find("default = p\n\n[p]\nshift = 1;-1,5\nscale = 101;99\n\n[q]\nshift = 0;1\n"),
                  std::string::npos)
            << files.files[path];
    }
    // Its "ANSI": a printer named with an accent is the name typed (UTF-8).
    MemoryFileSystem files;
    files.settings_folder = reference.settings_folder;
    // In the Windows Western code page the byte F3 is ó, which UTF-8 writes as C3 B3. The
    // section's name must therefore be converted before it is compared with the one typed. There
    // is no default line, so the correction can come only from that match.
    files.files[path] = "[recepci\xF3n]\r\nshift = 1;-1,5\r\nscale = 101;99\r\n";
    files.files["l.txt"] = "9780306406157\n";
    const Ran accented = run({"--sheet", "a4-3x7", "--printer", "recepci\xC3\xB3n", "l.txt"}, files, nullptr);
    EXPECT_EQ(accented.status, 0) << accented.screen;
    // The numbers are those of p above, so the sheet is the same one: the printer's name leaves no
    // trace in the PDF.
    EXPECT_EQ(files.files["l-etiquetas.pdf"], expected);
}

}  // namespace
