// A list file read as sheet mode reads it (a text export or a workbook,
// through the host's file system), every row taken and nothing drawn: the
// reader's own time and memory.
//   read_list FILE [WORKSHEET]
// Prints the rows and the bytes of their fields.
#include <cstdio>
#include <exception>
#include <string>

#include "host/host.h"
#include "jobs/sheet_list.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: read_list FILE [WORKSHEET]\n", stderr);
        return 64;
    }
    try {
        const std::unique_ptr<host::FileSystem> files = host::open_file_system();
        const std::unique_ptr<host::InputFile> file = files->open_for_reading(argv[1]);
        driver::SheetListFile list(*file, argc > 2 ? argv[2] : "");
        unsigned long long rows = 0, bytes = 0;
        while (const std::optional<text::ListRow> row = list.rows().next_row()) {
            ++rows;
            for (const std::string& field : row->fields) bytes += field.size();
        }
        std::printf("%llu rows, %llu bytes\n", rows, bytes);
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "read_list: %s\n", failure.what());
    } catch (...) {
        std::fputs("read_list: refused\n", stderr);
    }
    return 1;
}
