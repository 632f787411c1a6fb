// The program as a process in list-file mode, on real files and directories.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/support/expected_label.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::Child;
using testing_support::expected_label;
using testing_support::list_directory;
using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

// The last line of a run that got to the end of its lists, with warnings or without. Runs ended by
// a refused line or a host error are compared without it.
const std::string kClosing = "     Terminado, puede cerrar esta ventana: [X]\n";

// One directory and the result of the last run in it. The directory belongs to this object, so a
// test can read the labels for as long as it keeps the ListRun.
struct ListRun {
    TempDir dir;
    std::filesystem::path lists;  // where the list file is
    testing_support::Outcome outcome;
};

// Writes `bytes` as lists/NAME in a fresh directory and runs the program on
// `argument` (the list path as given) from the directory's top.
void run_list(ListRun& run, const std::string& name, const std::string& bytes, const std::string& argument) {
    run.lists = run.dir / "lists";
    // A directory already there is accepted, so run_list may be called again on the same ListRun,
    // with the labels of the earlier run still in place.
    std::filesystem::create_directories(run.lists);
    write_file(run.lists / name, bytes);
    // The working directory is the one above lists, so an argument such as lists/l.txt is relative
    // to it, and labels found in lists went there because of the list's path, not the working
    // directory.
    run.outcome = testing_support::run_program(Child{.arguments = {argument}, .directory = run.dir.path()});
}

TEST(ListMode, LabelsGoBesideTheListWithTheConsoleLinesInOrder) {
    ListRun run;
    run_list(run, "lista.txt", "84-730555-8-6\r\n0-8044-2957-X\r\n", "lists/lista.txt");
    EXPECT_EQ(run.outcome.exit_status, 0);
    // The file name follows the ISBN as written and the bars follow the EAN: 84-730555-8-6 gives
    // 73055586.pdf, although its EAN 9788473055581 ends in 73055581. An X stays in the name, as in
    // 0442957X.pdf.
    EXPECT_EQ(run.outcome.output,
              "lists/lista.txt\n"
              "Generando lists/73055586.pdf    EAN= 9 788473 055581\n"
              "Generando lists/0442957X.pdf    EAN= 9 780804 429573\n" + kClosing);
    // The listing is one string of names in order, so this also shows that no temporary or other
    // file was left.
    EXPECT_EQ(list_directory(run.lists), "0442957X.pdf 73055586.pdf lista.txt");
    EXPECT_EQ(read_file(run.lists / "73055586.pdf"), expected_label("84-730555-8-6"));
    EXPECT_EQ(read_file(run.lists / "0442957X.pdf"), expected_label("0-8044-2957-X"));
}

TEST(ListMode, EveryFormAndItsWarningsAsAProcess) {
    ListRun run;
    // ISBN-13 and ISBN-10, with and without hyphens, one ending in X, then two with a wrong check
    // character.
    run_list(run, "l.txt",
             "978-84-7305-558-1\r\n9791090636071\r\n8473055586\r\n0-8044-2957-X\r\n"
             "84-730555-8-0\r\n979-8-12345-678-2\r\n",
             "lists/l.txt");
    EXPECT_EQ(run.outcome.exit_status, 3);
    // A wrong check character warns but does not stop the label. The name keeps the character as
    // written and the EAN has the computed one: 979-8-12345-678-2 makes 23456782.pdf with an EAN
    // ending in 1, since its weighted sum is 139.
    EXPECT_EQ(run.outcome.output,
              "lists/l.txt\n"
              "Generando lists/73055581.pdf    EAN= 9 788473 055581\n"
              "Generando lists/90636071.pdf    EAN= 9 791090 636071\n"
              "Generando lists/73055586.pdf    EAN= 9 788473 055581\n"
              "Generando lists/0442957X.pdf    EAN= 9 780804 429573\n"
              "Generando lists/73055580.pdf    EAN= 9 788473 055581\n"
              "     Aviso: 84-730555-8-0 no es un ISBN válido (su carácter de control sería 6)\n"
              "Generando lists/23456782.pdf    EAN= 9 798123 456781\n"
              "     Aviso: 979-8-12345-678-2 no es un ISBN válido (su carácter de control sería 1)\n" + kClosing);
    EXPECT_EQ(list_directory(run.lists), "0442957X.pdf 23456782.pdf 73055580.pdf 73055581.pdf 73055586.pdf 90636071.pdf l.txt");
    EXPECT_EQ(read_file(run.lists / "23456782.pdf"), expected_label("979-8-12345-678-2"));

    // The first three lines alone end with 0, so the 3 above is due to the warnings and not to a
    // form of ISBN.
    ListRun valid;
    run_list(valid, "l.txt", "978-84-7305-558-1\r\n9791090636071\r\n8473055586\r\n", "lists/l.txt");
    EXPECT_EQ(valid.outcome.exit_status, 0);
}

