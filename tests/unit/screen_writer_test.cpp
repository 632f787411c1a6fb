#include "text/screen_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

TEST(ScreenWriter, FitRuleMovesShortPiecesAndWrapsLongOnes) {
    text::ScreenWriter screen("\n");
    std::string out;
    screen.print(out, std::string(70, 'a'));
    screen.print(out, std::string(11, 'b'));  // would pass column 80: a new row
    EXPECT_EQ(out, std::string(70, 'a') + "\n" + std::string(11, 'b'));

    out.clear();
    screen.line_end(out);
    screen.print(out, "Generando ");
    screen.print(out, std::string(100, 'p'));  // longer than a row: wraps after column 80
    EXPECT_EQ(out, "\nGenerando " + std::string(70, 'p') + "\n" + std::string(30, 'p'));
}

TEST(ScreenWriter, FullRowBreaksOnlyWhenMoreFollowsAndCountsCharacters) {
    text::ScreenWriter screen("\r\n");
    std::string out;
    screen.print(out, std::string(78, 'a'));
    screen.print(out, "íé");  // two characters, four bytes: still fits
    screen.line_end(out);
    EXPECT_EQ(out, std::string(78, 'a') + "íé\r\n");
    out.clear();
    screen.print_plain(out, std::string(81, 'x'));
    EXPECT_EQ(out, std::string(80, 'x') + "\r\nx");
}

// Into a pipe or a file a row has no end: only the line ends asked for.
TEST(ScreenWriter, AnEndlessRowBreaksOnlyAtLineEnds) {
    text::ScreenWriter screen("\n", text::kEndlessRow);
    std::string out;
    screen.print(out, std::string(70, 'a'));
    screen.print(out, std::string(100, 'b'));
    screen.print_plain(out, std::string(90, 'c'));
    const std::string path(120, 'p');
    const std::string_view pieces[] = {"Generando ", "\x1b[2J", path};
    screen.print_line(out, pieces);
    EXPECT_EQ(out, std::string(70, 'a') + std::string(100, 'b') + std::string(90, 'c') + "Generando ?[2J" +
                       std::string(120, 'p') + "\n");
}

// A row the caller measured goes out as it is, its control bytes as "?".
TEST(ScreenWriter, ARowIsWrittenWithoutTheFitRule) {
    text::ScreenWriter screen("\n");
    std::string out;
    screen.print(out, "abc");
    screen.print_row(out, std::string(100, 'r') + "\x07");
    EXPECT_EQ(out, "abc" + std::string(100, 'r') + "?");
    EXPECT_EQ(screen.row(), out);
}

TEST(ScreenWriter, ALineOfPiecesShowsAsEachOneAloneThenTheLineEnd) {
    // A progress line's pieces: short and plain (one run), a long path (the
    // fit rule moves it), a control byte and non-ASCII text (shown piece by
    // piece), from the row's start and from further on.
    const std::string long_path(75, 'p');
    const std::vector<std::vector<std::string>> lines = {
        {"Generando ", "00000009.pdf", "    EAN= 9 ", "782900", " ", "000009"},
        {"Generando ", long_path, "    EAN= 9 ", "782900", " ", "000009"},
        {"Generando ", "a\x1b[2Jb.pdf", "    EAN= 9 ", "782900"},
        {"Generando ", "libros/año.pdf", " ", std::string(70, 'x')},
        {"ñandú/00000009.pdf", "    EAN= 9 "},
        {"1234567\x7f" "9.pdf", "\x1f" "2345678.pdf", "12345678\t.pdf"},
        {std::string(80, 'r'), "s"},
        {},
    };
    for (std::size_t start : {0, 30}) {
        for (const auto& line : lines) {
            SCOPED_TRACE(start);
            text::ScreenWriter alone("\n");
            text::ScreenWriter together("\n");
            std::string one_by_one;
            std::string at_once;
            alone.print(one_by_one, std::string(start, '.'));
            together.print(at_once, std::string(start, '.'));
            for (const std::string& piece : line) alone.print(one_by_one, piece);
            alone.line_end(one_by_one);
            const std::vector<std::string_view> pieces(line.begin(), line.end());
            together.print_line(at_once, pieces);
            // The next row starts at its first column on both.
            alone.print(one_by_one, std::string(80, 'n'));
            together.print(at_once, std::string(80, 'n'));
            EXPECT_EQ(at_once, one_by_one);
            EXPECT_EQ(together.row(), alone.row());
        }
    }
}

}  // namespace
