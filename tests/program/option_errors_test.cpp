// The built program's answers to option values and texts it refuses: one
// line naming the problem, then the usage of the mode the command line
// asked for; and a cover written to the standard output keeps it to itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::TempDir;

// Compared byte for byte, line breaks and indentation included, so a change to the program's help
// text must be made here too. It is also the usage expected when the command line chose no mode,
// as with an unknown option or a lone --copies.
const std::string kSheetUsage =
    "uso: labelgen --sheet PLANTILLA [--start N] [--copies N] [--output F]\n"
    "              [--allow-invalid] [--outline] [--shift DX;DY] [--with C] LISTA ...\n";
// Expected for --sheet with a roll: template as well as for --roll: the usage follows the kind of
// page asked for, not the option typed.
const std::string kRollUsage =
    "uso: labelgen --roll ANCHOxALTO [--copies N] [--output F] [--allow-invalid]\n"
    "              [--outline] [--shift DX;DY] [--with C] LISTA ...\n";
const std::string kCoverUsage =
    "uso: labelgen --cover [--size P] [--format pdf|svg|eps|png] [--dpi N]\n"
    "              [--output F] [--allow-invalid] NÚMERO [AÑADIDO]\n";

// Each case runs the program once in a fresh directory and compares its exit status and its whole
// output. Status 64 is a refused command line and ends with a usage; 2 is a refused number or list
// row and ends with the line saying nothing was written; 0 is a file made.
TEST(OptionErrors, EachNamesItsProblemAndTheUsageOfItsMode) {
    // Figures in the expected texts follow from the arguments. A 5080 mm side is 200 inches, so
    // 60000 pixels at 300 dpi, and its square is 3600 million, over the 150 million allowed. A
    // cover at 80,5 % is 37,29 x 0,805 = 30,02 mm wide and 29,45 x 0,805 = 23,71 mm high.
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string output;  // all of it, through a pipe: one line a message
    } cases[] = {
        {{"--sheet", "a4-3x7", "--copies", "0", "l.txt"}, 64,
         "labelgen: valor no válido de --copies: 0 (de 1 a 999)\n" + kSheetUsage},
        {{"--frobnicate", "l.txt"}, 64, "labelgen: opción desconocida: --frobnicate\n" + kSheetUsage},
        {{"--serve", "--port", "abc"}, 64,
         "labelgen: valor no válido de --port: abc (de 1 a 65535)\nuso: labelgen --serve [--port N] [--template-file F]\n"},
        {{"--copies", "2", "l.txt"}, 64, "labelgen: falta --sheet PLANTILLA (o --roll ANCHOxALTO)\n" + kSheetUsage},
        {{"--sheet", "a4-3x7", "--output", "l.txt", "l.txt"}, 64,
         "labelgen: la hoja no puede ser una lista: l.txt\n" + kSheetUsage},
        {{"--roll", "10x10", "l.txt"}, 64,
         "labelgen: plantilla roll:10x10: las etiquetas son demasiado pequeñas para un código legible (la más "
         "pequeña: 31,9 x 16,9 mm)\n" + kRollUsage},
        // A preview whose pixels no memory would hold, refused before a byte is drawn.
        {{"--sheet", "roll:5080x5080", "--preview", "1", "--dpi", "300", "l.txt"}, 64,
         "labelgen: --preview: la página tendría 60000 x 60000 píxeles a 300 ppp (como mucho 150 millones)\n" +
             kRollUsage},
        {{"--roll", "57x32", "--copies", "1000", "l.txt"}, 64,
         "labelgen: valor no válido de --copies: 1000 (de 1 a 999)\n" + kRollUsage},
        {{"--sheet", "roll:57x32", "--start", "2", "l.txt"}, 64,
         "labelgen: --start no vale para un rollo: cada etiqueta es una página\n" + kRollUsage},
        {{"--roll", "57x32", "--shift", "9;0", "l.txt"}, 64,
         "labelgen: valor no válido de --shift: 9;0 (DX;DY en mm, de -5 a 5)\n" + kRollUsage},
        {{"--cover", "--size", "300", "9780306406157"}, 64,
         "labelgen: valor no válido de --size: 300 (de 80 a 200, en %)\n" + kCoverUsage},
        {{"--cover", "--start", "2", "9780306406157"}, 64, "labelgen: --start no vale con --cover\n" + kCoverUsage},
        {{"--cover", "--output", "carpeta", "9780306406157"}, 64,
         "labelgen: la portada no puede ser una carpeta: carpeta\n" + kCoverUsage},
        // A comma that may be a decimal comma or the separator: both readings.
        {{"--sheet", "a4-3x7", "--shift", "1,5", "l.txt"}, 64,
         "labelgen: valor ambiguo de --shift: 1,5 (escriba --shift \"1;5\" para 1 y 5 mm, o --shift \"1,5;0\" "
         "para 1,5 y 0 mm)\n" + kSheetUsage},
        {{"--roll", "57x32", "--shift=1,5,2", "l.txt"}, 64,
         "labelgen: valor ambiguo de --shift: 1,5,2 (escriba --shift \"1;5,2\" para 1 y 5,2 mm, o --shift "
         "\"1,5;2\" para 1,5 y 2 mm)\n" + kRollUsage},
        {{"--sheet", "a4:3x8:70x37:0,5", "l.txt"}, 64,
         "labelgen: valor ambiguo de --sheet: a4:3x8:70x37:0,5 (escriba --sheet \"a4:3x8:70x37:0;5\" para 0 y 5 "
         "mm, o --sheet \"a4:3x8:70x37:0,5;0\" para 0,5 y 0 mm)\n" + kSheetUsage},
        // Digits after the number that are no add-on are named as such.
        {{"--cover", "978-0-306-40615-7", "5199"}, 2,
         "labelgen: el añadido \"5199\" no vale: un añadido lleva 2 o 5 cifras\nNo se ha escrito la portada.\n"},
        {{"--sheet", "a4-3x7", "addon.txt"}, 2,
         "línea 2: el añadido \"519\" no vale: un añadido lleva 2 o 5 cifras\nNo se ha escrito la hoja.\n"},
        // Decimal commas and points, and pairs that read one way.
        {{"--sheet", "a4-3x7", "--shift", "1,5;-2", "l.txt"}, 0, "Hoja: l-etiquetas.pdf (1 etiqueta, 1 página)\n"},
        {{"--sheet", "a4-3x7", "--shift", "1.5,-2", "l.txt"}, 0, "Hoja: l-etiquetas.pdf (1 etiqueta, 1 página)\n"},
        {{"--sheet", "a4:3x8:70x37:0,0,0,5", "l.txt"}, 0, "Hoja: l-etiquetas.pdf (1 etiqueta, 1 página)\n"},
        {{"--roll", "57,5x32", "l.txt"}, 0, "Hoja: l-etiquetas.pdf (1 etiqueta, 1 página)\n"},
        {{"--cover", "--size", "80,5", "9780306406157"}, 0, "Portada: 9780306406157.pdf (80,5 %, 30,02 x 23,71 mm)\n"},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const std::string& word : c.arguments) shown += word + " ";
        // The trace lasts until the end of the iteration, so a failure in any check below names
        // the command line that caused it.
        SCOPED_TRACE(shown);
        // A new directory per case keeps the PDF of a successful run out of the listing checked
        // for a refused one.
        TempDir dir;
        // One valid ISBN, hence "1 etiqueta, 1 página" in the successes; the name l.txt gives
        // l-etiquetas.pdf.
        testing_support::write_file(dir.path() / "l.txt", "9788473055581\n");
        testing_support::write_file(dir.path() / "addon.txt", "978-0-306-40615-7 51995\n978-0-306-40615-7 519\n");
        // The --output carpeta case needs a real directory of that name to be refused as one.
        std::filesystem::create_directory(dir.path() / "carpeta");
        // No error_file is given here, so messages and closing lines arrive together in
        // outcome.output. The relative names in the arguments refer to files in this directory.
        const testing_support::Outcome outcome =
            testing_support::run_program({.arguments = c.arguments, .directory = dir.path()});
        EXPECT_EQ(outcome.exit_status, c.status);
        EXPECT_EQ(outcome.output, c.output);
        // Successful cases are left out because they add a PDF to the directory.
        if (c.status != 0) {
            EXPECT_EQ(testing_support::list_directory(dir.path()), "addon.txt carpeta l.txt");  // nothing written
        }
    }
}