TEST(ListMode, SeveralDroppedListsRunInTurnWithOneClosingMessage) {
    TempDir dir;
    std::filesystem::create_directories(dir / "a");
    std::filesystem::create_directories(dir / "b c");
    write_file(dir / "a" / "one.txt", "84-730555-8-6\r\n");
    write_file(dir / "b c" / "two.txt", "0-8044-2957-X\r\n978-84-7305-558-1\r\n");
    // Each argument here names a list that exists, so they are two lists, and the blank in "b c"
    // belongs to the path. In PathsMayUseBackslashesBlanksAndDriveLetters two words that name no
    // file by themselves are joined into one path.
    const auto outcome =
        testing_support::run_program(Child{.arguments = {"a/one.txt", "b c/two.txt"}, .directory = dir.path()});
    EXPECT_EQ(outcome.exit_status, 0);
    EXPECT_EQ(outcome.output,
              "a/one.txt\nGenerando a/73055586.pdf    EAN= 9 788473 055581\n"
              "b c/two.txt\nGenerando b c/0442957X.pdf    EAN= 9 780804 429573\n"
              "Generando b c/73055581.pdf    EAN= 9 788473 055581\n" + kClosing);
    EXPECT_EQ(list_directory(dir / "a"), "73055586.pdf one.txt");
    EXPECT_EQ(list_directory(dir / "b c"), "0442957X.pdf 73055581.pdf two.txt");

    // A "no hay 13" in the first list stops the run before the second.
    write_file(dir / "a" / "cut.txt", "84-730555-8-6 \r\n");
    // The blank before the CR counts: the line has 14 characters instead of 13 and is refused, not
    // trimmed.
    const auto cut = testing_support::run_program(Child{.arguments = {"a/cut.txt", "b c/two.txt"}, .directory = dir.path()});
    EXPECT_EQ(cut.exit_status, 2);
    // Nothing may follow the refusal, neither the echo of the second list nor the closing message.
    EXPECT_TRUE(cut.output.ends_with("a/cut.txt\nno hay 13\n")) << cut.output;
}

