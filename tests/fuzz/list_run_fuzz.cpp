// A whole list run in memory over any list file bytes: every label written
// must be a sound PDF under a plain name in the list's directory.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>

#include "cli/program.h"
#include "tests/support/label_checks.h"
#include "tests/support/memory_host.h"

namespace {

[[noreturn]] void fault(const std::string& what, const std::string& where) {
    std::fprintf(stderr, "%s: %s\n", what.c_str(), where.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    testing_support::MemoryConsole console;
    testing_support::MemoryFileSystem files;
    const std::string list_path = "c:\\libros\\lista.txt";
    files.files[list_path] = std::string(reinterpret_cast<const char*>(data), size);

    const int status = driver::run_program({list_path}, driver::Run{console, files});
    if (status < 0 || status > 3) fault("exit status", std::to_string(status));

    for (const auto& [path, bytes] : files.files) {
        if (path == list_path) continue;
        const std::string name = path.substr(std::string("c:\\libros\\").size());
        if (path.rfind("c:\\libros\\", 0) != 0 || name.find_first_of("/\\:") != std::string::npos)
            fault("label outside the output directory", path);
        const testing_support::LabelFacts facts = testing_support::check_label_document(bytes);
        if (!facts.problems.empty()) fault(facts.problems, path);
    }
    return 0;
}
