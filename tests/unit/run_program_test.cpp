// The driver over the in-memory console and files: the manual-mode answers,
// the command tail, the list lines and the warnings, without a process.
#include "cli/program.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "cli/run_end.h"
#include "tests/support/expected_label.h"
#include "tests/support/screens.h"
#include "tests/support/memory_host.h"

namespace {

using testing_support::expected_label;
using testing_support::MemoryConsole;
using testing_support::MemoryFileSystem;

using testing_support::kClosing;
using testing_support::kFarewell;
using testing_support::kHelpScreen;

struct Ran {
    int status;
    std::string screen;
    MemoryFileSystem files;
};

Ran run(const std::vector<std::string>& arguments, std::vector<std::string> answers = {},
        MemoryFileSystem files = {}) {
    MemoryConsole console;
    for (auto& answer : answers) console.typed.push_back(std::move(answer));
    Ran ran{0, "", std::move(files)};
    ran.status = driver::run_program(arguments, driver::Run{console, ran.files});
    ran.screen = console.screen;
    return ran;
}

std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(RunProgram, ManualAnswersAreTakenAsThePromptExpects) {
    const struct {
        std::vector<std::string> answers;
        std::size_t help_screens;  // how often the screen was shown
        const char* label;         // file written, or "" for none
        const char* isbn;          // its ISBN text
        int status;
    } cases[] = {
        {{}, 1, "", "", 0},  // closed input: as Enter
        {{""}, 1, "", "", 0},
        {{"   \t"}, 1, "", "", 0},
        {{"84-730555-8-6 ", ""}, 2, "", "", 0},  // 14 characters: asked again
        {{"F", ""}, 2, "", "", 0},
        {{"12345", "1"}, 2, "73055586.pdf", "84-730555-8-6", 0},
        {{"  84-730555-8-6"}, 1, "73055586.pdf", "84-730555-8-6", 0},
        {{"84-730555-8-6,xyz"}, 1, "73055586.pdf", "84-730555-8-6", 0},
        {{"\"84-730555-8-6\",x"}, 1, "73055586.pdf", "84-730555-8-6", 0},
        {{"\"0-8044-2957-X"}, 1, "0442957X.pdf", "0-8044-2957-X", 0},  // unclosed quote: to the end
        {{"84-730555-8-ñ"}, 1, "7305558ñ.pdf", "84-730555-8-ñ", 3},      // 13 characters, 14 bytes
        {{"8473055586"}, 1, "73055586.pdf", "8473055586", 0},
        {{"978-84-7305-558-1"}, 1, "73055581.pdf", "978-84-7305-558-1", 0},
        {{"9788473055581"}, 1, "73055581.pdf", "9788473055581", 0},
        {{"84-730555-8-0"}, 1, "73055580.pdf", "84-730555-8-0", 3},      // a mistyped check character
        {{"978-84-7305-558-1-", ""}, 2, "", "", 0},                       // a hyphen last: asked again
        {{"847305558", ""}, 2, "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers.empty() ? "(closed)" : c.answers.front());
        const Ran ran = run({}, c.answers);
        EXPECT_EQ(ran.status, c.status);
        EXPECT_EQ(count_of(ran.screen, kHelpScreen), c.help_screens);
        if (*c.label == '\0') {
            EXPECT_TRUE(ran.files.files.empty());
            EXPECT_TRUE(ran.screen.ends_with(kHelpScreen + kFarewell)) << ran.screen;
        } else {
            ASSERT_EQ(ran.files.files.size(), 1U);
            EXPECT_EQ(ran.files.files.begin()->first, c.label);
            EXPECT_EQ(ran.files.files.begin()->second, expected_label(c.isbn));
            EXPECT_TRUE(ran.screen.ends_with(kClosing));
            EXPECT_EQ(ran.screen.find("Aviso") != std::string::npos, c.status == 3);
        }
    }
}

TEST(RunProgram, CommandTailChoosesTheModeAndTheList) {
    MemoryFileSystem files;
    files.files["my lists/l.txt"] = "84-730555-8-6\r\n";
    const Ran joined = run({"my", "lists/l.txt"}, {}, files);
    EXPECT_EQ(joined.status, 0);
    EXPECT_EQ(joined.screen, "my lists/l.txt\nGenerando my lists/73055586.pdf    EAN= 9 788473 055581\n" + kClosing);
    const Ran leading = run({"   my lists/l.txt"}, {}, files);
    EXPECT_EQ(leading.screen, joined.screen);
    // An unquoted path with a blank that names a file stays one path, also
    // when its words name files of their own.
    files.files["my"] = "84-730555-8-6\r\n";
    files.files["lists/l.txt"] = "84-730555-8-6\r\n";
    EXPECT_EQ(run({"my", "lists/l.txt"}, {}, files).screen, joined.screen);
    files.files.erase("my lists/l.txt");
    EXPECT_EQ(run({"my", "lists/l.txt"}, {}, files).screen,
              "my\nGenerando 73055586.pdf    EAN= 9 788473 055581\n"
              "lists/l.txt\nGenerando lists/73055586.pdf    EAN= 9 788473 055581\n" + kClosing);
    const Ran blank = run({"  ", ""}, {""});
    EXPECT_EQ(blank.status, 0);
    EXPECT_TRUE(blank.screen.ends_with(kHelpScreen + kFarewell));
}

TEST(RunProgram, ListLinesOfTheWrongLengthStopTheRun) {
    const struct {
        const char* bytes;
        const char* labels;  // written, in name order
        int status;
    } cases[] = {
        {"84-730555-8-6\r\n0-8044-2957-X\r\n\r\n", "0442957X.pdf 73055586.pdf", 2},  // trailing empty line
        {"84-730555-8-6\r\n84-730555-8-6 \r\n", "73055586.pdf", 2},                  // trailing blank
        {"84-730555-8-6\n0-8044-2957-X\n", "", 2},                                   // LF only: one long line
        {"84-730555-8-6\r\n\x1a" "garbage\r\n", "73055586.pdf", 0},                  // nothing after 0x1A
        {"84-730555-8-6\r\n0-8044-2957-X", "0442957X.pdf 73055586.pdf", 0},          // no line end at the end
        {"\xEF\xBB\xBF" "84-730555-8-6\r\n", "73055586.pdf", 0},                     // a byte order mark
        {"978-84-7305-558-1-\r\n", "", 2},                                           // 18 characters
        {"84730555861\r\n", "", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        MemoryFileSystem files;
        files.files["l.txt"] = c.bytes;
        const Ran ran = run({"l.txt"}, {}, files);
        EXPECT_EQ(ran.status, c.status);
        std::string labels;
        for (const auto& [name, bytes] : ran.files.files)
            if (name != "l.txt") labels += (labels.empty() ? "" : " ") + name;
        EXPECT_EQ(labels, c.labels);
        EXPECT_TRUE(ran.screen.ends_with(c.status == 2 ? "no hay 13\n" : kClosing)) << ran.screen;
    }
}

// A label that would take the place of one of the run's lists (the files
// compared: another name of the list counts) stops the run at its line,
// before anything is written for it; the labels before it stay, and no
// list changes. Made in turn and through the pipeline alike.
TEST(RunProgram, ALabelThatWouldBeAListStopsTheRunAtItsLine) {
    const std::string list = "9780306406157\r\n9788437604183\r\n";  // 06406157.pdf, 37604183.pdf
    const std::string other = "9788473055581\r\n9780306406157\r\n";  // 73055581.pdf, 06406157.pdf
    const struct {
        std::vector<std::string> lists;
        std::map<std::string, std::string> files;
        std::map<std::string, std::string> links;
        const char* screen;
    } cases[] = {
        {{"06406157.pdf"}, {{"06406157.pdf", list}}, {},
         "06406157.pdf\nlabelgen: línea 1: la etiqueta no puede ser una lista: 06406157.pdf\n"},
        // A later list of the run, before it is read; and an earlier one.
        {{"b.txt", "06406157.pdf"}, {{"b.txt", other}, {"06406157.pdf", list}}, {},
         "b.txt\nGenerando 73055581.pdf    EAN= 9 788473 055581\n"
         "labelgen: línea 2: la etiqueta no puede ser una lista: 06406157.pdf\n"},
        {{"06406157.pdf", "b.txt"}, {{"b.txt", other}, {"06406157.pdf", "9788473055581\r\n"}}, {},
         "06406157.pdf\nGenerando 73055581.pdf    EAN= 9 788473 055581\n"
         "b.txt\nGenerando 73055581.pdf    EAN= 9 788473 055581\n"
         "     Aviso: línea 1: su etiqueta tiene el nombre de la de la línea 1 de\n06406157.pdf y la reemplaza: "
         "73055581.pdf\n"
         "labelgen: línea 2: la etiqueta no puede ser una lista: 06406157.pdf\n"},
        // The label's name is another name of the list.
        {{"c:\\libros\\l.txt"}, {{"c:\\libros\\l.txt", other}}, {{"c:\\libros\\06406157.pdf", "c:\\libros\\l.txt"}},
         "c:\\libros\\l.txt\nGenerando c:\\libros\\73055581.pdf    EAN= 9 788473 055581\n"
         "labelgen: línea 2: la etiqueta no puede ser una lista: c:\\libros\\06406157.pdf\n"},
    };
    for (const auto& c : cases) {
        for (const std::size_t ahead : {0, 4}) {
            SCOPED_TRACE(c.lists.front() + (ahead == 0 ? " in turn" : " ahead"));
            MemoryFileSystem files;
            files.labels_ahead = ahead;
            for (const auto& [name, bytes] : c.files) files.files[name] = bytes;
            files.links = c.links;
            const Ran ran = run(c.lists, {}, files);
            EXPECT_EQ(ran.status, 64);
            EXPECT_EQ(ran.screen, c.screen);
            for (const auto& [name, bytes] : c.files) EXPECT_EQ(ran.files.files.at(name), bytes) << name;
            const bool one_before = std::string(c.screen).find("Generando") != std::string::npos;
            EXPECT_EQ(ran.files.files.size(), c.files.size() + (one_before ? 1 : 0));
        }
    }
}

TEST(RunProgram, EveryFormMakesItsLabelAndInvalidTextsWarnAfterTheirProgressLine) {
    MemoryFileSystem files;
    files.files["c:\\libros\\l.txt"] =
        "84-730555-8-6\r\n8473055586\r\n978-84-7305-558-1\r\n9791090636071\r\n979-10-90636-07-1\r\n"
        "080442957x\r\n84-730555-8-0\r\n978-84-7305-558-6\r\nAB-CDEFG-H-IJ\r\n9778473055586\r\n";
    const Ran ran = run({"c:\\libros\\l.txt"}, {}, files);
    EXPECT_EQ(ran.status, 3);
    EXPECT_EQ(ran.screen,
              "c:\\libros\\l.txt\n"
              "Generando c:\\libros\\73055586.pdf    EAN= 9 788473 055581\n"
              "Generando c:\\libros\\73055586.pdf    EAN= 9 788473 055581\n"
              // A label that takes an earlier line's name says so.
              "     Aviso: línea 2: su etiqueta tiene el nombre de la de la línea 1 y la\n"
              "reemplaza: c:\\libros\\73055586.pdf\n"
              "Generando c:\\libros\\73055581.pdf    EAN= 9 788473 055581\n"
              "Generando c:\\libros\\90636071.pdf    EAN= 9 791090 636071\n"
              "Generando c:\\libros\\90636071.pdf    EAN= 9 791090 636071\n"
              "     Aviso: línea 5: su etiqueta tiene el nombre de la de la línea 4 y la\n"
              "reemplaza: c:\\libros\\90636071.pdf\n"
              "Generando c:\\libros\\0442957X.pdf    EAN= 9 780804 429573\n"
              "Generando c:\\libros\\73055580.pdf    EAN= 9 788473 055581\n"
              "     Aviso: 84-730555-8-0 no es un ISBN válido (su carácter de control sería 6)\n"
              "Generando c:\\libros\\73055586.pdf    EAN= 9 788473 055581\n"
              // 83 characters: the check character's part takes the next row
              "     Aviso: 978-84-7305-558-6 no es un ISBN válido\n (su carácter de control sería 1)\n"
              "     Aviso: línea 8: su etiqueta tiene el nombre de la de la línea 2 y la\n"
              "reemplaza: c:\\libros\\73055586.pdf\n"
              "Generando c:\\libros\\CDEFGHIJ.pdf    EAN= 9 780000 000002\n"
              "     Aviso: AB-CDEFG-H-IJ no es un ISBN válido\n"
              "Generando c:\\libros\\73055586.pdf    EAN= 9 789778 473056\n"
              "     Aviso: 9778473055586 no es un ISBN válido\n"
              "     Aviso: línea 10: su etiqueta tiene el nombre de la de la línea 8 y la\n"
              "reemplaza: c:\\libros\\73055586.pdf\n" + kClosing);
    EXPECT_EQ(ran.files.files.at("c:\\libros\\73055581.pdf"), expected_label("978-84-7305-558-1"));
    // A check character typed "x" is printed "X", and named so.
    EXPECT_NE(ran.files.files.at("c:\\libros\\0442957X.pdf").find("( ISBN 0-8044-2957-X) Tj"), std::string::npos);

    MemoryFileSystem valid;
    valid.files["l.txt"] = "84-730555-8-6\r\n0306406152\r\n978-84-7305-558-1\r\n979-10-90636-07-1\r\n";
    EXPECT_EQ(run({"l.txt"}, {}, valid).status, 0);
}

}  // namespace

namespace {

// The report's second line: one wording for each error number, with the
// file of its step (the list for 4xx, the label or sheet otherwise).
TEST(RunProgram, EveryErrorIsReportedInWordsWithItsFile) {
    driver::FilesInUse in_use{"c:\\libros\\lista.txt", "c:\\libros\\73055586.pdf"};
    std::set<std::string> wordings;
    for (const int number : {53, 62, 76, 64, 75, 67, 61, 70, 71, 72, 57, 51}) {
        SCOPED_TRACE(number);
        MemoryConsole list_console, label_console;
        driver::report_fatal_error(list_console, {number, host::kAtListRead}, &in_use);
        driver::report_fatal_error(label_console, {number, host::kAtLabelWrite}, &in_use);
        const std::string first = "\nError " + std::to_string(number) + "  at pgm-ctr: ";
        ASSERT_TRUE(list_console.screen.starts_with(first + "420 \n     ")) << list_console.screen;
        const std::string words = list_console.screen.substr(first.size() + 10);
        EXPECT_TRUE(words.ends_with(": c:\\libros\\lista.txt\n")) << words;
        EXPECT_TRUE(label_console.screen.ends_with(": c:\\libros\\73055586.pdf\n")) << label_console.screen;
        wordings.insert(words);
    }
    EXPECT_EQ(wordings.size(), 12U);  // no two numbers share their words
    MemoryConsole memory;
    driver::report_fatal_error(memory, {host::kOutOfMemory, host::kAtMemory}, &in_use);
    EXPECT_EQ(memory.screen, "\nError 7  at pgm-ctr: 110 \n     No queda memoria.\n");
}

}  // namespace