// On real files: a label named as a list, or as another name of it (a hard
// link), stops the run at its line with the list as it was; a sheet sent to
// the standard output that is the list's own file is refused the same way.
TEST(ListMode, ALabelNeverTakesThePlaceOfAList) {
    const std::string list = "9780306406157\r\n9788437604183\r\n";
    const std::string other = "9788473055581\r\n9780306406157\r\n";
    TempDir dir;
    write_file(dir / "06406157.pdf", list);
    // The list's own name, however given, or the name a symbolic link leads to.
    std::filesystem::create_directories(dir / "link");
    write_file(dir / "link" / "06406157.pdf", list);
    // The link's target is relative to the link's own folder. The list is opened as l.txt, but its
    // first label would take the place of the file that the link leads to.
    std::filesystem::create_symlink("06406157.pdf", dir / "link" / "l.txt");
    const struct {
        std::string given, label;
    } spellings[] = {{"06406157.pdf", "06406157.pdf"}, {"d:06406157.pdf", "06406157.pdf"},
                     {"link/l.txt", "link/06406157.pdf"}};
    for (const auto& [given, label] : spellings) {
        const auto alone = testing_support::run_program(Child{.arguments = {given}, .directory = dir.path()});
        EXPECT_EQ(alone.exit_status, 64);
        // The refusal comes before any "Generando" line, and it names the label's path without the
        // drive letter that was given.
        EXPECT_EQ(alone.output, given + "\nlabelgen: línea 1: la etiqueta no puede ser una lista: " + label + "\n");
    }
    EXPECT_EQ(read_file(dir / "link" / "06406157.pdf"), list);
    // Removed so that the listing below sees the top directory alone.
    std::filesystem::remove_all(dir / "link");
    EXPECT_EQ(list_directory(dir.path()), "06406157.pdf");

    write_file(dir / "b.txt", other);
    const auto later = testing_support::run_program(Child{.arguments = {"b.txt", "./06406157.pdf"}, .directory = dir.path()});
    EXPECT_EQ(later.exit_status, 64);
    EXPECT_TRUE(later.output.ends_with("labelgen: línea 2: la etiqueta no puede ser una lista: 06406157.pdf\n"))
        << later.output;
    EXPECT_EQ(read_file(dir / "06406157.pdf"), list);
    EXPECT_EQ(list_directory(dir.path()), "06406157.pdf 73055581.pdf b.txt");

    std::filesystem::create_directories(dir / "sub");
    write_file(dir / "sub" / "l.txt", other);
    // Two hard links are equal names of one file and neither leads to the other, so following
    // links does not show that they are the same.
    std::filesystem::create_hard_link(dir / "sub" / "l.txt", dir / "sub" / "06406157.pdf");
    const auto linked = testing_support::run_program(Child{.arguments = {"sub/l.txt"}, .directory = dir.path()});
    EXPECT_EQ(linked.exit_status, 64);
    EXPECT_TRUE(linked.output.ends_with("labelgen: línea 2: la etiqueta no puede ser una lista: sub/06406157.pdf\n"))
        << linked.output;
    EXPECT_EQ(read_file(dir / "sub" / "06406157.pdf"), other);

    // The shell gets the program as $0 and its arguments as $@, and opens b.txt as the standard
    // output. It must append: a single > would empty the list before the program started.
    const auto sheet = testing_support::run_program(
        Child{.arguments = {"--sheet", "a4-3x7", "--output", "-", "b.txt"},
              .directory = dir.path(),
              .wrapper = {"sh", "-c", "exec \"$0\" \"$@\" >> b.txt"}});
    EXPECT_EQ(sheet.exit_status, 64);
    // The standard output goes to b.txt, which stays unchanged, so the message caught here came by
    // the standard error.
    EXPECT_TRUE(sheet.output.starts_with("labelgen: la hoja no puede ser una lista: b.txt\n")) << sheet.output;
    EXPECT_EQ(read_file(dir / "b.txt"), other);
}

TEST(ListMode, SameStemTheLaterLabelStays) {
    // The two ISBNs differ only in their first two digits, which are not part of the name, so both
    // lines make 73055586.pdf and its bytes tell whose label it is.
    ListRun same;
    run_list(same, "l.txt", "84-730555-8-6\r\n99-730555-8-6\r\n", "lists/l.txt");
    EXPECT_EQ(list_directory(same.lists), "73055586.pdf l.txt");
    EXPECT_EQ(read_file(same.lists / "73055586.pdf"), expected_label("99-730555-8-6"));
}

// Replaced labels are closed on a helper thread: every one of them is the
// new label when the run ends, in list order, and nothing else is left.
TEST(ListMode, ARunOverItsOwnLabelsReplacesEveryOne) {
    std::string first, second;
    std::vector<std::string> isbns;
    for (int i = 0; i < 2000; ++i) {
        const std::string stem = std::to_string(100000 + i);
        first += "84-" + stem + "-0-0\r\n";
        isbns.push_back("85-" + stem + "-0-0");  // the same file names, other labels
        second += isbns.back() + "\r\n";
    }
    ListRun run;
    run_list(run, "l.txt", first, "lists/l.txt");
    ASSERT_EQ(run.outcome.exit_status, 3);  // no valid ISBNs: warnings
    // The same ListRun on purpose: the 2000 labels of the first run are still there, and each one
    // is replaced by a label with other bars.
    run_list(run, "l.txt", second, "lists/l.txt");
    EXPECT_EQ(run.outcome.exit_status, 3);
    EXPECT_TRUE(run.outcome.output.ends_with(kClosing));
    std::size_t files = 0;
    // A temporary file left by a replacement would make the count more than 2001.
    for (const auto& entry : std::filesystem::directory_iterator(run.lists)) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, isbns.size() + 1);  // the labels and the list
    for (const std::string& isbn : isbns) {
        // The name is the six middle digits and the two zeros after them: 85-100007-0-0 is in
        // 10000700.pdf.
        const std::string stem = isbn.substr(3, 6) + "00";
        // ASSERT, so that a general failure stops at the first bad label instead of reporting
        // thousands.
        ASSERT_EQ(read_file(run.lists / (stem + ".pdf")), expected_label(isbn)) << isbn;
    }
}

