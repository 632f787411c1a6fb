// What the program tells about a list it cannot make labels of, as a
// process on real files: each message names the line and says what to do,
// in Spanish, and nothing is written for a list refused. A message's rows
// are compared joined, whatever width the console wraps them at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::list_directory;
using testing_support::TempDir;
using testing_support::write_file;

// Turns each line end into one blank, so a message wrapped at a blank equals the same message
// unwrapped. The expected text must go through it as well, or its own line ends would differ from
// the blanks made here.
std::string joined(std::string text) {
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

// Phrases that several expected messages share. They are compared letter by letter, so a change of
// wording in the program has to be made here too.
const std::string kSheetUse = "use labelgen --sheet PLANTILLA LISTA";
const std::string kTextColumn = "en la hoja de cálculo dé formato de texto a la columna del ISBN";

TEST(ListMessages, EachRefusedListSaysWhatIsWrongAndWhatToDo) {
    // The numbers are chosen by their check characters. 306406152 with a 0 in front has the
    // weighted sum 132 = 12 * 11, a valid ISBN-10, and 03178471 has 121 = 11 * 11, a valid ISSN,
    // so each gets the hint about the lost zero. 317847 is too short for either and is just no
    // ISBN. For 84-730555-8 the sum is 269, 5 more than a multiple of 11, so the check character
    // named is 6.
    const struct {
        const char* name;
        bool sheet;  // --sheet a4-3x7, else list-file mode
        std::string list;
        int status;
        std::string output;  // after the list's path line in list-file mode
    } cases[] = {
        {"a number cell in scientific notation", true, "Título;ISBN\r\nUno;9,78848E+12\r\nDos;1E+13\r\n", 2,
         "Cabecera: ISBN en la columna 2 (ISBN), sin columna de cantidad\n"
         "línea 2: 9,78848E+12 es un número en notación científica, no un ISBN: " + kTextColumn +
             " y vuelva a escribir los números\n"
         "línea 3: 1E+13 es un número en notación científica, no un ISBN: " + kTextColumn +
             " y vuelva a escribir los números\n"
         "No se ha escrito la hoja.\n"},
        {"a one-column export with decimal commas", true, "9,78848E+12\n", 2,
         "línea 1: 9,78848E+12 es un número en notación científica, no un ISBN: " + kTextColumn +
             " y vuelva a escribir los números\nNo se ha escrito la hoja.\n"},
        {"a leading zero lost, never put back silently", true, "ISBN;Uds.\n306406152;2\n317847\n3178471\n", 2,
         "Cabecera: ISBN en la columna 1 (ISBN), cantidad en la 2 (Uds.)\n"
         "línea 2: a 306406152 le falta el 0 del principio (0306406152 es un ISBN válido): la hoja de cálculo lo "
         "guardó como número; dé formato de texto a la columna y escriba el 0\n"
         "línea 3: no es un ISBN: 317847\n"
         "línea 4: a 3178471 le falta el 0 del principio (03178471 es un ISSN válido): la hoja de cálculo lo "
         "guardó como número; dé formato de texto a la columna y escriba el 0\n"
         "No se ha escrito la hoja.\n"},
        {"a header naming no ISBN column", true, "Libro;Autor;Precio\nCien años;García Márquez;22\n", 2,
         "línea 1: la cabecera no nombra la columna del ISBN; nombres que valen: ISBN, ISBN-13, ISBN-10, Nº ISBN, "
         "EAN, EAN-13, Código, Código ISBN, Código de barras, Cód. barras, Barcode; para la cantidad: Cantidad, "
         "Cant., Copias, Ejemplares, Unidades, Uds., Ud., Unid., Quantity, Qty, Copies, Units\n"
         "No se ha escrito la hoja.\n"},
        {"a wrong check character", true, "9788473055581\n84-730555-8-0\n", 2,
         "línea 2: 84-730555-8-0 no es un ISBN válido (su carácter de control sería 6): corríjalo, o use "
         "--allow-invalid si de verdad quiere esa etiqueta\nNo se ha escrito la hoja.\n"},
        {"list-file mode: a spreadsheet's export", false, "Título;ISBN\r\nUno;9788473055581\r\n", 2,
         "línea 1: parece una hoja de cálculo exportada, y este modo quiere solo un ISBN en cada línea: " +
             kSheetUse + ", que lee sus columnas\nno hay 13\n"},
        {"list-file mode: a header alone on its line", false, "ISBN\r\n9788473055581\r\n", 2,
         "línea 1: parece una hoja de cálculo exportada, y este modo quiere solo un ISBN en cada línea: " +
             kSheetUse + ", que lee sus columnas\nno hay 13\n"},
        {"list-file mode: LF line ends", false, "9788473055581\n9780306406157\n", 2,
         "línea 1: las líneas de la lista acaban en LF (Linux, Mac) y este modo solo las corta en CR (Windows): " +
             kSheetUse + ", que lee las dos, o guarde la lista con finales CR LF\nno hay 13\n"},
        {"list-file mode: a leading zero lost", false, "306406152\r\n", 2,
         "línea 1: a 306406152 le falta el 0 del principio (0306406152 es un ISBN válido): la hoja de cálculo lo "
         "guardó como número; dé formato de texto a la columna y escriba el 0\nno hay 13\n"},
        {"list-file mode: a line of the wrong length, as always", false, "978847305558\r\n", 2, "no hay 13\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        write_file(dir / "l.txt", c.list);
        std::vector<std::string> arguments{"l.txt"};
        // The list is named without a folder in both modes, because the program runs inside the
        // case's own directory; a sheet or label written beside the list would show in the listing
        // below.
        if (c.sheet) arguments = {"--sheet", "a4-3x7", "l.txt"};
        const testing_support::Outcome outcome =
            testing_support::run_program({.arguments = arguments, .directory = dir.path()});
        EXPECT_EQ(outcome.exit_status, c.status);
        // List-file mode echoes the list's path before anything else and sheet mode does not, so
        // the echo is added here and the table holds only the messages.
        EXPECT_EQ(joined(outcome.output), joined((c.sheet ? "" : "l.txt\n") + c.output));
        EXPECT_EQ(list_directory(dir.path()), "l.txt");  // nothing written
    }
}

// The classic message of a missing list stays as it always was.
TEST(ListMessages, AMissingListIsTheClassicError) {
    TempDir dir;
    const testing_support::Outcome outcome =
        testing_support::run_program({.arguments = {"falta.txt"}, .directory = dir.path()});
    // A list that cannot be opened is a host error and ends with 1, apart from the 2 of a list
    // that was read and refused.
    EXPECT_EQ(outcome.exit_status, 1);
    // Compared whole and unjoined: the echoed path, a blank line and the two report lines, with no
    // closing message after them.
    EXPECT_EQ(outcome.output, "falta.txt\n\nError 53  at pgm-ctr: 410 \n     No existe el fichero: falta.txt\n");
}

// Two lines whose labels take one name: the later label replaces the
// earlier, as it always did, and says so once, naming the earlier line;
// the run ends as one that warned. A long list too, with labels begun ahead.
TEST(ListMessages, ALabelThatTakesAnEarlierLinesNameSaysSo) {
    const struct {
        const char* name;
        std::string list;
        std::string output;
    } cases[] = {
        {"an ISBN-10 with and without hyphens", "84-730555-8-6\r0873055586\r",
         "Generando 73055586.pdf    EAN= 9 788473 055581\n"
         "Generando 73055586.pdf    EAN= 9 780873 055581\n"
         "     Aviso: línea 2: su etiqueta tiene el nombre de la de la línea 1 y la reemplaza: 73055586.pdf\n"},
        {"three lines, each naming the one before", "9788473055581\r84-730555-8-6\r9788473055581\r",
         "Generando 73055581.pdf    EAN= 9 788473 055581\n"
         "Generando 73055586.pdf    EAN= 9 788473 055581\n"
         "Generando 73055581.pdf    EAN= 9 788473 055581\n"
         "     Aviso: línea 3: su etiqueta tiene el nombre de la de la línea 1 y la reemplaza: 73055581.pdf\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        write_file(dir / "l.txt", c.list);
        const testing_support::Outcome outcome =
            testing_support::run_program({.arguments = {"l.txt"}, .directory = dir.path()});
        // All these ISBNs are valid, so the 3 comes from the warning about the name alone.
        EXPECT_EQ(outcome.exit_status, 3);
        EXPECT_EQ(outcome.output, "l.txt\n" + c.output + "     Terminado, puede cerrar esta ventana: [X]\n");
    }
    // 300 lines: the same 100 labels three times, begun ahead where the
    // host lets them; each repeat warns once, in list order.
    const auto isbn = [](int i) {
        // Adding 1000 and dropping the first digit pads i to three digits: 7 gives 1007, then 007.
        // Those digits fall within the last eight of the ISBN, so the 100 labels of a round have
        // 100 different names.
        std::string digits = "978030640" + std::to_string(1000 + i).substr(1);
        int sum = 0;
        // The EAN-13 weights are 1 and 3 in turn, starting with 1 at the first digit.
        for (std::size_t d = 0; d < 12; ++d) sum += (digits[d] - '0') * (d % 2 ? 3 : 1);
        // The outer % 10 is for sums that are already a multiple of 10: i = 10 gives the sum 60,
        // and 10 - 0 must become the digit 0, not 10. For i = 0 the sum is 59 and the digit is 1.
        return digits + static_cast<char>('0' + (10 - sum % 10) % 10);
    };
    TempDir dir;
    std::string list, expected;
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 100; ++i) {
            list += isbn(i) + "\r";
            if (round > 0)
                expected += "línea " + std::to_string(round * 100 + i + 1) + ": su etiqueta tiene el nombre de la de la línea " +
                            std::to_string((round - 1) * 100 + i + 1) + "\n";
        }
    write_file(dir / "l.txt", list);
    const testing_support::Outcome outcome = testing_support::run_program({.arguments = {"l.txt"}, .directory = dir.path()});
    EXPECT_EQ(outcome.exit_status, 3);
    std::string warnings;
    // Keeps the text between "Aviso: ", which is 7 bytes long, and the words about the replacing,
    // one warning to a line. The search goes on from the end of each warning; were that ending
    // absent, end would be npos and the next find would stop the loop.
    for (std::size_t at = 0; (at = outcome.output.find("Aviso: ", at)) != std::string::npos;) {
        const std::size_t end = outcome.output.find(" y la reemplaza", at);
        warnings += outcome.output.substr(at + 7, end - at - 7) + "\n";
        at = end;
    }
    // One comparison covers the wording, the order and the number of warnings, 200 for the second
    // and third rounds, so a warning from a label finished out of turn would show.
    EXPECT_EQ(warnings, expected);
}

}  // namespace
