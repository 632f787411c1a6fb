// The option parser over any command line (arguments split at LF): it
// never fails, and what it gives is whole: a problem for a wrong line, a
// template and lists for a sheet, values in their ranges.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/options.h"

namespace {

[[noreturn]] void fault(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n')
            arguments.emplace_back();
        else
            arguments.back() += static_cast<char>(data[i]);
    }
    if (size == 0) arguments.clear();
    using Kind = driver::Options::Kind;
    const driver::Options options = driver::parse_options(arguments);
    if ((options.kind == Kind::kWrong) != !options.problem.empty()) fault("a problem without kWrong, or none with it");
    // (A sheet the database is to name is checked once it has: cli/database_sheet.h.)
    if (options.kind == Kind::kSheet && options.database_sheet.empty()) {
        const driver::SheetRequest& sheet = options.sheet;
        if (sheet.lists.empty() || sheet.sheet.name.empty()) fault("a sheet without a list or a template");
        if (sheet.copies < 1 || sheet.copies > 999 || sheet.start < 1) fault("a value out of its range");
        if (sheet.sheet.cells() < 1 || !(sheet.sheet.label_width > 0)) fault("a bad grid");
        const label::SheetMarks& marks = sheet.marks;
        if (!(marks.scale_right >= 0.97 && marks.scale_right <= 1.03 && marks.scale_down >= 0.97 &&
              marks.scale_down <= 1.03 && marks.shift_right >= -5 && marks.shift_right <= 5 && marks.shift_down >= -5 &&
              marks.shift_down <= 5))
            fault("a correction out of its range");
    }
    if (options.kind == Kind::kSavePrinter && (options.save.name.empty() || (!options.save.shift && !options.save.scale)))
        fault("a printer saved without its name or values");
    if (options.kind == Kind::kNone && !arguments.empty() && arguments.front().starts_with("-"))
        fault("an option line read as a list");
    return 0;
}