// Each case starts from a new directory with the two lists that hold no data, and checks that the
// failed run added nothing to it. The report follows the echoed path and a blank line, and the
// status is 1 whatever the error number.
TEST(ListMode, HostErrorsEndTheRunWithTheirNumbers) {
    const struct {
        const char* argument;
        const char* report;
    } cases[] = {
        {"lists/missing.txt", "Error 53  at pgm-ctr: 410 \n     No existe el fichero: lists/missing.txt\n"},
        {"nowhere/l.txt", "Error 76  at pgm-ctr: 410 \n     No existe la carpeta de: nowhere/l.txt\n"},
        {"lists", "Error 75  at pgm-ctr: 410 \n     No hay permiso para usar: lists\n"},  // a directory is no list
        {"lists/empty.txt", "Error 62  at pgm-ctr: 420 \n     La lista no tiene datos: lists/empty.txt\n"},
        {"lists/eof.txt", "Error 62  at pgm-ctr: 420 \n     La lista no tiene datos: lists/eof.txt\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        ListRun run;
        run_list(run, "empty.txt", "", "lists/empty.txt");
        // The byte 1A ends the list where it stands, so the ISBN after it is not read and the list
        // counts as empty. The literal is split because a hex escape takes all the hex digits that
        // follow, and 84 would become part of it.
        write_file(run.lists / "eof.txt", "\x1a" "84-730555-8-6\r\n");
        const auto outcome = testing_support::run_program(Child{.arguments = {c.argument}, .directory = run.dir.path()});
        EXPECT_EQ(outcome.exit_status, 1);
        EXPECT_EQ(outcome.output, std::string(c.argument) + "\n\n" + c.report);
        EXPECT_EQ(list_directory(run.lists), "empty.txt eof.txt");
    }
}

// A console that cannot take its text (the standard output on a full
// disk): every label is still made, and the run ends with status 1 and the
// report naming the file, on the standard error. A standard error that
// fails too can tell nothing, but the status still tells. A reader that
// went away (a closed pipe) is no failure.
TEST(ListMode, AConsoleThatCannotBeWrittenEndsTheRunAsAFailure) {
    // The scripts send the standard error to err.txt so that it can be read apart. The second one
    // first creates that file empty, as both outputs then go to /dev/full and the checks below
    // expect it to exist. The last one does not use exec, because the shell has to stay to give
    // the program's own status from PIPESTATUS instead of that of true.
    const struct {
        const char* name;
        const char* script;  // "$0" is the program, "$1" the list
        int status;
        std::string error;
    } cases[] = {
        {"standard output on a full disk", R"(exec "$0" "$1" >/dev/full 2>err.txt)", 1,
         "\nError 61  at pgm-ctr: 810 \n     No queda espacio en el disco al escribir: /dev/full\n"},
        {"both on a full disk", R"(: >err.txt; exec "$0" "$1" >/dev/full 2>&1)", 1, ""},
        {"a reader gone", R"("$0" "$1" 2>err.txt | true; exit ${PIPESTATUS[0]})", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        write_file(dir / "l.txt", "84-730555-8-6\r\n9780306406157\r\n");
        // bash and not sh, since PIPESTATUS is not in the POSIX shell.
        const auto outcome = testing_support::run_program(
            Child{.arguments = {"l.txt"}, .directory = dir.path(), .wrapper = {"bash", "-c", c.script}});
        EXPECT_EQ(outcome.exit_status, c.status);
        EXPECT_EQ(read_file(dir / "err.txt"), c.error);
        // Both labels are there in every case, so a console that fails does not cut the list
        // short.
        EXPECT_EQ(list_directory(dir.path()), "06406157.pdf 73055586.pdf err.txt l.txt");
        EXPECT_EQ(read_file(dir / "73055586.pdf"), expected_label("84-730555-8-6"));
    }
}

// The path is echoed and put before the label's name as the user spelled it, backslashes and drive
// letter included, while the file itself is found under the real folder. Blanks before the path
// are dropped from both.
TEST(ListMode, PathsMayUseBackslashesBlanksAndDriveLetters) {
    const struct {
        std::vector<std::string> arguments;
        const char* shown;  // the path as echoed and the label path's prefix
        const char* prefix;
    } cases[] = {
        {{"lists\\l.txt"}, "lists\\l.txt", "lists\\"},
        {{"c:lists\\l.txt"}, "c:lists\\l.txt", "c:lists\\"},
        {{"l.txt"}, "l.txt", ""},  // run from inside the lists directory
        {{"my", "lists/l.txt"}, "my lists/l.txt", "my lists/"},  // words joined by single blanks
        {{"   my lists/l.txt"}, "my lists/l.txt", "my lists/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        TempDir dir;
        const std::string folder = std::string(c.shown).find("my") == 0 ? "my lists" : "lists";
        std::filesystem::create_directories(dir / folder);
        write_file(dir / folder / "l.txt", "84-730555-8-6\r\n");
        // An empty prefix marks the case that runs inside the list's folder; the others run from
        // the directory above.
        const auto where = std::string(c.prefix).empty() ? dir / folder : dir.path();
        const auto outcome = testing_support::run_program(Child{.arguments = c.arguments, .directory = where});
        EXPECT_EQ(outcome.exit_status, 0);
        EXPECT_EQ(outcome.output, std::string(c.shown) + "\nGenerando " + c.prefix +
                                      "73055586.pdf    EAN= 9 788473 055581\n" + kClosing);
        EXPECT_EQ(read_file(dir / folder / "73055586.pdf"), expected_label("84-730555-8-6"));
    }
    // An absolute path with "\" separators and a drive letter.
    TempDir dir;
    write_file(dir / "l.txt", "84-730555-8-6\r\n");
    // A drive letter before a full path: C:/tmp/x/l.txt becomes C:\tmp\x\l.txt and still has to
    // reach /tmp/x/l.txt.
    std::string dos_path = "C:" + dir.path().string() + "/l.txt";
    for (char& ch : dos_path)
        if (ch == '/') ch = '\\';
    const auto outcome = testing_support::run_program(Child{.arguments = {dos_path}});
    EXPECT_EQ(outcome.exit_status, 0);
    // Cutting 5 characters takes off l.txt and leaves the last backslash, which is the prefix the
    // label should show.
    EXPECT_NE(outcome.output.find("Generando " + dos_path.substr(0, dos_path.size() - 5) + "73055586.pdf"), std::string::npos);
    EXPECT_EQ(read_file(dir / "73055586.pdf"), expected_label("84-730555-8-6"));
}

TEST(ListMode, ShortcutFMakesTheFirstLabelOfTheDefaultList) {
    TempDir dir;
    std::string ten_lines;
    for (int i = 0; i < 10; ++i) ten_lines += "84-73055" + std::to_string(i) + "-8-6\r\n";
    write_file(dir / "isbns.txt", ten_lines);
    // No arguments, so the program asks, and f is typed as the answer. It opens d:isbns.txt, which
    // is isbns.txt in the working directory, as the drive letter is ignored.
    const auto outcome = testing_support::run_program(Child{.input = "f\n", .directory = dir.path()});
    EXPECT_EQ(outcome.exit_status, 3);  // its check character would be X
    EXPECT_TRUE(outcome.output.ends_with("? \nd:isbns.txt\nGenerando 73055086.pdf    EAN= 9 788473 055086\n"
                                         "     Aviso: 84-730550-8-6 no es un ISBN válido (su carácter de control sería X)\n" +
                                         kClosing))
        << outcome.output;
    // One label although the list has ten good-length lines: the shortcut stops after the first.
    EXPECT_EQ(list_directory(dir.path()), "73055086.pdf isbns.txt");

    TempDir empty;
    const auto missing = testing_support::run_program(Child{.input = "f\n", .directory = empty.path()});
    EXPECT_EQ(missing.exit_status, 1);
    EXPECT_TRUE(missing.output.ends_with("d:isbns.txt\n\nError 53  at pgm-ctr: 410 \n     No existe el fichero: d:isbns.txt\n"));
}

TEST(ListMode, TenThousandLinesMatchManualMode) {
    // A fixed seed, so a failure comes back with the same list.
    std::mt19937 random(20261222);
    std::vector<std::string> isbns;
    std::string list;
    for (int i = 0; i < 10000; ++i) {
        std::string isbn = std::to_string(10 + random() % 90) + "-" + std::to_string(100000 + random() % 900000) + "-" +
                           std::to_string(random() % 10) + "-" + "0123456789X"[random() % 11];
        isbns.push_back(isbn);
        list += isbn + "\r\n";
    }
    ListRun run;
    run_list(run, "big.txt", list, "lists/big.txt");
    EXPECT_EQ(run.outcome.exit_status, 3);  // random check characters: most warn
    std::map<std::string, std::string> last_for_stem;
    // Later ISBNs overwrite earlier ones under the same stem, just as later labels replace earlier
    // files, so the map holds the ISBN whose label should be on disk.
    for (const auto& isbn : isbns) last_for_stem[label::make_ean13_number(isbn).file_stem] = isbn;
    for (const auto& [stem, isbn] : last_for_stem) ASSERT_EQ(read_file(run.lists / (stem + ".pdf")), expected_label(isbn)) << isbn;
    // And a few of them through manual mode itself.
    for (std::size_t i = 0; i < isbns.size(); i += 2500) {
        // If a later line took this name, the file in lists holds that line's label and there is
        // nothing to compare.
        if (last_for_stem[label::make_ean13_number(isbns[i]).file_stem] != isbns[i]) continue;
        TempDir dir;
        // Without arguments the ISBN is read from the standard input and its label goes to the
        // working directory, a fresh one for each.
        testing_support::run_program(Child{.input = isbns[i] + "\n", .directory = dir.path()});
        const std::string name = label::make_ean13_number(isbns[i]).file_stem + ".pdf";
        EXPECT_EQ(read_file(dir / name), read_file(run.lists / name));
    }
}

// Compares the peak memory for a short list with that for a list whose first line is 256 MiB, so
// the program's own size cancels out and only what grows with the line is left.
TEST(ListMode, LongLineWithoutCrNeedsNoMoreMemory) {
    // Peak memory as /usr/bin/time reports it for the program alone.
    auto peak_kib = [](const std::string& first_line, std::size_t repeat) {
        TempDir dir;
        {
            // The inner block closes the stream, and so writes out its buffer, before the program
            // opens the list.
            std::ofstream list(dir / "l.txt", std::ios::binary);
            // Written piece by piece, so the test itself never holds the whole line.
            for (std::size_t i = 0; i < repeat; ++i) list << first_line;
            list << "\r\n1\r\n";
        }
        // time writes the peak in KiB to the file peak, away from the program's output.
        const auto run = testing_support::run_program(
            Child{.arguments = {"l.txt"}, .directory = dir.path(), .wrapper = {"/usr/bin/time", "-f", "%M", "-o", "peak"}});
        // Both lists end in a refusal: the short one has a valid first line and is refused at its
        // line "1".
        EXPECT_EQ(run.exit_status, 2);
        const std::string report = read_file(dir / "peak");  // a status line may come first
        // Takes the last line of the report. The search starts at size - 2 to step over the final
        // line end; with a single line it finds nothing, and npos + 1 is 0, the start of the text.
        return std::stol(report.substr(report.find_last_of('\n', report.size() - 2) + 1));
    };
    const long small = peak_kib("84-730555-8-6", 1);
    const long large = peak_kib(std::string(1 << 20, '7'), 256);  // one line of 256 MiB
#ifndef __SANITIZE_THREAD__  // ThreadSanitizer's shadow, which grows with the machine's load, counts in the peak
    // The margin is 512 KiB against a line of 262144 KiB, so keeping even a small part of the line
    // would fail.
    EXPECT_LT(large, small + 512) << "256 MiB line: " << large << " KiB, short list: " << small << " KiB";
#else
    // Here only the measuring itself is checked: both runs gave a number.
    EXPECT_GT(large, 0);
    EXPECT_GT(small, 0);
#endif
}

}  // namespace
