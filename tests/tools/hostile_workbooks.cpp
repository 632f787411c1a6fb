// Writes the hostile workbooks of tests/support/hostile_workbooks.h into a
// folder, and one line for each on the standard output: its name, a TAB,
// the words the program refuses it with.
//   hostile_workbooks FOLDER
#include <cstdio>
#include <fstream>

#include "tests/support/hostile_workbooks.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: hostile_workbooks CARPETA\n");
        return 64;
    }
    for (const testing_support::HostileWorkbook& hostile : testing_support::hostile_workbooks()) {
        std::ofstream out(std::string(argv[1]) + "/" + hostile.name, std::ios::binary);
        out << hostile.bytes;
        if (!out.flush()) return 1;
        std::printf("%s\t%s\n", hostile.name.c_str(), hostile.refusal.c_str());
    }
    return 0;
}
