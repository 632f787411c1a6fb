// Messages on the console: broken at blanks at a terminal's width, one line
// into a pipe or a file.
#include "host/console_lines.h"

#include <gtest/gtest.h>

#include "tests/support/memory_host.h"

namespace {

TEST(ConsoleLines, AMessageWrapsAtBlanksAtTheTerminalsWidthAndIsOneLineIntoAPipe) {
    const std::string message = "     Aviso: línea 12: una frase bastante larga con palabras de varias longitudes";
    const struct {
        std::size_t columns;  // 0: a pipe
        const char* shown;
    } cases[] = {
        {0, "     Aviso: línea 12: una frase bastante larga con palabras de varias longitudes\n"},
        {120, "     Aviso: línea 12: una frase bastante larga con palabras de varias longitudes\n"},
        {40, "     Aviso: línea 12: una frase bastante\nlarga con palabras de varias longitudes\n"},
        {25, "     Aviso: línea 12: una\nfrase bastante larga con\npalabras de varias\nlongitudes\n"},
        {8, "     Aviso:\nlínea\n12: una\nfrase\nbastante\nlarga\ncon\npalabras\nde\nvarias\nlongitudes\n"},  // a longer word alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.columns);
        testing_support::MemoryConsole console;
        if (c.columns == 0) console.be_pipe();
        else console.columns = c.columns;
        host::print_wrapped(console, message);
        EXPECT_EQ(console.screen, c.shown);
    }
}

}  // namespace
