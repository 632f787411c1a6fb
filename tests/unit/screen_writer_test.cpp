#include "text/screen_writer.h"

#include <gtest/gtest.h>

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

}  // namespace
