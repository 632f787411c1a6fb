// Manual mode on a real pseudo terminal: raw keys, the screen, and the
// terminal given back as it was found.
#include <gtest/gtest.h>

#include <csignal>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/expected_label.h"
#include "tests/support/process.h"
#include "tests/support/pty_session.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::PtySession;
using testing_support::TempDir;

const char* const kPrompt = "   Dígitos (y guiones): (total, 13) ? ";

TEST(Terminal, EditingKeysShapeTheAnswer) {
    const struct {
        std::string keys;
        const char* label;
        const char* isbn;
    } cases[] = {
        {"84-730555-8-7\x7f" "6\r", "73055586.pdf", "84-730555-8-6"},
        {"84-730555-8-7\x1b[D" "6\r", "73055586.pdf", "84-730555-8-6"},
        {"999\x1b", "", ""},  // Esc alone (after a pause), then the right answer below
        {std::string(300, '8') + "\r", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        TempDir dir;
        PtySession session(dir.path());
        ASSERT_TRUE(session.wait_for(kPrompt));
        ASSERT_TRUE(session.wait_for_raw_keys());
        const termios before = session.initial_settings();
        session.type(c.keys);
        if (c.keys == "999\x1b") {
            ASSERT_TRUE(session.wait_for("\b \b\b \b\b \b"));  // the three digits taken back
            session.type("0-8044-2957-X\r");
            EXPECT_EQ(session.wait_for_exit(), 0);
            EXPECT_EQ(testing_support::read_file(dir / "0442957X.pdf"), testing_support::expected_label("0-8044-2957-X"));
        } else if (*c.label == '\0') {
            // 255 characters kept: the wrong length brings the screen back.
            ASSERT_TRUE(session.wait_for_count(kPrompt, 2));
            session.type("\r");
            EXPECT_EQ(session.wait_for_exit(), 0);
            EXPECT_EQ(testing_support::list_directory(dir.path()), "");
            std::size_t eights = 0;
            const std::string screen = session.screen();
            for (char ch : screen.substr(0, screen.rfind("\x1b" "7"))) eights += ch == '8';
            EXPECT_EQ(eights, 255U + 2);  // echoed, plus the "8" of 73055586 on two help screens
        } else {
            EXPECT_EQ(session.wait_for_exit(), 0);
            EXPECT_EQ(testing_support::read_file(dir / c.label), testing_support::expected_label(c.isbn));
        }
        EXPECT_TRUE(testing_support::same_terminal_mode(before, session.terminal_settings()));
    }
}

TEST(Terminal, ScreenKeepsRow25BlankAndIsGivenBack) {
    TempDir dir;
    PtySession session(dir.path());
    ASSERT_TRUE(session.wait_for(kPrompt));
    ASSERT_TRUE(session.wait_for_raw_keys());
    EXPECT_EQ(session.screen().rfind("\x1b[1;24r\x1b[H\x1b[2J", 0), 0U);  // rows 1..24 scroll, then a clear
    session.type("1\r");
    EXPECT_EQ(session.wait_for_exit(), 0);
    EXPECT_TRUE(session.screen().ends_with("     Terminado, puede cerrar esta ventana: [X]\r\n\x1b" "7\x1b[r\x1b" "8"));
}

TEST(Terminal, StopSignalAtThePromptRestoresTheTerminal) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        TempDir dir;
        PtySession session(dir.path());
        ASSERT_TRUE(session.wait_for(kPrompt));
        const termios cooked = session.initial_settings();
        ASSERT_TRUE(session.wait_for_raw_keys());
        session.type("84-7");
        ASSERT_TRUE(session.wait_for(std::string(kPrompt) + "84-7"));
        const termios raw = session.terminal_settings();
        EXPECT_FALSE(testing_support::same_terminal_mode(cooked, raw));
        if (signal == SIGINT) session.type("\x03");  // Ctrl-C
        else session.send_signal(signal);
        EXPECT_EQ(session.wait_for_exit(), -signal);
        EXPECT_TRUE(testing_support::same_terminal_mode(cooked, session.terminal_settings()));
        EXPECT_TRUE(session.screen().ends_with("\x1b" "7\x1b[r\x1b" "8"));
        EXPECT_EQ(testing_support::list_directory(dir.path()), "");
    }
}

// The rows a terminal was sent, without their line ends.
std::vector<std::string> rows_of(const std::string& shown) {
    std::vector<std::string> rows;
    std::istringstream lines(shown);
    for (std::string row; std::getline(lines, row);) {
        if (row.ends_with('\r')) row.pop_back();
        rows.push_back(row);
    }
    return rows;
}

// A message longer than a row is broken at blanks at the terminal's own
// width, each row as full as its words allow; into a pipe it is one line.
TEST(Terminal, MessagesWrapAtTheTerminalsWidthAndAreOneLineIntoAPipe) {
    const std::vector<std::string> arguments = {"--shift", "1,5", "--sheet", "a4-3x7", "l.txt"};
    const std::string message =
        "labelgen: valor ambiguo de --shift: 1,5 (escriba --shift \"1;5\" para 1 y 5 mm, o --shift \"1,5;0\" para 1,5 y "
        "0 mm)";
    const std::string usage =
        "uso: labelgen --sheet PLANTILLA [--start N] [--copies N] [--output F]\n"
        "              [--allow-invalid] [--outline] [--shift DX;DY] [--with C] LISTA ...\n";
    TempDir dir;
    const testing_support::Outcome piped =
        testing_support::run_program({.arguments = arguments, .directory = dir.path()});
    EXPECT_EQ(piped.exit_status, 64);
    EXPECT_EQ(piped.output, message + "\n" + usage);

    for (const unsigned short columns : {60, 80, 120}) {
        SCOPED_TRACE(columns);
        PtySession session(dir.path(), arguments, columns);
        EXPECT_EQ(session.wait_for_exit(), 64);
        std::vector<std::string> rows = rows_of(session.screen());
        ASSERT_EQ(rows.size(), message.size() / columns + 3);  // the message's rows and the usage's two
        std::string joined;
        for (std::size_t i = 0; i + 2 < rows.size(); ++i) {
            EXPECT_LE(rows[i].size(), columns) << rows[i];
            if (i + 3 < rows.size()) {  // a row ends where the next word would not fit
                EXPECT_GT(rows[i].size() + 1 + rows[i + 1].find(' '), columns) << rows[i];
            }
            joined += (i == 0 ? "" : " ") + rows[i];
        }
        EXPECT_EQ(joined, message);
        EXPECT_EQ(rows[rows.size() - 2] + "\n" + rows.back() + "\n", usage);
    }
}

// Manual mode's screen is the 80-column screen of the fit rule on any
// terminal: a wider one shows the same bytes.
TEST(Terminal, ManualScreenIsTheSameOnAWiderTerminal) {
    std::string screens[2];
    for (int i = 0; i < 2; ++i) {
        TempDir dir;
        PtySession session(dir.path(), {}, i == 0 ? 80 : 132);
        ASSERT_TRUE(session.wait_for(kPrompt));
        ASSERT_TRUE(session.wait_for_raw_keys());
        session.type("979-8-12345-678-2\r");
        EXPECT_EQ(session.wait_for_exit(), 3);
        screens[i] = session.screen();
    }
    EXPECT_EQ(screens[0], screens[1]);
    EXPECT_NE(screens[0].find("Aviso: 979-8-12345-678-2 no es un ISBN válido\r\n (su carácter de control sería 1)"),
              std::string::npos);
}

}  // namespace
