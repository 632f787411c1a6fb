// A whole sheet run in memory over any list bytes: the first byte picks the
// template, the copies and whether labels carry text lines (--with 2,1,
// which a list of one column refuses), the rest is the list. The run ends with a known
// status, the list stays as it was, and a sheet, when there is one, is a
// sound document whose cells hold the list's texts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/program.h"
#include "tests/support/label_checks.h"
#include "tests/support/memory_host.h"

namespace {

[[noreturn]] void fault(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

// The characters a caption takes from its line: digits and check letters
// (an old ISMN's M shown as 979-0). Quotes, hyphens and blanks are the
// field's own or the caption's layout.
std::string significant(std::string_view text) {
    std::string out;
    for (char c : text) {
        if ((c >= '0' && c <= '9') || c == 'X' || c == 'x') out += c == 'x' ? 'X' : c;
        if (c == 'M') out += "9790";
    }
    return out;
}

constexpr const char* kTemplates[] = {"a4-3x7", "a4-4x10", "letter-3x10", "a4:1x1:210x297", "a4:2x2:60x40:5;5"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string sheet = kTemplates[data[0] % 5];
    const std::string copies = std::to_string(data[0] / 5 % 4 + 1);
    const bool with_lines = data[0] / 20 % 2 == 1;
    const std::string list(reinterpret_cast<const char*>(data) + 1, size - 1);

    testing_support::MemoryConsole console;
    testing_support::MemoryFileSystem files;
    files.files["pedido.csv"] = list;
    std::vector<std::string> arguments = {"--sheet", sheet, "--copies", copies, "pedido.csv"};
    if (with_lines) arguments.insert(arguments.begin(), {"--with", "2,1"});
    const int status = driver::run_program(arguments, driver::Run{console, files});
    if (status != 0 && status != 2 && status != 3 && !(with_lines && status == 64))
        fault("exit status " + std::to_string(status));
    if (files.files.at("pedido.csv") != list) fault("the list changed");
    const auto made = files.files.find("pedido-etiquetas.pdf");
    if ((made != files.files.end()) != (status != 2 && status != 64)) fault("a sheet for status " + std::to_string(status));
    if (files.files.size() != (made == files.files.end() ? 1U : 2U)) fault("a file besides the list and its sheet");
    if (made == files.files.end()) return 0;
    const testing_support::SheetFacts facts = testing_support::check_sheet_document(made->second);
    if (!facts.problems.empty()) fault(facts.problems);
    if (facts.cells.empty() || facts.cells.size() % std::stoul(copies) != 0) fault("cells and copies disagree");
    const std::string list_characters = significant(list);
    for (const testing_support::SheetCell& cell : facts.cells) {
        if (list_characters.find(significant(cell.isbn_text)) == std::string::npos)
            fault("a caption not in the list: " + cell.isbn_text);
        if (cell.lines.size() > (with_lines ? 2U : 0U)) fault("text lines not asked for");
    }
    return 0;
}