// With --output -, the file is all the standard output holds: warnings,
// refusals and the closing line go to the standard error.
TEST(OptionErrors, ACoverToTheStandardOutputHoldsOnlyTheFile) {
    // Status 3 is a cover written with a warning, 2 a cover refused. The control character 7 comes
    // from weighting 978030640615 by 1 and 3 in turn: the sum is 93, and 7 more reaches 100.
    const struct {
        std::vector<std::string> arguments;
        int status;
        // An empty file_start means no cover is made; otherwise it is the opening bytes of the
        // format asked for.
        std::string file_start, errors;
    } cases[] = {
        {{"--cover", "--format", "svg", "--output", "-", "--allow-invalid", "9780306406158"}, 3, "<?xml",
         "     Aviso: 9780306406158 no es un ISBN válido (su carácter de control sería 7)\n"
         "Portada: - (100 %, 37,29 x 29,45 mm)\n"},
        {{"--cover", "--output", "-", "9780306406158"}, 2, "",
         "labelgen: 9780306406158 no es un ISBN válido (su carácter de control sería 7)\n"
         "No se ha escrito la portada.\n"},
        {{"--cover", "--output", "-", "9780306406157", "519"}, 2, "",
         "labelgen: el añadido \"519\" no vale: un añadido lleva 2 o 5 cifras\nNo se ha escrito la portada.\n"},
        {{"--cover", "--format", "eps", "--output", "-", "9780306406157"}, 0, "%!PS-Adobe",
         "Portada: - (100 %, 37,29 x 29,45 mm)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.errors);
        TempDir dir;
        // Giving error_file separates the two streams, which the test above reads as one.
        const testing_support::Outcome outcome = testing_support::run_program(
            {.arguments = c.arguments, .directory = dir.path(), .error_file = dir.path() / "errors"});
        EXPECT_EQ(outcome.exit_status, c.status);
        // Only the opening is compared, enough to catch a warning printed ahead of the file; a
        // failure shows at most 80 bytes of it.
        EXPECT_TRUE(outcome.output.starts_with(c.file_start)) << outcome.output.substr(0, 80);
        // Every string starts with the empty one, so the check above proves nothing for a refusal
        // and the output must be compared whole.
        if (c.file_start.empty()) {
            EXPECT_EQ(outcome.output, "");
        }
        EXPECT_EQ(testing_support::read_file(dir.path() / "errors"), c.errors);
    }
}

}  // namespace
